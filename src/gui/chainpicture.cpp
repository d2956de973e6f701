/*
 * Draws an explanation chain as boxes in four places, left to right, joined by lines that run
 * across, turn at the middle of the gap and run across again, with a heading over each group. Each
 * size and position comes from a Metrics value worked out from the font, the widget's width and
 * one chain: boxRect, headingRect and linePoints all read it, and draw() uses them for both
 * painting and image(). setChain compares the Piece lists of the old and new chain, so that only
 * the part that differs is repainted. Wrapped box names are kept per text width and font, and box
 * images are kept in m_boxPictures; keepBoxesFor empties whichever no longer matches. Tooltips
 * give the full name of a cut box, and title() and description() put the chain into words.
 */
#include "chainpicture.h"

#include "model/screeningmodel.h"
#include "plaintooltip.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>

#include <algorithm>
#include <array>

namespace {

using Column = ExplanationChain::Column;

// The left-to-right order that headings, boxes, hit tests and the description all follow.
constexpr std::array<Column, ExplanationChain::kColumnCount> kColumns = {
    Column::Goals, Column::Objectives, Column::Strategy, Column::Conditions, Column::ContractTerms};

// The four places from left to right: the conditions and the contract terms
// share the last, one group above the other, so that no line crosses a box.
constexpr int kPlaces = 4;

// Every box of a knowledge base's chains, crossed out and not, at one width.
constexpr qsizetype kBoxPictureBytes = 8 * 1024 * 1024;

// A column's place is its enum value capped at the last place, so every value from kPlaces - 1
// upward shares that place.
int placeOf(Column column)
{
    return std::min(static_cast<int>(column), kPlaces - 1);
}

// Only marks the headings under the "ChainPicture" context; tr() in this class translates them
// where they are shown. ContractTerms breaks to the final return, so each path returns a heading.
const char *headingOf(Column column)
{
    switch (column) {
    case Column::Goals:
        return QT_TRANSLATE_NOOP("ChainPicture", "Goals");
    case Column::Objectives:
        return QT_TRANSLATE_NOOP("ChainPicture", "Objectives");
    case Column::Strategy:
        return QT_TRANSLATE_NOOP("ChainPicture", "Strategy");
    case Column::Conditions:
        return QT_TRANSLATE_NOOP("ChainPicture", "Org. Conditions");
    case Column::ContractTerms:
        break;
    }
    return QT_TRANSLATE_NOOP("ChainPicture", "Contract Terms");
}

}  // namespace

// Sizes in logical pixels, from the font, for one width of the widget.
struct ChainPicture::Metrics {
    int margin;
    int padding;
    int boxHeight;
    int rowGap;
    int columnGap;
    int headingHeight;
    int columnWidth;
    // Below the top margin and the heading row.
    int contentTop;
    // The chain's stackHeight: the place whose groups stand tallest.
    int contentHeight;
    // Borrowed, not owned: the Metrics is only usable while that chain lives and keeps its value.
    const ExplanationChain *chain;

    // For example, with margin 8, column width 122 and gap 32, place 2 starts at 8 + 2 * 154 =
    // 316.
    int placeLeft(int place) const { return margin + place * (columnWidth + columnGap); }
    // Height of a group of boxes: an empty one keeps one row for "none".
    int groupHeight(std::size_t boxes) const
    {
        // With boxHeight 40 and rowGap 5, an empty group and a one-box group are both 40 high, and
        // three boxes are 3 * 40 + 2 * 5 = 130.
        const int rows = std::max(1, static_cast<int>(boxes));
        return rows * boxHeight + (rows - 1) * rowGap;
    }
    // Height of the boxes of a chain: its tallest place.
    int stackHeight(const ExplanationChain &chain) const;
};

ChainPicture::ChainPicture(const ScreeningModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_boxPictures(kBoxPictureBytes)
{
    // Takes keyboard focus by tab and click; paintEvent draws the focus frame while it has focus.
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    // drawBox uses the box image cache only while this automatic fill is on and solid.
    setAutoFillBackground(true);
}

void ChainPicture::setChain(const ExplanationChain &chain)
{
    // An equal chain changes nothing: no repaint, no accessibility events and no chainChanged
    // signal.
    if (chain == m_chain)
        return;
    // Only the part where the new chain draws otherwise is repainted: round
    // the pieces of either picture that the other does not draw alike in the
    // same place. One rectangle: a clip of many would slow every stroke.
    const std::vector<Piece> before = pieces(metrics(width(), m_chain));
    m_chain = chain;
    const std::vector<Piece> after = pieces(metrics(width(), m_chain));
    QRect changed;
    // Both directions are needed: pieces found only in the old list must be wiped, and pieces
    // found only in the new list must be drawn.
    for (const auto &[these, those] : {std::pair(&before, &after), std::pair(&after, &before)}) {
        for (const Piece &piece : *these) {
            if (std::find(those->begin(), those->end(), piece) == those->end())
                changed |= piece.bounds();
        }
    }
    // A new chain may stand taller or shorter, so the minimum height is worked out again.
    setMinimumHeight(minimumSizeHint().height());
    update(changed);
    // The accessible name and description follow the chain, so both are announced, but only while
    // an assistive technology is listening.
    if (QAccessible::isActive()) {
        for (QAccessible::Event type : {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
            QAccessibleEvent changed(this, type);
            QAccessible::updateAccessibility(&changed);
        }
    }
    emit chainChanged();
}

ChainPicture::Metrics ChainPicture::metrics(int width) const
{
    return metrics(width, m_chain);
}

// With a font 16 pixels high: margin 8, padding 4, boxHeight 40, rowGap 5, columnGap 32,
// headingHeight 20 and contentTop 28. At width 600 the column is (600 - 16 - 96) / 4 = 122, unless
// ten average characters are wider than that.
ChainPicture::Metrics ChainPicture::metrics(int width, const ExplanationChain &chain) const
{
    const QFontMetrics fm = fontMetrics();
    Metrics m{};
    m.margin = fm.height() / 2;
    m.padding = std::max(2, fm.height() / 4);
    m.boxHeight = 2 * fm.height() + 2 * m.padding;
    m.rowGap = std::max(3, fm.height() / 3);
    m.columnGap = std::max(24, fm.height() * 2);
    m.headingHeight = fm.height() + m.padding;
    const int minimumColumn = fm.averageCharWidth() * 10;
    m.columnWidth = std::max(minimumColumn, (width - 2 * m.margin - (kPlaces - 1) * m.columnGap) / kPlaces);
    m.contentTop = m.margin + m.headingHeight;
    m.contentHeight = m.stackHeight(chain);
    m.chain = &chain;
    return m;
}

// The first three places hold one group each. The last place stacks the conditions, a gap, the
// contract terms' heading and the terms. With boxHeight 40, rowGap 5 and headingHeight 20, no
// conditions and two terms make 40 + 5 + 20 + 85 = 150.
int ChainPicture::Metrics::stackHeight(const ExplanationChain &chain) const
{
    int height = 0;
    for (int place = 0; place < kPlaces - 1; ++place)
        height = std::max(height, groupHeight(chain.boxes(kColumns[place]).size()));
    const int last = groupHeight(chain.boxes(Column::Conditions).size()) + rowGap + headingHeight +
                     groupHeight(chain.boxes(Column::ContractTerms).size());
    return std::max(height, last);
}

int ChainPicture::contentHeight() const
{
    const Metrics m = metrics(width());
    return m.contentTop + m.contentHeight + m.margin;
}

QSize ChainPicture::pictureSize() const
{
    return QSize(width(), contentHeight());
}

// The minimum height then covers the tallest of these chains as well as the one that is shown.
void ChainPicture::reserveHeightFor(const std::vector<ExplanationChain> &chains)
{
    m_reserved = chains;
    setMinimumHeight(minimumSizeHint().height());
}

int ChainPicture::reservedHeight() const
{
    const Metrics m = metrics(width());
    int tallest = 0;
    for (const ExplanationChain &chain : m_reserved)
        tallest = std::max(tallest, m.stackHeight(chain));
    return m.contentTop + tallest + m.margin;
}

QSize ChainPicture::sizeHint() const
{
    // Room for 24 average characters in each place; the height comes from the current width.
    const int width = fontMetrics().averageCharWidth() * 24 * kPlaces;
    return QSize(width, contentHeight());
}

QSize ChainPicture::minimumSizeHint() const
{
    // At width 0 the share of each column comes out negative, so every column takes its minimum
    // width.
    const Metrics m = metrics(0);
    return QSize(2 * m.margin + kPlaces * m.columnWidth + (kPlaces - 1) * m.columnGap,
                 std::max(contentHeight(), reservedHeight()));
}

QRect ChainPicture::boxRect(Column column, int box) const
{
    return boxRect(metrics(width()), column, box);
}

// Each place's stack is centred in contentHeight, and the contract terms start below the
// conditions and their own heading. For example, with contentHeight 150 and two goals (stack 85),
// goal 1 starts at 28 + 32 + 45 = 105. Box 0 of an empty column is the slot where "none" is
// written.
QRect ChainPicture::boxRect(const Metrics &m, Column column, int box) const
{
    const ExplanationChain &chain = *m.chain;
    const int place = placeOf(column);
    int groupTop = 0;
    int stack = m.groupHeight(chain.boxes(column).size());
    if (place == kPlaces - 1) {
        const int conditions = m.groupHeight(chain.boxes(Column::Conditions).size());
        stack = conditions + m.rowGap + m.headingHeight + m.groupHeight(chain.boxes(Column::ContractTerms).size());
        if (column == Column::ContractTerms)
            groupTop = conditions + m.rowGap + m.headingHeight;
    }
    const int top = m.contentTop + (m.contentHeight - stack) / 2 + groupTop + box * (m.boxHeight + m.rowGap);
    return QRect(m.placeLeft(place), top, m.columnWidth, m.boxHeight);
}

// The first box, in column order, whose rectangle at the current width contains the point.
std::optional<std::pair<Column, int>> ChainPicture::boxAt(const QPoint &point) const
{
    for (Column column : kColumns) {
        for (int box = 0; box < static_cast<int>(m_chain.boxes(column).size()); ++box) {
            if (boxRect(column, box).contains(point))
                return std::pair(column, box);
        }
    }
    return std::nullopt;
}

// The box must exist in that column of the current chain.
QString ChainPicture::nameOf(Column column, int box) const
{
    const int index = m_chain.boxes(column)[static_cast<std::size_t>(box)].index;
    return m_model.bareName(ExplanationChain::catalogueOf(column), index);
}

QFont ChainPicture::boxFont(Column column) const
{
    QFont font = this->font();
    font.setBold(column == Column::Strategy);
    return font;
}

// Const, yet it resets the kept texts whenever the inner text width or the font differs from the
// last call. A negative kept width means nothing has been kept yet. Only a font change empties the
// box images and measures the headings again; a width change drops the wrapped texts alone.
void ChainPicture::keepBoxesFor(const Metrics &m) const
{
    const int width = m.columnWidth - 2 * m.padding;
    const bool sameFont = m_boxTextWidth >= 0 && font() == m_boxTextFont;
    if (width == m_boxTextWidth && sameFont)
        return;
    if (!sameFont) {
        m_boxPictures.clear();
        const QFontMetrics fm = fontMetrics();
        for (Column column : kColumns)
            m_headingWidths[static_cast<std::size_t>(column)] = fm.horizontalAdvance(tr(headingOf(column)));
    }
    m_boxTexts.clear();
    m_boxTextWidth = width;
    m_boxTextFont = font();
}

// The reference points into m_boxTexts, so it is read before the next call, which may insert or
// clear.
const ChainPicture::BoxText &ChainPicture::boxText(Column column, int box, const Metrics &m) const
{
    keepBoxesFor(m);
    const int width = m_boxTextWidth;
    const QString name = nameOf(column, box);
    const QFont font = boxFont(column);
    // The names of one font: the strategy's in bold.
    const QString key = name + QLatin1Char(column == Column::Strategy ? '\v' : '\n');
    const auto found = m_boxTexts.constFind(key);
    if (found != m_boxTexts.constEnd())
        return *found;

    const QFontMetrics fm(font);
    QStringList lines;
    bool cut = false;
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Word wrap gives the first line. Everything after it goes on a second line, elided and marked
    // cut when it is wider than the box. A name that fits one line stays one line.
    QTextLine first = layout.createLine();
    if (first.isValid()) {
        first.setLineWidth(width);
        lines << name.mid(first.textStart(), first.textLength()).trimmed();
        QTextLine second = layout.createLine();
        if (second.isValid()) {
            const QString rest = name.mid(second.textStart()).trimmed();
            cut = fm.horizontalAdvance(rest) > width;
            lines << (cut ? fm.elidedText(rest, Qt::ElideRight, width) : rest);
        }
    }
    layout.endLayout();
    BoxText text;
    text.cut = cut;
    for (const QString &line : std::as_const(lines)) {
        // Each line is laid out once at the box's text size. Its drawn width, capped at the box
        // width, sets how long the strike-through line is.
        text.lines.emplace_back(line, font, layoutDirection(), QSize(width, fm.height()));
        text.widths.push_back(std::min(width, fm.horizontalAdvance(line)));
    }
    return *m_boxTexts.insert(key, std::move(text));
}

QString ChainPicture::toolTipAt(const QPoint &point) const
{
    const auto found = boxAt(point);
    if (!found)
        return QString();
    const auto [column, box] = *found;
    // Only a cut name gets a tooltip, and it shows the whole name.
    return boxText(column, box, metrics(width())).cut ? nameOf(column, box) : QString();
}

bool ChainPicture::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // The first callback gives the text for a point and the second gives the box it belongs to.
    // The event counts as handled either way.
    answerCutTextToolTip(
        static_cast<QHelpEvent *>(event), this, [this](QPoint at) { return toolTipAt(at); },
        [this](QPoint at) {
            // Asked only where a cut name shows, so on a box.
            const auto [column, box] = *boxAt(at);
            return boxRect(column, box);
        });
    return true;
}

void ChainPicture::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // A tall picture scrolls: only the part in view is drawn.
    draw(painter, width(), event->rect(), &m_boxPictures);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Inset by one pixel, so that the frame lies over the picture's edge.
        option.rect = rect().adjusted(1, 1, -1, -1);
        option.backgroundColor = palette().color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

QRect ChainPicture::headingRect(const Metrics &m, Column column) const
{
    // Every other heading sits in the top row over its place.
    if (column != Column::ContractTerms)
        return QRect(m.placeLeft(placeOf(column)), m.margin, m.columnWidth, m.headingHeight);
    // Over the contract terms' group, below the conditions.
    const QRect firstTerm = boxRect(m, Column::ContractTerms, 0);
    // Box 0 exists even in an empty terms group, as its "none" slot, so this heading always has a
    // place.
    return QRect(firstTerm.left(), firstTerm.top() - m.headingHeight, m.columnWidth, m.headingHeight);
}

QRect ChainPicture::headingReach(const Metrics &m, Column column) const
{
    keepBoxesFor(m);
    // A heading wider than its column reaches over the gaps beside it.
    const QRect heading = headingRect(m, column);
    // Half the overhang on each side, plus one pixel. A heading 150 wide over a column 122 wide
    // reaches 15 pixels out on each side; a narrower heading comes out negative and keeps the
    // plain rectangle.
    const int over = std::max(0, (m_headingWidths[static_cast<std::size_t>(column)] - heading.width() + 1) / 2 + 1);
    return heading.adjusted(-over, 0, over, 0);
}

std::array<QPoint, 4> ChainPicture::linePoints(const Metrics &m, const ExplanationChain::Link &link) const
{
    const QRect from = boxRect(m, link.from, link.fromBox);
    const QRect to = boxRect(m, link.to, link.toBox);
    // For example, from.right() 129 and to.left() 162 put the turn at 145. The ends stop one pixel
    // outside each box.
    const int turn = (from.right() + to.left()) / 2;
    return {QPoint(from.right() + 1, from.center().y()), QPoint(turn, from.center().y()), QPoint(turn, to.center().y()),
            QPoint(to.left() - 1, to.center().y())};
}

QRect ChainPicture::Piece::bounds() const
{
    // A line's pen may cover a pixel round its points.
    return kind == Kind::Line ? rect.adjusted(-1, -1, 1, 1) : rect;
}

std::vector<ChainPicture::Piece> ChainPicture::pieces(const Metrics &m) const
{
    // Every heading, then a None piece for each empty column or one piece per box, then one Line
    // piece per link spanning its two end points. Line pieces have no column or index of their
    // own; their points and broken flag tell them apart.
    const ExplanationChain &chain = *m.chain;
    std::vector<Piece> pieces;
    for (Column column : kColumns) {
        pieces.push_back({Piece::Kind::Heading, headingReach(m, column), column});
        const std::vector<ExplanationChain::Box> &boxes = chain.boxes(column);
        if (boxes.empty())
            pieces.push_back({Piece::Kind::None, boxRect(m, column, 0), column});
        for (int b = 0; b < static_cast<int>(boxes.size()); ++b) {
            const ExplanationChain::Box &box = boxes[static_cast<std::size_t>(b)];
            pieces.push_back({Piece::Kind::Box, boxRect(m, column, b), column, box.index, box.gone});
        }
    }
    for (const ExplanationChain::Link &link : chain.links) {
        const std::array<QPoint, 4> points = linePoints(m, link);
        pieces.push_back(
            {Piece::Kind::Line, QRect(points[0], points[3]).normalized(), Column::Goals, -1, link.broken, points});
    }
    return pieces;
}

void ChainPicture::draw(QPainter &painter, int width, const QRect &exposed, PaintCache *cache) const
{
    // A null exposed rectangle draws everything.
    const auto shows = [&exposed](const QRect &rect) { return exposed.isNull() || exposed.intersects(rect); };
    const Metrics m = metrics(width);
    keepBoxesFor(m);
    const QPalette &pal = palette();
    const QColor ink = pal.color(QPalette::Active, QPalette::Text);
    const QColor faint = pal.color(QPalette::Disabled, QPalette::Text);
    painter.setFont(font());

    // The headings over the places, and the contract terms' over their group.
    painter.setPen(ink);
    for (Column column : kColumns) {
        if (shows(headingReach(m, column))) {
            painter.drawText(headingRect(m, column), Qt::AlignHCenter | Qt::AlignTop, tr(headingOf(column)));
        }
    }

    // Lines first, so that boxes lie over their ends; the broken ones under
    // the others where they run together. Each runs across, down or up
    // halfway between the columns, and across again: square corners and
    // whole pixels, drawn without the cost of smoothing.
    for (bool broken : {true, false}) {
        QPen pen(broken ? faint : ink, 1);
        pen.setStyle(broken ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        for (const ExplanationChain::Link &link : m_chain.links) {
            if (link.broken != broken)
                continue;
            const std::array<QPoint, 4> points = linePoints(m, link);
            // Widened one pixel up and down, since a horizontal line's rectangle is only one pixel
            // high.
            if (shows(QRect(points[0], points[3]).normalized().adjusted(0, -1, 0, 1)))
                painter.drawPolyline(points.data(), 4);
        }
    }

    for (Column column : kColumns) {
        const std::vector<ExplanationChain::Box> &boxes = m_chain.boxes(column);
        // The "none" slot is drawn without the exposed check, in the italic box font and faint
        // colour.
        if (boxes.empty()) {
            QFont none = boxFont(column);
            none.setItalic(true);
            painter.setFont(none);
            painter.setPen(faint);
            painter.drawText(boxRect(m, column, 0), Qt::AlignCenter, tr("none"));
            continue;
        }
        for (int b = 0; b < static_cast<int>(boxes.size()); ++b) {
            const QRect rect = boxRect(m, column, b);
            if (shows(rect))
                drawBox(painter, column, b, rect, m, cache);
        }
    }
}

void ChainPicture::drawBox(QPainter &painter, Column column, int box, const QRect &rect, const Metrics &m,
                           PaintCache *cache) const
{
    const QPalette &pal = palette();
    const QColor ink = pal.color(QPalette::Active, QPalette::Text);
    const QColor faint = pal.color(QPalette::Disabled, QPalette::Text);
    const bool gone = m_chain.boxes(column)[static_cast<std::size_t>(box)].gone;
    const QColor fill = pal.color(QPalette::Active, column == Column::Strategy ? QPalette::Button : QPalette::Base);
    // Draws in the box's own coordinates, so the same drawing serves both the cache and a direct
    // paint at any position. The strategy gets a 2-pixel border and the button fill.
    const auto paint = [&](QPainter &p) {
        const int thickness = column == Column::Strategy ? 2 : 1;
        QPen border(gone ? faint : ink, thickness);
        border.setStyle(gone ? Qt::DashLine : Qt::SolidLine);
        border.setJoinStyle(Qt::MiterJoin);
        p.setPen(border);
        p.setBrush(fill);
        const QRect local(QPoint(0, 0), rect.size());
        // Inset by half the pen, so the thicker border stays inside the box. The last pixel is
        // trimmed because a drawn rectangle covers one pixel past its right and bottom edges.
        p.drawRect(local.adjusted(thickness / 2, thickness / 2, -1, -1));
        p.setPen(gone ? faint : ink);
        const BoxText &text = boxText(column, box, m);
        // One line sits in the middle of the box, two fill it; the name of
        // an item no longer listed is struck through.
        const QFontMetrics fm = fontMetrics();
        const int lineHeight = fm.height();
        int top = (local.height() - lineHeight * static_cast<int>(text.lines.size())) / 2;
        for (std::size_t l = 0; l < text.lines.size(); ++l) {
            const QRect line(m.padding, top, local.width() - 2 * m.padding, lineHeight);
            text.lines[l].draw(p, line);
            if (gone) {
                // The baseline, raised by the font's strike-out position.
                const int strike = top + fm.ascent() - fm.strikeOutPos();
                p.drawLine(line.left(), strike, line.left() + text.widths[l], strike);
            }
            top += lineHeight;
        }
    };
    const QBrush background = pal.brush(backgroundRole());
    // A dashed border on a scaled screen may start its dashes elsewhere in
    // a box's own image: it is drawn straight there.
    const bool copies = !gone || painter.device()->devicePixelRatio() == 1;
    // Box images are used only on a solid, automatically filled background, whose colour is passed
    // to the cache.
    if (cache && copies && autoFillBackground() && background.style() == Qt::SolidPattern) {
        // What the box's look depends on besides its size, its background
        // and the font, whose change empties the cache (keepBoxesFor).
        const QString key = QString::number(static_cast<int>(column)) + QLatin1Char(' ') +
                            QString::number(m_chain.boxes(column)[static_cast<std::size_t>(box)].index) +
                            QLatin1Char(gone ? '-' : '+') + QString::number(ink.rgba(), 16) + QLatin1Char(' ') +
                            QString::number(faint.rgba(), 16) + QLatin1Char(' ') + QString::number(fill.rgba(), 16) +
                            QLatin1Char(' ') + QString::number(m.padding);
        cache->draw(painter, rect, background.color(), key, paint);
        return;
    }
    painter.save();
    // Moves the painter to the box, so that paint's local coordinates land on it.
    painter.translate(rect.topLeft());
    paint(painter);
    painter.restore();
}

QImage ChainPicture::image(qreal devicePixelRatio) const
{
    const QSize logical = pictureSize();
    // Device pixels are the logical size times the ratio. The picture is drawn without the box
    // image cache.
    QImage picture(logical * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(palette().color(QPalette::Base));
    QPainter painter(&picture);
    draw(painter, logical.width());
    return picture;
}

QString ChainPicture::title() const
{
    const std::vector<ExplanationChain::Box> &strategy = m_chain.boxes(Column::Strategy);
    if (strategy.empty())
        return tr("Chain");
    // Named after the first strategy box.
    return tr("Chain of %1").arg(nameOf(Column::Strategy, 0));
}

QString ChainPicture::description() const
{
    QString text = tr("Boxes joined by lines: the goals, the objectives, the strategy, its "
                      "organizational conditions and its contract terms. An item that is no longer "
                      "listed is crossed out, a link that no longer holds is a dashed line.");
    for (Column column : kColumns) {
        text += QLatin1Char(' ') + tr(headingOf(column)) + QStringLiteral(": ");
        const std::vector<ExplanationChain::Box> &boxes = m_chain.boxes(column);
        QStringList names;
        for (int b = 0; b < static_cast<int>(boxes.size()); ++b) {
            QString name = nameOf(column, b);
            if (boxes[static_cast<std::size_t>(b)].gone)
                name += column == Column::Strategy ? tr(" (crossed out: not suggested)") : tr(" (crossed out)");
            names << name;
        }
        text += names.isEmpty() ? tr("none") : names.join(QStringLiteral("; "));
        text += QLatin1Char('.');
    }
    // Counts the links drawn dashed, given as a share of all links.
    const auto broken = std::count_if(m_chain.links.begin(), m_chain.links.end(), [](auto &l) { return l.broken; });
    text += tr(" %1 of %2 lines dashed.").arg(broken).arg(m_chain.links.size());
    return text;
}
