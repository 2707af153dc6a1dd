#include "submission/website_profile_store.h"

#include <algorithm>
#include <climits>

#include <QDir>
#include <QFile>

#include "common/data_folder.h"
#include "common/error.h"
#include "common/ini_file.h"
#include "common/list_file.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

const QString kOwner = u"Owner"_s;
const QString kExtra = u"Extra"_s;
const QString kTitlePrefix = u"Title-"_s;
const QString kDescriptionPrefix = u"Description-"_s;
const QString kTitleCount = u"TitleCount"_s;
const QString kDescriptionCount = u"DescriptionCount"_s;

void WriteProfile(IniFile& ini, const WebsiteProfile& p)
{
    IniBatch batch(ini);
    ini.WriteString(kOwner, u"Name"_s, p.authorName);
    ini.WriteString(kOwner, u"Phone"_s, p.authorPhone);
    ini.WriteString(kOwner, u"Location"_s, p.authorCity);
    ini.WriteString(kOwner, u"Email"_s, p.authorEmail);
    ini.WriteString(kOwner, u"Url"_s, p.websiteUrl);
    ini.WriteString(kOwner, u"Keywords"_s, p.websiteKeywords);
    // An empty list is stored as one entry "0"; longer lists overwrite it.
    ini.WriteString(kOwner, kTitleCount, u"0"_s);
    ini.WriteString(kOwner, kTitlePrefix + u'0', u"0"_s);
    ini.WriteString(kOwner, kDescriptionCount, u"0"_s);
    ini.WriteString(kOwner, kDescriptionPrefix + u'0', u"0"_s);
    for (int i = 0; i < p.titles.size(); ++i) {
        ini.WriteString(kOwner, kTitlePrefix + QString::number(i), p.titles.at(i));
        ini.WriteInteger(kOwner, kTitleCount, i);
    }
    for (int i = 0; i < p.descriptions.size(); ++i) {
        ini.WriteString(kOwner, kDescriptionPrefix + QString::number(i), p.descriptions.at(i));
        ini.WriteInteger(kOwner, kDescriptionCount, i);
    }
    ini.WriteString(kExtra, u"ThumbnailUrl"_s, p.extraThumbnail);
    ini.WriteString(kExtra, u"FeedTitle"_s, p.extraRssTitle);
    ini.WriteString(kExtra, u"FeedUrl"_s, p.extraRssAdress);
    batch.commit();
}

// Entries prefix + 0 .. prefix + count. Only the indexes whose key is present
// are visited, so a huge count costs nothing. Without a usable count the run
// of keys from index 0 up to the first missing one is read.
QStringList ReadNumbered(const IniFile& ini, const QString& prefix, const QString& countKey)
{
    constexpr int unknown = INT_MIN;
    const int count = ini.ReadInteger(kOwner, countKey, unknown);

    QList<int> present;
    for (const QString& key : ini.ReadSection(kOwner)) {
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString digits = key.mid(prefix.size());
        bool ok = false;
        const int index = digits.toInt(&ok);
        // Only the spelling the writer produces names that index.
        if (ok && index >= 0 && QString::number(index) == digits)
            present.append(index);
    }
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());

    QStringList out;
    for (int i = 0; i < present.size(); ++i) {
        const int index = present.at(i);
        if (count == unknown ? index != i : index > count)
            break;
        out.append(ini.ReadString(kOwner, prefix + QString::number(index)));
    }
    return out;
}

int RemoveFile(const QString& path)
{
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    if (DeleteFileW(reinterpret_cast<const wchar_t*>(native.utf16())))
        return 0;
    return int(GetLastError());
#else
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return 0;
    return errno;
#endif
}

bool IsReservedDeviceName(const QString& name)
{
    // Windows ignores an extension and trailing blanks after a device name.
    const QString base = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList fixed = { u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s };
    if (fixed.contains(base))
        return true;
    return base.size() == 4 && (base.startsWith(u"COM"_s) || base.startsWith(u"LPT"_s)) && base.at(3) >= u'1'
        && base.at(3) <= u'9';
}

bool HasInvalidCharacters(const QString& name)
{
    static const QString forbidden = u"<>:\"/\\|?*"_s;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || forbidden.contains(c))
            return true;
    }
    return name.contains(u".."_s) || name.endsWith(u' ') || name.endsWith(u'.');
}

// A name from the list file could lead out of the profile folder; such a
// name is never turned into a path.
QString UsableProfileFile(const QString& name)
{
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u".."_s))
        throw Error(u"Not a usable profile name: "_s + name);
    return WebsiteProfileFile(name);
}

} // namespace

QString WebsiteProfileFolder()
{
    return GetDataFolder() + u"arvent/"_s;
}

QString WebsiteProfileListFile()
{
    return WebsiteProfileFolder() + u"profiles.vlm"_s;
}

QString WebsiteProfileFile(const QString& name)
{
    return WebsiteProfileFolder() + name + u".vlm"_s;
}

QStringList ReadProfileList()
{
    return ReadListFile(WebsiteProfileListFile());
}

void WriteProfileList(const QStringList& names)
{
    WriteListFile(WebsiteProfileListFile(), names);
}

void SaveWebsiteProfile(const QString& name, const WebsiteProfile& profile)
{
    if (name.size() <= 2)
        return;
    IniFile ini(UsableProfileFile(name));
    WriteProfile(ini, profile);
}

WebsiteProfile LoadWebsiteProfile(const QString& name)
{
    const IniFile ini(UsableProfileFile(name));
    WebsiteProfile p;
    p.authorName = ini.ReadString(kOwner, u"Name"_s);
    p.authorPhone = ini.ReadString(kOwner, u"Phone"_s);
    p.authorCity = ini.ReadString(kOwner, u"Location"_s);
    p.authorEmail = ini.ReadString(kOwner, u"Email"_s);
    p.websiteUrl = ini.ReadString(kOwner, u"Url"_s);
    p.websiteKeywords = ini.ReadString(kOwner, u"Keywords"_s);
    p.titles = ReadNumbered(ini, kTitlePrefix, kTitleCount);
    p.descriptions = ReadNumbered(ini, kDescriptionPrefix, kDescriptionCount);
    p.extraThumbnail = ini.ReadString(kExtra, u"ThumbnailUrl"_s);
    p.extraRssTitle = ini.ReadString(kExtra, u"FeedTitle"_s);
    p.extraRssAdress = ini.ReadString(kExtra, u"FeedUrl"_s);
    return p;
}

void CreateWebsiteProfileFile(const QString& name)
{
    IniFile ini(UsableProfileFile(name));
    WriteProfile(ini, WebsiteProfile {});
}

QString DeleteWebsiteProfile(const QString& name, QStringList& list, int index)
{
    const int code = RemoveFile(UsableProfileFile(name));
    if (code != 0)
        return u"Your website profile was not succesfully removed, error = "_s + QString::number(code);
    if (index >= 0 && index < list.size())
        list.removeAt(index);
    WriteProfileList(list);
    return {};
}

ProfileNameProblem CheckProfileName(const QString& name, const QStringList& existing)
{
    if (name.trimmed().isEmpty())
        return ProfileNameProblem::Empty;
    if (HasInvalidCharacters(name))
        return ProfileNameProblem::InvalidCharacters;
    if (IsReservedDeviceName(name))
        return ProfileNameProblem::ReservedName;
    if (existing.contains(name, Qt::CaseInsensitive))
        return ProfileNameProblem::AlreadyInList;
    return ProfileNameProblem::None;
}

QString ProfileNameProblemText(ProfileNameProblem problem)
{
    switch (problem) {
    case ProfileNameProblem::None:
        return {};
    case ProfileNameProblem::Empty:
        return u"Please type a name for the new profile."_s;
    case ProfileNameProblem::InvalidCharacters:
        return u"A profile name cannot contain < > : \" / \\ | ? *, \"..\" or control characters, nor end in a blank or a dot."_s;
    case ProfileNameProblem::ReservedName:
        return u"This name is reserved by the system; please choose another one."_s;
    case ProfileNameProblem::AlreadyInList:
        return u"A profile with this name already exists."_s;
    }
    return {};
}

} // namespace velmora
