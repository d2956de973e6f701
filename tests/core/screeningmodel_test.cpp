/*
 * Checks the screening model's data handling. It covers the sizes and offsets of the six relation
 * matrices in one flat block, exact name lookup and line-end stripping. It also checks a fresh
 * model's empty state, restoring working matrices from the base ones, the row-by-row byte layout
 * of the working block and its round trip, and RelationMatrix's row, column and scan queries.
 */
#include "model/screeningmodel.h"

#include <gtest/gtest.h>

#include <utility>

TEST(KnowledgeBaseShape, MatricesFollowEachOtherInCanonicalOrder)
{
    struct Expected {
        Matrix matrix;
        int rows, columns, offset;
    };
    // Each offset is the previous offset plus the previous matrix's rows times columns: 12×23 =
    // 276, 276 + 10×23 = 506, 506 + 10×26 = 766, 766 + 10×9 = 856, 856 + 51×23 = 2029, and 2029 +
    // 51×236 = 14065, the total block size.
    const Expected table[] = {
        {Matrix::GoalObjective, 12, 23, 0},       {Matrix::StrategyObjective, 10, 23, 276},
        {Matrix::StrategyCondition, 10, 26, 506}, {Matrix::StrategyContractTerm, 10, 9, 766},
        {Matrix::MeasureObjective, 51, 23, 856},  {Matrix::MeasureSpecific, 51, 236, 2029},
    };
    for (const Expected &e : table) {
        // Names the matrix in a failure, since one loop checks all six.
        SCOPED_TRACE(matrixKey(e.matrix));
        EXPECT_EQ(rowCount(e.matrix), e.rows);
        EXPECT_EQ(columnCount(e.matrix), e.columns);
        EXPECT_EQ(matrixOffset(e.matrix), e.offset);
    }
    EXPECT_EQ(kMatrixSetBytes, 14065);
}

TEST(FindItemIndex, ComparesWholeNamesExactly)
{
    // Holds a repeated name, line feeds and two empty slots, so the first-match, exact-match and
    // search-limit rules each show up.
    const CatalogueNames names = {"Alpha\n", "beta\n", "Alpha\n", "", "Gamma", ""};
    struct Case {
        const char *name;
        int count;
        int expected;
    };
    const Case cases[] = {
        {"Alpha\n", 6, 0},                      // the first of two equal names
        {"beta\n", 6, 1},   {"Beta\n", 6, -1},  // letter case counts
        {"Alpha", 6, -1},                       // so does the line feed
        {"Alph", 6, -1},                        // no prefix match
        {"", 6, 3},                             // an empty slot is found by the empty name
        {"Gamma", 6, 4},    {"Gamma", 4, -1},   // only the first count names are searched
        {"Delta\n", 6, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected value is the position of the first of the first count names that equals the
        // name exactly, or -1; with count 4 the search stops before "Gamma" at slot 4.
        EXPECT_EQ(FindItemIndex(QString::fromLatin1(c.name), names, c.count), c.expected);
    }
}

// Names are shown and written without the one line feed their line ended
// with; anything else in them stays.
TEST(WithoutLineEnd, TakesOffTheLastLineFeedOnly)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Goal one\n", "Goal one"},
        {"No line end", "No line end"},
        {"\n", ""},
        {"", ""},
        {"Two line feeds\n\n", "Two line feeds\n"},
        {"  blanks stay  \n", "  blanks stay  "},
        {"Carriage return\r", "Carriage return\r"},
    };
    for (const auto &[name, shown] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WithoutLineEnd(QString::fromLatin1(name)), QString::fromLatin1(shown));
    }
}

TEST(ScreeningModel, StartsEmptyWithCatalogueCapacities)
{
    ScreeningModel model;
    for (Catalogue c : kAllCatalogues) {
        // ASSERT stops the loop if a catalogue's size is wrong before indexOf looks at it; in a
        // fresh model every name is empty, so the empty name is found at slot 0.
        ASSERT_EQ(static_cast<int>(model.names(c).size()), capacity(c));
        EXPECT_EQ(model.indexOf(c, QString()), 0);
    }
    // A fresh working set is all zero bytes, so nothing is linked.
    EXPECT_EQ(model.workingBlock(), QByteArray(kMatrixSetBytes, '\0'));
    EXPECT_FALSE(model.isModified());
}

TEST(ScreeningModel, RestoreCopiesEveryBaseMatrixAndLeavesTheFlag)
{
    ScreeningModel model;
    MatrixSet base;
    base[Matrix::GoalObjective].setCell(3, 4, 1);
    base[Matrix::MeasureSpecific].setCell(50, 235, 1);
    model.setBaseMatrices(base);
    MatrixSet work;
    work[Matrix::StrategyCondition].setCell(9, 25, 7);
    model.setWorkingMatrices(work);
    // The flag is set first to show that restoring copies the base matrices but leaves the flag as
    // it was.
    model.setModified(true);

    model.RestoreWorkingMatrices();

    EXPECT_EQ(model.workingMatrices(), model.baseMatrices());
    EXPECT_TRUE(model.isModified());

    // Clearing row 3 and column 235 removes the two base links; restoring only GoalObjective
    // brings back (3, 4) while MeasureSpecific stays cleared.
    model.clearWorkingRow(Matrix::GoalObjective, 3);
    model.clearWorkingColumn(Matrix::MeasureSpecific, 235);
    model.RestoreWorkingMatrix(Matrix::GoalObjective);
    EXPECT_TRUE(model.workingMatrices()[Matrix::GoalObjective].linked(3, 4));
    EXPECT_FALSE(model.workingMatrices()[Matrix::MeasureSpecific].linked(50, 235));
}

TEST(ScreeningModel, WorkingBlockIsTheSixMatricesRowByRow)
{
    ScreeningModel model;
    MatrixSet work;
    work[Matrix::GoalObjective].setCell(0, 1, 1);       // byte 1
    work[Matrix::StrategyCondition].setCell(1, 2, 1);   // 506 + 26 + 2
    work[Matrix::MeasureSpecific].setCell(50, 235, 9);  // the last byte
    model.setWorkingMatrices(work);

    const QByteArray block = model.workingBlock();
    ASSERT_EQ(block.size(), kMatrixSetBytes);
    // Exactly three cells were set, so all but three bytes are zero; the last set cell lands at
    // 2029 + 50×236 + 235 = 14064, the final index.
    EXPECT_EQ(block.count('\0'), kMatrixSetBytes - 3);
    EXPECT_EQ(block.at(1), 1);
    EXPECT_EQ(block.at(506 + 26 + 2), 1);
    EXPECT_EQ(block.at(kMatrixSetBytes - 1), 9);

    // Reading the block into a second model rebuilds equal working matrices and leaves its base
    // matrices at their default.
    ScreeningModel other;
    other.setWorkingBlock(block);
    EXPECT_EQ(other.workingMatrices(), model.workingMatrices());
    EXPECT_TRUE(other.workingMatrices()[Matrix::MeasureSpecific].linked(50, 235));
    EXPECT_EQ(other.baseMatrices(), MatrixSet());
}

TEST(RelationMatrix, RowAndColumnOperations)
{
    RelationMatrix m(Matrix::StrategyContractTerm);
    EXPECT_FALSE(m.rowHasLink(4));
    m.setCell(4, 8, 2);
    m.setCell(5, 8, 1);
    EXPECT_TRUE(m.rowHasLink(4));
    EXPECT_TRUE(m.columnHasLink(8));
    EXPECT_FALSE(m.columnHasLink(7));
    // Clearing row 4 leaves (5, 8), so column 8 still has a link until the column itself is
    // cleared.
    m.clearRow(4);
    EXPECT_FALSE(m.rowHasLink(4));
    EXPECT_TRUE(m.columnHasLink(8));
    m.clearColumn(8);
    EXPECT_FALSE(m.columnHasLink(8));
}

// Any non-zero byte is a link to the scans as to linked().
TEST(RelationMatrix, ScansListWhatIsLinkedInOrder)
{
    RelationMatrix m(Matrix::StrategyContractTerm);
    m.setCell(2, 8, 1);
    m.setCell(2, 0, 0xFF);
    m.setCell(9, 0, 3);
    // Scans return indices in ascending order, not in the order the cells were set.
    EXPECT_EQ(m.linkedColumns(2), (std::vector<int>{0, 8}));
    EXPECT_EQ(m.linkedColumns(3), std::vector<int>());
    EXPECT_EQ(m.linkedRows(0), (std::vector<int>{2, 9}));
    EXPECT_EQ(m.linkCount(), 3);
    // linksAnyOf asks whether one row links any listed column, anyOfLinks whether any listed row
    // links one column; an empty list never matches.
    EXPECT_TRUE(m.linksAnyOf(2, {5, 8}));
    EXPECT_FALSE(m.linksAnyOf(9, {5, 8}));
    EXPECT_FALSE(m.linksAnyOf(2, {}));
    EXPECT_TRUE(m.anyOfLinks({1, 9}, 0));
    EXPECT_FALSE(m.anyOfLinks({1, 3}, 0));
}
