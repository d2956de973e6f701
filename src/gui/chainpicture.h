#pragma once

#include "paintcache.h"
#include "reports/explanationchain.h"
#include "rowtext.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QPainter;
class ScreeningModel;

// The chain of the strategy the "Why?" window shows, drawn: the goals, the
// objectives and the strategy in three columns, its organizational conditions
// and contract terms in a fourth, each item a labelled box, joined by lines.
// An item no longer listed (a strategy not suggested) is crossed out: its
// name struck through in a dashed box; a link that no longer carries the
// strategy is a dashed line. A name takes two lines of its box; one too long
// for them ends in an ellipsis and shows whole in a tooltip. Everything is
// drawn in logical pixels, so the picture is sharp at any scaling.
class ChainPicture : public QWidget
{
    Q_OBJECT

public:
    explicit ChainPicture(const ScreeningModel &model, QWidget *parent = nullptr);

    void setChain(const ExplanationChain &chain);
    const ExplanationChain &chain() const { return m_chain; }

    // For assistive technology: what the picture is of, and what it shows,
    // box by box.
    QString title() const;
    QString description() const;

    // Keeps the widget as tall as the tallest of these chains needs, so that
    // showing one after another leaves the scroll bar of the area it scrolls
    // in as it is; the room left under a smaller chain stays empty.
    void reserveHeightFor(const std::vector<ExplanationChain> &chains);

    // The picture at the present width and the height the chain needs, for
    // the clipboard and a file: drawn at this ratio of device pixels to
    // logical ones.
    QSize pictureSize() const;
    QImage image(qreal devicePixelRatio) const;

    // Where a box is drawn in the widget, and the box at a point; the whole
    // name of a box whose name is cut, empty otherwise.
    QRect boxRect(ExplanationChain::Column column, int box) const;
    std::optional<std::pair<ExplanationChain::Column, int>> boxAt(const QPoint &point) const;
    QString toolTipAt(const QPoint &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The chain shown is another: the title and description changed with it.
    void chainChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Metrics;
    Metrics metrics(int width) const;
    Metrics metrics(int width, const ExplanationChain &chain) const;
    QRect headingRect(const Metrics &m, ExplanationChain::Column column) const;
    // Where a heading's text may reach.
    QRect headingReach(const Metrics &m, ExplanationChain::Column column) const;
    std::array<QPoint, 4> linePoints(const Metrics &m, const ExplanationChain::Link &link) const;
    // One thing the picture draws, where and as it draws it.
    struct Piece {
        enum class Kind { Heading, None, Box, Line };
        Kind kind;
        QRect rect;
        ExplanationChain::Column column;
        int index = -1;                  // of a box's item
        bool faint = false;              // a box crossed out, a dashed line
        std::array<QPoint, 4> points{};  // of a line

        // What painting it touches.
        QRect bounds() const;
        bool operator==(const Piece &other) const
        {
            return kind == other.kind && rect == other.rect && column == other.column && index == other.index &&
                   faint == other.faint && points == other.points;
        }
    };
    std::vector<Piece> pieces(const Metrics &m) const;
    QString nameOf(ExplanationChain::Column column, int box) const;
    QRect boxRect(const Metrics &m, ExplanationChain::Column column, int box) const;
    // A name as its box shows it: on two lines at most, broken at blanks, the
    // rest cut with an ellipsis; laid out once for as long as the font and
    // the boxes' width stay, as the same names come back strategy after
    // strategy.
    struct BoxText {
        std::vector<RowText> lines;
        std::vector<int> widths;  // of each line's text
        bool cut = false;
    };
    const BoxText &boxText(ExplanationChain::Column column, int box, const Metrics &m) const;
    // Forgets the names laid out, the headings measured and the boxes drawn
    // for another width or font.
    void keepBoxesFor(const Metrics &m) const;
    QFont boxFont(ExplanationChain::Column column) const;
    // Draws what lies in `exposed` (everything when it is null), the boxes
    // from `cache` when there is one.
    void draw(QPainter &painter, int width, const QRect &exposed = QRect(), PaintCache *cache = nullptr) const;
    void drawBox(QPainter &painter, ExplanationChain::Column column, int box, const QRect &rect, const Metrics &m,
                 PaintCache *cache) const;
    int contentHeight() const;
    int reservedHeight() const;

    const ScreeningModel &m_model;
    ExplanationChain m_chain;
    std::vector<ExplanationChain> m_reserved;
    mutable QHash<QString, BoxText> m_boxTexts;
    mutable int m_boxTextWidth = -1;
    mutable QFont m_boxTextFont;
    mutable std::array<int, ExplanationChain::kColumnCount> m_headingWidths{};
    // The boxes as last drawn on screen.
    mutable PaintCache m_boxPictures;
};
