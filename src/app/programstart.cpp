#include "programstart.h"

#include "accessiblefactory.h"
#include "applicationicon.h"
#include "deferredstyleicons.h"
#include "displaycheck.h"
#include "programarguments.h"
#include "quendrelapplication.h"
#include "toolplatform.h"

#include <QApplication>
#include <QFile>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QtMessageHandler g_qtMessages = nullptr;

// While the application object is made: Qt ends the program when it cannot
// reach the window system (a DISPLAY that no server answers), with advice
// that does not apply; the program ends it with its own line instead.
void endWithoutDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs(DisplayCheck::kNoDisplay, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_qtMessages(type, context, message);
}

}  // namespace

int RunProgram(int argc, char **argv, const std::function<void(QuendrelApplication &)> &started)
{
    ProgramArguments arguments;
    if (const std::optional<ToolCommandLine::Exit> exit = arguments.parse(ToolCommandLine::arguments(argc, argv))) {
        ToolPlatform::prepareStreamsOfAWindowedProgram();
        return ToolCommandLine::finish(*exit);
    }

    // The application object sees Qt's options only, and keeps the strings
    // for the whole run.
    std::vector<QByteArray> qtArguments;
    for (const QString &argument : std::as_const(arguments.qtArguments))
        qtArguments.push_back(QFile::encodeName(argument));
    std::vector<char *> qtArgv;
    for (QByteArray &argument : qtArguments)
        qtArgv.push_back(argument.data());
    int qtArgc = static_cast<int>(qtArgv.size());
    qtArgv.push_back(nullptr);

    // Decided before the application object is made, which would abort.
    if (DisplayCheck::needsDisplayServer()) {
        if (DisplayCheck::lacksDisplay(arguments.qtArguments, QProcessEnvironment::systemEnvironment())) {
            std::fputs(DisplayCheck::kNoDisplay, stderr);
            return 1;
        }
        g_qtMessages = qInstallMessageHandler(endWithoutDisplay);
    }
    QApplication application(qtArgc, qtArgv.data());
    if (g_qtMessages)
        qInstallMessageHandler(g_qtMessages);
    DeferredStyleIcons::install();
    QuendrelApplication::describeApplication();
    // Every window of the program shows it, the main window too.
    QApplication::setWindowIcon(applicationIcon());
    installAccessibleFactory();
    QuendrelApplication app;
    QuendrelApplication::StartOptions options;
    if (arguments.knowledgeBaseGiven)
        options.knowledgeBase = arguments.knowledgeBase;
    options.project = arguments.project;
    options.offerRecovery = arguments.offerRecovery;
    app.InitInstance(options);
    if (started)
        started(app);
    return QApplication::exec();
}
