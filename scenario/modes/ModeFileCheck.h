#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scenario/modes/DataModeCharaSelect.h"
#include "scenario/modes/DataModeEvidence.h"
#include "scenario/modes/DataModeSelect.h"

// What the choice window, the culprit selection and the evidence box need of
// their files beyond the record's shape: the lists they index, the numbers
// they parse and no more entries than their templates show. A file that
// breaks one of these is unreadable: the client refuses it when it reads it,
// before a mode opens or a check point is sent, and the content builder
// refuses it the same way.

// Why the record cannot be played; empty when it can.
std::string WhyUnusable(const DataModeSelect& data);
std::string WhyUnusable(const DataModeCharaSelect& data);
std::string WhyUnusable(const DataModeEvidence& data);

// The labels a play of the mode may jump to, in the file's order.
std::vector<std::string> JumpLabels(const DataModeSelect& data);
std::vector<std::string> JumpLabels(const DataModeEvidence& data);

// The first of `labels` that the chapter's label table lacks; nothing when it has them all.
std::optional<std::string> MissingLabel(const std::vector<std::string>& labels, const std::map<std::string, int>& chapterLabels);
