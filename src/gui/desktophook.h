#pragma once

class QDialog;

// Lets a test stand in for the person and the operating system: while one is
// installed (QtDesktop::setHook), every modal dialog of the program, message
// boxes and file dialogs included, goes to execDialog instead of being run,
// and the end of the program goes to endProgram instead of ending the
// process. The dialog arrives fully set up, so the hook can look at it and
// answer as a person would (accept it, pick a button, type a file name).
class DesktopHook
{
public:
    virtual ~DesktopHook() = default;

    // Returns what QDialog::exec would have returned.
    virtual int execDialog(QDialog &dialog) = 0;
    virtual void endProgram(int status) = 0;
};
