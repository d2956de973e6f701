// Every text a person reads goes through Qt's translation: with a translator
// installed that brackets whatever it is asked for, the window's caption,
// the menus, the form's buttons, the status line, the "Why?" window and the
// notices come out bracketed, while object names stay as they are.

#include "guitestfixture.h"

#include "formview.h"
#include "mainwindow.h"
#include "messages.h"
#include "projectstatusbar.h"
#include "whywindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

class BracketingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return QLatin1Char('[') + QString::fromUtf8(sourceText) + QLatin1Char(']');
    }
};

bool bracketed(const QString &text)
{
    return text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
}

class TranslationTest : public GuiTest
{
protected:
    TranslationTest() { QCoreApplication::installTranslator(&m_translator); }
    ~TranslationTest() override { QCoreApplication::removeTranslator(&m_translator); }

private:
    BracketingTranslator m_translator;
};

TEST_F(TranslationTest, EveryTextShownGoesThroughTheTranslator)
{
    start();

    EXPECT_EQ(frame()->windowTitle(),
              QLatin1Char('[') + QString::fromLatin1(Messages::kMainWindowCaption) + QLatin1Char(']'));
    int items = 0;
    for (QAction *menu : frame()->menuBar()->actions()) {
        EXPECT_TRUE(bracketed(menu->text())) << menu->text().toStdString();
        for (QAction *item : menu->menu()->actions()) {
            if (item->isSeparator())
                continue;
            EXPECT_TRUE(bracketed(item->text())) << item->text().toStdString();
            ++items;
        }
    }
    EXPECT_GE(items, 20);
    EXPECT_EQ(frame()->command(QStringLiteral("ID_FILE_NEW"))->text(), QStringLiteral("[New Project]"));
    EXPECT_EQ(frame()->menuBar()->actions().first()->menu()->objectName(), QStringLiteral("Project"));

    const QList<QPushButton *> buttons = view()->findChildren<QPushButton *>();
    EXPECT_EQ(buttons.size(), 8);
    for (QPushButton *button : buttons) {
        EXPECT_TRUE(bracketed(button->text())) << button->objectName().toStdString();
        EXPECT_TRUE(bracketed(button->accessibleName())) << button->objectName().toStdString();
        EXPECT_TRUE(button->objectName().startsWith(QLatin1String("IDC_")));
    }

    EXPECT_EQ(frame()->projectStatusBar()->projectText(), QStringLiteral("[Project: [Not saved]]"));

    WhyWindow *why = frame()->whyWindow();
    EXPECT_EQ(why->windowTitle(), QStringLiteral("[Why?]"));
    for (QPushButton *button : why->findChildren<QPushButton *>())
        EXPECT_TRUE(bracketed(button->text())) << button->objectName().toStdString();

    // A notice of the core, and the name Undo gives the step it follows.
    view()->button(IDC_DELETE_GOALS)->click();
    EXPECT_EQ(script.log(), QStringList{QStringLiteral("notice: [No goals selected.]")});
    form().list(FormList::Goals).SetSel(0, true);
    view()->button(IDC_DELETE_GOALS)->click();
    EXPECT_EQ(frame()->command(QStringLiteral("ID_EDIT_UNDO"))->text(), QStringLiteral("[&Undo] [Delete Goals]"));
}

}  // namespace
