#include "userguide.h"

#include "desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace UserGuide {

namespace {

// %1 is the guide's path.
const char kGuideMissing[] = QT_TRANSLATE_NOOP("UserGuide", "The user guide was not found at %1. It is installed with "
                                                            "Quendrel; reinstalling Quendrel puts it back.");
const char kNoBrowser[] = QT_TRANSLATE_NOOP(
    "UserGuide", "No web browser could be started to show the user guide. You can open it yourself: %1");

QString text(const char *notice)
{
    return QCoreApplication::translate("UserGuide", notice);
}

}  // namespace

QString installedPath(const QString &programFolder)
{
    // The build tells the path from the programs' folder to the folder of the
    // documents of the same install prefix.
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(QUENDREL_USER_GUIDE_FROM_PROGRAM)));
}

bool openInBrowser(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Started directly, as the text viewer is, so that it works on any
    // platform of Qt's, and without waiting: the browser stays open beside
    // the program.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return !opener.isEmpty() && QProcess::startDetached(opener, {path});
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}

void show(const QString &path, Desktop &desktop)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        desktop.ShowNotice(text(kGuideMissing).arg(shown));
        return;
    }
    if (!openInBrowser(path))
        desktop.ShowNotice(text(kNoBrowser).arg(shown));
}

}  // namespace UserGuide
