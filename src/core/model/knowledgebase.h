#pragma once
// Fixed shapes of the knowledge base: the seven catalogues and the six
// relation matrices, with their capacities and byte counts. Every other part
// of the program takes these numbers from here.

#include <array>
#include <cstddef>

enum class Catalogue { Goals, Objectives, Strategies, OrgConditions, PerfMeasures, ContractTerms, SpecificMeasures };

inline constexpr int kCatalogueCount = 7;

// Catalogues in the order of the sections of the parameter file.
inline constexpr std::array<Catalogue, kCatalogueCount> kAllCatalogues = {
    Catalogue::Goals,        Catalogue::Objectives,    Catalogue::Strategies,       Catalogue::OrgConditions,
    Catalogue::PerfMeasures, Catalogue::ContractTerms, Catalogue::SpecificMeasures,
};

inline constexpr int kGoalCount = 12;
inline constexpr int kObjectiveCount = 23;
inline constexpr int kStrategyCount = 10;
inline constexpr int kConditionCount = 26;
inline constexpr int kMeasureCount = 51;
inline constexpr int kContractTermCount = 9;
inline constexpr int kSpecificMeasureCount = 236;

constexpr int capacity(Catalogue c)
{
    constexpr std::array<int, kCatalogueCount> capacities = {
        kGoalCount,    kObjectiveCount,    kStrategyCount,        kConditionCount,
        kMeasureCount, kContractTermCount, kSpecificMeasureCount,
    };
    return capacities[static_cast<int>(c)];
}

// Identifier of a catalogue in machine-readable output.
const char *catalogueKey(Catalogue c);

// How texts for people call one item and several items of the catalogue:
// "goal", "goals".
const char *itemWord(Catalogue c);
const char *itemsWord(Catalogue c);

enum class Matrix {
    GoalObjective,
    StrategyObjective,
    StrategyCondition,
    StrategyContractTerm,
    MeasureObjective,
    MeasureSpecific
};

inline constexpr int kMatrixCount = 6;

// Canonical matrix order: the matrix file's sections, the restore order and
// the blocks of a project file.
inline constexpr std::array<Matrix, kMatrixCount> kAllMatrices = {
    Matrix::GoalObjective,        Matrix::StrategyObjective, Matrix::StrategyCondition,
    Matrix::StrategyContractTerm, Matrix::MeasureObjective,  Matrix::MeasureSpecific,
};

struct MatrixShape {
    Catalogue rows;
    Catalogue columns;
};

constexpr MatrixShape shape(Matrix m)
{
    constexpr std::array<MatrixShape, kMatrixCount> shapes = {{
        {Catalogue::Goals, Catalogue::Objectives},
        {Catalogue::Strategies, Catalogue::Objectives},
        {Catalogue::Strategies, Catalogue::OrgConditions},
        {Catalogue::Strategies, Catalogue::ContractTerms},
        {Catalogue::PerfMeasures, Catalogue::Objectives},
        {Catalogue::PerfMeasures, Catalogue::SpecificMeasures},
    }};
    return shapes[static_cast<int>(m)];
}

constexpr int rowCount(Matrix m)
{
    return capacity(shape(m).rows);
}
constexpr int columnCount(Matrix m)
{
    return capacity(shape(m).columns);
}
constexpr int cellCount(Matrix m)
{
    return rowCount(m) * columnCount(m);
}

// Byte offset of a matrix inside one full set laid out in canonical order.
constexpr int matrixOffset(Matrix m)
{
    int offset = 0;
    for (Matrix before : kAllMatrices) {
        if (before == m)
            break;
        offset += cellCount(before);
    }
    return offset;
}

inline constexpr int kMatrixSetBytes = matrixOffset(Matrix::MeasureSpecific) + cellCount(Matrix::MeasureSpecific);
static_assert(kMatrixSetBytes == 14065, "a full set of matrices is 14065 bytes");

// Identifier of a matrix in machine-readable output.
const char *matrixKey(Matrix m);
