/*
 * Maps each Catalogue and Matrix to fixed text by indexing static arrays with the enumerator's
 * position, so every array here must list its entries in the enum's declaration order.
 */
#include "model/knowledgebase.h"

const char *catalogueKey(Catalogue c)
{
    static constexpr std::array<const char *, kCatalogueCount> keys = {
        "Goals", "Objectives", "Strategies", "OrgConditions", "PerfMeasures", "ContractTerms", "SpecificMeasures",
    };
    // Goals is 0 and SpecificMeasures is 6, matching the seven array entries.
    return keys[static_cast<std::size_t>(c)];
}

const char *itemWord(Catalogue c)
{
    static constexpr std::array<const char *, kCatalogueCount> words = {
        "goal",          "objective",        "strategy", "organizational condition", "performance measure",
        "contract term", "specific measure",
    };
    return words[static_cast<std::size_t>(c)];
}

const char *itemsWord(Catalogue c)
{
    static constexpr std::array<const char *, kCatalogueCount> words = {
        "goals",          "objectives",        "strategies", "organizational conditions", "performance measures",
        "contract terms", "specific measures",
    };
    return words[static_cast<std::size_t>(c)];
}

const char *matrixKey(Matrix m)
{
    static constexpr std::array<const char *, kMatrixCount> keys = {
        "GoalObjective",        "StrategyObjective", "StrategyCondition",
        "StrategyContractTerm", "MeasureObjective",  "MeasureSpecific",
    };
    // The keys follow Matrix order, which kAllMatrices also uses.
    return keys[static_cast<std::size_t>(m)];
}
