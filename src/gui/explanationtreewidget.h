#pragma once

#include "reports/explanationnode.h"

#include <QTreeWidget>

class ScreeningModel;

// The explanation of one strategy as a tree of its lines, every line expanded
// and readable by assistive technology as a tree item. Each item keeps what
// its line names (ItemRole): the catalogue and index, and its standing. A line
// too long for the tree's width is cut with an ellipsis and shows whole in a
// tooltip.
class ExplanationTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    // What an item's line names: catalogue (as int) in CatalogueRole, index
    // (-1 for none) in IndexRole, ExplanationNode::Standing in StandingRole,
    // the reason (as int, -1 for none) in ReasonRole.
    enum Role { CatalogueRole = Qt::UserRole, IndexRole, StandingRole, ReasonRole };

    explicit ExplanationTreeWidget(const ScreeningModel &model, QWidget *parent = nullptr);

    // Shows this tree; nothing happens when it is the one shown. Lines that
    // read as before stay as they are, and the item with the keyboard keeps
    // its place.
    void setTree(const ExplanationNode &tree);
    const ExplanationNode &tree() const { return m_tree; }

    // The whole line of the item at a point of the viewport when it is cut,
    // empty otherwise.
    QString toolTipAt(const QPoint &point) const;

protected:
    bool viewportEvent(QEvent *event) override;

private:
    const ScreeningModel &m_model;
    ExplanationNode m_tree;
    bool m_shown = false;
};
