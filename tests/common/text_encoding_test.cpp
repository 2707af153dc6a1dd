// Tests of the text encodings: Windows-1252 round trips, marks and line splitting.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/error.h"
#include "common/text_encoding.h"

using namespace velmora;
using namespace Qt::StringLiterals;

// All 256 byte values decode to 256 characters and encode back to the same bytes with ok true.
// This includes bytes the code page leaves undefined, which keep their own code point, such as
// 0x81 becoming U+0081.
TEST(TextEncoding, EveryWindows1252ByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = FromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    // Byte 0x80 is the euro sign U+20AC, not U+0080, and 0x9F is U+0178.
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0x81], QChar(0x0081)); // undefined in the code page
    EXPECT_EQ(text[0xE9], QChar(0x00E9));
    bool ok = false;
    EXPECT_EQ(ToWindows1252(text, &ok), all);
    EXPECT_TRUE(ok);
}

TEST(TextEncoding, CharactersOutsideWindows1252BecomeOneQuestionMarkEach)
{
    bool ok = true;
    // ș, the emoji and U+0080 each have no byte in the code page. The emoji is two UTF-16 units
    // but still yields one '?'. U+0080 fails because byte 0x80 already means the euro sign.
    const QString text = u"a\u0219b\U0001F600c\u0080"_s;
    EXPECT_EQ(ToWindows1252(text, &ok), QByteArray("a?b?c?"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(FitsWindows1252(text));
    // The euro and trademark signs both have a byte in Windows-1252, so this text fits.
    EXPECT_TRUE(FitsWindows1252(u"caf\u00e9 \u20ac \u2122"_s));
}

TEST(TextEncoding, MarksDecideTheDecodingAndAreDropped)
{
    struct Case
    {
        QByteArray bytes;
        TextEncoding encoding;
        QString text;
    };
    // Without a mark, the bytes are read as Windows-1252 (Ansi). A UTF-8 or UTF-16 mark selects
    // that decoding and is not part of the text. In the little-endian case, "a\0" is 'a' and
    // "\x19\x02" is U+0219.
    const Case cases[] = {
        { QByteArray("caf\xE9\x80"), TextEncoding::Ansi, u"caf\u00e9\u20ac"_s },
        { QByteArray("\xEF\xBB\xBF"
                     "caf\xC3\xA9"),
            TextEncoding::Utf8, u"caf\u00e9"_s },
        { QByteArray("\xFF\xFE"
                     "a\0\x19\x02",
              6),
            TextEncoding::Utf16LE, u"a\u0219"_s },
        { QByteArray("\xFE\xFF\0a\x02\x19", 6), TextEncoding::Utf16BE, u"a\u0219"_s },
        // The dangling byte of an odd-length file is dropped.
        { QByteArray("\xFF\xFE"
                     "a\0b",
              5),
            TextEncoding::Utf16LE, u"a"_s },
        { QByteArray(), TextEncoding::Ansi, QString() },
    };
    for (const Case& c : cases) {
        // DecodeText fills this in even for empty input, which gives Ansi.
        TextEncoding detected;
        EXPECT_EQ(DecodeText(c.bytes, &detected), c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(detected, c.encoding) << c.bytes.toHex().constData();
    }
}

TEST(TextEncoding, EncodeWritesTheMarkAndRoundTrips)
{
    const QString text = u"\u0219i \u00e9 \U0001F600 x"_s;
    // Each Unicode encoding starts with its mark, so DetectBom recognises it and DecodeText reads
    // back the whole text, emoji surrogate pair included.
    for (TextEncoding e : { TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE }) {
        const QByteArray bytes = EncodeText(text, e);
        EXPECT_EQ(DetectBom(bytes), e);
        EXPECT_EQ(DecodeText(bytes), text);
    }
    // Ansi is written without a mark, so é is the single byte 0xE9.
    EXPECT_EQ(EncodeText(u"\u00e9"_s, TextEncoding::Ansi), QByteArray("\xE9"));
}

TEST(TextEncoding, LosslessEncodingKeepsUnicodeAndLeavesAnsiOnlyWhenNeeded)
{
    const QString plain = u"caf\u00e9"_s;
    const QString romanian = u"\u0219"_s;
    // Ansi is kept while the text fits it. "ș" does not fit, so the other encoding given is used
    // instead. A Unicode encoding given first is kept even when the text would fit Ansi.
    EXPECT_EQ(LosslessEncoding(plain, TextEncoding::Ansi, TextEncoding::Utf8), TextEncoding::Ansi);
    EXPECT_EQ(LosslessEncoding(romanian, TextEncoding::Ansi, TextEncoding::Utf8), TextEncoding::Utf8);
    EXPECT_EQ(LosslessEncoding(romanian, TextEncoding::Ansi, TextEncoding::Utf16LE), TextEncoding::Utf16LE);
    EXPECT_EQ(LosslessEncoding(plain, TextEncoding::Utf16LE, TextEncoding::Utf8), TextEncoding::Utf16LE);
    EXPECT_EQ(LosslessEncoding(plain, TextEncoding::Utf8, TextEncoding::Utf16LE), TextEncoding::Utf8);
}

TEST(TextEncoding, SplitLinesAtEveryKindOfLineEnd)
{
    // "\r\n", "\n" and a lone "\r" each end one line.
    EXPECT_EQ(SplitLines(u"a\r\nb\nc\rd"), QStringList({ u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
    // A line end at the very end adds no empty line.
    EXPECT_EQ(SplitLines(u"a\r\n"), QStringList({ u"a"_s }));
    // Each empty line between line ends is kept, so "b\r\r" leaves one empty line after b.
    EXPECT_EQ(SplitLines(u"a\n\nb\r\r"), QStringList({ u"a"_s, QString(), u"b"_s, QString() }));
    EXPECT_EQ(SplitLines(u"\n"), QStringList({ QString() }));
    EXPECT_TRUE(SplitLines(u"").isEmpty());
}

TEST(AtomicSave, WritesAndFailsWithoutTouchingTheEarlierFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    AtomicSave(path, "first");
    bool exists = false;
    EXPECT_EQ(ReadWholeFile(path, &exists), QByteArray("first"));
    EXPECT_TRUE(exists);

    // A folder in the place of the file cannot be replaced, even by root.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    // The folder is made non-empty, so nothing can rename a file over it.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    try {
        AtomicSave(blocked, "x");
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message is "Unable to write to " followed by the path.
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + blocked);
    }
    // A file in the place of the folder.
    const QString underFile = path + QStringLiteral("/b.txt");
    // Here the parent is a regular file, so the save throws, and a.txt keeps its earlier content.
    EXPECT_THROW(AtomicSave(underFile, "x"), Error);
    EXPECT_EQ(ReadWholeFile(path), QByteArray("first"));

    // A missing file and a folder both give empty data with exists false, without throwing.
    EXPECT_TRUE(ReadWholeFile(dir.filePath(QStringLiteral("missing")), &exists).isEmpty());
    EXPECT_FALSE(exists);
    EXPECT_TRUE(ReadWholeFile(blocked, &exists).isEmpty());
    EXPECT_FALSE(exists);
}
