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

// Data folder + "arvent/".
QString WebsiteProfileFolder();
// Data folder + "arvent/profiles.vlm".
QString WebsiteProfileListFile();
// Data folder + "arvent/" + name + ".vlm"; the name is used as it is. The
// routines below refuse (velmora::Error) a name holding a path separator or
// "..", which a hand-edited list file could bring in.
QString WebsiteProfileFile(const QString& name);

// The names of the list file in file order; a missing file gives none.
QStringList ReadProfileList();
// Replaces the list file. Throws velmora::Error when it cannot be written.
void WriteProfileList(const QStringList& names);

// Writes the profile into its file in one save. A name of two characters or
// fewer means no profile is open: nothing is written. The record section is
// left as it is. Throws velmora::Error when the file cannot be written.
void SaveWebsiteProfile(const QString& name, const WebsiteProfile& profile);

// Reads the profile's file; a missing file or key reads as empty.
WebsiteProfile LoadWebsiteProfile(const QString& name);

// Writes the file of a new profile: empty fields, both lists empty.
void CreateWebsiteProfileFile(const QString& name);

// Deletes the file of `name`; when that worked, removes entry `index` of
// `list` and writes the list (a write failure then throws). Returns the
// message to show when the file could not be deleted, else an empty text.
QString DeleteWebsiteProfile(const QString& name, QStringList& list, int index);

// Why a name for a new profile cannot be used. The name becomes a file name,
// so it must not be empty after trimming, hold a path separator, "..", a
// control character or any of <>:"/\|?*, end in a blank or a dot, or be a
// reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without
// an extension); nor may the list already hold it (letter case ignored).
enum class ProfileNameProblem { None, Empty, InvalidCharacters, ReservedName, AlreadyInList };

ProfileNameProblem CheckProfileName(const QString& name, const QStringList& existing);
// The English text shown for a refused name.
QString ProfileNameProblemText(ProfileNameProblem problem);

} // namespace velmora
