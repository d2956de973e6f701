// The knowledge base that ships in data/ must load cleanly and keep the
// properties the screening relies on, whoever edits it next.

#include "formats/matrixfile.h"
#include "formats/parameterfile.h"
#include "knowledgebasefixture.h"
#include "model/captiongroups.h"
#include "model/knowledgebase.h"
#include "model/screeningmodel.h"
#include "screening/screening.h"
#include "screening/screeningform.h"
#include "scripteddesktop.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

QString dataFile(const char *name)
{
    return QStringLiteral(QUENDREL_SOURCE_DIR "/data/") + QLatin1String(name);
}

// A name as a person reads it in a failure message.
std::string shown(const QString &name)
{
    return name.trimmed().toStdString();
}

// The two knowledge-base files are small; every test loads its own copy so
// that the screening tests may prune the working matrices freely.
class BundledKnowledgeBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parametersLoaded = LoadParameters(model, desktop, dataFile(kParameterFileName));
        matricesLoaded = LoadMatrices(model, desktop, dataFile(kMatrixFileName));
        model.RestoreWorkingMatrices();
    }

    // Items of the row catalogue of m with no link in their row.
    QStringList rowsWithoutLinks(Matrix m) const
    {
        QStringList missing;
        for (int r = 0; r < rowCount(m); ++r) {
            if (!model.baseMatrices()[m].rowHasLink(r))
                missing << model.name(shape(m).rows, r).trimmed();
        }
        return missing;
    }

    // Items of the column catalogue of m with no link in their column.
    QStringList columnsWithoutLinks(Matrix m) const
    {
        QStringList missing;
        for (int c = 0; c < columnCount(m); ++c) {
            if (!model.baseMatrices()[m].columnHasLink(c))
                missing << model.name(shape(m).columns, c).trimmed();
        }
        return missing;
    }

    // The strategies the screening suggests from the working matrices.
    std::set<int> suggestedStrategies() const
    {
        const std::vector<int> suggested = Screening(model, model.workingMatrices()).suggestedStrategies();
        return {suggested.begin(), suggested.end()};
    }

    // Deletes goals and conditions the way the form does, in the working
    // matrices, and tells which strategies remain; the working matrices are
    // restored afterwards.
    std::set<int> suggestedAfterDeleting(const std::vector<int> &goals, const std::vector<int> &conditions)
    {
        for (int g : goals)
            model.clearWorkingRow(Matrix::GoalObjective, g);
        for (int c : conditions)
            model.clearWorkingColumn(Matrix::StrategyCondition, c);
        std::set<int> suggested = suggestedStrategies();
        model.RestoreWorkingMatrices();
        return suggested;
    }

    ScreeningModel model;
    ScriptedDesktop desktop;
    bool parametersLoaded = false;
    bool matricesLoaded = false;
};

TEST_F(BundledKnowledgeBaseTest, LoadsWithoutAnyMessageAndFillsEveryCatalogue)
{
    EXPECT_TRUE(parametersLoaded);
    EXPECT_TRUE(matricesLoaded);
    EXPECT_TRUE(desktop.notices.isEmpty()) << desktop.notices.join(QLatin1Char('|')).toStdString();

    for (Catalogue c : kAllCatalogues) {
        SCOPED_TRACE(catalogueKey(c));
        for (int i = 0; i < capacity(c); ++i) {
            const QString &name = model.name(c, i);
            // A name read whole ends with its line feed; a missing one is
            // empty and an over-long line would have been split without it.
            ASSERT_TRUE(name.endsWith(QLatin1Char('\n'))) << "item " << i << ": '" << name.toStdString() << "'";
            EXPECT_FALSE(name.trimmed().isEmpty()) << "item " << i << " has an empty name";
            EXPECT_EQ(name, name.trimmed() + QLatin1Char('\n')) << "item " << i << " has blanks around it";
            for (QChar ch : name.chopped(1))
                ASSERT_TRUE(ch.unicode() >= 0x20 && ch.unicode() < 0x7F)
                    << "item " << i << " is not plain ASCII: " << shown(name);
        }
    }
}

TEST_F(BundledKnowledgeBaseTest, NoNameIsACaseInsensitivePrefixOfAnotherInItsCatalogue)
{
    // The lists find items by a case-insensitive prefix search; a collision
    // would make the screening treat two items as one.
    for (Catalogue c : kAllCatalogues) {
        SCOPED_TRACE(catalogueKey(c));
        for (int i = 0; i < capacity(c); ++i) {
            if (model.name(c, i).isEmpty())
                continue;  // a missing name is the loading test's finding
            for (int j = 0; j < capacity(c); ++j) {
                if (i != j && model.name(c, j).startsWith(model.name(c, i), Qt::CaseInsensitive))
                    ADD_FAILURE() << "item " << i << " '" << shown(model.name(c, i)) << "' finds item " << j << " '"
                                  << shown(model.name(c, j)) << "'";
            }
        }
    }
}

// Every item must be reachable by the screening: an item without the link
// below could never appear in its list, or would lead nowhere.
struct LinkRule {
    const char *rule;
    Matrix matrix;
    bool everyRow;  // true: every row item needs a link; false: every column item
};

void PrintTo(const LinkRule &rule, std::ostream *os)
{
    *os << rule.rule;
}

class BundledKnowledgeBaseLinks : public BundledKnowledgeBaseTest, public ::testing::WithParamInterface<LinkRule>
{
};

TEST_P(BundledKnowledgeBaseLinks, EveryItemHasItsLink)
{
    ASSERT_TRUE(matricesLoaded);
    const LinkRule &rule = GetParam();
    const QStringList missing = rule.everyRow ? rowsWithoutLinks(rule.matrix) : columnsWithoutLinks(rule.matrix);
    EXPECT_TRUE(missing.isEmpty()) << rule.rule << ", but not: " << missing.join(QStringLiteral("; ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BundledKnowledgeBaseLinks,
    ::testing::Values(LinkRule{"every goal reaches an objective", Matrix::GoalObjective, true},
                      LinkRule{"every objective has a goal", Matrix::GoalObjective, false},
                      LinkRule{"every objective has a performance measure", Matrix::MeasureObjective, false},
                      LinkRule{"every objective has a strategy", Matrix::StrategyObjective, false},
                      LinkRule{"every performance measure serves an objective", Matrix::MeasureObjective, true},
                      LinkRule{"every performance measure has specific measures", Matrix::MeasureSpecific, true},
                      LinkRule{"every specific measure belongs to a performance measure", Matrix::MeasureSpecific,
                               false},
                      LinkRule{"every strategy reaches an objective", Matrix::StrategyObjective, true},
                      LinkRule{"every strategy has organizational conditions", Matrix::StrategyCondition, true},
                      LinkRule{"every organizational condition favors a strategy", Matrix::StrategyCondition, false},
                      LinkRule{"every strategy has contract terms", Matrix::StrategyContractTerm, true},
                      LinkRule{"every contract term suits a strategy", Matrix::StrategyContractTerm, false}),
    [](const ::testing::TestParamInfo<LinkRule> &info) { return "Rule" + std::to_string(info.index); });

TEST_F(BundledKnowledgeBaseTest, UnscreenedKnowledgeBaseSuggestsEveryStrategy)
{
    ASSERT_TRUE(matricesLoaded);
    std::set<int> all;
    for (int s = 0; s < kStrategyCount; ++s)
        all.insert(s);
    EXPECT_EQ(suggestedStrategies(), all);
}

TEST_F(BundledKnowledgeBaseTest, DeletingTheConditionsOfAStrategyDropsItButNotEveryStrategy)
{
    ASSERT_TRUE(matricesLoaded);
    for (int s = 0; s < kStrategyCount; ++s) {
        std::vector<int> own;
        for (int c = 0; c < kConditionCount; ++c) {
            if (model.baseMatrices()[Matrix::StrategyCondition].linked(s, c))
                own.push_back(c);
        }
        const std::set<int> left = suggestedAfterDeleting({}, own);
        EXPECT_EQ(left.count(s), 0u) << shown(model.name(Catalogue::Strategies, s));
        EXPECT_FALSE(left.empty()) << "the conditions of '" << shown(model.name(Catalogue::Strategies, s))
                                   << "' are those of every strategy";
    }
}

TEST_F(BundledKnowledgeBaseTest, DeletingAFewGoalsChangesTheSuggestedStrategies)
{
    ASSERT_TRUE(matricesLoaded);
    // Every way of deleting up to four goals, as a bit set of goal indices;
    // the strategies that some such deletion drops while others stay
    // suggested.
    constexpr int kFewGoals = 4;
    std::set<int> droppable;
    for (unsigned deleted = 1; deleted < (1u << kGoalCount); ++deleted) {
        std::vector<int> goals;
        for (int g = 0; g < kGoalCount; ++g) {
            if (deleted & (1u << g))
                goals.push_back(g);
        }
        if (static_cast<int>(goals.size()) > kFewGoals)
            continue;
        const std::set<int> left = suggestedAfterDeleting(goals, {});
        for (int s = 0; s < kStrategyCount && !left.empty(); ++s) {
            if (left.count(s) == 0)
                droppable.insert(s);
        }
    }
    EXPECT_GE(droppable.size(), 3u) << "the goals hardly change which strategies are suggested";
}

// The same screening through the form, as a person does it at start-up.
TEST_F(BundledKnowledgeBaseTest, FormShowsEveryListFullAtStartUpAndFollowsDeletedConditions)
{
    ScriptedDesktop formDesktop;
    ScreeningForm form(formDesktop);
    form.OnInitialUpdate(QStringLiteral(QUENDREL_SOURCE_DIR "/data"));
    ASSERT_TRUE(formDesktop.notices.isEmpty()) << formDesktop.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.list(FormList::Goals).GetCount(), kGoalCount);
    EXPECT_EQ(form.list(FormList::Objectives).GetCount(), kObjectiveCount);
    EXPECT_EQ(form.list(FormList::Measures).GetCount(), kMeasureCount);
    EXPECT_EQ(form.list(FormList::Strategies).GetCount(), kStrategyCount);
    EXPECT_EQ(form.list(FormList::Conditions).GetCount(), kConditionCount);
    EXPECT_GT(form.list(FormList::SpecificMeasures).GetCount(), 0);
    EXPECT_GT(form.list(FormList::ContractTerms).GetCount(), 0);

    // Deleting a strategy's own conditions in the conditions list leaves the
    // strategies that the working matrices alone predict.
    for (int s = 0; s < kStrategyCount; ++s) {
        SCOPED_TRACE(shown(model.name(Catalogue::Strategies, s)));
        form.OnResetConditions();
        std::vector<int> own;
        ListBox &conditions = form.list(FormList::Conditions);
        for (int c = 0; c < kConditionCount; ++c) {
            if (!model.baseMatrices()[Matrix::StrategyCondition].linked(s, c))
                continue;
            own.push_back(c);
            for (int k = 0; k < conditions.GetCount(); ++k) {
                if (conditions.GetText(k) == model.name(Catalogue::OrgConditions, c))
                    form.UserClick(FormList::Conditions, k);
            }
        }
        ASSERT_EQ(conditions.GetSelCount(), static_cast<int>(own.size()));
        form.OnDeleteConditions();

        std::set<int> listed;
        const ListBox &strategies = form.list(FormList::Strategies);
        for (int k = 0; k < strategies.GetCount(); ++k)
            listed.insert(model.indexOf(Catalogue::Strategies, strategies.GetText(k)));
        EXPECT_EQ(listed, suggestedAfterDeleting({}, own));
    }
}

// data/README.md shows the caption groups as the program holds them.
TEST(BundledKnowledgeBaseReadme, ShowsTheProgramsCaptionGroups)
{
    const QString readme = QString::fromUtf8(readFile(dataFile("README.md")));
    ASSERT_FALSE(readme.isEmpty());
    QString groups = QStringLiteral("| Catalogue | Indices | Group, as paras.txt names it | Caption over the list |\n"
                                    "|---|---|---|---|\n");
    QString marks = QStringLiteral("| Catalogue | Index | Caption | Note |\n|---|---|---|---|\n");
    for (Catalogue c : kAllCatalogues) {
        const QLatin1String key(catalogueKey(c));
        for (const CaptionGroups::Range &g : CaptionGroups::of(c)) {
            const QString indices =
                g.last == g.first ? QString::number(g.first) : QStringLiteral("%1-%2").arg(g.first).arg(g.last);
            groups += QStringLiteral("| %1 | %2 | %3 | `%4` |\n")
                          .arg(key, indices, QLatin1String(g.group->topic), QLatin1String(g.group->caption));
        }
    }
    for (const CaptionMark &m : CaptionGroups::marks())
        marks += QStringLiteral("| %1 | %2 | `%3` | `%4` |\n")
                     .arg(QLatin1String(catalogueKey(m.catalogue)), QString::number(m.index), QLatin1String(m.caption),
                          QLatin1String(m.note));
    EXPECT_TRUE(readme.contains(groups)) << "data/README.md should hold:\n" << groups.toStdString();
    EXPECT_TRUE(readme.contains(marks)) << "data/README.md should hold:\n" << marks.toStdString();
}

}  // namespace
