// The website profile files: writing and reading one profile's values, on the website profile store.
#include "submission/website_profile_store.h"

#include <algorithm>
#include <climits>

#include "common/ini_file.h"
#include "common/suite_registry.h"
#include "submission/profile_store.h"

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
    // An emptied list is stored as the one entry "0"; the window never adds
    // an entry that short, so it means no entry at all.
    if (out.size() == 1 && out.first() == u"0"_s)
        out.clear();
    return out;
}

} // namespace

const ProfileStore& WebsiteProfileStore()
{
    static const SuiteProgram& suite = SuiteProgramOf(SuiteProgramId::Arvent);
    static const ProfileStore store(suite.profileFolder, suite.profileListName);
    return store;
}

QString WebsiteProfileFile(const QString& name)
{
    return WebsiteProfileStore().ProfileFile(name);
}

void SaveWebsiteProfile(const QString& name, const WebsiteProfile& profile)
{
    if (name.size() <= 2)
        return;
    IniFile ini(WebsiteProfileStore().UsableProfileFile(name));
    WriteProfile(ini, profile);
}

WebsiteProfile LoadWebsiteProfile(const QString& name)
{
    const IniFile ini(WebsiteProfileStore().UsableProfileFile(name));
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
    IniFile ini(WebsiteProfileStore().UsableProfileFile(name));
    WriteProfile(ini, WebsiteProfile {});
}

} // namespace velmora
