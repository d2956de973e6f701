#pragma once

#include "paintcache.h"
#include "rowtext.h"

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

// Draws an item view's one-line texts as the style would, cut with an
// ellipsis at the item's width, but laid out once (RowText) and drawn from
// then on without being shaped again: the "Why?" window's lines are long and
// come back with every step, and a repaint must stay cheap. A line on the
// view's plain background is kept as a picture (PaintCache) and copied. Every
// item is one line high; its width is the view's.
class RowTextDelegate : public QStyledItemDelegate
{
public:
    explicit RowTextDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const RowText &rowText(const QString &text, const QFont &font, Qt::LayoutDirection direction, QSize box) const;

    // The height of a line and what it was measured for.
    mutable int m_lineHeight = -1;
    mutable QFont m_lineFont;
    mutable QStyleOptionViewItem::ViewItemFeatures m_lineFeatures;
    mutable QSize m_lineDecoration;

    mutable QHash<QString, RowText> m_texts;
    mutable PaintCache m_rows;
    mutable QFont m_font;
    mutable Qt::LayoutDirection m_direction = Qt::LeftToRight;
};
