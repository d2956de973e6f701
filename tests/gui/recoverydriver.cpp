// The desktop program driven from outside, for the tests of what a run that
// ends unexpectedly leaves behind: it runs the program's own start-up and
// message loop (QuendrelApplication::Main) with its dialogs answered and steps taken
// as a script says, and tells on standard output what happens.
//
//   recovery_driver [--answer restore|discard] [--steps STEP,...] [--loop SEED]
//                   [--] PROGRAM-ARGUMENT...
//
// The question to restore a screening is answered as --answer says (restore
// when not given); the questions to save are answered No; the welcome dialog
// is closed. After the start-up the steps run one after the other:
//   delete:LIST:K    select item K of the list (goals, objectives, measures,
//                    conditions) and press the Delete button under it
//   reset:LIST       press Reset under the list (objectives, measures,
//                    conditions)
//   restart, undo, redo, exit, close
//   open:PATH, save:PATH   the project command, its file dialog given PATH
//   recorded         wait until the program's record on disk holds the
//                    screening as the last step left it, and nothing newer
//                    is still to be written
//   unrecorded       wait until the program keeps no record on disk
//   wait:PATH        wait until the file PATH is there
// and with --loop, random steps follow without end, from the seed given.
// Output, one line each, flushed at once:
//   record PATH              where the program keeps its record
//   asked TEXT               the question to restore (line feeds as \n)
//   notice TEXT              a notice, answered OK
//   warning TEXT             a warning, answered OK
//   state NAME MATRICES LISTS MODIFIED PROJECT
//                            after the start-up (NAME "started") and after
//                            each step: the digests of ScreeningState, 1 or 0
//                            for the modified flag, the project or "-"
//   end STATUS               the program ends through Exit

#include "desktophook.h"
#include "formlistwidget.h"
#include "formtemplate.h"
#include "formview.h"
#include "mainwindow.h"
#include "programstart.h"
#include "qtdesktop.h"
#include "quendrelapplication.h"
#include "recovery/recoveryrecord.h"
#include "screeningstate.h"
#include "welcomedialog.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

void say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

class Driver : public DesktopHook
{
public:
    Driver() { QtDesktop::setHook(this); }
    ~Driver() override { QtDesktop::setHook(nullptr); }

    bool restore = true;
    QStringList steps;
    std::optional<unsigned> loopSeed;

    int execDialog(QDialog &dialog) override
    {
        if (qobject_cast<WelcomeDialog *>(&dialog))
            return QDialog::Accepted;
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            if (box->icon() == QMessageBox::Question) {
                if (!box->text().startsWith(QStringLiteral("Quendrel did not close normally")))
                    return QMessageBox::No;
                say(QStringLiteral("asked ") + oneLine(box->text()));
                return restore ? QMessageBox::Yes : QMessageBox::No;
            }
            say((box->icon() == QMessageBox::Warning ? QStringLiteral("warning ") : QStringLiteral("notice ")) +
                oneLine(box->text()));
            return QMessageBox::Ok;
        }
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            if (m_file.isEmpty())
                return QDialog::Rejected;
            files->selectFile(std::exchange(m_file, QString()));
            dialog.accept();  // QFileDialog's own, as its button runs it
            return files->result();
        }
        return QDialog::Rejected;
    }

    void endProgram(int status) override
    {
        say(QStringLiteral("end ") + QString::number(status));
        std::exit(status);
    }

    void started(QuendrelApplication &app)
    {
        m_app = &app;
        say(QStringLiteral("record ") + app.recovery().recordPath());
        tell(QStringLiteral("started"));
        QTimer::singleShot(0, qApp, [this] { next(); });
    }

private:
    MainWindow *frame() const { return m_app->mainWindow(); }
    ScreeningForm &form() const { return m_app->form(); }

    void tell(const QString &name)
    {
        const ScreeningForm &f = form();
        const std::optional<QString> &project = m_app->history().commands().currentProject();
        say(QStringLiteral("state %1 %2 %3 %4 %5")
                .arg(name, QString::fromLatin1(ScreeningState::matricesDigest(f.model().workingBlock())),
                     QString::fromLatin1(ScreeningState::listsDigest(f)),
                     f.model().isModified() ? QStringLiteral("1") : QStringLiteral("0"),
                     project ? *project : QStringLiteral("-")));
    }

    void next()
    {
        if (m_at < steps.size()) {
            const QString step = steps[m_at++];
            if (!run(step))
                return;  // it goes on by itself
            tell(step);
        } else if (loopSeed) {
            tell(randomStep());
        } else {
            return;
        }
        QTimer::singleShot(loopSeed && m_at >= steps.size() ? 2 : 0, qApp, [this] { next(); });
    }

    static FormList listNamed(const QString &name)
    {
        if (name == QLatin1String("objectives"))
            return FormList::Objectives;
        if (name == QLatin1String("measures"))
            return FormList::Measures;
        if (name == QLatin1String("conditions"))
            return FormList::Conditions;
        return FormList::Goals;
    }

    void press(int button) { frame()->view()->button(button)->click(); }
    void command(const char *name) { frame()->command(QString::fromLatin1(name))->trigger(); }

    void deleteItem(FormList list, int position)
    {
        const int deleteButton[] = {IDC_DELETE_GOALS, IDC_DELETE_OBJECTIVES, IDC_DELETE_MEASURES, 0,
                                    IDC_DELETE_CONDITIONS};
        if (position < form().list(list).GetCount() && !form().list(list).isSelected(position))
            form().UserClick(list, position);
        frame()->view()->UpdateFromForm();
        press(deleteButton[static_cast<int>(list)]);
    }

    void reset(FormList list)
    {
        press(list == FormList::Objectives ? IDC_RESET_OBJECTIVES
              : list == FormList::Measures ? IDC_RESET_MEASURES
                                           : IDC_RESET_CONDITIONS);
    }

    // True when the step is done; false when it goes on, and calls next()
    // once it is.
    bool run(const QString &step)
    {
        const QStringList parts = step.split(QLatin1Char(':'));
        const QString &verb = parts[0];
        if (verb != QLatin1String("recorded") && verb != QLatin1String("unrecorded") && verb != QLatin1String("wait")) {
            // A record made for an earlier state is older than this, to the
            // millisecond, however soon it reached the disk.
            QThread::msleep(2);
            m_lastStep = QDateTime::currentDateTimeUtc();
        }
        if (verb == QLatin1String("delete") && parts.size() == 3) {
            deleteItem(listNamed(parts[1]), parts[2].toInt());
        } else if (verb == QLatin1String("reset") && parts.size() == 2) {
            reset(listNamed(parts[1]));
        } else if (verb == QLatin1String("restart")) {
            press(IDC_RESTART);
        } else if (verb == QLatin1String("undo")) {
            command("ID_EDIT_UNDO");
        } else if (verb == QLatin1String("redo")) {
            command("ID_EDIT_REDO");
        } else if (verb == QLatin1String("open") || verb == QLatin1String("save")) {
            m_file = step.section(QLatin1Char(':'), 1);
            command(verb == QLatin1String("open") ? "ID_FILE_OPEN" : "ID_FILE_SAVE");
        } else if (verb == QLatin1String("exit")) {
            command("ID_APP_EXIT");
        } else if (verb == QLatin1String("close")) {
            frame()->close();
        } else if (verb == QLatin1String("recorded") || verb == QLatin1String("unrecorded")) {
            waitForRecord(verb == QLatin1String("recorded"), step);
            return false;
        } else if (verb == QLatin1String("wait")) {
            waitForFile(step.section(QLatin1Char(':'), 1), step);
            return false;
        } else {
            say(QStringLiteral("unknown step ") + step);
            std::exit(3);
        }
        return true;
    }

    bool recordIsCurrent() const
    {
        QFile file(m_app->recovery().recordPath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const std::optional<RecoveryRecord> record = RecoveryRecord::decode(file.readAll());
        // The record of an earlier state may hold the same screening (after an
        // Undo) while a newer write is still to come.
        return record && record->time >= m_lastStep && record->matrices == form().model().workingBlock() &&
               record->project == m_app->history().commands().currentProject();
    }

    void waitForRecord(bool recorded, const QString &step)
    {
        const bool there = recorded ? recordIsCurrent() : QFile::exists(m_app->recovery().recordPath());
        if (there != recorded) {
            QTimer::singleShot(5, qApp, [this, recorded, step] { waitForRecord(recorded, step); });
            return;
        }
        tell(step);
        QTimer::singleShot(0, qApp, [this] { next(); });
    }

    void waitForFile(const QString &path, const QString &step)
    {
        if (!QFile::exists(path)) {
            QTimer::singleShot(5, qApp, [this, path, step] { waitForFile(path, step); });
            return;
        }
        tell(step);
        QTimer::singleShot(0, qApp, [this] { next(); });
    }

    QString randomStep()
    {
        const char *const lists[] = {"goals", "objectives", "measures", "conditions"};
        const char *const resettable[] = {"objectives", "measures", "conditions"};
        const unsigned roll = m_random() % 20;
        if (roll < 10) {
            const QString list = QString::fromLatin1(lists[m_random() % 4]);
            const int count = form().list(listNamed(list)).GetCount();
            const QString step = QStringLiteral("delete:%1:%2").arg(list).arg(count > 0 ? int(m_random() % count) : 0);
            run(step);
            return step;
        }
        QString step = roll < 13   ? QStringLiteral("reset:") + QString::fromLatin1(resettable[m_random() % 3])
                       : roll < 16 ? QStringLiteral("undo")
                       : roll < 19 ? QStringLiteral("redo")
                                   : QStringLiteral("restart");
        run(step);
        return step;
    }

    QuendrelApplication *m_app = nullptr;
    // When the last step was taken; none before the first.
    QDateTime m_lastStep = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    int m_at = 0;
    QString m_file;
    std::mt19937 m_random;

public:
    void seed(unsigned value) { m_random.seed(value); }
};

}  // namespace

int main(int argc, char **argv)
{
    Driver driver;
    std::vector<char *> arguments{argv[0]};
    int i = 1;
    for (; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--answer") == 0 && i + 1 < argc) {
            driver.restore = std::strcmp(argv[++i], "discard") != 0;
        } else if (std::strcmp(argument, "--steps") == 0 && i + 1 < argc) {
            driver.steps = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (std::strcmp(argument, "--loop") == 0 && i + 1 < argc) {
            driver.loopSeed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
            driver.seed(*driver.loopSeed);
        } else if (std::strcmp(argument, "--") == 0) {
            ++i;
            break;
        } else {
            break;
        }
    }
    for (; i < argc; ++i)
        arguments.push_back(argv[i]);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return RunProgram(count, arguments.data(), [&driver](QuendrelApplication &app) { driver.started(app); });
}
