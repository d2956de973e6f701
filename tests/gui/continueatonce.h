#pragma once

#include "desktophook.h"
#include "welcomedialog.h"

#include <QDialog>

#include <cstdio>
#include <cstdlib>

// For the programs that take pictures of the window: closes the welcome
// dialog as "Continue..." would; anything else is a message the pictures
// must not hide, so it ends the run, named after `program`.
class ContinueAtOnce : public DesktopHook
{
public:
    explicit ContinueAtOnce(const char *program) : m_program(program) {}

    int execDialog(QDialog &dialog) override
    {
        if (qobject_cast<WelcomeDialog *>(&dialog))
            return QDialog::Accepted;
        std::fprintf(stderr, "%s: the program showed %s\n", m_program, qPrintable(dialog.objectName()));
        std::exit(1);
    }
    void endProgram(int status) override { std::exit(status); }

private:
    const char *m_program;
};
