#pragma once
// What the desktop program adds to the core's notices at start-up, where it
// knows more than the core: the folder it searched for the knowledge base,
// and the project named on its command line. The core's sentence comes first.

#include <QCoreApplication>
#include <QString>

namespace StartupNotices {

// The notice's text as a person reads it (all ASCII, as QString::fromLatin1
// would read it), translated where a translation is installed.
inline QString text(const char *notice)
{
    return QCoreApplication::translate("StartupNotices", notice);
}

// After "Parameter file paras.txt not found." and "Matrix file matrices.txt
// not found.": %1 is the folder searched.
inline constexpr char kLookedIn[] =
    QT_TRANSLATE_NOOP("StartupNotices", "Quendrel looked for it in %1.\nStart Quendrel in the folder that holds "
                                        "paras.txt and matrices.txt, or name that folder: quendrel --knowledge-base "
                                        "FOLDER");
// After "Error: file read failed!" for the project named on the command line:
// %1 is its path.
inline constexpr char kProjectNamed[] =
    QT_TRANSLATE_NOOP("StartupNotices", "The project named on the command line: %1");

}  // namespace StartupNotices
