#pragma once
// The two commands that replace a file the user names, Save Project and a
// report, each failing to write: for the writer's tests of every system.

#include "commands/projectcommands.h"
#include "knowledgebasefixture.h"
#include "messages.h"
#include "qstringprinter.h"
#include "scripteddesktop.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

// Runs each command on an unsaved screening (the knowledge base written into
// `folder`, a goal deleted) against `target`, which holds `oldBytes`, through
// `failing`, which makes its write fail around the command it is handed. Each
// command shows its own message, opens no viewer, leaves the old bytes and
// the screening unsaved.
inline void ExpectWriteCommandsFail(const QString &folder, const QString &target, const QByteArray &oldBytes,
                                    const std::function<void(const std::function<void()> &command)> &failing)
{
    KnowledgeBaseFixture::everyThirdColumnLinked().writeTo(folder);
    ScriptedDesktop desktop;
    ScreeningForm form(desktop);
    form.OnInitialUpdate(folder);
    ProjectCommands commands(form, desktop);
    form.list(FormList::Goals).SetSel(0, true);
    form.OnDeleteGoals();

    struct Case {
        const char *label;
        std::function<void()> run;
        const char *message;
    };
    const Case cases[] = {
        {"Save Project", [&] { commands.SaveProjectFile(target); }, Messages::kFileCreationFailed},
        {"a report",
         [&] {
             desktop.fileChoices = {target};
             commands.GenerateReport(true);
         },
         Messages::kReportCreationFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(target, oldBytes);
        desktop.log.clear();
        desktop.notices.clear();
        failing(c.run);
        EXPECT_EQ(desktop.notices, QStringList{QString::fromLatin1(c.message)});
        EXPECT_TRUE(desktop.viewerPaths.isEmpty());
        EXPECT_EQ(readFile(target), oldBytes);
        EXPECT_TRUE(form.model().isModified()) << "the deletion is still unsaved";
    }
}
