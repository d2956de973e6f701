#include "rowtextdelegate.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <optional>

namespace {

// The lines of a few screenings at a few widths; beyond, all are laid out
// anew.
constexpr int kMostTexts = 4000;
// The pictures of the lines of a few screenings.
constexpr qsizetype kRowPictureBytes = 8 * 1024 * 1024;

// The one colour the view fills the background of the row with, if it does
// and the row reaches the view's right edge: a line cut at its box draws on
// past it (RowText), and only the edge cuts it as the row's picture does.
std::optional<QColor> rowBackground(const QWidget *widget, const QRect &row)
{
    const auto *view = qobject_cast<const QAbstractScrollArea *>(widget);
    const QWidget *viewport = view ? view->viewport() : nullptr;
    if (!viewport || !viewport->autoFillBackground() || viewport->testAttribute(Qt::WA_StyledBackground) ||
        row.right() < viewport->width() - 1)
        return std::nullopt;
    const QBrush brush = viewport->palette().brush(viewport->backgroundRole());
    if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255)
        return std::nullopt;
    return brush.color();
}

}  // namespace

RowTextDelegate::RowTextDelegate(QObject *parent) : QStyledItemDelegate(parent), m_rows(kRowPictureBytes)
{
    // The view's style measures its lines.
    if (parent)
        parent->installEventFilter(this);
}

bool RowTextDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parent())
        return QStyledItemDelegate::eventFilter(watched, event);
    if (event->type() == QEvent::StyleChange)
        m_lineHeight = -1;
    return false;
}

void RowTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The style draws all but the text: selection, focus, a background of
    // the item's own; a plain line needs none of them.
    const bool plain = !(item.state & (QStyle::State_Selected | QStyle::State_HasFocus)) &&
                       item.backgroundBrush.style() == Qt::NoBrush &&
                       !(item.features & QStyleOptionViewItem::Alternate);
    if (!plain) {
        item.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    }

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect box = item.rect.adjusted(margin, 0, -margin, 0);
    if (box.width() <= 0 || text.isEmpty())
        return;
    const bool selected = item.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    const QColor pen = item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const RowText &row = rowText(text, item.font, item.direction, box.size());
    if (const std::optional<QColor> background = plain ? rowBackground(widget, item.rect) : std::nullopt) {
        // The whole row, margins included: a glyph that reaches into them
        // shows there as before.
        // The font and direction are those of the lines laid out (rowText).
        const QString key =
            text + QLatin1Char('\n') + QString::number(pen.rgba(), 16) + QLatin1Char(' ') + QString::number(margin);
        m_rows.draw(*painter, item.rect, *background, key, [&](QPainter &part) {
            part.setPen(pen);
            row.draw(part, box.translated(-item.rect.topLeft()));
        });
        return;
    }
    painter->save();
    painter->setPen(pen);
    row.draw(*painter, box);
    painter->restore();
}

QSize RowTextDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height of one line; measuring the long text itself would shape it.
    // The view's style measures the same line alike for every item of one
    // look until it changes, and the tree asks at every change of its rows.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.text = QStringLiteral("Xg");
    const bool same = m_lineHeight >= 0 && item.font == m_lineFont && item.features == m_lineFeatures &&
                      item.decorationSize == m_lineDecoration;
    if (!same) {
        m_lineHeight = QStyledItemDelegate::sizeHint(item, index).height();
        m_lineFont = item.font;
        m_lineFeatures = item.features;
        m_lineDecoration = item.decorationSize;
    }
    return QSize(1, m_lineHeight);
}

const RowText &RowTextDelegate::rowText(const QString &text, const QFont &font, Qt::LayoutDirection direction,
                                        QSize box) const
{
    if (font != m_font || direction != m_direction || m_texts.size() > kMostTexts) {
        if (font != m_font || direction != m_direction)
            m_rows.clear();
        m_texts.clear();
        m_font = font;
        m_direction = direction;
    }
    const QString key =
        text + QLatin1Char('\n') + QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height());
    auto found = m_texts.constFind(key);
    if (found == m_texts.constEnd())
        found = m_texts.insert(
            key, RowText(QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()), font, direction, box));
    return *found;
}
