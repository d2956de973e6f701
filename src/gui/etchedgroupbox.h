#pragma once

#include <QGroupBox>

// A group box as the form's template draws it: an etched frame whose top
// edge runs through the middle of the title, the title a little in from the
// left edge, and nothing painted inside, so that the controls placed over it
// show on the form's own background.
class EtchedGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit EtchedGroupBox(const QString &title, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
