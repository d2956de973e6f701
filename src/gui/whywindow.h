#pragma once

#include "qtdesktop.h"
#include "reports/suggestionexplanation.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class FormView;
class ChainPicture;
class ExplanationTreeWidget;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class ScreeningForm;
class ScreeningHistory;

// "Why?": a window beside the form that says why a strategy is suggested or
// not, as the explanation of the suggestions says it (SuggestionExplanation),
// as a tree of its lines and as a picture of its chain. Its own list holds
// every strategy of the knowledge base, the suggested ones first.
//
// It shows the strategy that the user last put the focus on in the form's
// strategies list (a click, a key, the keyboard arriving there) or chose in
// its own list, and keeps showing it through the steps that follow (Delete,
// Reset, RESTART, Open, Undo, Redo), brought up to date at once, so that a
// strategy that drops out shows why it did.
//
// It never takes the keyboard from the form: it comes up without being
// activated. The user moves into it (MainWindow's "Go to Why?", F7) and back
// with Escape or F7, and it stays open. Its place and size are kept in the
// user's settings.
class WhyWindow : public QWidget
{
    Q_OBJECT

public:
    WhyWindow(ScreeningHistory &history, FormView &view, QWidget *frame);
    ~WhyWindow() override;

    // Puts the window on screen where it was last, or beside the form, up to
    // date and showing the form's strategy; the form keeps the keyboard.
    void open();
    // Opens the window if need be and gives it the keyboard.
    void enter();
    // Gives the keyboard back to the form; the window stays open.
    void returnToForm();

    // The catalogue index of the strategy shown, -1 for none.
    int shownStrategy() const { return m_shown; }
    void showStrategy(int strategy);
    // The strategy that the item in focus in the form's strategies list
    // stands for, if any.
    std::optional<int> formStrategy() const;
    // Shows the form's strategy, when it has one.
    void followForm();
    // Brings the list, the tree and the picture up to date with the form.
    void refresh();

    // The picture to the clipboard (with the tree's lines as text), and to a
    // PNG file chosen in a file dialog.
    void copyPicture();
    void savePicture();

    QListWidget *strategyList() const { return m_strategies; }
    ExplanationTreeWidget *tree() const { return m_tree; }
    ChainPicture *picture() const { return m_picture; }

    // Where the window goes when it has no place of its own yet: right of the
    // frame (its outer rectangle) when the work area has room there, else
    // left of it, else at the work area's right edge; level with the frame's
    // top, and no larger than the work area.
    static QRect placeBeside(const QRect &frame, const QRect &workArea, const QSize &size);

signals:
    // The window was shown or hidden (closed).
    void shownChanged(bool shown);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void explain();
    void showList();
    void showExplanation();
    void saveSettings() const;
    void restoreSettings();
    QString listText(int strategy, bool suggested) const;

    ScreeningHistory &m_history;
    ScreeningForm &m_form;
    QtDesktop m_desktop;
    QListWidget *m_strategies;
    ExplanationTreeWidget *m_tree;
    ChainPicture *m_picture;
    QScrollArea *m_pictureArea;
    QPushButton *m_copy;
    QPushButton *m_save;
    QSplitter *m_parts;

    // The explanation of the working matrices it was made from.
    std::optional<SuggestionExplanation> m_explanation;
    QByteArray m_explained;
    // The list as shown: strategies and whether each is suggested.
    std::vector<std::pair<int, bool>> m_listed;
    int m_shown = -1;
    bool m_placed = false;
    // Runs from the moment the window came up while the form had the
    // keyboard, until the user moves into it.
    QElapsedTimer m_shownQuietly;
    // Moves and resizes are written to the settings once they settle.
    QTimer m_settingsWrite;
};
