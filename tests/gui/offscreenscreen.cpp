/*
 * Reads and writes the offscreen platform's screen configuration as JSON, through two functions
 * the platform hands out by resource name. set() builds one screen under a fresh name and passes
 * it to apply(), which first installs the old and new screens together, then the new configuration
 * alone. use() saves the configuration before its first change, and the destructor restores it
 * through apply(). The calls go through the pointers unchecked, so available() must hold first.
 */
#include "offscreenscreen.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QString>
#include <qpa/qplatformnativeinterface.h>

namespace {

using GetConfiguration = QJsonObject (*)(QPlatformNativeInterface *);
using SetConfiguration = void (*)(QJsonObject, QPlatformNativeInterface *);

QPlatformNativeInterface *platform()
{
    // Null on any other platform, which makes getter() and setter() null too.
    return QGuiApplication::platformName() == QLatin1String("offscreen") ? QGuiApplication::platformNativeInterface()
                                                                         : nullptr;
}

GetConfiguration getter()
{
    QPlatformNativeInterface *native = platform();
    return native ? reinterpret_cast<GetConfiguration>(native->nativeResourceForIntegration("configuration")) : nullptr;
}

SetConfiguration setter()
{
    QPlatformNativeInterface *native = platform();
    return native ? reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"))
                  : nullptr;
}

// Adds the new screens before it removes the old ones, so that the windows
// there are never without a screen.
void apply(const QJsonObject &configuration)
{
    QJsonObject both = configuration;
    QJsonArray screens = getter()(platform()).value(QStringLiteral("screens")).toArray();
    // contains() compares whole JSON objects, so only a screen equal in every field counts as
    // already there.
    for (const QJsonValue &screen : configuration.value(QStringLiteral("screens")).toArray()) {
        if (!screens.contains(screen))
            screens.append(screen);
    }
    both.insert(QStringLiteral("screens"), screens);
    setter()(both, platform());
    setter()(configuration, platform());
}

}  // namespace

bool OffscreenScreen::available()
{
    return getter() && setter();
}

void OffscreenScreen::set(QSize pixels, int scalePercent)
{
    // The platform tells screens apart by name, and takes a screen whose
    // scale changes under the same name only in part: each setting is a new
    // screen.
    static int count = 0;
    QJsonObject configuration = getter()(platform());
    // At 125 %, logicalDpi is 96 * 125 / 100 = 120. The integer division truncates: 110 % gives
    // 105.
    const QJsonObject screen{
        {QStringLiteral("name"), QStringLiteral("screen %1").arg(++count)},
        {QStringLiteral("x"), 0},
        {QStringLiteral("y"), 0},
        {QStringLiteral("width"), pixels.width()},
        {QStringLiteral("height"), pixels.height()},
        {QStringLiteral("logicalDpi"), 96 * scalePercent / 100},
        {QStringLiteral("logicalBaseDpi"), 96},
        {QStringLiteral("dpr"), 1},
    };
    // The configuration's other keys are kept; only its screen list is replaced.
    configuration.insert(QStringLiteral("screens"), QJsonArray{screen});
    apply(configuration);
}

void OffscreenScreen::use(QSize pixels, int scalePercent)
{
    // Only the first call saves, so after several use() calls the destructor still restores the
    // screens from before them all.
    if (!m_previous)
        m_previous = getter()(platform());
    set(pixels, scalePercent);
}

OffscreenScreen::~OffscreenScreen()
{
    if (m_previous)
        apply(*m_previous);
}
