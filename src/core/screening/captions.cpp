/*
 * Looks up the caption and note texts the form shows for an item, or for a catalogue's list
 * without a group. It reads the mark and group tables of CaptionGroups and turns their Latin-1
 * strings into QString.
 */
#include "screening/captions.h"

#include "model/captiongroups.h"

namespace Captions {

namespace {

// The caption of each catalogue's list without a group: none for contract
// terms, goals and specific measures.
const char *bareCaptionText(Catalogue c)
{
    switch (c) {
    case Catalogue::Objectives:
        return "Objectives:";
    case Catalogue::PerfMeasures:
        return "Perf. Measures:";
    case Catalogue::OrgConditions:
        return "Org. Cond.:";
    case Catalogue::Strategies:
        return "Strategies:";
    default:
        return nullptr;
    }
}

}  // namespace

QString itemCaption(Catalogue c, int index)
{
    // A mark takes precedence over the item's group, so a marked item shows the mark's caption.
    if (const CaptionMark *mark = CaptionGroups::markOf(c, index))
        return QString::fromLatin1(mark->caption);
    const CaptionGroup *group = CaptionGroups::groupOf(c, index);
    return group ? QString::fromLatin1(group->caption) : QString();
}

QString itemNote(Catalogue c, int index)
{
    const CaptionMark *mark = CaptionGroups::markOf(c, index);
    return mark ? QString::fromLatin1(mark->note) : QString();
}

QString bareCaption(Catalogue c)
{
    // A null pointer, for catalogues with no bare caption, gives an empty string rather than a
    // conversion of null.
    const char *bare = bareCaptionText(c);
    return bare ? QString::fromLatin1(bare) : QString();
}

}  // namespace Captions
