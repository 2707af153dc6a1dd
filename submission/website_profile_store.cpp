// The website profile files: writing and reading one profile's values, on the website profile store.
#include "submission/website_profile_store.h"

#include "common/ini_file.h"
#include "common/suite_registry.h"
#include "submission/numbered_profile_keys.h"
#include "submission/profile_fields.h"
#include "submission/profile_store.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

// Section names in the profile file, shared by the field tables below.
const QString kOwner = u"Owner"_s;
const QString kExtra = u"Extra"_s;

// The titles and descriptions lie between the two tables in the file.
const ProfileFields<WebsiteProfile> kOwnerFields = {
    { kOwner, u"Name"_s, &WebsiteProfile::authorName },
    { kOwner, u"Phone"_s, &WebsiteProfile::authorPhone },
    { kOwner, u"Location"_s, &WebsiteProfile::authorCity },
    { kOwner, u"Email"_s, &WebsiteProfile::authorEmail },
    { kOwner, u"Url"_s, &WebsiteProfile::websiteUrl },
    { kOwner, u"Keywords"_s, &WebsiteProfile::websiteKeywords },
};
// Written after the numbered lists, so the file keeps the owner fields, then titles and
// descriptions, then these.
const ProfileFields<WebsiteProfile> kExtraFields = {
    { kExtra, u"ThumbnailUrl"_s, &WebsiteProfile::extraThumbnail },
    { kExtra, u"FeedTitle"_s, &WebsiteProfile::extraRssTitle },
    { kExtra, u"FeedUrl"_s, &WebsiteProfile::extraRssAdress },
};

void WriteProfile(IniFile& ini, const WebsiteProfile& p)
{
    // All writes go through this batch and are committed at the end, giving the single save the
    // header promises.
    IniBatch batch(ini);
    WriteProfileFields(ini, p, kOwnerFields);
    // Titles and descriptions are written between the two field tables, matching the layout
    // LoadWebsiteProfile reads.
    WriteNumberedLists(
        ini, { { &WebsiteTitleList(), p.titles }, { &WebsiteDescriptionList(), p.descriptions } });
    WriteProfileFields(ini, p, kExtraFields);
    batch.commit();
}

} // namespace

const ProfileStore& WebsiteProfileStore()
{
    // Both statics are built on the first call and shared by every later one.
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
    // A name this short means no profile is open, so nothing is written and no file is created.
    if (name.size() <= 2)
        return;
    IniFile ini(WebsiteProfileStore().UsableProfileFile(name));
    WriteProfile(ini, profile);
}

WebsiteProfile LoadWebsiteProfile(const QString& name)
{
    // Unlike saving, loading has no name-length check; missing keys leave the matching members
    // empty.
    const IniFile ini(WebsiteProfileStore().UsableProfileFile(name));
    WebsiteProfile p;
    ReadProfileFields(ini, p, kOwnerFields);
    p.titles = ReadNumberedList(ini, WebsiteTitleList());
    p.descriptions = ReadNumberedList(ini, WebsiteDescriptionList());
    ReadProfileFields(ini, p, kExtraFields);
    return p;
}

void CreateWebsiteProfileFile(const QString& name)
{
    IniFile ini(WebsiteProfileStore().UsableProfileFile(name));
    // A default WebsiteProfile writes every field empty and both lists empty.
    WriteProfile(ini, WebsiteProfile {});
}

} // namespace velmora
