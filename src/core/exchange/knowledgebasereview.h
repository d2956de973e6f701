#pragma once

#include "model/knowledgebase.h"
#include "model/screeningmodel.h"

#include <QString>

#include <vector>

// A finding of the content review: something the program loads and screens
// without complaint, but that a person maintaining a knowledge base almost
// certainly did not mean, such as an item that the screening can never show
// or that leads nowhere.
struct ReviewFinding {
    enum class Place {
        Name,          // the name of item `index` of `catalogue`
        MatrixRow,     // row `index` of `matrix`
        MatrixColumn,  // column `index` of `matrix`
    };
    Place place = Place::Name;
    Catalogue catalogue = Catalogue::Goals;
    Matrix matrix = Matrix::GoalObjective;
    int index = 0;
    QString text;
};

// Reviews the names and the base matrices of the model: names with blanks
// around them or control characters, names the lists cannot tell apart,
// items without the links that make them reachable or useful, strategies
// that are never suggested.
class KnowledgeBaseReview
{
public:
    static std::vector<ReviewFinding> review(const ScreeningModel &model);

    // Names in one catalogue that the lists cannot tell apart, as the form
    // finds a name in a list (NameFindsItem): equal ones, letter case
    // ignored, and a name without its line end that begins another. One
    // finding per pair, at the later of two equal names and at the shorter
    // name otherwise. Empty slots are no names.
    static std::vector<ReviewFinding> indistinctNames(const ScreeningModel &model);
};
