#pragma once

#include "dialogscript.h"
#include "knowledgebasefixture.h"
#include "quendrelapplication.h"
#include "screening/screeningform.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class MainWindow;
class FormView;
class FormListWidget;

// A small knowledge base that fills every list: three goals over three
// objectives, measures with specific measures, and two strategies with their
// conditions and contract terms.
KnowledgeBaseFixture smallKnowledgeBase();
// The small knowledge base with every performance measure listed: a list
// longer than its box.
KnowledgeBaseFixture everyMeasureListed();

// Every list (items, selection marks, caret) and every caption and note of a
// form, as text: two forms in the same state give the same text.
QString describe(const ScreeningForm &form);

// Runs the desktop program's start-up in a temporary directory that holds a
// knowledge base, with every dialog answered by `script`.
class GuiTest : public ::testing::Test
{
protected:
    GuiTest();
    ~GuiTest() override;

    // Writes the knowledge base and runs InitInstance in the directory; the
    // dialogs of the start-up move from the script to startupLog.
    void start(const KnowledgeBaseFixture &kb = smallKnowledgeBase());
    // Starts without writing anything: for missing files; the options are
    // what a command line would give.
    void startAsIs(const QuendrelApplication::StartOptions &options = {});

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QuendrelApplication &app() const { return *m_app; }
    MainWindow *frame() const;
    FormView *view() const;
    ScreeningForm &form() const;
    FormListWidget *listWidget(FormList l) const;

    DialogScript script;
    QStringList startupLog;
    std::vector<DialogScript::Shown> startupDialogs;

private:
    QTemporaryDir m_dir;
    QString m_previousDirectory;
    std::unique_ptr<QuendrelApplication> m_app;
};
