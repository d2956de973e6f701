/*
 * Builds and drives a tool window that explains, one strategy at a time, why it is or is not
 * suggested: a list of every strategy, a scrollable chain picture and a tree of reasons, stacked
 * in a splitter. Form changes (history signals, list actions) call refresh or followForm. These
 * run explain, which rebuilds the SuggestionExplanation only when the model's working block
 * differs from the one last explained, then showList and showExplanation for m_shown. While the
 * window is hidden, refresh does nothing and showStrategy only records the strategy, so open must
 * run to bring everything up to date. Geometry and splitter sizes are restored on the first open
 * and written back after a short delay or on hide.
 */
#include "whywindow.h"

#include "chainpicture.h"
#include "explanationtreewidget.h"
#include "formlistwidget.h"
#include "formview.h"
#include "io/durablefile.h"
#include "messages.h"
#include "reports/explanationchain.h"
#include "reports/explanationnode.h"
#include "rowtextdelegate.h"
#include "screeninghistory.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// saveSettings writes the geometry and splitter state under these keys, and restoreSettings reads
// them back; renaming a key makes every user start again from the default placement.
const QString kGeometryKey = QStringLiteral("whyWindow/geometry");
const QString kPartsKey = QStringLiteral("whyWindow/parts");
// The client size used when no geometry is saved; restoreSettings grows it by the form's frame
// margins before placing it beside the form.
constexpr QSize kDefaultSize(760, 700);
// Moves and resizes come in bursts while the user drags.
constexpr int kSettingsDelayMs = 400;
// A window system that activates a window as it comes up, whatever the
// window asks, does it at once; the user's own click comes later.
constexpr qint64 kActivatedOnShowMs = 1000;

// The tree's lines as text, indented by depth, for the clipboard.
void writeOutline(const ExplanationNode &node, const ScreeningModel &model, int depth, QString &text)
{
    // Two spaces per level: a node at depth 2 starts with four spaces, and its children with six.
    text += QString(2 * depth, QLatin1Char(' ')) + node.text(model) + QLatin1Char('\n');
    for (const ExplanationNode &child : node.children)
        writeOutline(child, model, depth + 1, text);
}

// With a buddy, the & mnemonic in the label's text moves the focus to that widget.
QLabel *labelFor(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// Qt::Window makes this a top-level window of its own, while the frame stays its parent: it is
// deleted with the frame, and parentWidget() gives restoreSettings, open and returnToForm the
// form's window.
WhyWindow::WhyWindow(ScreeningHistory &history, FormView &view, QWidget *frame)
    : QWidget(frame, Qt::Window), m_history(history), m_form(history.form())
{
    setObjectName(QStringLiteral("WhyWindow"));
    setWindowTitle(tr("Why?"));
    // The form keeps the keyboard when the window comes up.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_desktop.setMainWindow(this);

    const ScreeningModel &model = m_form.model();
    m_strategies = new QListWidget;
    m_strategies->setObjectName(QStringLiteral("WhyStrategies"));
    m_strategies->setAccessibleName(tr("Strategies"));
    m_strategies->setTextElideMode(Qt::ElideRight);
    // Every row has the same height, which restoreSettings relies on when it multiplies row 0's
    // height by the number of strategies.
    m_strategies->setUniformItemSizes(true);
    m_strategies->setItemDelegate(new RowTextDelegate(m_strategies));
    m_picture = new ChainPicture(model);
    m_picture->setObjectName(QStringLiteral("WhyPicture"));
    m_tree = new ExplanationTreeWidget(model);
    m_tree->setObjectName(QStringLiteral("WhyReasons"));
    m_tree->setAccessibleName(tr("Reasons"));
    m_copy = new QPushButton(tr("&Copy Picture"));
    m_copy->setObjectName(QStringLiteral("WhyCopyPicture"));
    m_save = new QPushButton(tr("Save Picture as &PNG..."));
    m_save->setObjectName(QStringLiteral("WhySavePicture"));
    for (QPushButton *button : {m_copy, m_save})
        button->setAutoDefault(false);

    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(labelFor(tr("&Strategies:"), m_strategies));
    listLayout->addWidget(m_strategies);

    // The picture scrolls when its boxes need more height than there is.
    m_pictureArea = new QScrollArea;
    // The picture is stretched to the viewport's width, so only a picture taller than the viewport
    // brings up the scroll bar.
    m_pictureArea->setWidgetResizable(true);
    // The area itself takes no focus, so Tab goes straight to the picture, as the tab order below
    // expects.
    m_pictureArea->setFocusPolicy(Qt::NoFocus);
    m_pictureArea->setWidget(m_picture);
    auto *pictureBox = new QWidget;
    auto *pictureLayout = new QVBoxLayout(pictureBox);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(m_pictureArea, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_copy);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    pictureLayout->addLayout(buttons);

    auto *treeBox = new QWidget;
    auto *treeLayout = new QVBoxLayout(treeBox);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(labelFor(tr("&Reasons:"), m_tree));
    treeLayout->addWidget(m_tree, 1);

    // One above the other, each as wide as the window: the list, the
    // picture, the tree.
    m_parts = new QSplitter(Qt::Vertical);
    // No pane can be dragged down to nothing, so each of the three parts always keeps some height.
    m_parts->setChildrenCollapsible(false);
    m_parts->addWidget(list);
    m_parts->addWidget(pictureBox);
    m_parts->addWidget(treeBox);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_parts);

    // Tab follows the panes from top to bottom: list, picture, the two buttons, tree.
    setTabOrder(m_strategies, m_picture);
    setTabOrder(m_picture, m_copy);
    setTabOrder(m_copy, m_save);
    setTabOrder(m_save, m_tree);

    // The picture's own menu, for the mouse and the menu key.
    auto *copy = new QAction(tr("&Copy Picture"), m_picture);
    auto *save = new QAction(tr("Save Picture as &PNG..."), m_picture);
    m_picture->addAction(copy);
    m_picture->addAction(save);
    // The context menu lists the widget's own actions, here the copy and save actions above.
    m_picture->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &WhyWindow::copyPicture);
    connect(save, &QAction::triggered, this, &WhyWindow::savePicture);
    connect(m_copy, &QPushButton::clicked, this, &WhyWindow::copyPicture);
    connect(m_save, &QPushButton::clicked, this, &WhyWindow::savePicture);

    // Escape and F7 give the keyboard back to the form.
    auto *back = new QAction(this);
    back->setObjectName(QStringLiteral("WhyReturnToForm"));
    back->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F7)});
    // The keys work wherever the focus is inside this window, and not while the form has it.
    back->setShortcutContext(Qt::WindowShortcut);
    connect(back, &QAction::triggered, this, &WhyWindow::returnToForm);
    addAction(back);

    // showList blocks this signal while it fills the list, so only the user's choices here reach
    // showStrategy; item is null when the list loses its current item.
    connect(m_strategies, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            showStrategy(item->data(Qt::UserRole).toInt());
    });

    // Every step, Undo and Redo; every click and key in the lists.
    connect(&m_history, &ScreeningHistory::formChanged, this, &WhyWindow::refresh);
    // Qt calls slots in the order they were connected. For the strategies list, refresh therefore
    // runs before followForm, and the explanation is already current when followForm switches the
    // shown strategy.
    for (int l = 0; l < kFormListCount; ++l)
        connect(view.listWidget(static_cast<FormList>(l)), &FormListWidget::userActed, this, &WhyWindow::refresh);
    FormListWidget *strategies = view.listWidget(FormList::Strategies);
    connect(strategies, &FormListWidget::userActed, this, &WhyWindow::followForm);
    connect(strategies, &FormListWidget::focusArrived, this, &WhyWindow::followForm);

    // Each move or resize restarts the single-shot timer, so one write follows kSettingsDelayMs
    // after the last event of a drag.
    m_settingsWrite.setSingleShot(true);
    m_settingsWrite.setInterval(kSettingsDelayMs);
    connect(&m_settingsWrite, &QTimer::timeout, this, &WhyWindow::saveSettings);
}

WhyWindow::~WhyWindow()
{
    // A write still pending at destruction is done now, so the last move or resize is kept.
    if (m_settingsWrite.isActive())
        saveSettings();
}

QRect WhyWindow::placeBeside(const QRect &frame, const QRect &workArea, const QSize &size)
{
    // Worked example: work area (0,0) 1920×1040, frame from x 100 to 1099, size 800×700. Then x is
    // 1100, and 1100+800 fits within 1920. With a frame ending at 1399, x would be 1400 and 2200
    // would not fit; 100−800 lies left of the work area, so x becomes 1920−800 = 1120.
    const QSize fitted = size.boundedTo(workArea.size());
    const int workAreaEnd = workArea.x() + workArea.width();
    int x = frame.right() + 1;
    if (x + fitted.width() > workAreaEnd)
        x = frame.left() - fitted.width() >= workArea.left() ? frame.left() - fitted.width()
                                                             : workAreaEnd - fitted.width();
    // boundedTo keeps the fitted height within the work area, so the clamp's upper bound is never
    // below its lower one; a frame top of 50 in a 1040-high area for a 700-high window stays 50.
    const int y = std::clamp(frame.top(), workArea.top(), workArea.y() + workArea.height() - fitted.height());
    // A frame lying left of the work area could give an x before its left edge; this keeps the
    // window's left side inside.
    return QRect(QPoint(std::max(x, workArea.left()), y), fitted);
}

void WhyWindow::restoreSettings()
{
    const QSettings settings;
    // restoreGeometry fails on empty or unreadable data, as on the first run, and then the window
    // is placed beside the form.
    if (!restoreGeometry(settings.value(kGeometryKey).toByteArray())) {
        QWidget *frame = parentWidget();
        const QScreen *screen = frame ? frame->screen() : QGuiApplication::primaryScreen();
        // Without a screen, a default-sized area at the origin keeps the placement arithmetic
        // working.
        const QRect workArea = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kDefaultSize);
        const QRect frameRect = frame ? frame->frameGeometry() : QRect();
        // The window system frames this window as it frames the form's.
        const QRect inner = frame ? frame->geometry() : QRect();
        // The form's title bar and borders, e.g. frame geometry (100,50)–(1099,849) and geometry
        // (108,81)–(1091,841) give margins 8, 31, 8, 8; a 760×700 client then becomes 776×739
        // outside.
        const QMargins margins(inner.left() - frameRect.left(), inner.top() - frameRect.top(),
                               frameRect.right() - inner.right(), frameRect.bottom() - inner.bottom());
        const QSize outer = kDefaultSize.grownBy(margins);
        const QRect place = placeBeside(frameRect, workArea, outer);
        // placeBeside works on outer rectangles; resize takes the client size, so the margins come
        // off again, while move places the outer frame.
        resize(place.size().shrunkBy(margins));
        move(place.topLeft());
    }
    if (!m_parts->restoreState(settings.value(kPartsKey).toByteArray())) {
        // Every strategy in view in the list, without a scroll bar; the
        // picture above the tree a little taller than it.
        const int listBox = m_strategies->sizeHintForRow(0) * kStrategyCount + 2 * m_strategies->frameWidth();
        const int rest = std::max(0, height() - listBox);
        // For example, rest 450 gives the picture 250 and the tree 200. The sizes need not add up
        // to the splitter's height: the splitter shares the difference out in proportion to them.
        m_parts->setSizes({listBox + fontMetrics().height() * 2, rest * 5 / 9, rest * 4 / 9});
    }
}

void WhyWindow::saveSettings() const
{
    QSettings settings;
    settings.setValue(kGeometryKey, saveGeometry());
    settings.setValue(kPartsKey, m_parts->saveState());
}

void WhyWindow::open()
{
    // The explanation must exist before the list and tree are filled below; followForm records the
    // form's strategy even while the window is hidden.
    explain();
    followForm();
    if (m_shown < 0) {
        // Nothing in focus in the form: the first strategy suggested, if any.
        const std::vector<SuggestionExplanation::Strategy> &strategies = m_explanation->strategies();
        const auto suggested = std::find_if(strategies.begin(), strategies.end(), [](auto &s) { return s.suggested; });
        // With no strategy suggested, the first in the catalogue is shown.
        m_shown = suggested != strategies.end() ? suggested->index : 0;
    }
    showList();
    showExplanation();
    if (!m_placed) {
        // Done after showList has filled the list, since the default splitter sizes take row 0's
        // height from an existing row.
        restoreSettings();
        m_placed = true;
    }
    if (isHidden()) {
        QWidget *frame = parentWidget();
        // Read before show(), which may change which window is active.
        const bool formHasKeyboard = frame && frame->isActiveWindow();
        show();
        if (formHasKeyboard)
            m_shownQuietly.start();
    }
}

void WhyWindow::enter()
{
    if (isHidden())
        open();
    // The user is moving in on purpose, so the activation that follows must not be sent back to
    // the form.
    m_shownQuietly.invalidate();
    if (!focusWidget())
        m_strategies->setFocus(Qt::OtherFocusReason);
    raise();
    activateWindow();
}

void WhyWindow::returnToForm()
{
    if (QWidget *frame = parentWidget())
        frame->activateWindow();
}

void WhyWindow::refresh()
{
    // While hidden, nothing is rebuilt; open explains and fills everything when the window comes
    // up.
    if (!isVisible())
        return;
    explain();
    showList();
    showExplanation();
}

void WhyWindow::explain()
{
    // Only the working matrices change while the program runs.
    const QByteArray work = m_form.model().workingBlock();
    // The byte comparison finds an unchanged working block, e.g. after a click that moved nothing,
    // and keeps the explanation already made.
    if (m_explanation && work == m_explained)
        return;
    if (!m_explanation) {
        // No chain grows beyond the knowledge base's own: the picture keeps
        // room for the tallest, so that its scroll bar stays as it is from
        // step to step.
        ScreeningModel full = m_form.model();
        full.RestoreWorkingMatrices();
        const SuggestionExplanation base(full);
        std::vector<ExplanationChain> chains;
        for (const SuggestionExplanation::Strategy &strategy : base.strategies())
            chains.push_back(ExplanationChain::of(strategy, ExplanationNode::of(strategy)));
        m_picture->reserveHeightFor(chains);
    }
    // Rebuilt from the form's current model; m_explained keeps the block it came from for the next
    // comparison.
    m_explanation.emplace(m_form.model());
    m_explained = work;
}

std::optional<int> WhyWindow::formStrategy() const
{
    const ListBox &box = m_form.list(FormList::Strategies);
    const int caret = box.caret();
    // No caret (-1), an empty list or a caret past the end all give no strategy.
    if (caret < 0 || caret >= box.GetCount())
        return std::nullopt;
    const int index = m_form.model().indexOf(Catalogue::Strategies, box.GetText(caret));
    // indexOf gives -1 for a name not in the catalogue, which also gives no strategy.
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

void WhyWindow::followForm()
{
    if (const std::optional<int> strategy = formStrategy())
        showStrategy(*strategy);
}

void WhyWindow::showStrategy(int strategy)
{
    // Indices outside the catalogue, e.g. from an item's data, are ignored and leave the shown
    // strategy as it was.
    if (strategy < 0 || strategy >= kStrategyCount)
        return;
    m_shown = strategy;
    if (!isVisible())
        return;
    explain();
    showList();
    showExplanation();
}

QString WhyWindow::listText(int strategy, bool suggested) const
{
    const ScreeningModel &model = m_form.model();
    const QString &name = model.name(Catalogue::Strategies, strategy);
    QString text = (suggested ? tr("Suggested: %1") : tr("Not suggested: %1")).arg(WithoutLineEnd(name));
    // Names that the form's lists take for one are told apart by their place.
    for (int other = 0; other < kStrategyCount; ++other) {
        const QString &otherName = model.name(Catalogue::Strategies, other);
        if (other != strategy && (NameFindsItem(name, otherName) || NameFindsItem(otherName, name))) {
            // Numbers count from 1: catalogue index 3 reads "no. 4".
            text += tr(" (no. %1 in the knowledge base)").arg(strategy + 1);
            break;
        }
    }
    return text;
}

void WhyWindow::showList()
{
    std::vector<std::pair<int, bool>> listed;
    // Suggested strategies first, then the rest, each group in the explanation's own order.
    for (bool suggested : {true, false}) {
        for (const SuggestionExplanation::Strategy &s : m_explanation->strategies()) {
            if (s.suggested == suggested)
                listed.emplace_back(s.index, s.suggested);
        }
    }
    const QSignalBlocker blocker(m_strategies);
    // The rows stay; only those that read otherwise now change, and repaint.
    while (m_strategies->count() < static_cast<int>(listed.size()))
        new QListWidgetItem(m_strategies);
    // New entries hold -1, which no strategy has, so every new row is written below.
    m_listed.resize(listed.size(), {-1, false});
    for (std::size_t row = 0; row < listed.size(); ++row) {
        // A row that still lists the same strategy with the same state keeps its text, and is not
        // repainted.
        if (listed[row] == m_listed[row])
            continue;
        const auto [strategy, suggested] = listed[row];
        QListWidgetItem *item = m_strategies->item(static_cast<int>(row));
        const QString text = listText(strategy, suggested);
        item->setText(text);
        item->setData(Qt::UserRole, strategy);
        // The whole name, even one that looks like markup, as it reads.
        item->setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text);
        m_listed[row] = listed[row];
    }
    // The current row is only moved when it differs, so a list already on the shown strategy does
    // not scroll or repaint.
    const auto shown = std::find_if(m_listed.begin(), m_listed.end(), [this](auto &e) { return e.first == m_shown; });
    if (shown != m_listed.end()) {
        const int row = static_cast<int>(shown - m_listed.begin());
        if (m_strategies->currentRow() != row)
            m_strategies->setCurrentRow(row);
    }
}

void WhyWindow::showExplanation()
{
    if (m_shown < 0 || !m_explanation)
        return;
    // m_shown indexes the explanation's strategies directly, so entry i must be the strategy with
    // catalogue index i.
    const SuggestionExplanation::Strategy &strategy = m_explanation->strategies()[static_cast<std::size_t>(m_shown)];
    const ExplanationNode tree = ExplanationNode::of(strategy);
    m_tree->setTree(tree);
    // Another strategy is seen from the top of its picture.
    if (m_picture->chain().boxes(ExplanationChain::Column::Strategy).empty() ||
        m_picture->chain().boxes(ExplanationChain::Column::Strategy).front().index != m_shown)
        m_pictureArea->verticalScrollBar()->setValue(0);
    m_picture->setChain(ExplanationChain::of(strategy, tree));
}

void WhyWindow::copyPicture()
{
    // The clipboard takes ownership of the mime data.
    auto *data = new QMimeData;
    // Drawn at the window's device pixel ratio, so the image is sharp on a high-density screen.
    data->setImageData(m_picture->image(devicePixelRatioF()));
    QString text;
    writeOutline(m_tree->tree(), m_form.model(), 0, text);
    // Plain text beside the image, so a target that takes only text gets the reasons as an
    // indented outline.
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

void WhyWindow::savePicture()
{
    const std::optional<QString> path =
        m_desktop.ChooseFileToSave({tr("PNG Images (*.png)"), QStringLiteral("png"), QStringLiteral("*.png")});
    if (!path)
        return;
    QImage image = m_picture->image(devicePixelRatioF());
    // The file says what it shows to whoever cannot see it.
    image.setText(QStringLiteral("Title"), m_picture->title());
    image.setText(QStringLiteral("Description"), m_picture->description());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PNG is encoded in memory first; an encoding failure and a failed write bring up the same
    // notice, and no partial file is started by the encoder.
    const bool encoded = buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG");
    if (!encoded || !WriteFileDurably(*path, bytes))
        m_desktop.ShowNotice(Messages::text(Messages::kFileCreationFailed));
}

void WhyWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only an activation while the quiet timer runs is examined, and only once: the timer is
    // invalidated whatever it finds.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_shownQuietly.isValid())
        return;
    // Not activated by the user: the keyboard goes back to the form.
    const bool onShow = m_shownQuietly.elapsed() < kActivatedOnShowMs;
    m_shownQuietly.invalidate();
    if (onShow)
        returnToForm();
}

void WhyWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar was open all along.
    if (!event->spontaneous())
        emit shownChanged(true);
}

void WhyWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimised, it stays open.
    if (event->spontaneous())
        return;
    // Closing writes at once and cancels the pending delayed write.
    m_settingsWrite.stop();
    saveSettings();
    emit shownChanged(false);
}

void WhyWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Moves and resizes before the window is shown, such as those in restoreSettings, schedule no
    // write.
    if (isVisible())
        m_settingsWrite.start();
}

void WhyWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Same rule as moveEvent: only a visible window's size is written.
    if (isVisible())
        m_settingsWrite.start();
}
