// Tests of vlm db: check, dump and export of a directory database, as a process.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "support/print_qstring.h"
#include "support/vlm_process.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

const QString kFixtures = QStringLiteral(VELMORA_FIXTURES "/export/");

} // namespace

TEST(VlmDb, CheckAndDumpReadTheTableAsTheProgramsDo)
{
    const QString small = kFixtures + u"small.csv"_s;
    const test::ProcessRun check = test::RunVlm({ u"db"_s, u"check"_s, small });
    EXPECT_EQ(check.code, 0) << qPrintable(check.err);
    EXPECT_EQ(check.out,
        u"records: 3\nheader: TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\n"_s);

    // One JSON object a record, fields in the order the suite defines them
    // (not the file's): integers and booleans typed, a field without a
    // readable value null, quoted titles unquoted.
    const test::ProcessRun dump = test::RunVlm({ u"db"_s, u"dump"_s, small });
    EXPECT_EQ(dump.code, 0) << qPrintable(dump.err);
    const QStringList lines = dump.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << qPrintable(dump.out);
    EXPECT_EQ(lines[0],
        uR"({"TITLE":"Tom & Jerry <dir>","URL":"http://a.example/?x=1&y=2","PAGE_RANK":5,"LANGUAGE":"English","REQUIRESREGISTRATION":true,"SUBMIT_FORM":"http://a.example/submit","DIRTYPE":"free"})"_s);
    EXPECT_TRUE(
        lines[1].contains(u"\"PAGE_RANK\":null"_s) && lines[1].contains(u"\"REQUIRESREGISTRATION\":null"_s))
        << qPrintable(lines[1]);
    EXPECT_TRUE(lines[2].startsWith(uR"({"TITLE":"Pipe | \"quoted\" title")"_s)) << qPrintable(lines[2]);
    EXPECT_TRUE(lines[2].contains(u"\"PAGE_RANK\":null"_s) && lines[2].contains(u"\"LANGUAGE\":\"Română\""_s))
        << qPrintable(lines[2]);
}

TEST(VlmDb, MissingFilesAndWrongUsage)
{
    QTemporaryDir dir;
    const QString none = dir.filePath(u"none.csv"_s);
    const struct
    {
        QStringList args;
        int code;
    } cases[] = {
        { { u"db"_s, u"check"_s, none }, 1 },
        { { u"db"_s, u"dump"_s, none }, 1 },
        { { u"db"_s, u"check"_s }, 2 },
        { { u"db"_s, u"verify"_s, none }, 2 },
        { { u"db"_s }, 2 },
    };
    for (const auto& c : cases) {
        const test::ProcessRun run = test::RunVlm(c.args);
        EXPECT_EQ(run.code, c.code) << qPrintable(c.args.join(u' '));
        EXPECT_TRUE(run.out.isEmpty()) << qPrintable(run.out);
        if (c.code == 1)
            EXPECT_EQ(run.err, none + u" does not exist\n"_s);
    }
}

TEST(VlmDb, ExportWritesTheSameFilesAsTheDatabaseManager)
{
    QTemporaryDir dir;
    const auto vlm = [](const QStringList& args) { return test::RunVlm(args).code; };
    for (const char* format : { "html", "xml", "csv" }) {
        const QString out = dir.filePath(u"out."_s + QLatin1String(format));
        EXPECT_EQ(vlm({ u"db"_s, u"export"_s, u"--format"_s, QLatin1String(format),
                      kFixtures + u"small.csv"_s, out }),
            0);
        EXPECT_EQ(ReadWholeFile(out), ReadWholeFile(kFixtures + u"small."_s + QLatin1String(format)))
            << format;
    }
    EXPECT_EQ(vlm({ u"db"_s, u"export"_s, u"--format"_s, u"pdf"_s, kFixtures + u"small.csv"_s,
                  dir.filePath(u"x"_s) }),
        2);
    EXPECT_EQ(vlm({ u"db"_s, u"export"_s, u"--format"_s, u"html"_s, dir.filePath(u"none.csv"_s),
                  dir.filePath(u"x"_s) }),
        1);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"x"_s)));
}
