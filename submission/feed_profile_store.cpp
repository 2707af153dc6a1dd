// The feed profile files: writing and reading one feed's values.
#include "submission/feed_profile_store.h"

#include "common/ini_file.h"
#include "common/suite_registry.h"
#include "submission/numbered_profile_keys.h"
#include "submission/profile_store.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

const QString kFeed = u"Feed"_s;
const QString kAuthor = u"Author"_s;

} // namespace

const ProfileStore& FeedProfileStore()
{
    static const SuiteProgram& suite = SuiteProgramOf(SuiteProgramId::Brisel);
    static const ProfileStore store(suite.profileFolder, suite.profileListName);
    return store;
}

void WriteFeedProfile(const QString& file, const FeedProfile& p)
{
    IniFile ini(file);
    IniBatch batch(ini);
    ini.WriteString(kFeed, u"Title"_s, p.title);
    ini.WriteString(kFeed, u"Url"_s, p.url);
    ini.WriteString(kAuthor, u"Name"_s, p.author);
    ini.WriteString(kAuthor, u"Email"_s, p.authorEmail);
    ini.WriteString(kFeed, u"WebsiteUrl"_s, p.websiteUrl);
    ini.WriteString(kFeed, u"Keywords"_s, p.keywords);
    WriteNumberedLists(ini, { { &FeedDescriptionList(), p.descriptions } });
    batch.commit();
}

FeedProfile ReadFeedProfile(const QString& file)
{
    const IniFile ini(file);
    FeedProfile p;
    p.author = ini.ReadString(kAuthor, u"Name"_s);
    p.authorEmail = ini.ReadString(kAuthor, u"Email"_s);
    p.websiteUrl = ini.ReadString(kFeed, u"WebsiteUrl"_s);
    p.keywords = ini.ReadString(kFeed, u"Keywords"_s);
    p.title = ini.ReadString(kFeed, u"Title"_s);
    p.url = ini.ReadString(kFeed, u"Url"_s);
    p.descriptions = ReadNumberedList(ini, FeedDescriptionList());
    return p;
}

void SaveFeedProfile(const QString& name, const FeedProfile& profile)
{
    if (name.size() <= 2)
        return;
    WriteFeedProfile(FeedProfileStore().UsableProfileFile(name), profile);
}

void CreateFeedProfileFile(const QString& name)
{
    WriteFeedProfile(FeedProfileStore().UsableProfileFile(name), FeedProfile {});
}

FeedProfile LoadFeedProfile(const QString& name)
{
    return ReadFeedProfile(FeedProfileStore().UsableProfileFile(name));
}

} // namespace velmora
