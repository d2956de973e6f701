/*
 * Maps each catalogue and matrix to its text key by the enumerator's numeric value, so each
 * array's order must follow its enum's order.
 */
#include "knowledgebase.h"

const char *catalogueKey(Catalogue c)
{
    static constexpr std::array<const char *, kCatalogueCount> keys = {
        "Goals", "Objectives", "Strategies", "OrgConditions", "PerfMeasures", "ContractTerms", "SpecificMeasures",
    };
    return keys[static_cast<std::size_t>(c)];
}

const char *matrixKey(Matrix m)
{
    static constexpr std::array<const char *, kMatrixCount> keys = {
        "GoalObjective",        "StrategyObjective", "StrategyCondition",
        "StrategyContractTerm", "MeasureObjective",  "MeasureSpecific",
    };
    return keys[static_cast<std::size_t>(m)];
}
