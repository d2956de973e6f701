/*
 * Checks a knowledge base held in a ScreeningModel for names and links that make items hard to
 * tell apart or leave them unreachable by the screening. review runs four passes in a fixed order:
 * blanks and control characters in names, names that cannot be told apart, missing links as listed
 * in kLinkRules, and strategies that the screening of the base matrices never reaches. Each
 * finding records a catalogue or a matrix, an index and a text, and the link findings also record
 * whether they are at a row or a column. All findings go into one vector in pass order.
 */
#include "exchange/knowledgebasereview.h"

#include "screening/screening.h"

#include <array>
#include <utility>

namespace {

// An item without a link in its row (or column) of the matrix.
struct LinkRule {
    Matrix matrix;
    // True checks each item's row in the matrix, over the row catalogue; false checks each column,
    // over the column catalogue.
    bool row;
    const char *complaint;
};

// Each link that an item needs to be reachable by the screening or to lead
// somewhere; matrix by matrix, rows before columns.
constexpr std::array<LinkRule, 12> kLinkRules = {{
    {Matrix::GoalObjective, true, "reaches no objective"},
    {Matrix::GoalObjective, false, "has no goal, so the screening never lists it"},
    {Matrix::StrategyObjective, true, "reaches no objective, so it is never suggested"},
    {Matrix::StrategyObjective, false, "has no strategy"},
    {Matrix::StrategyCondition, true, "has no organizational conditions, so it is never suggested"},
    {Matrix::StrategyCondition, false, "favors no strategy"},
    {Matrix::StrategyContractTerm, true, "has no contract terms"},
    {Matrix::StrategyContractTerm, false, "suits no strategy"},
    {Matrix::MeasureObjective, true, "serves no objective, so the screening never lists it"},
    {Matrix::MeasureObjective, false, "has no performance measure"},
    {Matrix::MeasureSpecific, true, "has no specific measures"},
    {Matrix::MeasureSpecific, false, "belongs to no performance measure, so the screening never lists it"},
}};

constexpr char kBlanksAround[] = "the name begins or ends with a blank, which the lists show";
// The %1 in these two texts is the other item, written as item() writes it.
constexpr char kSameName[] = "has the same name as %1, letter case ignored: the lists cannot tell them apart";
constexpr char kBeginsName[] =
    "begins the name of %1, letter case ignored, as its line has no line end: the lists cannot tell them apart";
constexpr char kControlCharacter[] = "the name holds the control character U+%1";
constexpr char kNeverSuggested[] = "is never suggested: no goal reaches any of its objectives";

QString item(const ScreeningModel &model, Catalogue c, int index)
{
    // Item word, index and bare name in quotes, in the form: word 3 "name".
    return QStringLiteral("%1 %2 \"%3\"").arg(QLatin1String(itemWord(c))).arg(index).arg(model.bareName(c, index));
}

bool isControl(QChar ch)
{
    // C0 controls below U+0020, plus DEL and the C1 range from U+007F to U+009F.
    const char16_t u = ch.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

void reviewNames(const ScreeningModel &model, std::vector<ReviewFinding> &findings)
{
    for (Catalogue c : kAllCatalogues) {
        for (int i = 0; i < capacity(c); ++i) {
            const QString name = model.bareName(c, i);
            auto add = [&](const QString &text) {
                ReviewFinding finding;
                finding.catalogue = c;
                finding.index = i;
                finding.text = text;
                findings.push_back(finding);
            };
            // The emptiness test comes first because front() and back() need at least one
            // character.
            if (!name.isEmpty() && (name.front().isSpace() || name.back().isSpace()))
                add(QString::fromLatin1(kBlanksAround));
            // Only the first control character of a name is reported. It is written in upper-case
            // hex padded to four digits, so a tab gives "0009".
            for (QChar ch : name) {
                if (isControl(ch)) {
                    add(QString::fromLatin1(kControlCharacter)
                            .arg(QString::number(ch.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
                    break;
                }
            }
        }
    }
}

void reviewLinks(const ScreeningModel &model, std::vector<ReviewFinding> &findings)
{
    for (const LinkRule &rule : kLinkRules) {
        const RelationMatrix &matrix = model.baseMatrices()[rule.matrix];
        const Catalogue c = rule.row ? shape(rule.matrix).rows : shape(rule.matrix).columns;
        // Every index up to the catalogue's capacity is checked, whatever its name.
        for (int i = 0; i < capacity(c); ++i) {
            if (rule.row ? matrix.rowHasLink(i) : matrix.columnHasLink(i))
                continue;
            ReviewFinding finding;
            finding.place = rule.row ? ReviewFinding::Place::MatrixRow : ReviewFinding::Place::MatrixColumn;
            finding.matrix = rule.matrix;
            finding.index = i;
            finding.text = item(model, c, i) + QLatin1Char(' ') + QLatin1String(rule.complaint);
            findings.push_back(finding);
        }
    }
}

// A strategy with objectives and conditions is still never suggested when no
// goal links any of its objectives: the screening of the base matrices, with
// nothing deleted, does not reach it, and deleting never adds a link.
void reviewSuggestions(const ScreeningModel &model, std::vector<ReviewFinding> &findings)
{
    // The screening is built once, on the base matrices with nothing deleted.
    const Screening screening(model, model.baseMatrices());
    for (int s = 0; s < kStrategyCount; ++s) {
        const MatrixSet &base = model.baseMatrices();
        // A strategy missing either link is skipped, since the link rules already report it. Only
        // a strategy that has both links and is still unreached is reported, at its
        // StrategyObjective row.
        if (!base[Matrix::StrategyObjective].rowHasLink(s) || !base[Matrix::StrategyCondition].rowHasLink(s) ||
            screening.reached(s))
            continue;
        ReviewFinding finding;
        finding.place = ReviewFinding::Place::MatrixRow;
        finding.matrix = Matrix::StrategyObjective;
        finding.index = s;
        finding.text = item(model, Catalogue::Strategies, s) + QLatin1Char(' ') + QLatin1String(kNeverSuggested);
        findings.push_back(finding);
    }
}

}  // namespace

std::vector<ReviewFinding> KnowledgeBaseReview::indistinctNames(const ScreeningModel &model)
{
    std::vector<ReviewFinding> findings;
    for (Catalogue c : kAllCatalogues) {
        const CatalogueNames &names = model.names(c);
        // Compares every ordered pair of non-empty names in a catalogue, so the work grows with
        // the square of its capacity. When NameFindsItem holds both ways, the pair counts as equal
        // names.
        for (int i = 0; i < capacity(c); ++i) {
            for (int j = 0; j < capacity(c); ++j) {
                const QString &name = names[static_cast<size_t>(i)];
                const QString &other = names[static_cast<size_t>(j)];
                if (i == j || name.isEmpty() || other.isEmpty() || !NameFindsItem(name, other))
                    continue;
                const bool same = NameFindsItem(other, name);
                // A pair of equal names once, at the later one.
                if (same && i < j)
                    continue;
                ReviewFinding finding;
                finding.catalogue = c;
                finding.index = i;
                finding.text = item(model, c, i) + QLatin1Char(' ') +
                               QString::fromLatin1(same ? kSameName : kBeginsName).arg(item(model, c, j));
                findings.push_back(finding);
            }
        }
    }
    return findings;
}

std::vector<ReviewFinding> KnowledgeBaseReview::review(const ScreeningModel &model)
{
    std::vector<ReviewFinding> findings;
    // The passes run in this order, so name findings come before link findings and the unreached
    // strategies come last.
    reviewNames(model, findings);
    for (ReviewFinding &finding : indistinctNames(model))
        findings.push_back(std::move(finding));
    reviewLinks(model, findings);
    reviewSuggestions(model, findings);
    return findings;
}
