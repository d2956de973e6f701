#pragma once

#include "rowtext.h"
#include "screening/screeningform.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QStringList>

#include <cstdint>
#include <vector>

// Shows one of the screening form's list boxes and hands the user's clicks and
// keys to the form: a click on item k is UserClick(k), the arrow keys are
// UserArrow, Space is UserSpace. The list box itself (items, selection,
// caret) lives in the form; this widget keeps only where it is scrolled to.
// An item too long for the list's width shows whole in a tooltip.
class QPainter;

class FormListWidget : public QAbstractScrollArea
{
    Q_OBJECT

public:
    FormListWidget(ScreeningForm &form, FormList list, QWidget *parent = nullptr);

    const ListBox &listBox() const { return m_form.list(m_list); }

    // Brings the widget up to the list box's state when that has changed
    // since it was last shown.
    void updateFromListBox();

    int rowHeight() const;
    int topIndex() const;
    // Rows wholly visible; the last row may show in part below them.
    int visibleRows() const;
    // Where item `position` is drawn, in viewport coordinates.
    QRect itemRect(int position) const;
    // The item drawn at a point of the viewport, or -1.
    int itemAt(const QPoint &point) const;
    // The whole text of the item at a point of the viewport when it is cut
    // at the right edge; empty otherwise.
    QString toolTipAt(const QPoint &point) const;

signals:
    // A click or key reached the form; other lists, captions and notes may
    // have changed with it.
    void userActed();
    // The Delete key: the view hands it to the Delete button of the list.
    void deletePressed();
    // The widget shows a new state of its list box.
    void shownStateChanged();
    // The keyboard came to the list.
    void focusArrived();

protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Assistive technology hears of the list through its accessible
    // interface, which follows the two signals above; while one runs, the
    // interface is built before they are sent.
    void prepareAccessibility();
    void updateScrollRange();
    void scrollIntoView(int position);
    // The item's text laid out for a row's text box of this size.
    const RowText &rowText(const QString &item, const QPainter &painter, QSize box);

    ScreeningForm &m_form;
    FormList m_list;
    std::uint64_t m_shownRevision = 0;
    bool m_shown = false;
    // What the list showed when it was last brought up to date.
    struct ShownState {
        QStringList items;
        std::vector<bool> selected;
        int caret = -1;

        bool operator!=(const ShownState &other) const
        {
            return caret != other.caret || selected != other.selected || items != other.items;
        }
    };
    ShownState m_shownState;
    QHash<QString, RowText> m_rowTexts;
    QSize m_rowTextBox;
    QFont m_rowTextFont;
};
