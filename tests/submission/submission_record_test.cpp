// Tests of the submission record: verbatim and escaped titles.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/ini_file.h"
#include "submission/submission_record.h"

using namespace velmora;
using namespace Qt::StringLiterals;

// Marks, looks up and unmarks titles in the "[Directories]" section and checks the exact bytes. A
// match ignores case, so marking "OLD DIRECTORY" adds no second line, and unmarking "old
// DIRECTORY" removes the "Old Directory" line that was written in its own case.
TEST(SubmissionRecord, PlainTitlesAreStoredVerbatimAndMatchWithoutCase)
{
    QTemporaryDir dir;
    const QString profile = dir.filePath(u"site.vlm"_s);
    // The profile is written directly so that one record exists before any call. Its CRLF line
    // ends are what the byte comparisons below expect.
    AtomicSave(profile, "[Profile]\r\nName=site\r\n[Directories]\r\nOld Directory=1\r\n");

    EXPECT_TRUE(IsDirectorySubmitted(profile, u"old directory"_s));
    MarkDirectorySubmitted(profile, u"Caf\u00e9 Links"_s);
    MarkDirectorySubmitted(profile, u"OLD DIRECTORY"_s);
    // The new key keeps the case it was marked with. The é is stored as the single byte E9, so
    // this title is written unescaped.
    EXPECT_EQ(ReadWholeFile(profile),
        QByteArray("[Profile]\r\nName=site\r\n[Directories]\r\nOld Directory=1\r\nCaf\xE9 Links=1\r\n"));
    EXPECT_TRUE(IsDirectorySubmitted(profile, u"CAF\u00c9 LINKS"_s));

    UnmarkDirectorySubmitted(profile, u"old DIRECTORY"_s);
    // Unmarking a title that was never marked leaves the file as it was, as the byte check below
    // shows.
    UnmarkDirectorySubmitted(profile, u"never there"_s);
    EXPECT_FALSE(IsDirectorySubmitted(profile, u"Old Directory"_s));
    EXPECT_EQ(
        ReadWholeFile(profile), QByteArray("[Profile]\r\nName=site\r\n[Directories]\r\nCaf\xE9 Links=1\r\n"));

    // Nothing is created for a missing profile file by reading or unmarking.
    const QString missing = dir.filePath(u"none.vlm"_s);
    EXPECT_FALSE(IsDirectorySubmitted(missing, u"x"_s));
    UnmarkDirectorySubmitted(missing, u"x"_s);
    EXPECT_FALSE(QFile::exists(missing));
}

// Titles holding "=", a leading "[" or ";", any kind of line break, or "%" each still get their
// own key in "[Directories]". A lookup by the same title finds them again, and none of them leaks
// into another section such as "[Profile]".
TEST(SubmissionRecord, TitlesThatCannotBeKeysAreEscapedAndFoundAgain)
{
    QTemporaryDir dir;
    const QString profile = dir.filePath(u"site.vlm"_s);
    const QString titles[] = {
        u"a=b"_s,
        u"[Profile]"_s,
        u"[x"_s,
        u";comment"_s,
        u"two\r\nlines"_s,
        u"lone\rcr"_s,
        u"lf\nonly"_s,
        u"%%mark"_s,
        u"100% = ok"_s,
        u"%3D"_s,
        u"a%3Db"_s,
        u"Plain"_s,
    };
    for (const QString& t : titles)
        MarkDirectorySubmitted(profile, t);

    // Every title is its own record and no key disturbs the file's structure.
    IniFile ini(profile);
    EXPECT_EQ(ini.ReadSection(u"Directories"_s).size(), qsizetype(std::size(titles)));
    EXPECT_EQ(ini.ReadSection(u"Profile"_s).size(), 0);
    const SubmittedSet set = SubmittedSet::Load(profile);
    for (const QString& t : titles) {
        EXPECT_TRUE(IsDirectorySubmitted(profile, t)) << qPrintable(t);
        // The loaded set holds titles in upper case, so the title is upper-cased before contains.
        EXPECT_TRUE(set.contains(t.toUpper())) << qPrintable(t);
        EXPECT_EQ(ini.ReadString(u"Directories"_s, DirectoryRecordKey(t)), u"1"_s) << qPrintable(t);
    }
    EXPECT_FALSE(set.contains(u"a"_s));

    for (const QString& t : titles)
        UnmarkDirectorySubmitted(profile, t);
    EXPECT_EQ(SubmittedSet::Load(profile).size(), 0);

    // Verbatim titles stay verbatim; escaped keys cannot be produced by one.
    EXPECT_EQ(DirectoryRecordKey(u"100% sure"_s), u"100% sure"_s);
    EXPECT_EQ(DirectoryRecordKey(u"x[y]"_s), u"x[y]"_s);
    // "%%3D" and "=" must map to different keys, so an escaped key cannot collide with a title
    // that only looks like an escape.
    EXPECT_NE(DirectoryRecordKey(u"%%3D"_s), DirectoryRecordKey(u"="_s));
    EXPECT_FALSE(DirectoryRecordKey(u"a\r\nb"_s).contains(u'\n'));
}
