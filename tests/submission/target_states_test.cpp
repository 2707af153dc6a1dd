// The side file of target states: kept beside the table, matched by address, never trusted blindly.
#include <gtest/gtest.h>

#include <QFile>

#include "common/atomic_save.h"
#include "submission/target_states.h"
#include "support/print_qstring.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using velmora::test::TempDataFolder;

namespace {

// Builds a check result whose answer is the status as text and whose check time is fixed in UTC. A
// reloaded result can then be compared field by field with a fresh call.
TargetCheckResult Result(TargetState state, int status)
{
    TargetCheckResult r;
    r.state = state;
    r.status = status;
    r.answer = QString::number(status);
    r.checkedAt = QDateTime(QDate(2026, 3, 1), QTime(12, 30), Qt::UTC);
    return r;
}

// A pipe-separated table with a header and two rows. The SUBMIT_FORM addresses are the keys under
// which the side file records states.
const QByteArray kTable = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n"
                          "One|http://one.example/|http://one.example/add|3|English|free|0\r\n"
                          "Two|http://two.example/|http://two.example/add|2|English|free|0\r\n";

} // namespace

// States go into a ".targets" file next to the ".csv" table and never into the table itself. They
// are looked up by submit address, so they outlast rows being reordered, renamed or added.
TEST(TargetStates, KeptBesideTheTableAndFoundByAddressInANewerTable)
{
    TempDataFolder folder;
    folder.write(QStringLiteral("db/Arvent.csv"), kTable);
    const QString table = folder.file(QStringLiteral("db/Arvent.csv"));
    EXPECT_EQ(TargetStates::SideFilePath(table), folder.file(QStringLiteral("db/Arvent.targets")));

    TargetStates::Record(table,
        { { QStringLiteral("http://one.example/add"), Result(TargetState::Gone, 404) },
            { QStringLiteral("http://two.example/add"), Result(TargetState::Answers, 200) } });
    // A second writer adds to the file instead of replacing it.
    TargetStates::Record(
        table, { { QStringLiteral(" http://two.example/add "), Result(TargetState::Refuses, 403) } });
    EXPECT_EQ(folder.read(QStringLiteral("db/Arvent.csv")), kTable);

    // An update brings the rows in another order, one row new.
    folder.write(QStringLiteral("db/Arvent.csv"),
        "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n"
        "New|http://new.example/|http://new.example/add|1|English|free|0\r\n"
        "Two|http://two.example/|http://two.example/add|2|English|free|0\r\n"
        "One renamed|http://one.example/|http://one.example/add|3|English|free|0\r\n");
    const TargetStates states = TargetStates::Load(table);
    // The count is 2, not 3, because the second Record call used the two-example address with
    // spaces around it and still replaced that entry. Its Refuses state, checked below, overwrote
    // Answers.
    EXPECT_EQ(states.Count(), 2);
    const TargetCheckResult one = states.Of(QStringLiteral("http://one.example/add"));
    EXPECT_EQ(one.state, TargetState::Gone);
    EXPECT_EQ(one.status, 404);
    EXPECT_EQ(one.answer, QStringLiteral("404"));
    EXPECT_EQ(one.checkedAt, Result(TargetState::Gone, 404).checkedAt);
    EXPECT_EQ(states.Of(QStringLiteral("http://two.example/add")).state, TargetState::Refuses);
    // An address with no record reads as Unchecked with an invalid check time rather than failing.
    EXPECT_EQ(states.Of(QStringLiteral("http://new.example/add")).state, TargetState::Unchecked);
    EXPECT_FALSE(states.Of(QStringLiteral("http://new.example/add")).checkedAt.isValid());
}

// Each case puts an unusable side file beside the table: bytes that are not JSON, JSON of another
// shape, a file naming a different table, and a file cut off mid-way. Load must return no states
// and log a line. The next Record must then replace the file, leaving only the one new state.
TEST(TargetStates, AFileNotOursIsIgnoredLoggedAndReplaced)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "garbage", QByteArray("\x00\xff not json at all", 19) },
        { "other json", R"({"hello": "world"})" },
        { "another table",
            R"({"format":"velmora target states","version":1,"table":"Brisel.csv","targets":[{"address":"http://one.example/add","state":"gone"}]})" },
        { "cut short", R"({"format":"velmora target states","version":1,"table":"Arvent.csv","targ)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case keeps one case's log and side file out of the next.
        TempDataFolder folder;
        folder.write(QStringLiteral("db/Arvent.csv"), kTable);
        folder.write(QStringLiteral("db/Arvent.targets"), c.bytes);
        const QString table = folder.file(QStringLiteral("db/Arvent.csv"));

        EXPECT_EQ(TargetStates::Load(table).Count(), 0);
        const QString log = QString::fromUtf8(folder.read(QStringLiteral("velmora.log")));
        EXPECT_TRUE(log.contains(QStringLiteral("Arvent.targets are ignored and will be replaced")))
            << qPrintable(log);

        TargetStates::Record(
            table, { { QStringLiteral("http://two.example/add"), Result(TargetState::Error, 500) } });
        const TargetStates states = TargetStates::Load(table);
        // One state, not one plus the old file's contents: the unusable file was discarded, not
        // merged.
        EXPECT_EQ(states.Count(), 1);
        EXPECT_EQ(states.Of(QStringLiteral("http://two.example/add")).state, TargetState::Error);
    }
}
