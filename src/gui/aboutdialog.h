#pragma once

#include <QDialog>

// The About box of the Help menu.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};
