// The feed profile files: writing and reading one feed's values.
#include "submission/feed_profile_store.h"

#include <algorithm>
#include <climits>

#include "common/ini_file.h"
#include "common/suite_registry.h"
#include "submission/profile_store.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

const QString kFeed = u"Feed"_s;
const QString kAuthor = u"Author"_s;
const QString kDescriptionPrefix = u"Description-"_s;
const QString kDescriptionCount = u"DescriptionCount"_s;
const QString kPlaceholder = u"0"_s;

// Indexes of the keys prefix + N of a section, as the writer spells them.
QList<int> PresentIndexes(const IniFile& ini, const QString& section, const QString& prefix)
{
    QList<int> present;
    for (const QString& key : ini.ReadSection(section)) {
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString digits = key.mid(prefix.size());
        bool ok = false;
        const int index = digits.toInt(&ok);
        if (ok && index >= 0 && QString::number(index) == digits)
            present.append(index);
    }
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    return present;
}

QStringList ReadDescriptions(const IniFile& ini)
{
    constexpr int unknown = INT_MIN;
    const int count = ini.ReadInteger(kFeed, kDescriptionCount, unknown);
    // Only keys that exist are visited, so a huge count costs nothing.
    const QList<int> present = PresentIndexes(ini, kFeed, kDescriptionPrefix);
    QStringList out;
    for (int i = 0; i < present.size(); ++i) {
        const int index = present.at(i);
        if (count == unknown ? index != i : index > count)
            break;
        out.append(ini.ReadString(kFeed, kDescriptionPrefix + QString::number(index)));
    }
    // An emptied list is stored as the one entry "0"; the window never adds
    // a description that short, so it means no description.
    if (out.size() == 1 && out.first() == kPlaceholder)
        out.clear();
    return out;
}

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
    ini.WriteString(kFeed, kDescriptionCount, kPlaceholder);
    ini.WriteString(kFeed, kDescriptionPrefix + u'0', kPlaceholder);
    for (int i = 0; i < p.descriptions.size(); ++i) {
        ini.WriteString(kFeed, kDescriptionPrefix + QString::number(i), p.descriptions.at(i));
        ini.WriteInteger(kFeed, kDescriptionCount, i);
    }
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
    p.descriptions = ReadDescriptions(ini);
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
