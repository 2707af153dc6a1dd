// Numbered profile keys ("Title-0", "Description-3", ...): the one reader and writer of those lists.
#pragma once

#include <initializer_list>
#include <utility>

#include <QString>
#include <QStringList>

namespace velmora {

class IniFile;

// A list kept in a profile file as keys prefix + "0", prefix + "1", ... of one
// section, with countKey holding the index of the last entry.
struct NumberedList
{
    QString section;
    QString prefix;
    QString countKey;
};

// The lists of the profile files.
const NumberedList& WebsiteTitleList(); // "Owner": "Title-N", "TitleCount"
const NumberedList& WebsiteDescriptionList(); // "Owner": "Description-N", "DescriptionCount"
const NumberedList& FeedDescriptionList(); // "Feed": "Description-N", "DescriptionCount"

// The entries prefix + 0 .. prefix + count that exist (a gap is skipped);
// without a usable count, the run of keys from index 0 up to the first gap.
// Only the spelling the writer produces names an index ("01" does not).
// The lone placeholder "0" of an emptied list reads as no entry at all.
QStringList ReadNumberedList(const IniFile& ini, const NumberedList& list);

// Writes the lists in the order the programs always have: first each list's
// placeholder (count 0, entry 0 holding "0", which is what an empty list
// leaves), then the entries of each list with the count after each. Entries
// above the new count stay from earlier saves.
void WriteNumberedLists(
    IniFile& ini, std::initializer_list<std::pair<const NumberedList*, QStringList>> lists);

// The values of the list's keys prefix + "0" .. prefix + (count - 1) in a
// profile file, one per entry the window shows; missing keys and a missing
// file give empty texts.
QStringList ReadNumberedProfileValues(const QString& profileFile, const NumberedList& list, int count);

} // namespace velmora
