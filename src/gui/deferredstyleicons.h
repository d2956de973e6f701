#pragma once

#include <QProxyStyle>

// The application's style as it is, except that the pictures of the tool bar
// and menu bar extension buttons are made only when one is first drawn. Qt
// reads those pictures from files whose format it finds by asking every image
// plugin, which loads them all; a menu bar makes its button at once, though
// the button shows only when the menus do not fit their bar.
class DeferredStyleIcons : public QProxyStyle
{
public:
    // Takes over the application's current style.
    static void install();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    using QProxyStyle::QProxyStyle;
};
