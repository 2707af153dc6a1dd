// Tests of ProfileStore: folders kept apart, list writes, deletion codes, the new-name rule.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/ini_file.h"
#include "submission/profile_store.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

using Problem = ProfileStore::NameProblem;

// Both stores use a list file of the same name, so only their folders keep them apart.
class ProfileStoreTest : public ::testing::Test
{
protected:
    ProfileStoreTest()
    {
        QDir().mkpath(m_data.file(u"feed"_s));
        QDir().mkpath(m_data.file(u"products"_s));
    }

    test::TempDataFolder m_data;
    ProfileStore m_feeds { u"feed/"_s, u"list.vlm"_s };
    ProfileStore m_products { u"products/"_s, u"list.vlm"_s };
};

TEST_F(ProfileStoreTest, EachStoreKeepsToItsFolder)
{
    EXPECT_EQ(m_feeds.ListFile(), m_data.file(u"feed/list.vlm"_s));
    EXPECT_EQ(m_products.ProfileFile(u"Tool"_s), m_data.file(u"products/Tool.vlm"_s));

    QStringList feeds;
    // Names are appended in call order, and the list file gets one name per line, each ending in
    // CR LF.
    m_feeds.AddToList(feeds, u"News"_s);
    m_feeds.AddToList(feeds, u"Blog"_s);
    EXPECT_EQ(feeds, (QStringList { u"News"_s, u"Blog"_s }));
    EXPECT_EQ(m_data.read(u"feed/list.vlm"_s), QByteArray("News\r\nBlog\r\n"));
    EXPECT_EQ(m_feeds.ReadList(), feeds);
    // The products store reads its own list file, which the feed writes never touched.
    EXPECT_TRUE(m_products.ReadList().isEmpty());
}

TEST_F(ProfileStoreTest, FailedListWriteLeavesTheListAsItWas)
{
    // With the folder gone, the list write fails. The caller's list must come back without the new
    // name.
    QDir(m_data.file(u"feed"_s)).removeRecursively();
    QStringList feeds = { u"News"_s };
    EXPECT_THROW(m_feeds.AddToList(feeds, u"Blog"_s), Error);
    EXPECT_EQ(feeds, QStringList { u"News"_s });
}

TEST_F(ProfileStoreTest, DeleteRemovesFileAndEntryOrGivesTheSystemCode)
{
    QStringList list = { u"News"_s, u"Blog"_s };
    m_feeds.WriteList(list);
    m_data.write(u"feed/Blog.vlm"_s, "[Feed]\r\n");

    // On success, Delete returns 0, removes the entry from the caller's list and rewrites the list
    // file without it.
    EXPECT_EQ(m_feeds.Delete(u"Blog"_s, list, 1), 0);
    EXPECT_EQ(list, QStringList { u"News"_s });
    EXPECT_EQ(m_feeds.ReadList(), list);
    EXPECT_FALSE(QFile::exists(m_data.file(u"feed/Blog.vlm"_s)));

    struct Case
    {
        const char* what;
        int code;
    };
    // The file is gone already; a folder stands where the file should be.
    QDir().mkpath(m_data.file(u"feed/Folder.vlm"_s));
    const std::pair<QString, Case> cases[] = {
        { u"Gone"_s, { "no such file", ENOENT } },
#ifndef Q_OS_WIN
        { u"Folder"_s, { "a folder", EISDIR } },
#endif
    };
    // Each failure returns the system error number. It leaves both the caller's list and the list
    // file as they were.
    for (const auto& [name, c] : cases) {
        SCOPED_TRACE(c.what);
        QStringList kept = { u"News"_s, name };
        m_feeds.WriteList(kept);
        EXPECT_EQ(m_feeds.Delete(name, kept, 1), c.code);
        EXPECT_EQ(kept, (QStringList { u"News"_s, name }));
        EXPECT_EQ(m_feeds.ReadList(), kept);
    }
}

TEST_F(ProfileStoreTest, NamesFromTheListNeverLeadOutOfTheFolder)
{
    m_data.write(u"outside.vlm"_s, "keep");
    // A hand-edited list may also name the list file itself.
    for (const QString& name : { u"../outside"_s, u"..\\outside"_s, u"sub/name"_s, u"List"_s }) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_THROW(m_feeds.UsableProfileFile(name), Error);
        QStringList list = { name };
        EXPECT_THROW(m_feeds.Delete(name, list, 0), Error);
        EXPECT_EQ(list, QStringList { name });
    }
    // No attempt above reached the file outside the feed folder.
    EXPECT_EQ(m_data.read(u"outside.vlm"_s), QByteArray("keep"));
}

TEST(ProfileNameTest, RefusedAndAcceptedNames)
{
    // The limit counts UTF-8 bytes, not characters.
    const int max = ProfileStore::MaxNameBytes();
    const QStringList existing = { u"My Site"_s, u"Shop"_s };
    // Only the exact device names are reserved, with or without an extension: `CONSOLE` and
    // `COM10` pass while `com1` and `nul.txt` do not. A `..` anywhere is refused, and so is a name
    // ending in a dot or a blank. `ș` takes two bytes, so max / 2 + 1 of them is too long although
    // it is fewer than max characters.
    const std::vector<std::pair<QString, Problem>> cases = {
        { u"Tea House"_s, Problem::None },
        { u"café.com"_s, Problem::None },
        { u"CONSOLE"_s, Problem::None },
        { u"COM10"_s, Problem::None },
        { QString(max, u'n'), Problem::None },
        { QString(max / 2, u'ș'), Problem::None }, // two bytes each
        { u"   "_s, Problem::Empty },
        { u""_s, Problem::Empty },
        { u"a/b"_s, Problem::InvalidCharacters },
        { u"a\\b"_s, Problem::InvalidCharacters },
        { u"../up"_s, Problem::InvalidCharacters },
        { u"x..y"_s, Problem::InvalidCharacters },
        { u"tab\there"_s, Problem::InvalidCharacters },
        { u"bell\u0007"_s, Problem::InvalidCharacters },
        { u"what?"_s, Problem::InvalidCharacters },
        { u"a<b>"_s, Problem::InvalidCharacters },
        { u"c:drive"_s, Problem::InvalidCharacters },
        { u"say \"hi\""_s, Problem::InvalidCharacters },
        { u"pipe|"_s, Problem::InvalidCharacters },
        { u"star*"_s, Problem::InvalidCharacters },
        { u"ends with dot."_s, Problem::InvalidCharacters },
        { u"ends with blank "_s, Problem::InvalidCharacters },
        { u"CON"_s, Problem::ReservedName },
        { u"con"_s, Problem::ReservedName },
        { u"nul.txt"_s, Problem::ReservedName },
        { u"Aux.tar.gz"_s, Problem::ReservedName },
        { u"com1"_s, Problem::ReservedName },
        { u"LPT9.doc"_s, Problem::ReservedName },
        { QString(max + 1, u'n'), Problem::TooLong },
        { QString(max / 2 + 1, u'ș'), Problem::TooLong }, // fewer characters than max, more bytes
        { u"my site"_s, Problem::AlreadyInList },
        { u"SHOP"_s, Problem::AlreadyInList },
        // The list file's own name, in any case.
        { u"profiles"_s, Problem::ListFile },
        { u"Profiles"_s, Problem::ListFile },
        { u"profiles 2"_s, Problem::None },
        { u"list"_s, Problem::None },
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(qPrintable(name.left(20)));
        // The list check ignores case (`SHOP` clashes with `Shop`). With `profiles.vlm` as the
        // list file, `profiles` is refused in any case while `list` is accepted.
        EXPECT_EQ(ProfileStore::CheckName(name, existing, u"profiles.vlm"_s), expected);
        // A message and a key exist for every problem and for nothing else.
        const bool none = expected == Problem::None;
        EXPECT_EQ(ProfileStore::NameProblemText(expected).isEmpty(), none);
        EXPECT_EQ(ProfileStore::NameProblemKey(expected).isEmpty(), none);
    }
}

TEST_F(ProfileStoreTest, TheLongestAcceptedNameCanBeSavedAndDeleted)
{
    // Multi-byte, so a rule that counted characters would let it through too long.
    const QString name = QString(ProfileStore::MaxNameBytes() / 2, u'ș');
    ASSERT_EQ(ProfileStore::CheckName(name, {}), Problem::None);
    // The second write replaces an existing file, so a path at the longest accepted name must work
    // for both creating and replacing.
    IniFile ini(m_feeds.UsableProfileFile(name));
    ini.WriteString(u"Feed"_s, u"Title"_s, u"t"_s);
    ini.WriteString(u"Feed"_s, u"Title"_s, u"twice, so the file is replaced"_s);
    EXPECT_EQ(IniFile(m_feeds.ProfileFile(name)).ReadString(u"Feed"_s, u"Title"_s),
        u"twice, so the file is replaced"_s);

    QStringList list;
    m_feeds.AddToList(list, name);
    EXPECT_EQ(m_feeds.ReadList(), list);
    // A name that was saved at full length must also be deleted with code 0 and leave the list
    // empty.
    EXPECT_EQ(m_feeds.Delete(name, list, 0), 0);
    EXPECT_TRUE(list.isEmpty());
}

} // namespace
