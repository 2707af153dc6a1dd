// Numbered profile keys: reading and writing the lists of the profile files.
#include "submission/numbered_profile_keys.h"

#include <algorithm>
#include <climits>

#include "common/ini_file.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

// Written as both the count and entry 0 when a list is emptied; the reader turns a list that reads
// back as only this value into an empty one.
const QString kPlaceholder = u"0"_s;

} // namespace

const NumberedList& WebsiteTitleList()
{
    static const NumberedList list { u"Owner"_s, u"Title-"_s, u"TitleCount"_s };
    return list;
}

const NumberedList& WebsiteDescriptionList()
{
    static const NumberedList list { u"Owner"_s, u"Description-"_s, u"DescriptionCount"_s };
    return list;
}

const NumberedList& FeedDescriptionList()
{
    static const NumberedList list { u"Feed"_s, u"Description-"_s, u"DescriptionCount"_s };
    return list;
}

QStringList ReadNumberedList(const IniFile& ini, const NumberedList& list)
{
    // INT_MIN as the default marks "no count given". Reading then stops at the first missing index
    // instead of at the count.
    constexpr int unknown = INT_MIN;
    const int count = ini.ReadInteger(list.section, list.countKey, unknown);

    // Only the indexes whose key is present are visited, so a huge count
    // costs nothing.
    QList<int> present;
    for (const QString& key : ini.ReadSection(list.section)) {
        if (!key.startsWith(list.prefix, Qt::CaseInsensitive))
            continue;
        const QString digits = key.mid(list.prefix.size());
        bool ok = false;
        const int index = digits.toInt(&ok);
        // Round-trip check on the spelling: "01" parses to 1, but QString::number(1) is "1", so it
        // is refused; "-1" fails index >= 0.
        if (ok && index >= 0 && QString::number(index) == digits)
            present.append(index);
    }
    // The prefix match ignores case, so "Title-3" and "title-3" both give 3. Duplicates are
    // removed because they would shift positions and break the gap test below.
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());

    QStringList out;
    for (int i = 0; i < present.size(); ++i) {
        const int index = present.at(i);
        // With count 2 and present {0, 2, 5}, entries 0 and 2 are read and 5 stops the loop.
        // Without a count, present {0, 1, 3} stops at i = 2 (3 != 2), giving two entries.
        if (count == unknown ? index != i : index > count)
            break;
        out.append(ini.ReadString(list.section, list.prefix + QString::number(index)));
    }
    // The windows never add an entry that short, so it means no entry.
    if (out.size() == 1 && out.first() == kPlaceholder)
        out.clear();
    return out;
}

void WriteNumberedLists(
    IniFile& ini, std::initializer_list<std::pair<const NumberedList*, QStringList>> lists)
{
    for (const auto& [list, values] : lists) {
        // The placeholders of every list are written before any entries. A list with no values
        // therefore keeps count "0" and entry 0 "0", which reads back as empty.
        ini.WriteString(list->section, list->countKey, kPlaceholder);
        ini.WriteString(list->section, list->prefix + u'0', kPlaceholder);
    }
    for (const auto& [list, values] : lists) {
        for (int i = 0; i < values.size(); ++i) {
            ini.WriteString(list->section, list->prefix + QString::number(i), values.at(i));
            // The count is rewritten after each entry, so it ends as the last index: 2 for three
            // values.
            ini.WriteInteger(list->section, list->countKey, i);
        }
    }
}

QStringList ReadNumberedProfileValues(const QString& profileFile, const NumberedList& list, int count)
{
    QStringList values;
    // A count of zero or less returns at once without opening the file.
    if (count <= 0)
        return values;
    values.reserve(count);
    const IniFile file(profileFile);
    for (int i = 0; i < count; ++i)
        values << file.ReadString(list.section, list.prefix + QString::number(i));
    return values;
}

} // namespace velmora
