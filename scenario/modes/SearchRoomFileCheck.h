#pragma once

#include <string>

#include "scenario/modes/DataModeSearchRoom.h"

// What the room search needs of its file beyond the record's shape. The
// mode keys its objects by name, looks up sets, parts and objects by the
// names and numbers the file gives and reads its lists by position, so a
// file that breaks one of these rules would stall the room (an event that
// never ends, control that never comes back) or act on the wrong object:
//
// - every name (the room's, each part's, each item's; absent counts as the
//   empty name) is used once;
// - an `eventSetID` other than -1 names a set of `eventSetList`;
// - every event has at least one field; `talk` holds three entries,
//   `itemGet` two, `moveTo`, `setVisible` and `setCanPress` two with a whole
//   number second, and so does every way of a part;
// - a set holds at most one `itemGet`;
// - ways and `moveTo` lead to parts, `setVisible` and `setCanPress` name
//   objects of the room; a move type is -1, 0, 1 or 2;
// - a `note` key has a banner text;
// - at least one item has an event set.
//
// The client refuses such a file when it reads it, and the content builder
// refuses it the same way.

// Why the room cannot be played; empty when it can.
std::string WhyUnusable(const DataModeSearchRoom& room);
