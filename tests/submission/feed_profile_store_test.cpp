// Tests of the feed profile files: layout, write order, descriptions, report values.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/text_encoding.h"
#include "submission/feed_profile_store.h"
#include "submission/profile_store.h"
#include "submission/report_generator.h"
#include "submission/submission_record.h"
#include "support/print_qstring.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Each test gets its own temporary data folder, and the constructor creates its "feed" subfolder
// so that saves have somewhere to write. The text and put helpers address "feed/<name>.vlm" inside
// that folder, and text decodes the stored bytes with DecodeText.
class FeedStoreTest : public ::testing::Test
{
protected:
    FeedStoreTest() { QDir().mkpath(m_data.file(u"feed"_s)); }

    QString text(const QString& name) const { return DecodeText(m_data.read(u"feed/"_s + name + u".vlm"_s)); }
    void put(const QString& name, const QByteArray& bytes) const
    {
        m_data.write(u"feed/"_s + name + u".vlm"_s, bytes);
    }

    test::TempDataFolder m_data;
};

// Every field is set, and the two descriptions are deliberately out of alphabetical order, so the
// round trip below shows that they are stored and loaded in the order given rather than sorted.
FeedProfile Filled()
{
    FeedProfile p;
    p.title = u"Tea News"_s;
    p.url = u"http://tea.example/rss.xml"_s;
    p.websiteUrl = u"http://tea.example/"_s;
    p.keywords = u"tea, herbs"_s;
    p.author = u"Ana Pop"_s;
    p.authorEmail = u"ana@tea.example"_s;
    p.descriptions = { u"B second"_s, u"A first"_s };
    return p;
}

TEST_F(FeedStoreTest, NewFileAndSaveKeepTheFeedKeysBeforeSectionAuthor)
{
    // "Title" and "Url" are written before "Author" exists; the later "Feed"
    // keys join the first section.
    CreateFeedProfileFile(u"news"_s);
    // An empty profile still writes DescriptionCount=0 together with a placeholder
    // "Description-0=0"; the emptied-list case further down shows that this placeholder loads as
    // no description at all.
    EXPECT_EQ(text(u"news"_s),
        u"[Feed]\r\nTitle=\r\nUrl=\r\nWebsiteUrl=\r\nKeywords=\r\nDescriptionCount=0\r\nDescription-0=0\r\n"
        "[Author]\r\nName=\r\nEmail=\r\n"_s);

    // The directory mark is written before the save, and the expected text still ends with the
    // [Directories] section, so saving a profile keeps sections it does not write itself.
    MarkDirectorySubmitted(FeedProfileStore().UsableProfileFile(u"news"_s), u"Feed Dir"_s);
    SaveFeedProfile(u"news"_s, Filled());
    // With two descriptions the stored DescriptionCount is 1, the highest index used
    // (Description-0 and Description-1), not the number of entries.
    EXPECT_EQ(text(u"news"_s),
        u"[Feed]\r\nTitle=Tea News\r\nUrl=http://tea.example/rss.xml\r\nWebsiteUrl=http://tea.example/\r\n"
        "Keywords=tea, herbs\r\nDescriptionCount=1\r\nDescription-0=B second\r\nDescription-1=A first\r\n"
        "[Author]\r\nName=Ana Pop\r\nEmail=ana@tea.example\r\n"
        "[Directories]\r\nFeed Dir=1\r\n"_s);
    EXPECT_EQ(LoadFeedProfile(u"news"_s), Filled());
}

// A name shorter than three characters is silently ignored, while a name that leads out of the
// feed folder throws Error; in both cases no file may appear.
TEST_F(FeedStoreTest, ShortNamesAndUnusableNamesWriteNothing)
{
    SaveFeedProfile(u"ab"_s, Filled());
    EXPECT_FALSE(QFile::exists(m_data.file(u"feed/ab.vlm"_s)));
    EXPECT_THROW(SaveFeedProfile(u"../escape"_s, Filled()), Error);
    EXPECT_FALSE(QFile::exists(m_data.file(u"escape.vlm"_s)));
}

TEST_F(FeedStoreTest, DescriptionsAsSavedAndAsHandEdited)
{
    // A case supplies either a sequence of saves or a hand-written file; fileLines lists only
    // lines that must be present, not the whole file.
    struct Case
    {
        const char* what;
        std::vector<QStringList> saves; // saved one after the other, or
        QByteArray file; // a file written by hand
        QStringList loaded;
        QStringList fileLines; // lines the file holds afterwards
    };
    // Worked example for the second case: saving five descriptions writes Description-0 to
    // Description-4 with count 4, and saving two then rewrites the count to 1 and indexes 0 and 1,
    // leaving indexes 2 to 4 in the file but unread on load.
    const std::vector<Case> cases = {
        { "emptied list: the stored placeholder reads as no description", { { u"d1"_s, u"d2"_s }, {} }, {},
            {}, { u"DescriptionCount=0"_s, u"Description-0=0"_s, u"Description-1=d2"_s } },
        { "three of five removed: stale keys stay and are not shown",
            { { u"e"_s, u"d"_s, u"c"_s, u"b"_s, u"a"_s }, { u"e"_s, u"a"_s } }, {}, { u"e"_s, u"a"_s },
            { u"DescriptionCount=1"_s, u"Description-2=c"_s, u"Description-3=b"_s, u"Description-4=a"_s } },
        { "missing index 1 under count 2 is skipped", {},
            "[Feed]\r\nDescriptionCount=2\r\nDescription-0=zero\r\nDescription-2=two\r\n",
            { u"zero"_s, u"two"_s }, {} },
        { "no count: the keys from 0 up to the first gap", {},
            "[Feed]\r\nDescription-0=zero\r\nDescription-1=one\r\nDescription-3=three\r\n",
            { u"zero"_s, u"one"_s }, {} },
        { "a count that is no number reads like no count", {},
            "[Feed]\r\nDescriptionCount=many\r\nDescription-0=zero\r\n", { u"zero"_s }, {} },
        { "a huge count reads the keys there are", {},
            "[Feed]\r\nDescriptionCount=2147483647\r\nDescription-5=five\r\ndescription-0=zero\r\n",
            { u"zero"_s, u"five"_s }, {} },
        { "a real description \"0\" among others is kept", {},
            "[Feed]\r\nDescriptionCount=1\r\nDescription-0=0\r\nDescription-1=one\r\n", { u"0"_s, u"one"_s },
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed before each case so that the state left by an earlier case cannot
        // leak into the next one.
        QFile::remove(m_data.file(u"feed/case.vlm"_s));
        if (!c.file.isEmpty())
            put(u"case"_s, c.file);
        for (const QStringList& list : c.saves) {
            FeedProfile p;
            p.descriptions = list;
            SaveFeedProfile(u"case"_s, p);
        }
        // Loaded descriptions must match exactly, but file lines are only checked for containment,
        // because stale keys from earlier saves are expected to remain.
        EXPECT_EQ(LoadFeedProfile(u"case"_s).descriptions, c.loaded);
        const QStringList lines = SplitLines(text(u"case"_s));
        for (const QString& line : c.fileLines)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    }
}

TEST_F(FeedStoreTest, MissingFileReadsEmpty)
{
    // A missing file loads as a default-constructed profile instead of throwing.
    EXPECT_EQ(LoadFeedProfile(u"nothing"_s), FeedProfile {});
}

TEST_F(FeedStoreTest, ReportTakesTitleAndDescriptionsFromTheFileAndRowsFromTheList)
{
    put(u"news"_s,
        "[Feed]\r\nTitle=Stored title\r\nDescriptionCount=2\r\nDescription-0=stored "
        "0\r\nDescription-2=stored 2\r\n");
    FeedProfile shown = Filled(); // unsaved edits on screen
    shown.descriptions = { u"x"_s, u"y"_s, u"z"_s };
    // Title and descriptions come from the stored file, while the URL and author come from the
    // unsaved on-screen profile. The missing Description-1 becomes an empty string, so "stored 2"
    // keeps its position at index 2.
    const FeedReportValues v
        = FeedReportValuesOf(u"news"_s, shown, FeedProfileStore().UsableProfileFile(u"news"_s));
    EXPECT_EQ(v.feed, u"news"_s);
    EXPECT_EQ(v.title, u"Stored title"_s);
    EXPECT_EQ(v.descriptions, (QStringList { u"stored 0"_s, QString(), u"stored 2"_s }));
    EXPECT_EQ(v.feedUrl, shown.url);
    EXPECT_EQ(v.author, shown.author);

    // Without a catalogue file the English labels, the directory table's
    // address column included.
    ReportInput in;
    // "gone" has no file on disk, so the rows are built with no stored values; the label
    // "Description: 2:" matches the index of the third entry in the shown list x, y, z.
    AddFeedReportRows(
        in, FeedReportValuesOf(u"gone"_s, shown, FeedProfileStore().UsableProfileFile(u"gone"_s)));
    const QStringList lines = BuildReportLines(in);
    EXPECT_TRUE(lines.contains(u"\t\t\t\t\t<td>Profile:</td>"_s));
    EXPECT_TRUE(lines.contains(u"\t\t\t\t\t<td>Feed URL:</td>"_s));
    EXPECT_TRUE(lines.contains(u"\t\t\t\t\t<td>Description: 2:</td>"_s));
    EXPECT_TRUE(lines.contains(u"\t\t\t\t\t<th scope=\"col\">Directory URL:</th>"_s));
}

} // namespace
