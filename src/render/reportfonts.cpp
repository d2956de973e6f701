#include "reportfonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace {

QString family()
{
    // Registered once for the whole run.
    static const QString registered = [] {
        QString name;
        for (const char *file : {":/reportfonts/DejaVuSans.ttf", ":/reportfonts/DejaVuSans-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (name.isEmpty() && !families.isEmpty())
                name = families.first();
        }
        // Without the built-in faces (they could not be registered), the
        // system's own sans-serif face.
        return name.isEmpty() ? QStringLiteral("sans-serif") : name;
    }();
    return registered;
}

}  // namespace

QFont ReportFonts::font(qreal pointSize, bool bold)
{
    QFont font(family());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Each letter its own glyph: with ligatures ("fi" as one glyph) a PDF's
    // text would not be found by a search for the word.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}
