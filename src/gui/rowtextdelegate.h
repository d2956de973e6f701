#pragma once

#include "rowtext.h"

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

// Draws an item view's one-line texts as the style would, cut with an
// ellipsis at the item's width, but laid out once (RowText) and drawn from
// then on without being shaped again: the "Why?" window's lines are long and
// come back with every step, and a repaint must stay cheap. Every item is one
// line high; its width is the view's.
class RowTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const RowText &rowText(const QString &text, const QFont &font, Qt::LayoutDirection direction, QSize box) const;

    mutable QHash<QString, RowText> m_texts;
    mutable QFont m_font;
    mutable Qt::LayoutDirection m_direction = Qt::LeftToRight;
};
