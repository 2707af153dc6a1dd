// Tests that outside text is shown and logged escaped.
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/error.h"
#include "common/guarded.h"
#include "common/printable_text.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

TEST(PrintableText, EscapesControlCharactersOnly)
{
    const std::pair<QString, QString> cases[] = {
        { u"plain text, \u0219 and C:\\path"_s, u"plain text, \u0219 and C:\\path"_s },
        { u"ev\x01il"_s, u"ev\\x01il"_s },
        { u"\x1B]0;title\x07\x1B[2J"_s, u"\\x1B]0;title\\x07\\x1B[2J"_s },
        { u"a\r\nb\tc"_s, u"a\\r\\nb\\tc"_s },
        { u"del\x7F c1\u009B"_s, u"del\\x7F c1\\x9B"_s },
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(PrintableText(text), shown) << qPrintable(shown);
}

TEST(PrintableText, ErrorMessagesAreShownEscaped)
{
    EXPECT_EQ(Error(u"Unable to write to a.ini\x1B[2Jb"_s).message(), u"Unable to write to a.ini\\x1B[2Jb"_s);
    EXPECT_STREQ(Error(u"x\ny"_s).what(), "x\\ny");
}

TEST(PrintableText, LogLinesCannotBeForged)
{
    test::TempDataFolder data;
    LogError(u"Unable to read a.ini\x1B[2J\n2026-01-01T00:00:00 Velmora: forged"_s);
    const QString log = QString::fromUtf8(ReadWholeFile(data.file(u"velmora.log"_s)));
    EXPECT_EQ(log.count(u'\n'), 1) << qPrintable(PrintableText(log));
    EXPECT_TRUE(log.contains(u"a.ini\\x1B[2J\\n2026-01-01T00:00:00 Velmora: forged"_s)) << qPrintable(log);
}
