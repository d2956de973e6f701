/*
 * Builds the fixed-size About box: the program's icon, two lines of text and an OK button, each
 * placed with DialogUnits rectangles worked out from the dialog's own font.
 */
#include "aboutdialog.h"

#include "applicationicon.h"
#include "dialogunits.h"
#include "fixedwindow.h"
#include "statictext.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int kWidthUnits = 208;
constexpr int kHeightUnits = 60;

}  // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_ABOUTBOX"));
    setWindowFlags(fixedWindowFlags(Qt::Dialog));
    setWindowTitle(tr("About Quendrel"));
    // The font is set first, because the DialogUnits below are made from the dialog after it.
    setFont(DialogUnits::dialogFont());
    const DialogUnits units(*this);
    setFixedSize(units.x(kWidthUnits), units.y(kHeightUnits));

    auto *icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(applicationIcon().pixmap(iconSize, iconSize));
    // Only the top-left corner of the unit rectangle is used; the icon keeps the style's
    // message-box icon size.
    icon->setGeometry(QRect(units.rect(14, 14, 21, 20).topLeft(), QSize(iconSize, iconSize)));
    icon->setAccessibleName(tr("Quendrel icon"));

    // These strings are only marked for translation here; tr() translates them where each label is
    // made.
    const char *lines[] = {QT_TR_NOOP("Asset Management, Version 1.0"),
                           QT_TR_NOOP("Transportation asset screening tool")};
    const QRect boxes[] = {units.rect(42, 14, 114, 8), units.rect(42, 26, 146, 8)};
    for (int i = 0; i < 2; ++i) {
        auto *label = new StaticText(tr(lines[i]), Qt::AlignLeft, this);
        label->setGeometry(boxes[i]);
    }

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setGeometry(units.rect(151, 39, 50, 14));
    // As the default button, OK is pressed by Enter as well, and each press accepts the dialog.
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
