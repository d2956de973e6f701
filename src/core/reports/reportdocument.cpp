/*
 * Turns a screening model into the report's blocks in reading order: a title with facts, an
 * optional logo and an unsaved-changes notice, the suggested strategies, an explanation per
 * strategy, the items kept and deleted per catalogue, and grids of goals and objectives against
 * strategies. ReportDocumentBuilder prepares every input in its constructor: the explanation, plus
 * report sections from both the base and the working matrices. build then runs each section, and
 * each section appends blocks through add. An item found in the base sections but missing from the
 * working ones is reported as deleted. The static ReportDocument helpers choose and format the
 * date and read the logo.
 */
#include "reports/reportdocument.h"

#include "formats/knowledgebasefolder.h"
#include "io/regularfile.h"
#include "reports/explanationlines.h"
#include "reports/screeningreport.h"
#include "reports/suggestionexplanation.h"
#include "screening/screening.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <set>

namespace {

using Indices = std::vector<int>;
using Style = ReportRun::Style;

// A bitmap larger than this is no logo: the report leaves it out.
constexpr qint64 kLargestLogoBytes = 16 * 1024 * 1024;

// Marks of the overview grid: shapes, so that they read in black and white.
const QString kReachesSuggested = QStringLiteral("\u25CF");  // a filled circle
const QString kReachesOther = QStringLiteral("\u25CB");      // a circle
const QString kSuggestedMark = QStringLiteral("\u2713");     // a check mark

// A line of the explanation as a label here: without the indentation and the
// dash of its plain-text layout.
QString label(const char *line)
{
    // Skips every leading space, then at most one '- ' marker, and keeps the rest unchanged; a
    // line such as '    - Goal: ' becomes 'Goal: ', while text with no indentation or dash comes
    // back whole.
    QString text = QString::fromLatin1(line);
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    if (text.mid(start, 2) == QLatin1String("- "))
        start += 2;
    return text.mid(start);
}

ReportText plain(const QString &text)
{
    return {ReportRun{text, Style::Plain}};
}

// Only headings carry level, id and newPage; the other ReportBlock fields stay at their defaults.
ReportBlock heading(int level, const QString &text, const QString &id, bool newPage = false)
{
    ReportBlock block{ReportBlock::Kind::Heading};
    block.level = level;
    block.text = plain(text);
    block.id = id;
    block.newPage = newPage;
    return block;
}

ReportBlock paragraph(const ReportText &text, ReportBlock::Kind kind = ReportBlock::Kind::Paragraph)
{
    ReportBlock block{kind};
    block.text = text;
    return block;
}

ReportBlock list(std::vector<ReportListItem> items)
{
    ReportBlock block{ReportBlock::Kind::List};
    block.items = std::move(items);
    return block;
}

// Every cell built here holds exactly one line; only the contract-terms cell in result is given
// several.
ReportCell cell(const QString &text, bool header = false)
{
    ReportCell c;
    c.lines = {plain(text)};
    c.header = header;
    return c;
}

}  // namespace

// Builds the blocks in reading order.
class ReportDocumentBuilder
{
public:
    // Everything the report shows is computed here once; the section methods then only read these
    // members and append to m_document.
    ReportDocumentBuilder(const ScreeningModel &model, const ReportDocument::Source &source)
        : m_model(model), m_source(source), m_explanation(model)
    {
        // What the knowledge base holds before any deletion: the matrices as
        // the start-up's refresh leaves them.
        MatrixSet fresh = model.baseMatrices();
        // The Screening built over fresh decides which condition links ClearConditionLinks removes
        // from fresh; only the local set changes, and m_before is taken from it afterwards.
        ClearConditionLinks(Screening(model, fresh), fresh);
        m_before = ScreeningReport::sections(model, fresh);
        // m_now comes from the working matrices; keptAndDeleted treats an item absent here but
        // present in m_before as deleted.
        m_now = ScreeningReport::sections(model, model.workingMatrices());
    }

    // Each step appends after the previous one, so this call order is the page order; the document
    // is moved out at the end, which leaves the builder spent.
    ReportDocument build()
    {
        titleBlock();
        result();
        why();
        decisions();
        overview();
        return std::move(m_document);
    }

private:
    // An empty bare name reads '(no name)', so no list entry, cell or heading that shows a name is
    // left blank.
    QString name(Catalogue c, int index) const
    {
        const QString bare = m_model.bareName(c, index);
        return bare.isEmpty() ? QStringLiteral("(no name)") : bare;
    }
    // The prefix and the name stay two separate runs, both plain.
    ReportText named(const QString &prefix, Catalogue c, int index) const
    {
        return {ReportRun{prefix, Style::Plain}, ReportRun{name(c, index), Style::Plain}};
    }
    // The explanation line, cut down by label, becomes the prefix before the item's name, and the
    // item has no children until a caller adds them.
    ReportListItem namedItem(const char *line, Catalogue c, int index) const
    {
        return ReportListItem{named(label(line), c, index), {}};
    }
    // One item per index, in the order of indices, all sharing the same prefix line.
    std::vector<ReportListItem> namedItems(const char *line, Catalogue c, const Indices &indices) const
    {
        std::vector<ReportListItem> items;
        for (int i : indices)
            items.push_back(namedItem(line, c, i));
        return items;
    }
    void add(ReportBlock block) { m_document.m_blocks.push_back(std::move(block)); }

    void titleBlock()
    {
        add(heading(1, QString::fromLatin1(ReportDocument::kTitle), QStringLiteral("title")));
        if (!m_source.logo.isEmpty()) {
            ReportBlock logo{ReportBlock::Kind::Logo};
            logo.image = m_source.logo;
            logo.text = plain(QStringLiteral("Agency logo"));
            add(std::move(logo));
        }
        // The facts table gets no header rows, so the HTML writer gives it the facts class, and
        // each row starts with a row-header cell.
        ReportBlock facts{ReportBlock::Kind::Table};
        const auto fact = [&](const QString &what, const QString &value) {
            facts.table.rows.push_back({cell(what, true), cell(value)});
        };
        fact(QStringLiteral("Date"), ReportDocument::dateText(m_source.date));
        // A relative folder is resolved against the current directory by absolutePath, then shown
        // with the platform's separators.
        fact(QStringLiteral("Knowledge base"),
             QDir::toNativeSeparators(QDir(m_source.knowledgeBaseFolder).absolutePath()));
        // Without a project file the fact reads 'not saved' rather than a path.
        fact(QStringLiteral("Project"), m_source.project
                                            ? QDir::toNativeSeparators(QFileInfo(*m_source.project).absoluteFilePath())
                                            : QStringLiteral("not saved"));
        add(std::move(facts));
        // A Notice block, which the HTML renders as a framed, shaded paragraph.
        if (m_source.modified)
            add(paragraph({ReportRun{QStringLiteral("Unsaved changes: "), Style::Strong},
                           ReportRun{QStringLiteral("this report shows the screening as it stands in the program, "
                                                    "with changes that no project file holds yet."),
                                     Style::Plain}},
                          ReportBlock::Kind::Notice));
    }

    // Recounted on each call from the explanation's suggested flags; result calls it twice.
    int suggestedCount() const
    {
        const auto &strategies = m_explanation.strategies();
        return static_cast<int>(std::count_if(strategies.begin(), strategies.end(),
                                              [](const SuggestionExplanation::Strategy &s) { return s.suggested; }));
    }

    void result()
    {
        add(heading(2, QStringLiteral("The result"), QStringLiteral("result")));
        // The two arg calls fill kSummary's lowest-numbered placeholder with the suggested count
        // and the next one with kStrategyCount.
        add(paragraph(
            plain(QString::fromLatin1(ExplanationLines::kSummary).arg(suggestedCount()).arg(kStrategyCount))));
        // With nothing suggested, the section ends after one sentence, and the table, which would
        // hold only its header row, is left out.
        if (suggestedCount() == 0) {
            add(paragraph(plain(QStringLiteral("No strategy is suggested; the next section tells why."))));
            return;
        }
        // One header row, then one row per suggested strategy in explanation order: the strategy
        // name as a row header and a cell with one line per contract term.
        ReportBlock table{ReportBlock::Kind::Table};
        table.table.caption = QStringLiteral("Suggested strategies and their contract terms");
        table.table.headerRows = 1;
        table.table.rows.push_back(
            {cell(QStringLiteral("Suggested strategy"), true), cell(QStringLiteral("Contract terms"), true)});
        for (const SuggestionExplanation::Strategy &s : m_explanation.strategies()) {
            if (!s.suggested)
                continue;
            ReportCell terms;
            for (int t : s.contractTerms)
                terms.lines.push_back(plain(name(Catalogue::ContractTerms, t)));
            // A strategy with no contract terms would leave the cell with no lines; the muted
            // no-terms line takes their place.
            if (s.contractTerms.empty())
                terms.lines = {{ReportRun{label(ExplanationLines::kNoContractTerms), Style::Muted}}};
            table.table.rows.push_back({cell(name(Catalogue::Strategies, s.index), true), terms});
        }
        add(std::move(table));
    }

    void why()
    {
        // Starts a new printed page.
        add(heading(2, QStringLiteral("Why"), QStringLiteral("why"), true));
        add(paragraph(plain(QStringLiteral("Each strategy of the knowledge base in its order: how the remaining goals "
                                           "reach a suggested one, and every reason that keeps another out."))));
        for (const SuggestionExplanation::Strategy &s : m_explanation.strategies()) {
            // The anchor uses index + 1, so the strategy at index 0 gets the id 'strategy-1',
            // matching the S1 column of the overview grids.
            add(heading(3, name(Catalogue::Strategies, s.index), QStringLiteral("strategy-%1").arg(s.index + 1)));
            if (s.suggested)
                suggested(s);
            else
                notSuggested(s);
        }
    }

    // A strategy with no paths is shown as suggested under a name it shares with another strategy.
    // Otherwise its paths, each naming an objective and a goal reaching it, are shown. In both
    // cases its favouring conditions and its contract terms follow.
    void suggested(const SuggestionExplanation::Strategy &s)
    {
        namespace L = ExplanationLines;
        std::vector<ReportListItem> chains;
        if (s.paths.empty()) {
            add(paragraph({ReportRun{label(L::kSuggestedUnderSharedName), Style::Strong}}));
            add(list({namedItem(L::kSharedWith, Catalogue::Strategies, s.sharesItemWith)}));
        } else {
            add(paragraph({ReportRun{label(L::kSuggested), Style::Strong}}));
            // Starting from -1, which no objective index equals, makes the first path open an
            // item, so chains.back() always has an element to extend.
            int objective = -1;
            for (const SuggestionExplanation::Path &path : s.paths) {
                // Only consecutive paths with the same objective share an item: paths (O1,G1),
                // (O1,G2), (O2,G3) give O1 with goals G1 and G2, then O2 with G3; an objective
                // that comes back after another gets a second item.
                if (path.objective != objective) {
                    objective = path.objective;
                    chains.push_back(namedItem(L::kObjective, Catalogue::Objectives, objective));
                }
                chains.back().children.push_back(namedItem(L::kFromGoal, Catalogue::Goals, path.goal));
            }
            add(list(std::move(chains)));
        }
        add(paragraph(plain(label(L::kConditionsFavour))));
        add(list(namedItems(L::kCondition, Catalogue::OrgConditions, s.conditions)));
        // Unlike a strategy that is not suggested, a suggested one always states its contract
        // terms, and says so when there are none.
        if (s.contractTerms.empty()) {
            add(paragraph(plain(label(L::kNoContractTerms))));
        } else {
            add(paragraph(plain(label(L::kContractTerms))));
            add(list(namedItems(L::kContractTerm, Catalogue::ContractTerms, s.contractTerms)));
        }
    }

    // Lists every reason of the strategy in its stored order, one item each, with sub-items naming
    // what the reason concerns; its contract terms follow only if it has any.
    void notSuggested(const SuggestionExplanation::Strategy &s)
    {
        namespace L = ExplanationLines;
        using Reason = SuggestionExplanation::Reason;
        add(paragraph({ReportRun{label(L::kNotSuggested), Style::Strong}}));
        std::vector<ReportListItem> reasons;
        for (Reason reason : s.reasons) {
            ReportListItem item;
            switch (reason) {
            // Picks one of three lines: neither objectives nor conditions in the base gives
            // kNothingInBase, missing objectives alone give kNoObjectiveInBase, and otherwise
            // kNoConditionInBase.
            case Reason::NotInKnowledgeBase:
                item.text = plain(label(!s.objectivesInKnowledgeBase && !s.conditionsInKnowledgeBase ? L::kNothingInBase
                                        : !s.objectivesInKnowledgeBase ? L::kNoObjectiveInBase
                                                                       : L::kNoConditionInBase));
                break;
            case Reason::NoGoalReachesObjectives:
                // With no unreached objective recorded, the single kNoObjectives line stands
                // alone, with no sub-items.
                if (s.unreachedObjectives.empty()) {
                    item.text = plain(label(L::kNoObjectives));
                    break;
                }
                item.text = plain(label(L::kNoGoalReaches));
                // Each unreached objective lists its deleted goals first, then its listed goals;
                // when both are empty it gets the no-goal-in-base line, so the objective never
                // stands without a sub-item.
                for (const SuggestionExplanation::UnreachedObjective &o : s.unreachedObjectives) {
                    ReportListItem objective = namedItem(L::kObjective, Catalogue::Objectives, o.objective);
                    for (ReportListItem &goal : namedItems(L::kDeletedGoal, Catalogue::Goals, o.deletedGoals))
                        objective.children.push_back(std::move(goal));
                    for (ReportListItem &goal : namedItems(L::kListedGoal, Catalogue::Goals, o.listedGoals))
                        objective.children.push_back(std::move(goal));
                    if (o.deletedGoals.empty() && o.listedGoals.empty())
                        objective.children.push_back(ReportListItem{plain(label(L::kNoGoalInBase)), {}});
                    item.children.push_back(std::move(objective));
                }
                break;
            case Reason::NoConditionLinks:
                // When the strategy's conditions are not in the base at all, one line says so, and
                // the gone, erased and come-back lines are skipped.
                if (!s.conditionsInKnowledgeBase) {
                    item.text = plain(label(L::kNoConditionLink));
                    break;
                }
                item.text = plain(label(L::kNoConditionLinks));
                // Gone and erased conditions each get a sub-list only when non-empty, and the
                // come-back line is always the last sub-item.
                if (!s.conditionsGone.empty())
                    item.children.push_back(
                        ReportListItem{plain(label(L::kConditionsGone)),
                                       namedItems(L::kCondition, Catalogue::OrgConditions, s.conditionsGone)});
                if (!s.conditionsErased.empty())
                    item.children.push_back(
                        ReportListItem{plain(label(L::kConditionsErased)),
                                       namedItems(L::kCondition, Catalogue::OrgConditions, s.conditionsErased)});
                item.children.push_back(ReportListItem{plain(label(L::kLinksComeBack)), {}});
                break;
            // The strategy it shares an item with is named as the only sub-item.
            case Reason::NameTaken:
                item.text = plain(label(L::kNameTaken));
                item.children.push_back(namedItem(L::kSharedWith, Catalogue::Strategies, s.sharesItemWith));
                break;
            }
            reasons.push_back(std::move(item));
        }
        add(list(std::move(reasons)));
        if (!s.contractTerms.empty()) {
            add(paragraph(plain(label(L::kContractTerms))));
            add(list(namedItems(L::kContractTerm, Catalogue::ContractTerms, s.contractTerms)));
        }
    }

    // One catalogue's items kept and deleted, in catalogue order, each kept
    // one with what it still links.
    void keptAndDeleted(const QString &title, const QString &id, const ScreeningReport::Section &now,
                        const ScreeningReport::Section &before, const QString &linkedLabel)
    {
        add(heading(3, title, id));
        // A sorted set, so items come out in ascending index, which is catalogue order, and an
        // item on both sides appears once.
        std::set<int> listed;
        // Indexed by item number, so every entry's item must be below the catalogue's capacity; a
        // null slot marks an item absent from now.
        std::vector<const ScreeningReport::Entry *> kept(static_cast<size_t>(capacity(now.catalogue)), nullptr);
        for (const ScreeningReport::Entry &entry : now.entries) {
            listed.insert(entry.item);
            kept[static_cast<size_t>(entry.item)] = &entry;
        }
        for (const ScreeningReport::Entry &entry : before.entries)
            listed.insert(entry.item);
        // Items on either side minus those kept: before {1, 2, 4} and now {1, 4} give listed {1,
        // 2, 4} and 3 - 2 = 1 deleted; an item only in now counts as kept.
        const int deleted = static_cast<int>(listed.size() - now.entries.size());
        add(paragraph(plain(QStringLiteral("%1 kept, %2 deleted.").arg(now.entries.size()).arg(deleted))));
        // With no item on either side, only the heading and '0 kept, 0 deleted.' appear, without
        // an empty list.
        if (listed.empty())
            return;
        std::vector<ReportListItem> items;
        for (int item : listed) {
            const ScreeningReport::Entry *entry = kept[static_cast<size_t>(item)];
            // Not in now: shown as Deleted, with its name muted and no links.
            if (!entry) {
                items.push_back(ReportListItem{{ReportRun{QStringLiteral("Deleted: "), Style::Strong},
                                                ReportRun{name(now.catalogue, item), Style::Muted}},
                                               {}});
                continue;
            }
            ReportListItem kept{plain(name(now.catalogue, item)), {}};
            // Each item it still links in now, taken from the section's linked catalogue and shown
            // under the caller's label.
            for (int other : entry->linked)
                kept.children.push_back(ReportListItem{named(linkedLabel, now.linkedCatalogue, other), {}});
            items.push_back(std::move(kept));
        }
        add(list(std::move(items)));
    }

    // Goals, objectives, measures, specific measures and conditions, in that order. Every
    // catalogue but the specific measures is compared with m_before; the specific measures come
    // only from m_now and so have no deleted count.
    void decisions()
    {
        add(heading(2, QStringLiteral("What the agency decided"), QStringLiteral("decisions"), true));
        add(paragraph(plain(QStringLiteral(
            "The items of the knowledge base that the screening keeps, each with the items it still links, and "
            "those it no longer holds, marked Deleted: taken out by the agency, or dropped once every item that led "
            "to them was taken out."))));
        // Each call passes the label for the catalogue its items link to: goals to objectives,
        // objectives to performance measures, measures to specific measures, conditions to
        // strategies.
        keptAndDeleted(QStringLiteral("Goals"), QStringLiteral("goals"), m_now.goals, m_before.goals,
                       QStringLiteral("Objective: "));
        keptAndDeleted(QStringLiteral("Objectives"), QStringLiteral("objectives"), m_now.objectives,
                       m_before.objectives, QStringLiteral("Performance measure: "));
        keptAndDeleted(QStringLiteral("Performance measures"), QStringLiteral("measures"), m_now.measures,
                       m_before.measures, QStringLiteral("Specific measure: "));
        add(heading(3, QStringLiteral("Specific performance measures that apply"),
                    QStringLiteral("specific-measures")));
        add(paragraph(plain(QStringLiteral("%1 apply.").arg(m_now.specifics.entries.size()))));
        std::vector<ReportListItem> specifics;
        for (const ScreeningReport::Entry &entry : m_now.specifics.entries)
            specifics.push_back(ReportListItem{plain(name(Catalogue::SpecificMeasures, entry.item)), {}});
        // An empty list is skipped, leaving just '0 apply.'
        if (!specifics.empty())
            add(list(std::move(specifics)));
        keptAndDeleted(QStringLiteral("Organizational conditions"), QStringLiteral("conditions"), m_now.conditions,
                       m_before.conditions, QStringLiteral("Favours strategy: "));
    }

    // Draws up to two grids of marks, goals and then objectives against every strategy, followed
    // by a key table from column label to strategy name.
    void overview()
    {
        add(heading(2, QStringLiteral("At a glance"), QStringLiteral("overview"), true));
        const auto &strategies = m_explanation.strategies();
        add(paragraph(plain(QStringLiteral("%1 a remaining goal reaches a suggested strategy through one of its "
                                           "objectives; %2 it reaches a strategy that is not suggested; blank: it "
                                           "does not reach it. The columns of suggested strategies are marked %3 and "
                                           "shaded.")
                                .arg(kReachesSuggested, kReachesOther, kSuggestedMark))));

        // One set per strategy, indexed by s.index, so each strategy's index must lie below
        // strategies.size(); a goal or objective on several paths of one strategy is stored once.
        std::vector<std::set<int>> goalsReaching(strategies.size());
        std::vector<std::set<int>> objectivesCarrying(strategies.size());
        for (const SuggestionExplanation::Strategy &s : strategies) {
            for (const SuggestionExplanation::Path &path : s.paths) {
                goalsReaching[static_cast<size_t>(s.index)].insert(path.goal);
                objectivesCarrying[static_cast<size_t>(s.index)].insert(path.objective);
            }
        }
        // The header row holds 'S' plus the 1-based index, with a check mark and shading for
        // suggested strategies. Each entry's row marks a column with the filled circle when a
        // suggested strategy's set holds the entry, the open circle for any other strategy, and
        // leaves it blank otherwise. For example, goal 5 on a path of suggested strategy index 2
        // gets the filled circle in column S3.
        const auto grid = [&](const QString &caption, const QString &rowsTitle, Catalogue rows,
                              const std::vector<ScreeningReport::Entry> &entries,
                              const std::vector<std::set<int>> &marks) {
            ReportBlock block{ReportBlock::Kind::Table};
            block.table.caption = caption;
            block.table.headerRows = 1;
            block.table.grid = true;
            std::vector<ReportCell> header{cell(rowsTitle, true)};
            for (const SuggestionExplanation::Strategy &s : strategies) {
                ReportCell column = cell(QStringLiteral("S%1").arg(s.index + 1) +
                                             (s.suggested ? QStringLiteral(" ") + kSuggestedMark : QString()),
                                         true);
                column.centred = true;
                column.highlighted = s.suggested;
                header.push_back(column);
            }
            block.table.rows.push_back(header);
            for (const ScreeningReport::Entry &entry : entries) {
                std::vector<ReportCell> row{cell(name(rows, entry.item), true)};
                for (const SuggestionExplanation::Strategy &s : strategies) {
                    const bool reaches = marks[static_cast<size_t>(s.index)].count(entry.item) > 0;
                    ReportCell mark = cell(reaches ? (s.suggested ? kReachesSuggested : kReachesOther) : QString());
                    mark.centred = true;
                    mark.highlighted = s.suggested;
                    row.push_back(mark);
                }
                block.table.rows.push_back(row);
            }
            add(std::move(block));
        };
        // With no goal remaining, both grids are replaced by one sentence, but the key table below
        // is still added.
        if (m_now.goals.entries.empty()) {
            add(paragraph(plain(QStringLiteral("No goal remains, so no strategy is reached."))));
        } else {
            grid(QStringLiteral("Remaining goals and the strategies they reach"), QStringLiteral("Goal"),
                 Catalogue::Goals, m_now.goals.entries, goalsReaching);
            // The objective grid's rows are the remaining objectives from m_now, marked from the
            // objectives the paths go through.
            grid(QStringLiteral("The objectives through which they reach them"), QStringLiteral("Objective"),
                 Catalogue::Objectives, m_now.objectives.entries, objectivesCarrying);
        }

        // Column labels match the grid headers, S plus index + 1; for suggested strategies both
        // the label and the Yes cell are shaded.
        ReportBlock key{ReportBlock::Kind::Table};
        key.table.caption = QStringLiteral("The strategies of the columns");
        key.table.headerRows = 1;
        key.table.rows.push_back({cell(QStringLiteral("Column"), true), cell(QStringLiteral("Strategy"), true),
                                  cell(QStringLiteral("Suggested"), true)});
        for (const SuggestionExplanation::Strategy &s : strategies) {
            ReportCell column = cell(QStringLiteral("S%1").arg(s.index + 1), true);
            column.highlighted = s.suggested;
            ReportCell suggested = cell(s.suggested ? QStringLiteral("Yes ") + kSuggestedMark : QStringLiteral("No"));
            suggested.highlighted = s.suggested;
            key.table.rows.push_back({column, cell(name(Catalogue::Strategies, s.index)), suggested});
        }
        add(std::move(key));
    }

    const ScreeningModel &m_model;
    const ReportDocument::Source &m_source;
    const SuggestionExplanation m_explanation;
    ScreeningReport::Sections m_before;
    ScreeningReport::Sections m_now;
    ReportDocument m_document;
};

// The builder lives only for this call; build moves the finished document out of it.
ReportDocument ReportDocument::build(const ScreeningModel &model, const Source &source)
{
    return ReportDocumentBuilder(model, source).build();
}

// Reads the variable, trims surrounding whitespace and parses it as whole seconds; anything unset,
// non-numeric or negative gives no moment, and a valid number becomes that many seconds after the
// epoch, in UTC.
std::optional<QDateTime> ReportDocument::sourceDateEpoch()
{
    const QByteArray value = qgetenv("SOURCE_DATE_EPOCH");
    bool ok = false;
    const qint64 seconds = value.trimmed().toLongLong(&ok);
    if (!ok || seconds < 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

QDate ReportDocument::reportDate()
{
    // The UTC day of the epoch value wins over the local current date, so two runs with the same
    // variable give the same date text.
    if (const std::optional<QDateTime> epoch = sourceDateEpoch())
        return epoch->date();
    return QDate::currentDate();
}

// The month is written out in full, using the C locale's English names.
QString ReportDocument::dateText(const QDate &date)
{
    // The same words on every system and in every language setting.
    return QLocale::c().toString(date, QStringLiteral("d MMMM yyyy"));
}

// Reads at most one byte past the limit, so a larger file shows up as too long without being read
// whole. A failed read, an over-size file, or one not starting with the 'BM' bitmap signature each
// give an empty array, and an empty Source logo adds no Logo block.
QByteArray ReportDocument::readLogo(const QString &knowledgeBaseFolder)
{
    const std::optional<QByteArray> bytes =
        ReadFileHead(QDir(knowledgeBaseFolder).filePath(QString::fromLatin1(kLogoFileName)), kLargestLogoBytes + 1);
    if (!bytes || bytes->size() > kLargestLogoBytes || !bytes->startsWith("BM"))
        return QByteArray();
    return *bytes;
}
