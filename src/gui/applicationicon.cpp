#include "applicationicon.h"

QIcon applicationIcon()
{
    return QIcon(QStringLiteral(":/icons/quendrel.svg"));
}
