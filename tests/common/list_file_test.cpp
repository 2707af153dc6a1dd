// Tests of the list files: every encoding and line end read, Windows-1252 written unless text would be lost.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/error.h"
#include "common/list_file.h"
#include "common/text_encoding.h"

using namespace velmora;
using namespace Qt::StringLiterals;

// Each case holds the same two entries in one encoding and line-end style. The ANSI cases expect a
// different last letter in the second entry than the Unicode cases, and the empty lines made by
// doubled or lone line ends must not appear in the result.
TEST(ListFile, ReadsEveryEncodingAndLineEndAndDropsEmptyLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.vlm"_s);
    const std::pair<const char*, QByteArray> cases[] = {
        { "ANSI CR LF", "English\r\nRom\xE2n\xE3\r\n" },
        { "LF, CR and empty lines", "\nEnglish\r\n\r\n\rRom\xE2n\xE3" },
        { "UTF-8 with mark",
            "\xEF\xBB\xBF"
            "English\nRom\xC3\xA2n\xC4\x83\n" },
        { "UTF-16LE with mark", EncodeText(u"English\r\n\r\nRom\u00e2n\u0103\r\n", TextEncoding::Utf16LE) },
        { "UTF-16BE with mark", EncodeText(u"English\rRom\u00e2n\u0103", TextEncoding::Utf16BE) },
    };
    for (const auto& [what, bytes] : cases) {
        AtomicSave(path, bytes);
        // Cases whose label starts with "UTF" expect the Unicode spelling. The two ANSI cases read
        // their single bytes through Windows-1252, which gives the other last letter.
        const QString second
            = QByteArray(what).startsWith("UTF") ? u"Rom\u00e2n\u0103"_s : u"Rom\u00e2n\u00e3"_s;
        EXPECT_EQ(ReadListFile(path), QStringList({ u"English"_s, second })) << what;
    }
    // A file that does not exist reads as an empty list rather than throwing.
    EXPECT_TRUE(ReadListFile(dir.filePath(u"missing"_s)).isEmpty());
}

TEST(ListFile, WritesAnsiUnlessTextWouldBeLost)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.vlm"_s);
    // Both entries fit Windows-1252, so the output is single-byte text with CR LF after every
    // line, the last one included.
    WriteListFile(path, { u"caf\u00e9"_s, u"b"_s });
    EXPECT_EQ(ReadWholeFile(path), QByteArray("caf\xE9\r\nb\r\n"));

    // U+0219 has no Windows-1252 byte, so the whole file goes out as UTF-8 with a byte order mark,
    // again with CR LF endings.
    WriteListFile(path, { u"\u0219coal\u0103"_s });
    EXPECT_EQ(ReadWholeFile(path),
        QByteArray("\xEF\xBB\xBF\xC8\x99"
                   "coal\xC4\x83\r\n"));
    EXPECT_EQ(ReadListFile(path), QStringList({ u"\u0219coal\u0103"_s }));

    // A Unicode file keeps its encoding even when the entries would fit ANSI.
    WriteListFile(path, { u"plain"_s });
    EXPECT_EQ(ReadWholeFile(path), QByteArray("\xEF\xBB\xBFplain\r\n"));
    // A UTF-16LE file rewritten with plain ASCII entries must stay UTF-16LE, CR LF included.
    AtomicSave(path, EncodeText(u"x\r\n", TextEncoding::Utf16LE));
    WriteListFile(path, { u"a"_s, u"b"_s });
    EXPECT_EQ(ReadWholeFile(path), EncodeText(u"a\r\nb\r\n", TextEncoding::Utf16LE));

    // Writing an empty list still leaves a file, and that file reads back as an empty list.
    WriteListFile(path, {});
    EXPECT_TRUE(ReadListFile(path).isEmpty());

    // A directory at the target path makes the write fail, and the Error message names that path.
    const QString blocked = dir.filePath(u"blocked"_s);
    QDir().mkpath(blocked + u"/inside"_s);
    try {
        WriteListFile(blocked, { u"a"_s });
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), u"Unable to write to "_s + blocked);
    }
}
