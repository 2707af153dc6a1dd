// The feed profile files: writing and reading one feed's values.
#include "submission/feed_profile_store.h"

#include "common/ini_file.h"
#include "common/suite_registry.h"
#include "submission/numbered_profile_keys.h"
#include "submission/profile_fields.h"
#include "submission/profile_store.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

const QString kFeed = u"Feed"_s;
const QString kAuthor = u"Author"_s;

// Each entry ties a FeedProfile member to a section and key. The entries follow the key order that
// WriteFeedProfile documents: "Title" and "Url" of "Feed", then the "Author" keys, then the rest
// of "Feed". Moving entries around changes how a new file is laid out.
const ProfileFields<FeedProfile> kFields = {
    { kFeed, u"Title"_s, &FeedProfile::title },
    { kFeed, u"Url"_s, &FeedProfile::url },
    { kAuthor, u"Name"_s, &FeedProfile::author },
    { kAuthor, u"Email"_s, &FeedProfile::authorEmail },
    { kFeed, u"WebsiteUrl"_s, &FeedProfile::websiteUrl },
    { kFeed, u"Keywords"_s, &FeedProfile::keywords },
};

} // namespace

const ProfileStore& FeedProfileStore()
{
    // Function-local statics are built once, on the first call, and then shared by every later
    // call. The store takes its folder and list name from the suite program entry.
    static const SuiteProgram& suite = SuiteProgramOf(SuiteProgramId::Brisel);
    static const ProfileStore store(suite.profileFolder, suite.profileListName);
    return store;
}

void WriteFeedProfile(const QString& file, const FeedProfile& p)
{
    IniFile ini(file);
    // The field and list writes go through the batch and reach the file as one save when commit
    // runs.
    IniBatch batch(ini);
    WriteProfileFields(ini, p, kFields);
    WriteNumberedLists(ini, { { &FeedDescriptionList(), p.descriptions } });
    batch.commit();
}

FeedProfile ReadFeedProfile(const QString& file)
{
    const IniFile ini(file);
    FeedProfile p;
    ReadProfileFields(ini, p, kFields);
    // Descriptions are read with the same list definition that WriteFeedProfile writes with, so a
    // save followed by a load gives back the same list.
    p.descriptions = ReadNumberedList(ini, FeedDescriptionList());
    return p;
}

void SaveFeedProfile(const QString& name, const FeedProfile& profile)
{
    // A name this short means no feed is open, so the save is skipped without any error.
    if (name.size() <= 2)
        return;
    WriteFeedProfile(FeedProfileStore().UsableProfileFile(name), profile);
}

void CreateFeedProfileFile(const QString& name)
{
    // A default-constructed profile has every field empty and no descriptions, so the new file
    // holds empty keys and the empty-list form of the description count.
    WriteFeedProfile(FeedProfileStore().UsableProfileFile(name), FeedProfile {});
}

FeedProfile LoadFeedProfile(const QString& name)
{
    return ReadFeedProfile(FeedProfileStore().UsableProfileFile(name));
}

} // namespace velmora
