// Directory table on a generated 100,000-record database (about 20 MB):
// load, a full scan of one field, 1,000 edits and a save, peak memory, and
// Python's csv module reading the same file.

#include <algorithm>
#include <cstdio>
#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/directory_gen.h"
#include "submission/directory_table.h"

using velmora::DirectoryTable;

namespace {

// With 100,000 records, kRecords / 1000 = 100, so BM_Set1000AndFlush edits rows 0, 100, …, 99,900.
constexpr int kRecords = 100000;
// main sets this path before Summary or any benchmark runs, and it stays valid while main's
// QTemporaryDir lives.
QString g_path;

void BM_Open(benchmark::State& state)
{
    for (auto _ : state) {
        // Each iteration opens a new table, so every pass pays the full load cost.
        DirectoryTable table;
        table.Open(g_path);
        benchmark::DoNotOptimize(table.RecordCount());
    }
    // Multiplying by the file size makes the reported throughput read as file bytes per second.
    state.SetBytesProcessed(state.iterations() * QFileInfo(g_path).size());
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_ScanTitles(benchmark::State& state)
{
    DirectoryTable table;
    table.Open(g_path);
    for (auto _ : state) {
        qsizetype total = 0;
        for (int row = 0; row < table.RecordCount(); ++row)
            total += table.AsText(row, DirectoryTable::Title).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * table.RecordCount());
}
BENCHMARK(BM_ScanTitles)->Unit(benchmark::kMillisecond);

void BM_ScanPageRanks(benchmark::State& state)
{
    DirectoryTable table;
    table.Open(g_path);
    for (auto _ : state) {
        int total = 0;
        for (int row = 0; row < table.RecordCount(); ++row)
            total += table.AsInteger(row, DirectoryTable::PageRank).value_or(0);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * table.RecordCount());
}
BENCHMARK(BM_ScanPageRanks)->Unit(benchmark::kMillisecond);

void BM_Set1000AndFlush(benchmark::State& state)
{
    // Edits go to a copy so g_path stays exactly as generated for the other benchmarks. The old
    // copy is removed first because QFile::copy does not overwrite an existing file.
    const QString copy = g_path + QStringLiteral(".edit");
    QFile::remove(copy);
    QFile::copy(g_path, copy);
    DirectoryTable table;
    table.Open(copy);
    int round = 0;
    for (auto _ : state) {
        // Putting the round number in the text gives each round new values rather than the same
        // ones again.
        ++round;
        for (int i = 0; i < 1000; ++i)
            table.SetField(i * (kRecords / 1000), DirectoryTable::Title,
                QStringLiteral("Edited %1 %2").arg(i).arg(round));
        table.Flush();
    }
}
BENCHMARK(BM_Set1000AndFlush)->Unit(benchmark::kMillisecond);

template <typename F> double BestMs(int runs, F&& run)
{
    // Only the fastest run is kept, which discards runs slowed by other load on the machine.
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// Returns the number after a key in /proc/self/status, in kB. For example, "VmRSS:   5120 kB"
// gives 5120 once the key is cut off, the rest trimmed and split at the space. Returns -1 if the
// file cannot be read or the key is missing.
qint64 StatusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Peak resident memory of a step above what was resident before it. Writing
// "5" to clear_refs resets the kernel's high-water mark (VmHWM).
double PeakMb(const std::function<void()>& step, qint64* restingKb = nullptr)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If the peak mark cannot be reset, -1 is returned instead of a figure that would include
    // earlier peaks.
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    const qint64 before = StatusKb("VmRSS:");
    step();
    if (restingKb)
        *restingKb = StatusKb("VmRSS:") - before;
    // For example, 50,000 kB resident before and a peak of 90,000 kB give 40,000 / 1024 ≈ 39.1 MB.
    return (StatusKb("VmHWM:") - before) / 1024.0;
}

void Summary()
{
    const double fileMb = QFileInfo(g_path).size() / (1024.0 * 1024.0);
    std::printf("file: %d records, %.1f MB\n", kRecords, fileMb);

    // Memory first, while the process has not yet touched big blocks.
    {
        // The memory figures are taken before the timing runs, so they are measured from a process
        // that has not yet held big blocks.
        DirectoryTable table;
        qint64 resting = 0;
        // The table outlives the lambda, so the resting figure counts what the loaded table keeps.
        const double loadPeak = PeakMb([&] { table.Open(g_path); }, &resting);
        const QString copy = g_path + QStringLiteral(".mem");
        QFile::remove(copy);
        QFile::copy(g_path, copy);
        DirectoryTable edited;
        const double flushPeak = PeakMb([&] {
            edited.Open(copy);
            for (int i = 0; i < 1000; ++i)
                edited.SetField(i * 100, DirectoryTable::Title, QStringLiteral("Edited title %1").arg(i));
            edited.Flush();
        });
        std::printf("memory: load peak %.1f MB (%.2f bytes per file byte), resident after load %.1f MB, "
                    "open+edit+flush peak %.1f MB (%.2f bytes per file byte)\n",
            loadPeak, loadPeak / fileMb, resting / 1024.0, flushPeak, flushPeak / fileMb);
        QFile::remove(copy);
    }

    DirectoryTable table;
    // All ten Opens reuse one table object, and the scan below reads whatever the last Open
    // loaded.
    const double load = BestMs(10, [&] { table.Open(g_path); });
    const double scan = BestMs(10, [&] {
        qsizetype total = 0;
        for (int row = 0; row < table.RecordCount(); ++row)
            total += table.AsText(row, DirectoryTable::Title).size();
        benchmark::DoNotOptimize(total);
    });
    const QString copy = g_path + QStringLiteral(".flush");
    QFile::remove(copy);
    QFile::copy(g_path, copy);
    DirectoryTable edited;
    edited.Open(copy);
    int round = 0;
    const double flush = BestMs(10, [&] {
        ++round;
        for (int i = 0; i < 1000; ++i)
            edited.SetField(i * 100, DirectoryTable::Title, QStringLiteral("Edited %1 %2").arg(i).arg(round));
        edited.Flush();
    });
    std::printf("table: load %.1f ms, scan of TITLE %.1f ms, 1000 SetField + Flush %.1f ms (best of 10)\n",
        load, scan, flush);

    // The script is looked up next to this source file through __FILE__, so the source tree must
    // still be at the path used when building.
    const QString script
        = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/python_csv_load.py");
    QProcess python;
    python.start(QStringLiteral("python3"), { script, g_path, QStringLiteral("5") });
    // Waits up to five minutes. On a timeout, a failure to start or a non-zero exit, the
    // comparison is skipped and the error text is printed.
    if (!python.waitForFinished(300000) || python.exitCode() != 0) {
        std::printf("python: not run (%s)\n", qPrintable(python.errorString()));
        return;
    }
    double pyLoad = 0, pyScan = 0;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        // mid(10) skips "load+scan " and mid(5) skips "load ". Because of the space, a "load+scan"
        // line never matches the "load " test.
        if (line.startsWith("load+scan "))
            pyScan = line.mid(10).toDouble();
        else if (line.startsWith("load "))
            pyLoad = line.mid(5).toDouble();
    }
    // For example, Python at 400 ms against a table load of 100 ms prints 4.0x. The second ratio
    // compares Python's load and scan with the table's load plus scan.
    std::printf("python csv: load %.1f ms, load+scan %.1f ms (best of 5); table is %.1fx faster to load, "
                "%.1fx faster to load and scan\n",
        pyLoad, pyScan, pyLoad / load, pyScan / (load + scan));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_path = dir.filePath(QStringLiteral("directories.csv"));
    // The generated file is written once and then shared read-only by Summary and every benchmark.
    if (!velmora::bench::WriteDirectoryDatabase(g_path, kRecords)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(g_path));
        return 1;
    }
    Summary();
    // Flushing here puts Summary's lines ahead of anything the benchmark library prints.
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
