// Tests of vlm db: check, dump and export of a directory database, as a process.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/atomic_save.h"
#include "support/print_qstring.h"
#include "support/test_server.h"
#include "support/vlm_process.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The path ends in '/', so the tests append fixture names such as "small.csv" directly.
const QString kFixtures = QStringLiteral(VELMORA_FIXTURES "/export/");

} // namespace

// check prints the record count and the header line exactly as the file has them, and dump prints
// one JSON object per record.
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
    // SkipEmptyParts drops the empty piece after the final newline, so three records give exactly
    // three lines.
    const QStringList lines = dump.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << qPrintable(dump.out);
    EXPECT_EQ(lines[0],
        uR"({"TITLE":"Tom & Jerry <dir>","URL":"http://a.example/?x=1&y=2","PAGE_RANK":5,"LANGUAGE":"English","REQUIRESREGISTRATION":true,"SUBMIT_FORM":"http://a.example/submit","DIRTYPE":"free"})"_s);
    // In the second record, PAGE_RANK and REQUIRESREGISTRATION hold nothing that reads as a number
    // or a boolean, so both must come out as JSON null.
    EXPECT_TRUE(
        lines[1].contains(u"\"PAGE_RANK\":null"_s) && lines[1].contains(u"\"REQUIRESREGISTRATION\":null"_s))
        << qPrintable(lines[1]);
    // The third title contains the field separator and double quotes. It must still start the line
    // because TITLE comes first in suite order, and its quotes appear JSON-escaped.
    EXPECT_TRUE(lines[2].startsWith(uR"({"TITLE":"Pipe | \"quoted\" title")"_s)) << qPrintable(lines[2]);
    EXPECT_TRUE(lines[2].contains(u"\"PAGE_RANK\":null"_s) && lines[2].contains(u"\"LANGUAGE\":\"Română\""_s))
        << qPrintable(lines[2]);
}

// Exit code 1 means the named file is missing. Exit code 2 means wrong usage: a missing argument,
// an unknown subcommand, or no subcommand. In every case stdout must stay empty.
TEST(VlmDb, MissingFilesAndWrongUsage)
{
    // The folder exists but none.csv is never created, so each case names a file that is certainly
    // missing.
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
        // The exact message is checked only for the missing-file cases; the usage cases are
        // checked by exit code alone.
        if (c.code == 1)
            EXPECT_EQ(run.err, none + u" does not exist\n"_s);
    }
}

// Each format's output is compared byte for byte with the fixture of the same name, for example
// small.html for "html".
TEST(VlmDb, ExportWritesTheSameFilesAsTheDatabaseManager)
{
    QTemporaryDir dir;
    // The lambda keeps only the exit code, since the failing runs below are judged by their code
    // and by the absence of the output file.
    const auto vlm = [](const QStringList& args) { return test::RunVlm(args).code; };
    for (const char* format : { "html", "xml", "csv" }) {
        const QString out = dir.filePath(u"out."_s + QLatin1String(format));
        EXPECT_EQ(vlm({ u"db"_s, u"export"_s, u"--format"_s, QLatin1String(format),
                      kFixtures + u"small.csv"_s, out }),
            0);
        EXPECT_EQ(ReadWholeFile(out), ReadWholeFile(kFixtures + u"small."_s + QLatin1String(format)))
            << format;
    }
    // An unknown format is a usage error (2). A missing input, in the next call, is error 1.
    EXPECT_EQ(vlm({ u"db"_s, u"export"_s, u"--format"_s, u"pdf"_s, kFixtures + u"small.csv"_s,
                  dir.filePath(u"x"_s) }),
        2);
    EXPECT_EQ(vlm({ u"db"_s, u"export"_s, u"--format"_s, u"html"_s, dir.filePath(u"none.csv"_s),
                  dir.filePath(u"x"_s) }),
        1);
    // Neither failing export may leave a file at the output path.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"x"_s)));
}

// There are four rows: one target answers 200, one answers 410, one port has no listener, and one
// SUBMIT_FORM is empty. Together they cover four different states.
TEST(VlmDb, CheckTargetsPrintsEveryRowInTableOrderAndKeepsTheStatesBesideTheTable)
{
    test::TestServer server;
    server.server().Get(
        "/add", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/html"); });
    server.server().Get("/closed", [](const httplib::Request&, httplib::Response& res) { res.status = 410; });
    server.start();
    QTemporaryDir dir;
    const QString table = dir.filePath(u"Arvent.csv"_s);
    // The table is pipe-separated with CRLF line ends, and its submit addresses point at this
    // test's server. Its exact bytes are compared again after the run.
    const QByteArray bytes = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n"
                             "Alive|http://a/|"
        + server.url(u"/add"_s).toUtf8()
        + "|1|English|free|0\r\n"
          "Closed|http://b/|"
        + server.url(u"/closed"_s).toUtf8()
        + "|1|English|free|0\r\n"
          "Silent|http://c/|http://127.0.0.1:"
        + QByteArray::number(test::ClosedPort())
        + "/|1|English|free|0\r\n"
          "Empty|http://d/||1|English|free|0\r\n";
    AtomicSave(table, bytes);

    const test::ProcessRun run = test::RunVlm({ u"db"_s, u"check-targets"_s, table });
    EXPECT_EQ(run.code, 0) << qPrintable(run.err);
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // The output has four result lines, one per row in table order, plus a summary line.
    ASSERT_EQ(lines.size(), 5) << qPrintable(run.out);
    // The state word is padded to a fixed column. The status is a number when the server answered
    // and "-" when no HTTP answer came.
    EXPECT_EQ(lines[0], u"answers   200 "_s + server.url(u"/add"_s));
    EXPECT_EQ(lines[1], u"gone      410 "_s + server.url(u"/closed"_s));
    EXPECT_TRUE(lines[2].startsWith(u"no answer   - http://127.0.0.1:"_s)) << qPrintable(lines[2]);
    // An empty SUBMIT_FORM is an "error", with nothing printed after the dash.
    EXPECT_EQ(lines[3], u"error       - "_s);
    EXPECT_TRUE(lines[4].startsWith(u"4 targets checked in "_s)) << qPrintable(lines[4]);
    // The summary names all six states, including those with a count of zero.
    EXPECT_TRUE(lines[4].endsWith(u"1 answers, 0 moved, 0 refuses, 1 gone, 1 error, 1 no answer"_s))
        << qPrintable(lines[4]);

    QFile table2(table);
    ASSERT_TRUE(table2.open(QIODevice::ReadOnly));
    // The table itself must be left byte for byte as written. The states go into Arvent.targets
    // beside it.
    EXPECT_EQ(table2.readAll(), bytes);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"Arvent.targets"_s)));

    // With --json, the output is one object: "targets" lists the rows in table order with title,
    // state and status, and "summary" counts rows by state name.
    const test::ProcessRun json = test::RunVlm({ u"db"_s, u"check-targets"_s, u"--json"_s, table });
    EXPECT_EQ(json.code, 0) << qPrintable(json.err);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    const QJsonArray rows = root.value(u"targets"_s).toArray();
    ASSERT_EQ(rows.size(), 4) << qPrintable(json.out);
    EXPECT_EQ(rows[1].toObject().value(u"title"_s).toString(), u"Closed"_s);
    EXPECT_EQ(rows[1].toObject().value(u"state"_s).toString(), u"gone"_s);
    EXPECT_EQ(rows[1].toObject().value(u"status"_s).toInt(), 410);
    EXPECT_EQ(root.value(u"summary"_s).toObject().value(u"no answer"_s).toInt(), 1);

    // A missing table argument is usage (2); a table that does not exist is error 1.
    EXPECT_EQ(test::RunVlm({ u"db"_s, u"check-targets"_s }).code, 2);
    EXPECT_EQ(test::RunVlm({ u"db"_s, u"check-targets"_s, dir.filePath(u"none.csv"_s) }).code, 1);
}

// The loop names the same file four ways: its own path, a symbolic link, a hard link, and a path
// through "sub/..". Every one must be refused with exit 1, and db must be unchanged after each
// attempt.
TEST(VlmDb, ExportRefusesToWriteOverItsOwnInput)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(u"db.csv"_s);
    const QByteArray table = ReadWholeFile(kFixtures + u"small.csv"_s);
    AtomicSave(db, table);
    // QFile::link makes a symbolic link; ::link below makes a hard link. Even after resolving
    // links and "..", the hard link still has a path different from db.
    ASSERT_TRUE(QFile::link(db, dir.filePath(u"link.csv"_s)));
    ASSERT_EQ(
        ::link(QFile::encodeName(db).constData(), QFile::encodeName(dir.filePath(u"hard.csv"_s)).constData()),
        0);
    // "sub" has to exist so that "sub/../db.csv" names a real path.
    QDir().mkpath(dir.filePath(u"sub"_s));
    for (const QString& out :
        { db, dir.filePath(u"link.csv"_s), dir.filePath(u"hard.csv"_s), dir.filePath(u"sub/../db.csv"_s) }) {
        const test::ProcessRun run
            = test::RunVlm({ u"db"_s, u"export"_s, u"--format"_s, u"html"_s, db, out });
        EXPECT_EQ(run.code, 1) << qPrintable(out);
        EXPECT_TRUE(run.err.contains(u"is the database itself"_s)) << qPrintable(run.err);
        EXPECT_EQ(ReadWholeFile(db), table) << qPrintable(out);
    }
}
