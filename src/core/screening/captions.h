#pragma once
// The texts of the form's captions and notes: what they read before the first
// refresh, the caption of the item in focus (its group or its mark, from
// model/captiongroups.h) and the captions without a group.

#include "model/knowledgebase.h"

#include <QString>

namespace Captions {

// Texts of the captions and notes until the screening first writes them.
inline constexpr char kObjectivesTemplate[] = "Objectives";
inline constexpr char kMeasuresTemplate[] = "Performance Measures";
inline constexpr char kConditionsTemplate[] = "Organizatinoal Conditions";
inline constexpr char kStrategiesTemplate[] = "Suggested Asset Management Strategies";
inline constexpr char kContractTermsTemplate[] = "Contract Terms";
inline constexpr char kMeasuresNoteTemplate[] = "PMNote";
inline constexpr char kStrategiesNoteTemplate[] = "StrategyNote";

// Caption of the item with this catalogue index: its mark when it has one,
// else its group. Indices run through the tables as numbers, so one below
// the first group's start falls into the first group and one past the end
// into the last. Empty for a catalogue without groups.
QString itemCaption(Catalogue c, int index);
// Note of the item: the mark's note, or empty.
QString itemNote(Catalogue c, int index);
// Caption without a group; empty for contract terms, goals and specific
// measures, which have none.
QString bareCaption(Catalogue c);

}  // namespace Captions
