#pragma once
// The caption groups of the knowledge base. Five catalogues are divided into
// groups, runs of consecutive indices: while an item is in focus the caption
// over its list names the item's group, and an item that belongs to several
// groups shows a mark whose note spells them out. The ranges are the same for
// every knowledge base, so a catalogue lists its items group by group. The
// parameter file's section titles name the groups, data/README.md shows them
// and scripts/make_knowledge_base.py reads them from captiongroups.cpp.

#include "model/knowledgebase.h"

#include <vector>

struct CaptionGroup {
    Catalogue catalogue;
    int first;          // the group runs to the index before the next group's first, the last to the end
    const char *topic;  // what the parameter file's section title calls it
    const char *caption;
};

struct CaptionMark {
    Catalogue catalogue;
    int index;
    const char *caption;
    const char *note;
};

namespace CaptionGroups {

// A group with its last index.
struct Range {
    int first;
    int last;
    const CaptionGroup *group;
};

// The groups of the catalogue in index order; none for goals and specific
// measures.
std::vector<Range> of(Catalogue c);
// The group of an index: the one whose range holds it, where an index below
// the first group counts as in the first and one past the end as in the last.
// Null for a catalogue without groups.
const CaptionGroup *groupOf(Catalogue c, int index);
// The mark of an item, or null.
const CaptionMark *markOf(Catalogue c, int index);
// Every mark, catalogue by catalogue in index order.
std::vector<CaptionMark> marks();

}  // namespace CaptionGroups
