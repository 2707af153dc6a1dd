// The feed profile files: the values of one feed and how they are written and read.
#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// One feed profile as the feed details window shows it. Descriptions run
// newest first, in the order of the window's list.
struct FeedProfile
{
    QString title;
    QString url;
    QString websiteUrl;
    QString keywords;
    QString author;
    QString authorEmail;
    QStringList descriptions;

    bool operator==(const FeedProfile&) const = default;
};

class ProfileStore;

// The feeds: list file "feed/list.vlm", one file "feed/" + name + ".vlm" each.
const ProfileStore& FeedProfileStore();

// Writes the profile in one save, key by key in the order the program has
// always used: "Title" and "Url" of section "Feed" come before section
// "Author", so on a new file the later "Feed" keys join the first section.
// "DescriptionCount" holds the index of the last description; an empty list
// is stored as count 0 with "Description-0" holding "0". Description keys
// above the count stay from earlier saves. Section "Directories" is left as
// it is. Throws velmora::Error when the file cannot be written.
void WriteFeedProfile(const QString& file, const FeedProfile& profile);

// Reads a profile file; a missing file or key reads as empty. Descriptions
// are the keys "Description-0" up to "DescriptionCount" that exist (a gap is
// skipped); without a usable count, the run of keys from index 0 up to the
// first gap. The lone placeholder "0" of an emptied list reads as no
// description at all.
FeedProfile ReadFeedProfile(const QString& file);

// The window's save: nothing for a name of two characters or fewer (no feed
// open), else WriteFeedProfile on the feed's file.
void SaveFeedProfile(const QString& name, const FeedProfile& profile);
// The file of a new feed: all values empty, no description.
void CreateFeedProfileFile(const QString& name);
FeedProfile LoadFeedProfile(const QString& name);

} // namespace velmora
