#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The welcome dialog shown once at start-up, over the filled main window:
// three texts and the picture of logo.bmp from the knowledge base's folder.
class WelcomeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WelcomeDialog(QWidget *parent = nullptr, const QString &knowledgeBase = QStringLiteral("."));

    QLabel *logo() const { return m_logo; }
    QPushButton *continueButton() const { return m_continue; }

private:
    void OnInitDialog(const QString &knowledgeBase);

    QLabel *m_logo;
    QPushButton *m_continue;
};
