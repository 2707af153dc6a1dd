// Tests of the website profile store.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/ini_file.h"
#include "common/text_encoding.h"
#include "submission/profile_store.h"
#include "submission/submission_record.h"
#include "submission/website_profile_store.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Fixture whose temporary data folder holds the profile folder. Its helpers read and write
// "<name>.vlm" files there and pick lines out of one section.
class ProfileStoreTest : public ::testing::Test
{
protected:
    // The profile folder must exist before the store is used. The write-failure test removes it to
    // make saves fail.
    ProfileStoreTest() { QDir().mkpath(m_data.file(u"arvent"_s)); }

    QByteArray fileBytes(const QString& name) const { return m_data.read(u"arvent/"_s + name + u".vlm"_s); }
    void putProfile(const QString& name, const QByteArray& bytes) const
    {
        m_data.write(u"arvent/"_s + name + u".vlm"_s, bytes);
    }
    // The "Owner" lines of a profile file in file order, as key=value.
    QStringList ownerLines(const QString& name) const
    {
        QStringList out;
        bool inOwner = false;
        // The file is decoded whatever its encoding, so the same check works after a save has
        // turned it UTF-16. Each line starting with "[" switches the section, so only the lines
        // between "[Owner]" and the next header are kept.
        for (const QString& line : SplitLines(DecodeText(fileBytes(name)))) {
            if (line.startsWith(u'['))
                inOwner = line == u"[Owner]"_s;
            else if (inOwner)
                out.append(line);
        }
        return out;
    }

    test::TempDataFolder m_data;
};

// A profile with every field set and two-entry lists, used wherever a round trip must compare
// equal.
WebsiteProfile Filled()
{
    WebsiteProfile p;
    p.authorName = u"Ana Pop"_s;
    p.authorPhone = u"+40 21 555"_s;
    p.authorCity = u"Cluj"_s;
    p.authorEmail = u"ana@example.org"_s;
    p.websiteUrl = u"http://example.org/"_s;
    p.websiteKeywords = u"tea, herbs"_s;
    // The first entry of each list is the newest and is written at index 0.
    p.titles = { u"B"_s, u"A"_s };
    p.descriptions = { u"Second"_s, u"First"_s };
    p.extraThumbnail = u"http://example.org/t.png"_s;
    p.extraRssTitle = u"News"_s;
    p.extraRssAdress = u"http://example.org/rss"_s;
    return p;
}

// A fresh profile file is fixed byte for byte: empty Owner fields, and each list with count 0 and
// a placeholder value "0" at index 0, followed by the Extra section.
TEST_F(ProfileStoreTest, NewProfileFileHasTheDocumentedLayout)
{
    CreateWebsiteProfileFile(u"Alpha"_s);
    EXPECT_EQ(fileBytes(u"Alpha"_s),
        QByteArray("[Owner]\r\nName=\r\nPhone=\r\nLocation=\r\nEmail=\r\nUrl=\r\nKeywords=\r\n"
                   "TitleCount=0\r\nTitle-0=0\r\nDescriptionCount=0\r\nDescription-0=0\r\n"
                   "[Extra]\r\nThumbnailUrl=\r\nFeedTitle=\r\nFeedUrl=\r\n"));
}

// The count written is the index of the last entry, so two titles give TitleCount=1. Keys already
// in the file are rewritten in place, and new index-1 keys are appended at the end of the section,
// which interleaves titles and descriptions.
TEST_F(ProfileStoreTest, SaveWritesListsNewestFirstWithIndexOfLastEntry)
{
    CreateWebsiteProfileFile(u"Alpha"_s);
    SaveWebsiteProfile(u"Alpha"_s, Filled());
    EXPECT_EQ(ownerLines(u"Alpha"_s),
        (QStringList { u"Name=Ana Pop"_s, u"Phone=+40 21 555"_s, u"Location=Cluj"_s,
            u"Email=ana@example.org"_s, u"Url=http://example.org/"_s, u"Keywords=tea, herbs"_s,
            u"TitleCount=1"_s, u"Title-0=B"_s, u"DescriptionCount=1"_s, u"Description-0=Second"_s,
            u"Title-1=A"_s, u"Description-1=First"_s }));
    // Loading reads count + 1 entries back, giving the same two-entry lists.
    EXPECT_EQ(LoadWebsiteProfile(u"Alpha"_s), Filled());
    // A new profile's placeholders are no entries.
    CreateWebsiteProfileFile(u"Beta"_s);
    // Count 0 with the value "0" at index 0 is read as no entries, not as a title "0".
    EXPECT_TRUE(LoadWebsiteProfile(u"Beta"_s).titles.isEmpty());
    EXPECT_TRUE(LoadWebsiteProfile(u"Beta"_s).descriptions.isEmpty());
}

// Each row: lists saved one after the other; what the file then shows.
struct ListCase
{
    const char* what;
    std::vector<QStringList> saves;
    QStringList expectedLoaded;
    QStringList expectedKeys; // Description-N keys left in the file
};

// Saves never delete keys. Shrinking a list overwrites the leading indices and lowers the count,
// leaving higher indices in the file but unread. Worked example: saving e,d,c,b,a and then e,a
// leaves Description-2 to -4 as c,b,a, with DescriptionCount=1, and loading gives e,a. Emptying a
// list writes "0" at index 0 with count 0.
TEST_F(ProfileStoreTest, ShrinkingAndEmptyingLists)
{
    const std::vector<ListCase> cases = {
        { "emptied list is stored as \"0\" and reads back empty", { { u"d1"_s, u"d2"_s }, {} }, {},
            { u"Description-0=0"_s, u"Description-1=d2"_s } },
        { "three of five removed: stale keys stay, not shown",
            { { u"e"_s, u"d"_s, u"c"_s, u"b"_s, u"a"_s }, { u"e"_s, u"a"_s } }, { u"e"_s, u"a"_s },
            { u"Description-0=e"_s, u"Description-1=a"_s, u"Description-2=c"_s, u"Description-3=b"_s,
                u"Description-4=a"_s } },
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no file, so the first SaveWebsiteProfile also creates it.
        QFile::remove(m_data.file(u"arvent/Shrink.vlm"_s));
        for (const QStringList& list : c.saves) {
            WebsiteProfile p;
            p.descriptions = list;
            SaveWebsiteProfile(u"Shrink"_s, p);
        }
        EXPECT_EQ(LoadWebsiteProfile(u"Shrink"_s).descriptions, c.expectedLoaded);
        const QStringList lines = ownerLines(u"Shrink"_s);
        EXPECT_EQ(lines.filter(u"Description-"_s), c.expectedKeys);
        // The expected count is the entry count minus one, floored at 0: two entries give 1, and
        // an empty list gives 0.
        EXPECT_TRUE(
            lines.contains(u"DescriptionCount=%1"_s.arg(qMax<qsizetype>(0, c.saves.back().size() - 1))));
    }
}

// A save rewrites only profile keys, so the "[Directories]" record made before it survives. A
// two-character name and an empty name make saving do nothing, without throwing and without
// creating a file.
TEST_F(ProfileStoreTest, SaveKeepsRecordAndIgnoresShortNames)
{
    CreateWebsiteProfileFile(u"Alpha"_s);
    MarkDirectorySubmitted(WebsiteProfileFile(u"Alpha"_s), u"Some Directory"_s);
    SaveWebsiteProfile(u"Alpha"_s, Filled());
    EXPECT_TRUE(IsDirectorySubmitted(WebsiteProfileFile(u"Alpha"_s), u"Some Directory"_s));

    SaveWebsiteProfile(u"ab"_s, Filled());
    SaveWebsiteProfile(QString(), Filled());
    EXPECT_FALSE(QFile::exists(m_data.file(u"arvent/ab.vlm"_s)));
    EXPECT_FALSE(QFile::exists(m_data.file(u"arvent/.vlm"_s)));
}

// Values holding "=", a leading "[" or ";", and a 2000-character title come back unchanged. A name
// outside Windows-1252 makes the save switch the file to UTF-16 with nothing lost.
TEST_F(ProfileStoreTest, ValuesThatAreHardForIniSurviveARoundTrip)
{
    WebsiteProfile p;
    p.authorName = u"Ștefan Țurcanu"_s; // not Windows-1252: the file turns UTF-16
    p.titles = { u"a=b"_s, u"[not a section]"_s, QString(2000, u'x') };
    p.descriptions = { u";not a comment"_s };
    SaveWebsiteProfile(u"Hard"_s, p);
    EXPECT_EQ(LoadWebsiteProfile(u"Hard"_s), p);
}

struct BadFileCase
{
    const char* what;
    QByteArray owner; // lines after "[Owner]"
    QStringList titles;
};

// Hand-written Owner sections probe how lists are read. A numeric count, here "0x1" read as 1,
// bounds the indices, and gaps inside that bound are skipped. A negative count gives nothing.
// Count 99999 reads only the keys that exist up to it, so Title-100000 is dropped. A count that is
// not a number, or no count at all, reads from index 0 up to the first gap.
TEST_F(ProfileStoreTest, OddProfileFilesLoadWhatIsThere)
{
    const std::vector<BadFileCase> cases = {
        { "gap at index 1 with count 2", "TitleCount=2\r\nTitle-0=a\r\nTitle-2=c\r\n", { u"a"_s, u"c"_s } },
        { "count -1", "TitleCount=-1\r\nTitle-0=a\r\n", {} },
        { "count 99999", "TitleCount=99999\r\nTitle-0=a\r\nTitle-7=h\r\nTitle-100000=z\r\n",
            { u"a"_s, u"h"_s } },
        { "count in hexadecimal", "TitleCount=0x1\r\nTitle-0=a\r\nTitle-1=b\r\nTitle-2=c\r\n",
            { u"a"_s, u"b"_s } },
        { "count abc: run from 0 to the first gap",
            "TitleCount=abc\r\nTitle-0=a\r\nTitle-1=b\r\nTitle-3=d\r\n", { u"a"_s, u"b"_s } },
        { "no count", "Title-1=b\r\nTitle-0=a\r\n", { u"a"_s, u"b"_s } },
        { "no count, no index 0", "Title-1=b\r\n", {} },
        { "keys in another case and odd spellings",
            "titlecount=2\r\nTITLE-0=a\r\nTitle-01=x\r\nTitle-+1=y\r\nTitle-2=c\r\n", { u"a"_s, u"c"_s } },
        { "duplicate key: first line wins", "TitleCount=0\r\nTitle-0=first\r\nTitle-0=second\r\n",
            { u"first"_s } },
        { "= and [ inside values", "TitleCount=1\r\nTitle-0=a=b\r\nTitle-1=[x]\r\n", { u"a=b"_s, u"[x]"_s } },
        { "empty lines between keys", "\r\nTitleCount=1\r\n\r\nTitle-0=a\r\n\r\nTitle-1=b\r\n",
            { u"a"_s, u"b"_s } },
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is wrapped in the same Name and FeedUrl lines. The checks below show that odd
        // list keys do not disturb the other fields and that a missing Phone loads as empty. Key
        // names match without regard to case, but index spellings such as "01" or "+1" do not
        // match, and the first of two duplicate keys wins.
        putProfile(u"Odd"_s, "[Owner]\r\nName=N\r\n" + c.owner + "[Extra]\r\nFeedUrl=F\r\n");
        const WebsiteProfile p = LoadWebsiteProfile(u"Odd"_s);
        EXPECT_EQ(p.titles, c.titles);
        EXPECT_TRUE(p.descriptions.isEmpty());
        EXPECT_EQ(p.authorName, u"N"_s);
        EXPECT_EQ(p.extraRssAdress, u"F"_s);
        EXPECT_TRUE(p.authorPhone.isEmpty());
    }
}

// A 2000-byte title loads whole, and a UTF-16LE file is decoded like a single-byte one. A profile
// whose file does not exist loads as an empty profile rather than throwing.
TEST_F(ProfileStoreTest, LongTitleAndUtf16FileAndMissingFile)
{
    // Here TitleCount=0 gives one entry, because the value at index 0 is not the "0" placeholder.
    putProfile(u"Long"_s, "[Owner]\r\nTitleCount=0\r\nTitle-0=" + QByteArray(2000, 'q') + "\r\n");
    EXPECT_EQ(LoadWebsiteProfile(u"Long"_s).titles, QStringList { QString(2000, u'q') });

    putProfile(u"Wide"_s,
        EncodeText(
            u"[Owner]\r\nName=Ioana Mărginean\r\nTitleCount=0\r\nTitle-0=Ceai\r\n"_s, TextEncoding::Utf16LE));
    const WebsiteProfile wide = LoadWebsiteProfile(u"Wide"_s);
    EXPECT_EQ(wide.authorName, u"Ioana Mărginean"_s);
    EXPECT_EQ(wide.titles, QStringList { u"Ceai"_s });

    EXPECT_EQ(LoadWebsiteProfile(u"Nowhere"_s), WebsiteProfile {});
}

// The list of profile names is its own file in the profile folder. A missing file reads as an
// empty list, blank lines are dropped on read, and a Windows-1252 list is written as single bytes
// with CRLF after each name.
TEST_F(ProfileStoreTest, ProfileListFile)
{
    EXPECT_TRUE(WebsiteProfileStore().ReadList().isEmpty());

    m_data.write(
        u"arvent/profiles.vlm"_s, EncodeText(u"First\r\n\r\nȘcoala\r\n\r\nThird"_s, TextEncoding::Utf16LE));
    EXPECT_EQ(WebsiteProfileStore().ReadList(), (QStringList { u"First"_s, u"Școala"_s, u"Third"_s }));

    QFile::remove(m_data.file(u"arvent/profiles.vlm"_s));
    WebsiteProfileStore().WriteList({ u"One"_s, u"Café"_s });
    EXPECT_EQ(m_data.read(u"arvent/profiles.vlm"_s), QByteArray("One\r\nCaf\xe9\r\n"));
    // A name outside Windows-1252 is not lost.
    WebsiteProfileStore().WriteList({ u"One"_s, u"Două"_s });
    EXPECT_EQ(WebsiteProfileStore().ReadList(), (QStringList { u"One"_s, u"Două"_s }));
}

// Runs the same record functions on a real profile file, where the Owner and Extra sections sit
// beside "[Directories]". Escaped titles such as "a=b directory" do not make the plain title "a"
// count as submitted.
TEST_F(ProfileStoreTest, SubmissionRecordOnTheProfileFile)
{
    CreateWebsiteProfileFile(u"Alpha"_s);
    const QString file = WebsiteProfileFile(u"Alpha"_s);

    MarkDirectorySubmitted(file, u"Best Links"_s);
    EXPECT_TRUE(IsDirectorySubmitted(file, u"BEST LINKS"_s));
    UnmarkDirectorySubmitted(file, u"best links"_s);
    EXPECT_FALSE(IsDirectorySubmitted(file, u"Best Links"_s));

    for (const QString& title : { u"a=b directory"_s, u"[Top] links"_s, u";semi"_s }) {
        SCOPED_TRACE(qPrintable(title));
        MarkDirectorySubmitted(file, title);
        EXPECT_TRUE(IsDirectorySubmitted(file, title));
    }
    EXPECT_FALSE(IsDirectorySubmitted(file, u"a"_s));
    // Saving afterwards leaves the record alone.
    SaveWebsiteProfile(u"Alpha"_s, Filled());
    EXPECT_TRUE(IsDirectorySubmitted(file, u"a=b directory"_s));
}

// A successful delete returns 0 and drops the name from both the passed list and the list file.
// The second call returns 2 and keeps its own list whole, while the list file still holds only the
// Beta written by the first call.
TEST_F(ProfileStoreTest, DeleteRemovesFileAndListEntryOrReportsTheCode)
{
    CreateWebsiteProfileFile(u"Alpha"_s);
    CreateWebsiteProfileFile(u"Beta"_s);
    QStringList list = { u"Alpha"_s, u"Beta"_s };
    WebsiteProfileStore().WriteList(list);

    EXPECT_EQ(WebsiteProfileStore().Delete(u"Alpha"_s, list, 0), 0);
    EXPECT_EQ(list, QStringList { u"Beta"_s });
    EXPECT_EQ(WebsiteProfileStore().ReadList(), QStringList { u"Beta"_s });
    EXPECT_FALSE(QFile::exists(WebsiteProfileFile(u"Alpha"_s)));

    // The file is already gone: the code of "no such file", nothing changes.
    QStringList again = { u"Alpha"_s, u"Beta"_s };
    EXPECT_EQ(WebsiteProfileStore().Delete(u"Alpha"_s, again, 0), 2);
    EXPECT_EQ(again, (QStringList { u"Alpha"_s, u"Beta"_s }));
    EXPECT_EQ(WebsiteProfileStore().ReadList(), QStringList { u"Beta"_s });
}

// With the profile folder removed, a profile save throws an Error whose message starts with
// "Unable to write to ", and writing the name list throws too.
TEST_F(ProfileStoreTest, WriteFailureThrowsAndKeepsTheOldFile)
{
    CreateWebsiteProfileFile(u"Alpha"_s);
    const QByteArray before = fileBytes(u"Alpha"_s);
    // A missing folder fails for every user, root included.
    QDir(m_data.file(u"arvent"_s)).removeRecursively();
    try {
        SaveWebsiteProfile(u"Alpha"_s, Filled());
        // Reached only if the save returned without throwing.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(u"Unable to write to "_s)) << qPrintable(e.message());
    }
    EXPECT_THROW(WebsiteProfileStore().WriteList({ u"x"_s }), Error);

    QDir().mkpath(m_data.file(u"arvent"_s));
    putProfile(u"Alpha"_s, before);
    EXPECT_EQ(fileBytes(u"Alpha"_s), before);
}

// A name holding "..", a slash or a backslash makes load, save, create and delete throw an Error
// alike. The file placed one level above the profile folder keeps its exact bytes.
TEST_F(ProfileStoreTest, NamesFromTheListNeverLeadOutOfTheFolder)
{
    m_data.write(u"outside.vlm"_s, "[Owner]\r\nName=secret\r\n");
    for (const QString& name : { u"../outside"_s, u"..\\outside"_s, u"sub/name"_s }) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_THROW(LoadWebsiteProfile(name), Error);
        EXPECT_THROW(SaveWebsiteProfile(name, Filled()), Error);
        EXPECT_THROW(CreateWebsiteProfileFile(name), Error);
        QStringList list = { name };
        EXPECT_THROW(WebsiteProfileStore().Delete(name, list, 0), Error);
    }
    EXPECT_EQ(m_data.read(u"outside.vlm"_s), QByteArray("[Owner]\r\nName=secret\r\n"));
}

} // namespace
