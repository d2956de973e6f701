#include "explanationtreewidget.h"

#include "plaintooltip.h"
#include "rowtextdelegate.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

#include <vector>

namespace {

QTreeWidgetItem *itemFor(const ExplanationNode &node, const ScreeningModel &model)
{
    auto *item = new QTreeWidgetItem(QStringList{node.text(model)});
    item->setData(0, ExplanationTreeWidget::CatalogueRole, static_cast<int>(node.catalogue));
    item->setData(0, ExplanationTreeWidget::IndexRole, node.index);
    item->setData(0, ExplanationTreeWidget::StandingRole, static_cast<int>(node.standing));
    item->setData(0, ExplanationTreeWidget::ReasonRole, node.reason ? static_cast<int>(*node.reason) : -1);
    // The lines are read, never chosen or changed.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    for (const ExplanationNode &child : node.children)
        item->addChild(itemFor(child, model));
    return item;
}

// Where an item is, by the rows taken from the top.
std::vector<int> pathOf(QTreeWidgetItem *item)
{
    std::vector<int> path;
    for (; item; item = item->parent())
        path.insert(path.begin(), item->parent() ? item->parent()->indexOfChild(item)
                                                 : item->treeWidget()->indexOfTopLevelItem(item));
    return path;
}

}  // namespace

ExplanationTreeWidget::ExplanationTreeWidget(const ScreeningModel &model, QWidget *parent)
    : QTreeWidget(parent), m_model(model)
{
    setColumnCount(1);
    // Hidden, but read by assistive technology as the column's name.
    setHeaderLabel(QStringLiteral("Reasons"));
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
    const std::vector<int> current = currentItem() ? pathOf(currentItem()) : std::vector<int>();
    m_tree = tree;
    m_shown = true;

    clear();
    addTopLevelItem(itemFor(m_tree, m_model));
    expandAll();

    // The keyboard stays on the line it was on when that line is still there.
    QTreeWidgetItem *item = nullptr;
    for (std::size_t depth = 0; depth < current.size(); ++depth) {
        const int row = current[depth];
        QTreeWidgetItem *next = depth == 0 ? topLevelItem(row) : (item ? item->child(row) : nullptr);
        if (!next)
            break;
        item = next;
    }
    setCurrentItem(item ? item : topLevelItem(0));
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
    const auto *help = static_cast<QHelpEvent *>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        showPlainToolTip(help->globalPos(), text, viewport(), visualRect(indexAt(help->pos())));
    }
    return true;
}
