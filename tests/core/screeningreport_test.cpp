/*
 * Renders ScreeningReport::build for a small hand-made screening and for an empty one, at level 1
 * and level 2, and compares each result with its expected text byte for byte. The expected texts
 * fix the selection rules: goals with a GoalObjective link, the objectives they reach, and the
 * measures and specific measures reached from those. They also fix the conditions and strategies
 * in StrategyCondition and the contract terms of those strategies. Each report is checked for CRLF
 * line ends and its closing line. A last test changes the base and StrategyObjective matrices to
 * show the output does not move.
 */
#include "knowledgebasefixture.h"
#include "reports/screeningreport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A small screening state that exercises every rule of the report: a goal
// whose name has no line end, a name with a line feed inside and a Latin-1
// letter, an objective no goal links, a measure reached only through it and
// a specific measure reached only through that measure, a strategy that no
// condition keeps, and links the report must not read (base matrices,
// StrategyObjective).
ScreeningModel smallScreening()
{
    KnowledgeBaseFixture kb;
    ScreeningModel model;
    kb.loadInto(model);
    // This name has no line end, so in level 2 its first Obj. line is written straight after it on
    // the same line.
    model.setName(Catalogue::Goals, 3, QStringLiteral("Goals 003"));
    // The inner line feed is written as CRLF like the final one, so the name spans two report
    // lines.
    model.setName(Catalogue::Objectives, 2, QStringLiteral("Objective\ntwo lines\n"));
    // QChar(0xE9) is expected back as the single byte 0xE9, so names are written as Latin-1.
    model.setName(Catalogue::OrgConditions, 5, QStringLiteral("Condition ") + QChar(0xE9) + QLatin1Char('\n'));

    MatrixSet base;
    // Every base cell is set to 1; if the report read the base matrices, every item would appear
    // in it.
    for (Matrix m : kAllMatrices)
        std::fill(base[m].data(), base[m].data() + cellCount(m), 1);
    model.setBaseMatrices(base);
    // Starts from the model's current working matrices and adds the links below.
    MatrixSet work = model.workingMatrices();
    // Goals 0 and 3 link objectives 1 and 2, so both goals and both objectives are selected.
    work[Matrix::GoalObjective].setCell(0, 1, 1);
    work[Matrix::GoalObjective].setCell(0, 2, 1);
    work[Matrix::GoalObjective].setCell(3, 2, 7);  // any non-zero byte is a link
    work[Matrix::StrategyObjective].setCell(4, 4, 1);
    // Measures 4 and 6 link selected objectives; measure 5 links only objective 7, which no goal
    // links, so it and its specific measure 11 stay out of the report.
    work[Matrix::MeasureObjective].setCell(4, 2, 1);
    work[Matrix::MeasureObjective].setCell(5, 7, 1);
    work[Matrix::MeasureObjective].setCell(6, 1, 1);
    // Measure 4 links specific measures 10 and 3 in that order, yet the expected text lists 003
    // before 010, and 003 appears once in section 4 although two measures reach it.
    work[Matrix::MeasureSpecific].setCell(4, 10, 1);
    work[Matrix::MeasureSpecific].setCell(4, 3, 1);
    work[Matrix::MeasureSpecific].setCell(5, 11, 1);
    work[Matrix::MeasureSpecific].setCell(6, 3, 1);
    // Strategies 2 and 7 link conditions 5 and 1, so both strategies are suggested and both
    // conditions listed; strategy 9 has a contract term but no condition, so term 8 is left out.
    work[Matrix::StrategyCondition].setCell(2, 5, 1);
    work[Matrix::StrategyCondition].setCell(2, 1, 1);
    work[Matrix::StrategyCondition].setCell(7, 5, 1);
    work[Matrix::StrategyContractTerm].setCell(2, 0, 1);
    work[Matrix::StrategyContractTerm].setCell(7, 0, 1);
    work[Matrix::StrategyContractTerm].setCell(9, 8, 1);
    model.setWorkingMatrices(work);
    return model;
}

ScreeningModel emptyScreening()
{
    ScreeningModel model;
    KnowledgeBaseFixture().loadInto(model);
    return model;
}

// Level 1 gives each section as a flat list of names after a "Label: " prefix, with the contract
// terms of all suggested strategies gathered in section 7.
const char kSmallLevel1[] = "System Report (Level 1)\r\n"
                            "===============================================================================\r\n\r\n"
                            "***** User's Inputs & Selections ******\r\n\r\n\r\n"
                            "1. All the Goals Selected\r\n"
                            "     Goal: Goals 000\r\n"
                            "     Goal: Goals 003\r\n"
                            "2. All the Objectives Linked to the Goals\r\n"
                            "     Objective: Objectives 001\r\n"
                            "     Objective: Objective\r\ntwo lines\r\n"
                            "\r\n"
                            "3. All the Performance Measures Applicable\r\n"
                            "     Perf. Measure: PerfMeasures 004\r\n"
                            "     Perf. Measure: PerfMeasures 006\r\n"
                            "\r\n"
                            "4. Complete List of all Specific Performance Measures Applicable\r\n"
                            "     S. P. M.: SpecificMeasures 003\r\n"
                            "     S. P. M.: SpecificMeasures 010\r\n"
                            "\r\n"
                            "5. All the Organizational Conditions Selected\r\n"
                            "     Org. Condition: OrgConditions 001\r\n"
                            "     Org. Condition: Condition \xE9\r\n"
                            "\r\n"
                            "\r\n\r\n***** System Output *****\r\n\r\n\r\n"
                            "6. All the Strategies Suggested.\r\n"
                            "     Strategy: Strategies 002\r\n"
                            "     Strategy: Strategies 007\r\n"
                            "\r\n"
                            "7. All the Contract Terms Linked to Suggested Strategies\r\n"
                            "     Contract Term: ContractTerms 000\r\n"
                            "\r\n"
                            "\r\nEnd of Report.";

// Level 2 nests linked items under each entry with an 11-space indent and has no section 7,
// showing each strategy's contract terms under that strategy instead.
const char kSmallLevel2[] = "System Report (Level 2)\r\n"
                            "===============================================================================\r\n\r\n"
                            "***** User's Inputs & Selections ******\r\n\r\n\r\n"
                            "1. All the Goals Selected\r\n"
                            "     Goal: Goals 000\r\n"
                            "           Obj.: Objectives 001\r\n"
                            "           Obj.: Objective\r\ntwo lines\r\n"
                            "     Goal: Goals 003           Obj.: Objective\r\ntwo lines\r\n"
                            "\r\n"
                            "2. All the Objectives Linked to the Goals\r\n"
                            "     Objective: Objectives 001\r\n"
                            "           P. M: PerfMeasures 006\r\n"
                            "     Objective: Objective\r\ntwo lines\r\n"
                            "           P. M: PerfMeasures 004\r\n"
                            "\r\n"
                            "3. All the Performance Measures Applicable\r\n"
                            "     Perf. Measure: PerfMeasures 004\r\n"
                            "           S. P. M: SpecificMeasures 003\r\n"
                            "           S. P. M: SpecificMeasures 010\r\n"
                            "     Perf. Measure: PerfMeasures 006\r\n"
                            "           S. P. M: SpecificMeasures 003\r\n"
                            "\r\n"
                            "4. Complete List of all Specific Performance Measures Applicable\r\n"
                            "     S. P. M.: SpecificMeasures 003\r\n"
                            "     S. P. M.: SpecificMeasures 010\r\n"
                            "\r\n"
                            "5. All the Organizational Conditions Selected\r\n"
                            "     Org. Condition: OrgConditions 001\r\n"
                            "           Link to Strategy: Strategies 002\r\n"
                            "     Org. Condition: Condition \xE9\r\n"
                            "           Link to Strategy: Strategies 002\r\n"
                            "           Link to Strategy: Strategies 007\r\n"
                            "\r\n"
                            "\r\n\r\n***** System Output *****\r\n\r\n\r\n"
                            "6. All the Strategies Suggested.\r\n"
                            "     Strategy: Strategies 002\r\n"
                            "           Contract Term: ContractTerms 000\r\n"
                            "     Strategy: Strategies 007\r\n"
                            "           Contract Term: ContractTerms 000\r\n"
                            "\r\n"
                            "\r\nEnd of Report.";

// Every section empty: its heading and one empty line.
const char kEmptyLevel1[] = "System Report (Level 1)\r\n"
                            "===============================================================================\r\n\r\n"
                            "***** User's Inputs & Selections ******\r\n\r\n\r\n"
                            "1. All the Goals Selected\r\n\r\n"
                            "2. All the Objectives Linked to the Goals\r\n\r\n"
                            "3. All the Performance Measures Applicable\r\n\r\n"
                            "4. Complete List of all Specific Performance Measures Applicable\r\n\r\n"
                            "5. All the Organizational Conditions Selected\r\n\r\n"
                            "\r\n\r\n***** System Output *****\r\n\r\n\r\n"
                            "6. All the Strategies Suggested.\r\n\r\n"
                            "7. All the Contract Terms Linked to Suggested Strategies\r\n\r\n"
                            "\r\nEnd of Report.";

// Without section 7, the empty level-2 report ends after section 6's empty line.
const char kEmptyLevel2[] = "System Report (Level 2)\r\n"
                            "===============================================================================\r\n\r\n"
                            "***** User's Inputs & Selections ******\r\n\r\n\r\n"
                            "1. All the Goals Selected\r\n\r\n"
                            "2. All the Objectives Linked to the Goals\r\n\r\n"
                            "3. All the Performance Measures Applicable\r\n\r\n"
                            "4. Complete List of all Specific Performance Measures Applicable\r\n\r\n"
                            "5. All the Organizational Conditions Selected\r\n\r\n"
                            "\r\n\r\n***** System Output *****\r\n\r\n\r\n"
                            "6. All the Strategies Suggested.\r\n\r\n"
                            "\r\nEnd of Report.";

// One row per report: a label for the trace, a function that builds a fresh model, the level flag
// (true for level 2) and the expected bytes.
struct LayoutCase {
    const char *label;
    ScreeningModel (*model)();
    bool detailed;
    const char *expected;
};

const LayoutCase kLayoutCases[] = {
    {"small, level 1", smallScreening, false, kSmallLevel1},
    {"small, level 2", smallScreening, true, kSmallLevel2},
    {"empty, level 1", emptyScreening, false, kEmptyLevel1},
    {"empty, level 2", emptyScreening, true, kEmptyLevel2},
};

// Shows the first difference readably instead of two walls of bytes.
std::string firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    // Ends at the length of the common prefix; if one text is a prefix of the other, that is the
    // shorter size.
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    const auto around = [i](const QByteArray &bytes) {
        // Shows up to 80 bytes starting 40 before the difference. All but letters, digits, the
        // unreserved signs and the listed ones are percent-encoded, so CR, LF and 0xE9 appear as
        // %0D, %0A and %E9.
        return bytes.mid(std::max<qsizetype>(0, i - 40), 80).toPercentEncoding(" :.*&'=").toStdString();
    };
    return "first difference at byte " + std::to_string(i) + "\n  actual:   " + around(actual) +
           "\n  expected: " + around(expected);
}

TEST(ScreeningReport, LaysOutEachLevelByteForByte)
{
    for (const LayoutCase &c : kLayoutCases) {
        SCOPED_TRACE(c.label);
        // Each case builds its own model through its function pointer.
        const ScreeningModel model = c.model();
        const QByteArray report = ScreeningReport::build(model, c.detailed);
        const QByteArray expected(c.expected);
        EXPECT_EQ(report, expected) << firstDifference(report, expected);

        EXPECT_TRUE(report.endsWith("\r\nEnd of Report."));
        // Checks that every line feed follows a carriage return; i > 0 keeps a line feed at byte 0
        // from reading before the array.
        for (qsizetype i = report.indexOf('\n'); i >= 0; i = report.indexOf('\n', i + 1))
            ASSERT_TRUE(i > 0 && report[i - 1] == '\r') << "bare line feed at byte " << i;
    }
}

TEST(ScreeningReport, ReadsOnlyTheWorkingMatrices)
{
    // The level-2 report is taken first. Then the base matrices are cleared and every strategy is
    // linked to every objective in the working StrategyObjective matrix, and the report must stay
    // the same byte for byte.
    ScreeningModel model = smallScreening();
    const QByteArray before = ScreeningReport::build(model, true);
    model.setBaseMatrices(MatrixSet());
    MatrixSet work = model.workingMatrices();
    for (int s = 0; s < kStrategyCount; ++s) {
        for (int o = 0; o < kObjectiveCount; ++o)
            work[Matrix::StrategyObjective].setCell(s, o, 1);
    }
    model.setWorkingMatrices(work);
    EXPECT_EQ(ScreeningReport::build(model, true), before);
}

}  // namespace
