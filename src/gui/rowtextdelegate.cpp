#include "rowtextdelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {

// The lines of a few screenings at a few widths; beyond, all are laid out
// anew.
constexpr int kMostTexts = 4000;

}  // namespace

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
    painter->save();
    painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    rowText(text, item.font, item.direction, box.size()).draw(*painter, box);
    painter->restore();
}

QSize RowTextDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height of one line; measuring the long text itself would shape it.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.text = QStringLiteral("Xg");
    return QSize(1, QStyledItemDelegate::sizeHint(item, index).height());
}

const RowText &RowTextDelegate::rowText(const QString &text, const QFont &font, Qt::LayoutDirection direction,
                                        QSize box) const
{
    if (font != m_font || direction != m_direction || m_texts.size() > kMostTexts) {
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
