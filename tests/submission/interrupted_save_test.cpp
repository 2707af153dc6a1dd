// Saves killed at random moments: INI, record and table files are always
// either the old or the new file, and a lock left by the killed writer does
// not stop the next one.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/error.h"
#include "common/file_lock.h"
#include "common/ini_file.h"
#include "submission/directory_table.h"
#include "submission/submission_record.h"
#include "support/directory_csv.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

constexpr int kKeys = 500;
// The files as version `v` of the writer leaves them.
QByteArray IniVersion(int v)
{
    // Each version holds a `Version=` line and then 500 keys whose values carry that version, for
    // example `K7=v3-7` for v = 3; every line ends in CR LF.
    QByteArray bytes = "[S]\r\nVersion=" + QByteArray::number(v) + "\r\n";
    for (int i = 0; i < kKeys; ++i)
        bytes += "K" + QByteArray::number(i) + "=v" + QByteArray::number(v) + "-" + QByteArray::number(i)
            + "\r\n";
    return bytes;
}

QByteArray RecordVersion(int v)
{
    // The 500 `Base` lines never change, and version v adds `Mark 1` to `Mark v`, so version 0 has
    // no `Mark` line and the count of `Mark ` lines gives the version.
    QByteArray bytes = "[Directories]\r\n";
    for (int i = 0; i < kKeys; ++i)
        bytes += "Base " + QByteArray::number(i) + "=1\r\n";
    for (int i = 1; i <= v; ++i)
        bytes += "Mark " + QByteArray::number(i) + "=1\r\n";
    return bytes;
}

QByteArray TableVersion(int v)
{
    // Each row's title carries the version and row number, for example `t3-0` in the first row of
    // version 3, after the header from the directory CSV support code.
    QByteArray bytes = test::kDirectoryHeader;
    for (int i = 0; i < kKeys; ++i)
        bytes += "t" + QByteArray::number(v) + "-" + QByteArray::number(i)
            + "|http://u|http://u/add|1|English|free|0\r\n";
    return bytes;
}

// The version a file holds, or -1 when it is none of them.
int VersionOf(const QByteArray& bytes, QByteArray (*version)(int), const QByteArray& marker)
{
    // The version is read from the text after the marker. After `Version=` the text is cut at CR,
    // so `Version=12\r\n` gives 12. After CR LF and `t` it is cut at `-`, so the first row
    // `t12-0|...` gives 12. With no marker, the `Mark ` lines are counted.
    int v = 0;
    if (!marker.isEmpty()) {
        const qsizetype at = bytes.indexOf(marker);
        if (at < 0)
            return -1;
        v = bytes.mid(at + marker.size(), 12).split(marker == "Version=" ? '\r' : '-').value(0).toInt();
    } else {
        v = int(bytes.count("Mark "));
    }
    // The whole file must equal the regenerated version byte for byte. A torn file, or one mixing
    // two versions, therefore gives -1, which fails the ASSERT_GE checks in the test because every
    // earlier version is at least 0.
    return bytes == version(v) ? v : -1;
}

struct Files
{
    QString ini, record, table;
};

// The writing process: one new version of each file after another, forever.
[[noreturn]] void Writer(const Files& files, int from)
{
    try {
        DirectoryTable table;
        table.Open(files.table);
        for (int v = from + 1;; ++v) {
            // A new IniFile and batch are made for each version. The commit is the one point where
            // version v must appear whole, since VersionOf rejects an INI holding keys of both v
            // and v - 1.
            IniFile ini(files.ini);
            IniBatch batch(ini);
            ini.WriteInteger(u"S"_s, u"Version"_s, v);
            for (int i = 0; i < kKeys; ++i)
                ini.WriteString(u"S"_s, u"K%1"_s.arg(i), u"v%1-%2"_s.arg(v).arg(i));
            batch.commit();
            // Adds one `Mark v` line. This matches RecordVersion(v) only because the parent left
            // exactly v - 1 marks in the record before forking.
            MarkDirectorySubmitted(files.record, u"Mark %1"_s.arg(v));
            for (int i = 0; i < kKeys; ++i)
                table.SetField(i, DirectoryTable::Title, u"t%1-%2"_s.arg(v).arg(i));
            table.Flush();
        }
    } catch (const Error& e) {
        fprintf(stderr, "writer: %s\n", qPrintable(e.message()));
    }
    // Reached only after an Error. `_exit` skips the atexit handlers and static destructors of the
    // copied test process, and the parent's WIFSIGNALED check then fails the round.
    _exit(3);
}

} // namespace

TEST(InterruptedSave, KilledWritersLeaveOldOrNewFiles)
{
    QTemporaryDir dir;
    const Files files { dir.filePath(u"settings.ini"_s), dir.filePath(u"profile.vlm"_s),
        dir.filePath(u"db.csv"_s) };
    // Every file starts whole at version 0, so the first writer starts at version 1.
    AtomicSave(files.ini, IniVersion(0));
    AtomicSave(files.record, RecordVersion(0));
    AtomicSave(files.table, TableVersion(0));

    int ini = 0, record = 0, table = 0;
    int inside = 0; // kills that found a writer between two whole versions of a file
    // The fixed seed makes the sequence of kill delays the same on every run.
    QRandomGenerator rng(7);
    for (int round = 0; round < 100; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child starts one past the newest version, which after the reset at the end of each
        // round is shared by all three files.
        if (pid == 0)
            Writer(files, std::max({ ini, record, table }));
        // Sleeps between 5 and 120 milliseconds, so the kill lands at a different point of the
        // write cycle each round.
        QThread::usleep(rng.bounded(5000, 120000));
        // SIGKILL cannot be caught, so the writer gets no chance to finish a file or give up a
        // lock.
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;

        const int iniNow = VersionOf(ReadWholeFile(files.ini), IniVersion, "Version=");
        const int recordNow = VersionOf(ReadWholeFile(files.record), RecordVersion, {});
        const int tableNow = VersionOf(ReadWholeFile(files.table), TableVersion, "\r\nt");
        // A file that went back to an older version fails here, and so does a broken file, which
        // reads as -1.
        ASSERT_GE(iniNow, ini) << "round " << round;
        ASSERT_GE(recordNow, record) << "round " << round;
        ASSERT_GE(tableNow, table) << "round " << round;
        // For example, a kill after the INI commit but before the record mark leaves the INI at 5
        // while the record and table are at 4.
        inside += (iniNow != recordNow) || (recordNow != tableNow);
        ini = iniNow;
        record = recordNow;
        table = tableNow;
        // Versions move together: the writer of the next round starts after the newest.
        ini = record = table = std::max({ ini, record, table });
        // The three files are rewritten at the shared version. Without this, the next writer's
        // `Mark` line would not make RecordVersion of its version.
        AtomicSave(files.ini, IniVersion(ini));
        AtomicSave(files.record, RecordVersion(ini));
        AtomicSave(files.table, TableVersion(ini));
    }
    // Over 100 rounds the version should climb well past 10. If a killed writer's lock blocked or
    // broke the next writer, it would stay low.
    EXPECT_GT(ini, 10) << "the writers hardly wrote (a lock left by a killed writer not taken over?)";
    RecordProperty("versions", ini);
    RecordProperty("killsBetweenFiles", inside);
    // Files other than the three, such as temporary or lock files, are only printed and never fail
    // the test.
    QStringList leftover = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    leftover.removeOne(u"settings.ini"_s);
    leftover.removeOne(u"profile.vlm"_s);
    leftover.removeOne(u"db.csv"_s);
    printf("versions written: %d, kills between two files of one version: %d, files left beside them: %lld "
           "(%s)\n",
        ini, inside, static_cast<long long>(leftover.size()), qPrintable(leftover.join(u", "_s)));
}
