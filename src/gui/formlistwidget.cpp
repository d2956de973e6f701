#include "formlistwidget.h"

#include "plaintooltip.h"
#include "rowtext.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

// Room between the list's edge and an item's text.
constexpr int kTextMargin = 2;

}  // namespace

FormListWidget::FormListWidget(ScreeningForm &form, FormList list, QWidget *parent)
    : QAbstractScrollArea(parent), m_form(form), m_list(list)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No list is ever wider than its box: long texts are cut at the right.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    updateFromListBox();
}

int FormListWidget::rowHeight() const
{
    return std::max(1, fontMetrics().height());
}

int FormListWidget::topIndex() const
{
    return verticalScrollBar()->value();
}

int FormListWidget::visibleRows() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

QRect FormListWidget::itemRect(int position) const
{
    return QRect(0, (position - topIndex()) * rowHeight(), viewport()->width(), rowHeight());
}

int FormListWidget::itemAt(const QPoint &point) const
{
    if (point.y() < 0)
        return -1;
    const int position = topIndex() + point.y() / rowHeight();
    return position < listBox().GetCount() ? position : -1;
}

QString FormListWidget::toolTipAt(const QPoint &point) const
{
    const int position = itemAt(point);
    if (position < 0)
        return QString();
    const QString text = WithoutLineEnd(listBox().GetText(position));
    const bool cut = fontMetrics().horizontalAdvance(text) > viewport()->width() - kTextMargin;
    return cut ? text : QString();
}

void FormListWidget::updateFromListBox()
{
    const ListBox &box = listBox();
    if (m_shown && box.revision() == m_shownRevision)
        return;
    m_shown = true;
    m_shownRevision = box.revision();

    updateScrollRange();
    // Every change of a list either ends with an item placed in view, or is
    // a refill that no selection has followed yet: that one starts at the top.
    if (box.scrollTarget() >= 0)
        scrollIntoView(box.scrollTarget());
    else
        verticalScrollBar()->setValue(0);
    // A list filled anew often shows what it showed before: then there is
    // nothing to paint (scrolling repaints by itself).
    ShownState shown{{}, {}, box.caret()};
    for (int i = 0; i < box.GetCount(); ++i) {
        shown.items.append(box.GetText(i));
        shown.selected.push_back(box.isSelected(i));
    }
    if (shown != m_shownState) {
        m_shownState = std::move(shown);
        viewport()->update();
    }
    prepareAccessibility();
    emit shownStateChanged();
}

void FormListWidget::prepareAccessibility()
{
    if (QAccessible::isActive())
        QAccessible::queryAccessibleInterface(this);
}

void FormListWidget::updateScrollRange()
{
    const int count = listBox().GetCount();
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, count - visibleRows()));
    bar->setPageStep(visibleRows());
}

void FormListWidget::scrollIntoView(int position)
{
    QScrollBar *bar = verticalScrollBar();
    if (position < bar->value())
        bar->setValue(position);
    else if (position >= bar->value() + visibleRows())
        bar->setValue(position - visibleRows() + 1);
}

bool FormListWidget::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    answerCutTextToolTip(
        static_cast<QHelpEvent *>(event), viewport(), [this](QPoint at) { return toolTipAt(at); },
        [this](QPoint at) { return itemRect(itemAt(at)); });
    return true;
}

void FormListWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const ListBox &box = listBox();
    const QPalette &pal = palette();
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const int width = viewport()->width();
    const int first = topIndex();
    const int last = std::min(box.GetCount() - 1, first + visibleRows());

    painter.setFont(font());
    for (int i = first; i <= last; ++i) {
        const QRect row = itemRect(i);
        const bool selected = box.isSelected(i);
        if (selected)
            painter.fillRect(row, pal.brush(group, QPalette::Highlight));
        painter.setPen(pal.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect textBox = row.adjusted(kTextMargin, 0, 0, 0);
        rowText(box.GetText(i), painter, textBox.size()).draw(painter, textBox);
    }

    // The focus rectangle sits on the caret, or on the first row of an empty
    // list.
    if (hasFocus()) {
        const int caret = std::max(box.caret(), 0);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = QRect(0, (caret - first) * rowHeight(), width, rowHeight());
        option.backgroundColor = pal.color(group, box.isSelected(caret) ? QPalette::Highlight : QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

const RowText &FormListWidget::rowText(const QString &item, const QPainter &painter, QSize box)
{
    // The items of a list come from one catalogue, so the texts laid out
    // stay few; they are laid out anew when the font or the width changes.
    if (box != m_rowTextBox || painter.font() != m_rowTextFont) {
        m_rowTexts.clear();
        m_rowTextBox = box;
        m_rowTextFont = painter.font();
    }
    auto found = m_rowTexts.constFind(item);
    if (found == m_rowTexts.constEnd())
        found = m_rowTexts.insert(item, RowText(WithoutLineEnd(item), painter.font(), painter.layoutDirection(), box));
    return *found;
}

void FormListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const int position = itemAt(event->position().toPoint());
    // Below the last item, or in an empty list, a click does nothing.
    if (position < 0)
        return;
    m_form.UserClick(m_list, position);
    updateFromListBox();
    emit userActed();
}

void FormListWidget::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) {
        event->ignore();
        return;
    }
    // The window shows where the keyboard is from the first key on, also
    // when the focus came to this list without a key (at start-up).
    if (!window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        viewport()->update();
    }
    QScrollBar *bar = verticalScrollBar();
    switch (event->key()) {
    // In a list of one column Left goes up and Right goes down.
    case Qt::Key_Up:
    case Qt::Key_Left:
        m_form.UserArrow(m_list, -1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        m_form.UserArrow(m_list, 1);
        break;
    case Qt::Key_Space:
        m_form.UserSpace(m_list);
        break;
    // These only scroll: the caret and the selection stay where they are.
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    case Qt::Key_Delete:
        event->accept();
        emit deletePressed();
        return;
    default:
        event->ignore();
        return;
    }
    event->accept();
    updateFromListBox();
    emit userActed();
}

void FormListWidget::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    prepareAccessibility();
    emit focusArrived();
}

void FormListWidget::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void FormListWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void FormListWidget::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateScrollRange();
}
