// The website profile files: the values of one website profile and how they are written and read.
#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The values of one website profile, as the details window shows them.
// Titles and descriptions run newest first.
struct WebsiteProfile
{
    QString authorName;
    QString authorPhone;
    QString authorCity;
    QString authorEmail;
    QString websiteUrl;
    QString websiteKeywords;
    QStringList titles;
    QStringList descriptions;
    QString extraThumbnail;
    QString extraRssTitle;
    QString extraRssAdress;

    bool operator==(const WebsiteProfile&) const = default;
};

class ProfileStore;

// The website profiles: list file "arvent/profiles.vlm", one file
// "arvent/" + name + ".vlm" each.
const ProfileStore& WebsiteProfileStore();
// Data folder + "arvent/" + name + ".vlm"; the name is used as it is. The
// routines below refuse (velmora::Error) a name holding a path separator or
// "..", which a hand-edited list file could bring in.
QString WebsiteProfileFile(const QString& name);

// Writes the profile into its file in one save. A name of two characters or
// fewer means no profile is open: nothing is written. The record section is
// left as it is. Throws velmora::Error when the file cannot be written.
void SaveWebsiteProfile(const QString& name, const WebsiteProfile& profile);

// Reads the profile's file; a missing file or key reads as empty.
WebsiteProfile LoadWebsiteProfile(const QString& name);

// Writes the file of a new profile: empty fields, both lists empty.
void CreateWebsiteProfileFile(const QString& name);

} // namespace velmora
