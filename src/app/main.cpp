/*
 * Passes the process arguments to CQuendrelApp::Main and returns its status.
 */
#include "quendrelapp.h"

int main(int argc, char **argv)
{
    return CQuendrelApp::Main(argc, argv);
}
