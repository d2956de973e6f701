#pragma once

#include <QStringList>
#include <QWidget>

// A static text of the form and the dialogs: left-aligned or centred, wrapped
// at blanks only (never inside a word, so "-->" stays whole), a line feed
// starts a new line, and whatever does not fit the box is cut off. The text
// is shown as it is, ampersands included.
class StaticText : public QWidget
{
    Q_OBJECT

public:
    StaticText(const QString &text, Qt::Alignment alignment, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);

    // The lines as they are drawn at the present width and font.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Qt::Alignment m_alignment;
};
