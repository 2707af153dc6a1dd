// The website profile files: writing and reading one profile's values, on the website profile store.
#include "submission/website_profile_store.h"

#include "common/ini_file.h"
#include "common/suite_registry.h"
#include "submission/numbered_profile_keys.h"
#include "submission/profile_store.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

const QString kOwner = u"Owner"_s;
const QString kExtra = u"Extra"_s;

void WriteProfile(IniFile& ini, const WebsiteProfile& p)
{
    IniBatch batch(ini);
    ini.WriteString(kOwner, u"Name"_s, p.authorName);
    ini.WriteString(kOwner, u"Phone"_s, p.authorPhone);
    ini.WriteString(kOwner, u"Location"_s, p.authorCity);
    ini.WriteString(kOwner, u"Email"_s, p.authorEmail);
    ini.WriteString(kOwner, u"Url"_s, p.websiteUrl);
    ini.WriteString(kOwner, u"Keywords"_s, p.websiteKeywords);
    WriteNumberedLists(
        ini, { { &WebsiteTitleList(), p.titles }, { &WebsiteDescriptionList(), p.descriptions } });
    ini.WriteString(kExtra, u"ThumbnailUrl"_s, p.extraThumbnail);
    ini.WriteString(kExtra, u"FeedTitle"_s, p.extraRssTitle);
    ini.WriteString(kExtra, u"FeedUrl"_s, p.extraRssAdress);
    batch.commit();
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
    p.titles = ReadNumberedList(ini, WebsiteTitleList());
    p.descriptions = ReadNumberedList(ini, WebsiteDescriptionList());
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
