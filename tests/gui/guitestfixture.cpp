/*
 * Holds the shared state and helpers of the GUI tests: two knowledge bases to start from, a text
 * form of a screening form's state, and a fixture that runs the program's start-up in a temporary
 * directory. GuiTest's constructor enters that directory before any test code runs. start() writes
 * a knowledge base there and then builds the application. The accessors reach the frame, view,
 * form and list widgets through that application, so they need start() or startAsIs() to have run
 * first. describe() turns two forms into text that tests compare to show the forms are in the same
 * state.
 */
#include "guitestfixture.h"

#include "formview.h"
#include "mainwindow.h"
#include "quendrelapplication.h"

#include <QApplication>

KnowledgeBaseFixture smallKnowledgeBase()
{
    KnowledgeBaseFixture kb;
    // Each link sets one cell of the named matrix at the two indices given.
    kb.link(Matrix::GoalObjective, 0, 0);
    kb.link(Matrix::GoalObjective, 0, 1);
    kb.link(Matrix::GoalObjective, 1, 1);
    kb.link(Matrix::GoalObjective, 2, 2);
    // Sets cells (0, 0), (1, 1) and (2, 2), one per measure.
    for (int m = 0; m < 3; ++m)
        kb.link(Matrix::MeasureObjective, m, m);
    kb.link(Matrix::MeasureSpecific, 0, 0);
    kb.link(Matrix::MeasureSpecific, 0, 1);
    kb.link(Matrix::MeasureSpecific, 1, 2);
    kb.link(Matrix::StrategyObjective, 0, 0);
    kb.link(Matrix::StrategyObjective, 1, 1);
    kb.link(Matrix::StrategyCondition, 0, 0);
    kb.link(Matrix::StrategyCondition, 0, 1);
    kb.link(Matrix::StrategyCondition, 1, 2);
    kb.link(Matrix::StrategyContractTerm, 0, 0);
    kb.link(Matrix::StrategyContractTerm, 0, 1);
    kb.link(Matrix::StrategyContractTerm, 1, 2);
    return kb;
}

KnowledgeBaseFixture everyMeasureListed()
{
    KnowledgeBaseFixture kb = smallKnowledgeBase();
    // Adds a link with second index 0 for every measure from 0 to kMeasureCount - 1, on top of the
    // small base's links.
    for (int m = 0; m < kMeasureCount; ++m)
        kb.link(Matrix::MeasureObjective, m, 0);
    return kb;
}

QString describe(const ScreeningForm &form)
{
    QString text;
    // One line per list, e.g. "list 2 (caret 1): a [b] c", where selected items are in brackets.
    // Items are trimmed, so differences in padding alone do not count as a difference.
    for (int l = 0; l < kFormListCount; ++l) {
        const ListBox &box = form.list(static_cast<FormList>(l));
        text += QStringLiteral("list %1 (caret %2):").arg(l).arg(box.caret());
        for (int i = 0; i < box.GetCount(); ++i) {
            text += box.isSelected(i) ? QStringLiteral(" [") : QStringLiteral(" ");
            text += box.GetText(i).trimmed();
            text += box.isSelected(i) ? QStringLiteral("]") : QString();
        }
        text += QLatin1Char('\n');
    }
    // Then one line per text, in FormText order.
    for (int t = 0; t < kFormTextCount; ++t)
        text += QStringLiteral("text %1: %2\n").arg(t).arg(form.text(static_cast<FormText>(t)));
    return text;
}

// Remembers the working directory, then makes the temporary directory current, so relative paths
// used in a test, such as ".", refer to it.
GuiTest::GuiTest() : m_previousDirectory(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

GuiTest::~GuiTest()
{
    // The application is destroyed first, while its directory is still current, and only then is
    // the previous directory restored.
    m_app.reset();
    QDir::setCurrent(m_previousDirectory);
}

void GuiTest::start(const KnowledgeBaseFixture &kb)
{
    kb.writeTo(m_dir.path());
    startAsIs();
}

// Whatever the start-up showed or logged is moved into startupLog and startupDialogs, and the
// script is then cleared. This lets tests expect an empty log after their own actions.
void GuiTest::startAsIs(const QuendrelApplication::StartOptions &options)
{
    m_app = std::make_unique<QuendrelApplication>();
    m_app->InitInstance(options);
    startupLog = script.log();
    startupDialogs = script.shown();
    script.forget();
}

// Like the other accessors, this one needs start() or startAsIs() to have run first; before that,
// m_app holds nothing.
MainWindow *GuiTest::frame() const
{
    return m_app->mainWindow();
}

FormView *GuiTest::view() const
{
    return frame()->view();
}

ScreeningForm &GuiTest::form() const
{
    return m_app->form();
}

FormListWidget *GuiTest::listWidget(FormList l) const
{
    return view()->listWidget(l);
}
