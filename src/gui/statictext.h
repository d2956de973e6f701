#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

// A static text of the form and the dialogs: left-aligned or centred, wrapped
// at blanks only (never inside a word, so "-->" stays whole), a line feed
// starts a new line, and whatever does not fit the box is cut off. The text
// is shown as it is, ampersands included. A text that is cut off shows whole
// in a tooltip.
class StaticText : public QWidget
{
    Q_OBJECT

public:
    StaticText(const QString &text, Qt::Alignment alignment, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);

    // The control this text is the label of, for assistive technology.
    QWidget *buddy() const { return m_buddy; }
    void setBuddy(QWidget *buddy) { m_buddy = buddy; }

    // The lines as they are drawn at the present width and font.
    QStringList lines() const;
    // Whether some of the text lies outside the box.
    bool isClipped() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Qt::Alignment m_alignment;
    QPointer<QWidget> m_buddy;
};
