/*
 * Swaps the application's style for a proxy that hands out the tool bar extension icons as
 * placeholders. Each placeholder asks the base style for the real icon only the first time it is
 * painted, sized or checked. install copies the current style by name to serve as that base.
 */
#include "deferredstyleicons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleFactory>

namespace {

// An icon of the base style, asked of it when a picture of it is first
// needed.
class DeferredIcon : public QIconEngine
{
public:
    DeferredIcon(QStyle *style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIcon"); }
    // The copy starts unmade and asks the style again on its own first use.
    QIconEngine *clone() const override { return new DeferredIcon(m_style, m_which); }

private:
    // Made at most once: if the base style is gone by then, the icon stays empty from then on.
    const QIcon &icon()
    {
        if (!m_made) {
            m_made = true;
            if (m_style)
                m_icon = m_style->standardIcon(m_which);
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    bool m_made = false;
    QIcon m_icon;
};

}  // namespace

void DeferredStyleIcons::install()
{
    // If the factory knows no style of that name, the application keeps its style unchanged.
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    if (base)
        QApplication::setStyle(new DeferredStyleIcons(base));
}

QIcon DeferredStyleIcons::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                       const QWidget *widget) const
{
    // Only these two are deferred; every other icon comes straight from the base style.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIcon(baseStyle(), standardIcon));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
