// A profile's values as a table of where each is kept, read and written through the same table.
#pragma once

#include <vector>

#include <QString>

#include "common/ini_file.h"

namespace velmora {

// One value of a profile: its section and key in the profile file and the
// member that holds it.
template <typename Profile> struct ProfileField
{
    QString section;
    QString key;
    QString Profile::*member;
};

template <typename Profile> using ProfileFields = std::vector<ProfileField<Profile>>;

// Writes in the table's order, which is the order of a new file's lines.
template <typename Profile>
void WriteProfileFields(IniFile& ini, const Profile& profile, const ProfileFields<Profile>& fields)
{
    for (const ProfileField<Profile>& f : fields)
        ini.WriteString(f.section, f.key, profile.*f.member);
}

template <typename Profile>
void ReadProfileFields(const IniFile& ini, Profile& profile, const ProfileFields<Profile>& fields)
{
    for (const ProfileField<Profile>& f : fields)
        profile.*f.member = ini.ReadString(f.section, f.key);
}

} // namespace velmora
