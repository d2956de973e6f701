#include "explanationtreewidget.h"

#include "plaintooltip.h"
#include "rowtextdelegate.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace {

// Makes the item say what the node says; an item that already does is left
// alone, so that only the lines that change are repainted.
void describe(QTreeWidgetItem *item, const ExplanationNode &node, const ScreeningModel &model)
{
    const QString text = node.text(model);
    if (item->text(0) != text)
        item->setText(0, text);
    const std::pair<int, int> roles[] = {
        {ExplanationTreeWidget::CatalogueRole, static_cast<int>(node.catalogue)},
        {ExplanationTreeWidget::IndexRole, node.index},
        {ExplanationTreeWidget::StandingRole, static_cast<int>(node.standing)},
        {ExplanationTreeWidget::ReasonRole, node.reason ? static_cast<int>(*node.reason) : -1},
    };
    for (const auto &[role, value] : roles) {
        const QVariant held = item->data(0, role);
        if (!held.isValid() || held.toInt() != value)
            item->setData(0, role, value);
    }
}

QTreeWidgetItem *itemFor(const ExplanationNode &node, const ScreeningModel &model)
{
    auto *item = new QTreeWidgetItem;
    // The lines are read, never chosen or changed.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    describe(item, node, model);
    for (const ExplanationNode &child : node.children)
        item->addChild(itemFor(child, model));
    return item;
}

void expandAllUnder(QTreeWidgetItem *item)
{
    if (!item->isExpanded())
        item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        expandAllUnder(item->child(i));
}

// Brings the item and its children in line with the node, line by line: the
// items that stay keep their place (and the keyboard, if they have it). An
// item that shows `shown`, the same as the node, is left as it is, children
// and all.
void updateItem(QTreeWidgetItem *item, const ExplanationNode &node, const ExplanationNode *shown,
                const ScreeningModel &model)
{
    if (shown && *shown == node) {
        expandAllUnder(item);
        return;
    }
    describe(item, node, model);
    const int wanted = static_cast<int>(node.children.size());
    const int kept = std::min(item->childCount(), wanted);
    for (int i = 0; i < kept; ++i) {
        const auto child = static_cast<std::size_t>(i);
        updateItem(item->child(i), node.children[child],
                   shown && child < shown->children.size() ? &shown->children[child] : nullptr, model);
    }
    while (item->childCount() > wanted)
        delete item->takeChild(item->childCount() - 1);
    for (int i = kept; i < wanted; ++i) {
        QTreeWidgetItem *child = itemFor(node.children[static_cast<std::size_t>(i)], model);
        item->addChild(child);
        expandAllUnder(child);
    }
    if (wanted > 0 && !item->isExpanded())
        item->setExpanded(true);
}

}  // namespace

ExplanationTreeWidget::ExplanationTreeWidget(const ScreeningModel &model, QWidget *parent)
    : QTreeWidget(parent), m_model(model)
{
    setColumnCount(1);
    // Hidden, but read by assistive technology as the column's name.
    setHeaderLabel(tr("Reasons"));
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setUniformRowHeights(true);
    setTextElideMode(Qt::ElideRight);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new RowTextDelegate(this));
}

void ExplanationTreeWidget::setTree(const ExplanationNode &tree)
{
    if (m_shown && tree == m_tree)
        return;
    if (topLevelItemCount() == 0) {
        QTreeWidgetItem *root = itemFor(tree, m_model);
        addTopLevelItem(root);
        expandAllUnder(root);
    } else {
        updateItem(topLevelItem(0), tree, m_shown ? &m_tree : nullptr, m_model);
    }
    m_tree = tree;
    m_shown = true;
    if (!currentItem())
        setCurrentItem(topLevelItem(0));
    // The rows are laid out now, not at the next paint, so that assistive
    // technology reading the tree at once finds every line.
    executeDelayedItemsLayout();
}

QString ExplanationTreeWidget::toolTipAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return QString();
    const QString text = index.data().toString();
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return fontMetrics().horizontalAdvance(text) + margins > visualRect(index).width() ? text : QString();
}

bool ExplanationTreeWidget::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeWidget::viewportEvent(event);
    answerCutTextToolTip(
        static_cast<QHelpEvent *>(event), viewport(), [this](QPoint at) { return toolTipAt(at); },
        [this](QPoint at) { return visualRect(indexAt(at)); });
    return true;
}
