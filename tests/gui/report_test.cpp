// The report document from the Project menu: the four items by keyboard and
// through the accessibility tree, Ctrl+P, the exported files and the program
// that shows them, failures, the preview's pages and printing. Printing
// through a system queue runs under print_check.sh, which starts one.

#include "guitestfixture.h"

#include "accessibilityrecorder.h"

#include "commands/projectcommands.h"
#include "formlistwidget.h"
#include "mainwindow.h"
#include "messages.h"
#include "qtdesktop.h"
#include "reportcommands.h"
#include "reportpages.h"
#include "reports/reporthtml.h"
#include "underwine.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Each entry is one report command on the Project menu: the action's name, the text its action
// must carry, and the single log line the dialog script must show once that command has opened its
// dialog.
struct Item {
    const char *name;
    const char *text;
    QString dialog;  // how DialogScript logs the dialog it opens
};
// The keyboard and accessibility test walks these entries in order and opens each by both routes,
// so a new item needs its expected dialog log line too.
const Item kItems[] = {
    {"ID_FILE_PRINT", "Print Report...", QStringLiteral("ReportPrintDialog")},
    {"ID_FILE_PRINT_PREVIEW", "Print Preview...", QStringLiteral("ReportPreview")},
    {"ID_PROJECT_EXPORT_PDF", "Export Report as PDF...", QStringLiteral("save: PDF Files (*.pdf)")},
    {"ID_PROJECT_EXPORT_HTML", "Export Report as HTML...", QStringLiteral("save: HTML Files (*.html *.htm)")},
};

class ReportTest : public GuiTest
{
protected:
    // PATH and SOURCE_DATE_EPOCH are saved here, before the body changes them, so that the
    // destructor can put both values back after the test.
    ReportTest() : m_oldPath(qgetenv("PATH")), m_oldEpoch(qgetenv("SOURCE_DATE_EPOCH"))
    {
        // The same day for the file and for the document it is compared with.
        qputenv("SOURCE_DATE_EPOCH", "1700000000");
        // The desktop's program for a file's type, as xdg-open starts it: a
        // stand-in that notes what it was given.
        const QString opener = m_bin.filePath(QStringLiteral("xdg-open"));
        // The script writes its first argument, with no trailing line feed, into a file named
        // opened in the same temporary folder; opened() waits for that file and compares what it
        // holds with the exported path.
        writeFile(opener, QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1/opened'\n").arg(m_bin.path()).toUtf8());
        // Without the owner's execute bit the shell script could not be started when the program
        // searches PATH for xdg-open.
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Putting the temporary folder first makes this xdg-open the one found; the old PATH
        // follows unchanged, so every other program is still found as before.
        qputenv("PATH", QDir::toNativeSeparators(m_bin.path()).toUtf8() + QDir::listSeparator().toLatin1() + m_oldPath);
    }
    ~ReportTest() override
    {
        qputenv("PATH", m_oldPath);
        qputenv("SOURCE_DATE_EPOCH", m_oldEpoch);
    }

    // Runs a command by its action name, as a menu item would.
    void trigger(const char *name) { frame()->command(QString::fromLatin1(name))->trigger(); }

    // The document of the form as it stands, as the commands build it.
    ReportDocument document() { return ReportCommands(form(), app().history().commands(), frame()).document(); }

    // What the stand-in opener was given, once it has run.
    QString opened()
    {
        // The marker lies in m_bin beside the script, which wrote it there.
        const QString marker = m_bin.filePath(QStringLiteral("opened"));
        // A marker that never comes is read as empty and fails the caller.
        if (!QTest::qWaitFor([&] { return QFile::exists(marker) && QFileInfo(marker).size() > 0; }, 5000))
            return QString();
        // This is the path exactly as the program handed it to xdg-open.
        return QString::fromUtf8(readFile(marker));
    }

    // The temporary folder that holds both the xdg-open script and the opened marker.
    QTemporaryDir m_bin;
    QByteArray m_oldPath;
    QByteArray m_oldEpoch;
};

TEST_F(ReportTest, TheItemsAreReachedByKeyboardAndByAssistiveTechnology)
{
    start();
    frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(frame()->menuBar());
    ASSERT_TRUE(bar);

    for (const Item &item : kItems) {
        SCOPED_TRACE(item.text);
        QAction *action = frame()->command(QString::fromLatin1(item.name));
        ASSERT_TRUE(action);
        EXPECT_EQ(action->text(), QString::fromLatin1(item.text));

        // Alt+H, over to the Project menu, down to the item, Return.
        script.cancel();
        // Alt+H opens the Help menu; the Left presses below then move from menu to menu towards
        // Project.
        QTest::keyClick(frame(), Qt::Key_H, Qt::AltModifier);
        // Over the menus between Help and Project, whichever they are.
        for (int menu = 0; menu < 8 && QApplication::activePopupWidget() &&
                           QApplication::activePopupWidget()->objectName() != QStringLiteral("Project");
             ++menu)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Left);
        // After at most eight Left presses the open popup must be the Project menu, or the
        // assertions below stop the test.
        auto *project = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(project);
        ASSERT_EQ(project->objectName(), QStringLiteral("Project"));
        // The loop is bounded by the menu's action count, so an item that is missing or never
        // becomes active ends the loop instead of cycling round; the assertion below then reports
        // it.
        for (int step = 0; step < project->actions().size() && project->activeAction() != action; ++step)
            QTest::keyClick(project, Qt::Key_Down);
        ASSERT_EQ(project->activeAction(), action);
        QTest::keyClick(project, Qt::Key_Return);
        // Return runs the active item, and exactly one dialog, this item's, must have been logged.
        EXPECT_EQ(script.log(), QStringList{item.dialog});
        // Clearing the log means the press through the accessibility tree below is judged on its
        // own entries.
        script.forget();

        // A screen reader finds it under the Project menu and presses it.
        QAccessibleInterface *projectItem = AccessibleChildNamed(bar, QStringLiteral("Project"));
        // The Project menu bar entry has one child, its menu, and the items are looked up under
        // that child.
        ASSERT_TRUE(projectItem && projectItem->childCount() == 1);
        QAccessibleInterface *accessible = AccessibleChildNamed(projectItem->child(0), QString::fromLatin1(item.text));
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->role(), QAccessible::MenuItem);
        EXPECT_FALSE(accessible->state().disabled);
        ASSERT_TRUE(accessible->actionInterface());
        script.cancel();
        // The press action is what a screen reader sends; it must open the same dialog as the
        // keyboard route did.
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(script.log(), QStringList{item.dialog});
        script.forget();
    }
}

TEST_F(ReportTest, CtrlPOpensThePrintDialog)
{
    start();
    frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    QAction *print = frame()->command(QStringLiteral("ID_FILE_PRINT"));
    ASSERT_TRUE(print);
    // With no shortcut on the action, the Print key sequence below can only reach the print
    // command through some other handler.
    EXPECT_TRUE(print->shortcut().isEmpty()) << "the Project menu's items carry no shortcut hint";
    script.cancel();
    // Focus sits in an ordinary child of the window, so the key sequence starts where a user's
    // keystroke would.
    listWidget(FormList::Goals)->setFocus();
    QTest::keySequence(listWidget(FormList::Goals), QKeySequence(QKeySequence::Print));
    EXPECT_EQ(script.log(), QStringList{QStringLiteral("ReportPrintDialog")});
}

TEST_F(ReportTest, ExportsWriteTheDocumentAndOpenIt)
{
    start();
    // Deleting the first goal leaves the form modified, which the HTML's "Unsaved changes:" text
    // and the check after each export both rely on.
    form().UserClick(FormList::Goals, 0);
    form().OnDeleteGoals();
    struct Case {
        const char *command;
        const char *typed;
        const char *file;
        QString dialog;
    };
    // The name typed carries no extension; the file is expected with the filter's one, so "for the
    // board" becomes "for the board.html".
    const Case cases[] = {
        {"ID_PROJECT_EXPORT_HTML", "for the board", "for the board.html", QStringLiteral("HTML Files (*.html *.htm)")},
        {"ID_PROJECT_EXPORT_PDF", "for the board", "for the board.pdf", QStringLiteral("PDF Files (*.pdf)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        script.forget();
        // The marker is removed so that opened() waits for this case's opening and cannot read the
        // one from the case before.
        QFile::remove(m_bin.filePath(QStringLiteral("opened")));
        script.typeFileName(QString::fromLatin1(c.typed));
        trigger(c.command);
        const QString file = path(QString::fromLatin1(c.file));
#ifdef Q_OS_WIN
        // Qt's offscreen platform on Windows has no program to open a file
        // with: the notice then says where it is.
        if (script.shown().size() == 2)
            EXPECT_EQ(script.log().last(),
                      QStringLiteral("notice: ") +
                          QString::fromLatin1(Messages::kExportNotShown).arg(QDir::toNativeSeparators(file)));
        else
#endif
            ASSERT_EQ(script.shown().size(), 1u) << script.log().join(QLatin1Char('\n')).toStdString();
        // The first dialog must be a save dialog with this format's filter, and it must ask before
        // overwriting a file.
        EXPECT_EQ(script.shown().front().kind, QStringLiteral("save"));
        EXPECT_EQ(script.shown().front().text, c.dialog);
        EXPECT_TRUE(script.shown().front().confirmOverwrite);
        const QByteArray bytes = readFile(file);
        if (QByteArray(c.command).endsWith("HTML")) {
            // A byte-for-byte match with a fresh rendering holds only because SOURCE_DATE_EPOCH
            // gives the file and this rendering the same day.
            EXPECT_EQ(bytes, ReportHtml::write(document()));
            EXPECT_TRUE(bytes.contains("Unsaved changes:"));
        } else {
            // The header and the PDF/A conformance "B" entry show that the export writes a PDF/A
            // document.
            EXPECT_TRUE(bytes.startsWith("%PDF-1.4"));
            EXPECT_TRUE(bytes.contains("pdfaid:conformance=\"B\""));
        }
#ifndef Q_OS_WIN
        EXPECT_EQ(opened(), file);
#endif
        EXPECT_TRUE(form().model().isModified()) << "an export saves no project";
    }
}

TEST_F(ReportTest, CancellingWritesNothingAndSaysNothing)
{
    start();
    for (const char *command : {"ID_PROJECT_EXPORT_HTML", "ID_PROJECT_EXPORT_PDF"}) {
        script.forget();
        script.cancel();
        trigger(command);
        // After a cancelled file dialog nothing more is shown: no notice and no second dialog.
        EXPECT_EQ(script.shown().size(), 1u);
        EXPECT_TRUE(QDir(path(QString())).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.html")}).isEmpty());
    }
}

TEST_F(ReportTest, AFolderWhereNothingCanBeCreatedGetsTheReportsMessageAndNoFile)
{
    start();
    // A plain file named blocker means blocker/report has a file, not a folder, as its parent, so
    // no report can be created there.
    writeFile(path(QStringLiteral("blocker")), "a file, not a folder");
    for (const char *command : {"ID_PROJECT_EXPORT_HTML", "ID_PROJECT_EXPORT_PDF"}) {
        SCOPED_TRACE(command);
        script.forget();
        script.answer([&](QDialog &dialog) {
            auto &files = static_cast<QFileDialog &>(dialog);
            files.selectFile(path(QStringLiteral("blocker/report")));
            dialog.accept();
            return files.result();
        });
        trigger(command);
        // Two dialogs are expected: the file dialog, then the notice that the report could not be
        // created.
        ASSERT_EQ(script.shown().size(), 2u) << script.log().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(script.log().last(),
                  QStringLiteral("notice: ") + QString::fromLatin1(Messages::kReportCreationFailed));
        // The blocking file keeps its content, so a failed export leaves nothing on disk.
        EXPECT_EQ(readFile(path(QStringLiteral("blocker"))), QByteArray("a file, not a folder"));
    }
}

TEST_F(ReportTest, WithoutAProgramToShowItTheNoticeSaysWhereTheFileIs)
{
    start();
    QTemporaryDir nothing;
    // PATH now names only an empty folder, so no xdg-open can be found.
    qputenv("PATH", nothing.path().toUtf8());
    script.typeFileName(QStringLiteral("kept"));
    trigger("ID_PROJECT_EXPORT_HTML");
    const QString file = path(QStringLiteral("kept.html"));
    EXPECT_TRUE(QFile::exists(file));
#ifdef Q_OS_WIN
    // The file must exist even on Windows; only the notice check after this skip depends on having
    // no program to open it.
    GTEST_SKIP() << "Windows finds a program for HTML files through its own associations";
#endif
    EXPECT_EQ(script.log().last(),
              QStringLiteral("notice: ") +
                  QString::fromLatin1(Messages::kExportNotShown).arg(QDir::toNativeSeparators(file)));
}

TEST_F(ReportTest, ThePreviewShowsEveryPage)
{
    start();
    // The two counters start different, so if the preview's callback never ran, the equality check
    // at the end fails.
    int shown = -1;
    int expected = -2;
    script.onScreen([&](QDialog &dialog) {
        auto *preview = dialog.findChild<QPrintPreviewWidget *>();
        ASSERT_TRUE(preview);
        // Waits up to five seconds for the preview to hold at least one laid-out page.
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->pageCount() > 0; }, 5000));
        shown = preview->pageCount();
        QPrinter printer(QPrinter::HighResolution);
        // The expected count comes from a printer set up as the commands set one up, paged over
        // the same document.
        ReportCommands::preparePrinter(printer);
        expected = ReportPages(document(), printer).pageCount();
        // Escape closes the preview so that the triggered command returns.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    trigger("ID_FILE_PRINT_PREVIEW");
    EXPECT_EQ(script.log(), QStringList{QStringLiteral("ReportPreview")});
    // More than one page means the check covers the preview's paging, not just a first page.
    EXPECT_GT(shown, 1);
    EXPECT_EQ(shown, expected);
}

// The print dialog answered as a person who picks a printer and presses
// Print: through the system's queue when print_check.sh set one up, else to
// a PDF file, as "Print to File" does.
TEST_F(ReportTest, PrintingPutsTheReportOnPaper)
{
    // An empty queue name selects the path that prints to a PDF file instead of a system printer
    // queue.
    const QString queue = qEnvironmentVariable("QUENDREL_TEST_PRINT_QUEUE");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (RunningUnderWine() && QGuiApplication::platformName() == QStringLiteral("offscreen"))
        GTEST_SKIP() << "Qt's offscreen platform under Wine has no fonts: the pages would hold no text (the "
                        "print_to_pdf_windows_platform test prints on the windows platform)";
    start();
    const QString output = path(QStringLiteral("printed.pdf"));
    QString printerName;
    script.answer([&](QDialog &dialog) {
        QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
        // Without a queue the dialog is not run at all: the printer is switched to PDF output into
        // the test folder and the dialog is reported as accepted.
        if (queue.isEmpty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(output);
            return int(QDialog::Accepted);
        }
        // The dialog's own Print: the printer chosen in it, the system's.
        dialog.accept();
        printerName = printer->printerName();
        return dialog.result();
    });
    trigger("ID_FILE_PRINT");
    EXPECT_EQ(script.log(), QStringList{QStringLiteral("ReportPrintDialog")});
    if (!queue.isEmpty()) {
        EXPECT_EQ(printerName, queue);
        // The queue's output is read outside this test, so only the printer's name is checked
        // here.
        return;  // print_check.sh reads what the queue made of it
    }
    ASSERT_TRUE(QFile::exists(output));
    const QByteArray pdf = readFile(output);
    // A /FontFile2 entry shows an embedded TrueType font, and the next check names which one.
    EXPECT_TRUE(pdf.contains("/FontFile2")) << "the pages hold text in an embedded font";
    EXPECT_TRUE(pdf.contains("DejaVuSans"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed here: the printed words are not read";
    QProcess text;
    // -raw keeps the text in content order, and "-" sends it to standard output, where it is read
    // below.
    text.start(pdftotext, {QStringLiteral("-raw"), output, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    // simplified() collapses line breaks and runs of spaces, so phrases split across lines still
    // match.
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("Screening Report")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Page 1 of")));
    // The first strategy's name must appear on the printed pages; on failure, the first 500
    // characters show what was printed instead.
    EXPECT_TRUE(printed.contains(form().model().bareName(Catalogue::Strategies, 0))) << printed.left(500).toStdString();
}

}  // namespace
