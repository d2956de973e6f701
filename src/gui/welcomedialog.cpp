/*
 * Builds a fixed-size welcome dialog from dialog units. DialogUnits turns each unit rectangle into
 * pixels for the dialog font, so the layout scales with that font. It places a Continue button
 * that accepts, a logo label and three static texts, then reorders them so the button lies on top.
 * OnInitDialog() then loads the logo from the knowledge-base folder and sets its accessible name
 * and description and the focus.
 */
#include "welcomedialog.h"

#include "dialogunits.h"
#include "fixedwindow.h"
#include "formats/knowledgebasefolder.h"
#include "logobitmap.h"
#include "statictext.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// The dialog's size in dialog units, converted by units.x and units.y for setFixedSize.
constexpr int kWidthUnits = 545;
constexpr int kHeightUnits = 151;

StaticText *addText(QWidget *parent, const DialogUnits &units, const QString &text, QRect rect, Qt::Alignment alignment)
{
    // Parented to the dialog, which owns and deletes it.
    auto *label = new StaticText(text, alignment, parent);
    label->setGeometry(units.rect(rect.x(), rect.y(), rect.width(), rect.height()));
    return label;
}

}  // namespace

WelcomeDialog::WelcomeDialog(QWidget *parent, const QString &knowledgeBase) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_INTRO"));
    setWindowFlags(fixedWindowFlags(Qt::Dialog));
    setWindowTitle(tr("Welcome to Quendrel"));
    setFont(DialogUnits::dialogFont());
    const DialogUnits units(*this);
    setFixedSize(units.x(kWidthUnits), units.y(kHeightUnits));

    m_continue = new QPushButton(tr("Continue..."), this);
    m_continue->setObjectName(QStringLiteral("IDOK"));
    m_continue->setGeometry(units.rect(258, 130, 50, 14));
    // The default button, so Enter presses Continue.
    m_continue->setDefault(true);
    connect(m_continue, &QPushButton::clicked, this, &QDialog::accept);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("IDC_LOGO"));
    m_logo->setGeometry(units.rect(10, 10, 32, 30));

    QWidget *texts[] = {
        addText(this, units, tr("Welcome to the Transportation Asset Management System"), QRect(167, 78, 189, 8),
                Qt::AlignLeft),
        addText(this, units,
                tr("This system allows decision-makers to explore an array of goals, objectives, performance measures, "
                   "and organizational conditions in order to identify maintenance contracts to implement"),
                QRect(113, 94, 323, 22), Qt::AlignHCenter),
        addText(this, units,
                tr("within a three-tier (comprehensive, regional, and specific) asset management structure."),
                QRect(135, 111, 282, 8), Qt::AlignLeft),
    };
    // The first control of the template lies on top.
    m_continue->lower();
    m_logo->lower();
    // Each lower() puts a widget beneath all of its siblings, so the texts, lowered last, end
    // beneath the logo, and the logo beneath the button.
    for (QWidget *text : texts)
        text->lower();

    OnInitDialog(knowledgeBase);
}

void WelcomeDialog::OnInitDialog(const QString &knowledgeBase)
{
    // The picture is the bitmap file as it is, at its own size from the
    // control's top-left corner; a missing or unreadable file leaves the
    // control empty without a word.
    const QImage picture = ReadLogoBitmap(QDir(knowledgeBase).filePath(QString::fromLatin1(kLogoFileName)));
    // A null image leaves the label with no pixmap and at its 32 by 30 unit size.
    if (!picture.isNull()) {
        m_logo->setPixmap(QPixmap::fromImage(picture));
        // The label takes the picture's own size in place of the rectangle set above, so the
        // picture is neither scaled nor cut.
        m_logo->resize(picture.size());
    }
    // What a screen reader says of the picture, which only the eye sees.
    m_logo->setAccessibleName(tr("Logo"));
    m_logo->setAccessibleDescription(picture.isNull() ? tr("No picture: logo.bmp is missing or unreadable")
                                                      : tr("The welcome picture, read from logo.bmp"));
    // Focus starts on Continue, matching its role as default button.
    m_continue->setFocus();
}
