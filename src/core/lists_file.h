// The remembered lists in the settings file: section DiveLists with Count, Last
// and, for list n, Name<n>, Height<n> (the height digits) and Dive<n>-1 to
// Dive<n>-6. Keys of lists beyond Count are neither read nor removed. The file
// itself, its other section and when it is read or written are the caller's.
#pragma once

#include "core/dive_lists.h"

namespace platform {
class IniFile;
}

// A file cannot make the program hold more lists than this.
inline constexpr qint32 kMaxStoredLists = 100000;

// Count lists (none when Count is no positive number), each key read with its
// default: "???" for a name, "0" for the heights, an empty code; Last, "0" when
// missing, as the current list. One pass over the section, its keys in any order.
DiveLists readDiveLists(platform::IniFile& ini);

// Count, Last and every list's eight keys, in that order, as writing them one by
// one would; in one pass over the section.
void writeDiveLists(platform::IniFile& ini, const DiveLists& lists);
