// The selection window over a generated 100,000-record database with a
// profile that records 20,000 of its titles as submitted: "Select all
// directories except submitted ones" from the click to the repainted window,
// and, for scale, one record lookup of the kind a per-row selection would
// repeat 100,000 times.

#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include "bench/directory_gen.h"
#include "browser/fill_engine.h"
#include "common/data_folder.h"
#include "common/ini_file.h"
#include "gui/submission_selection_window.h"
#include "submission/directory_selection.h"
#include "submission/directory_table.h"
#include "submission/fill_plan.h"
#include "submission/submission_record.h"
#include "support/fake_program.h"
#include "support/temp_data_folder.h"
#include "website/arvent_program.h"

using namespace velmora;

namespace {

// kRecords / kSubmitted is 5, the step of the loop in main that marks records as submitted.
constexpr int kRecords = 100000;
constexpr int kSubmitted = 20000;

// The website program's names with the open profile "Bench".
class BenchProgram final : public velmora::test::FakeProgram
{
public:
    BenchProgram() { profileName = QStringLiteral("Bench"); }
};

// Each benchmark reads g_window, which main sets only after the window is shown and before
// RunSpecifiedBenchmarks; it is null until then.
BenchProgram g_program;
SubmissionSelectionWindow* g_window = nullptr;

// Reads the Linux /proc/self/status file and returns the first number after the line that starts
// with `key`, in kB: "VmRSS:   123456 kB" gives 123456. It returns 0 when the file cannot be
// opened or no line matches.
long StatusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return 0;
}

void BM_SelectNotSubmitted(benchmark::State& state)
{
    // Both radio buttons are found by object name; a missing name would give a null pointer here.
    auto* none = g_window->findChild<QRadioButton*>(QStringLiteral("SelectNoneRadio"));
    auto* notSubmitted = g_window->findChild<QRadioButton*>(QStringLiteral("SelectDirNotSubRadio"));
    for (auto _ : state) {
        // The click on "none" runs with the timer paused, so each timed iteration starts from an
        // empty selection and measures only the click on "not submitted".
        state.PauseTiming();
        none->click();
        QApplication::processEvents();
        state.ResumeTiming();
        notSubmitted->click();
        // repaint() paints at once instead of scheduling a paint, so the timed span ends with the
        // window repainted; processEvents then runs whatever the click queued.
        g_window->repaint();
        QApplication::processEvents();
    }
    // After the loop the "Selected" label must read 100,000 − 20,000 = 80,000, or the run is
    // reported as an error.
    const int selected = g_window->findChild<QLabel*>(QStringLiteral("Selected"))->text().toInt();
    state.counters["selected"] = selected;
    if (selected != kRecords - kSubmitted)
        state.SkipWithError("wrong selection");
}
// UseRealTime makes the library use wall-clock time, which includes the painting and event
// handling, instead of CPU time.
BENCHMARK(BM_SelectNotSubmitted)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves of the selection: reading the record once, and the pass
// over the rows.
void BM_ReadRecord(benchmark::State& state)
{
    // Each iteration loads the submitted set from the profile file again, so this is the cost of
    // reading the record once.
    for (auto _ : state)
        benchmark::DoNotOptimize(SubmittedSet::Load(g_program.ProfileFile()).size());
}
BENCHMARK(BM_ReadRecord)->Unit(benchmark::kMillisecond);

void BM_ComputeSelection(benchmark::State& state)
{
    // The set is loaded once, outside the loop, so only the pass over the table's rows is timed.
    const SubmittedSet submitted = SubmittedSet::Load(g_program.ProfileFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeSelection(g_window->Table(), SelectionKind::NotSubmitted, submitted));
}
BENCHMARK(BM_ComputeSelection)->Unit(benchmark::kMillisecond);

void BM_OneRecordLookup(benchmark::State& state)
{
    const QString file = g_program.ProfileFile();
    // The title of the last row in the table.
    const QString title = g_window->Cell(kRecords - 1, ListTitle);
    for (auto _ : state)
        benchmark::DoNotOptimize(IsDirectorySubmitted(file, title));
}
// Iterations(20) fixes the run count instead of letting the library choose it.
BENCHMARK(BM_OneRecordLookup)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // The platform is set before QApplication is built, because the application reads it at
    // construction; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velmora::test::TempDataFolder data;
    QApplication app(argc, argv);
    EnsureDataFolder();
    const QString database = GetDataFolder() + QStringLiteral("db/Arvent.csv");
    // Any earlier database is removed so the generator writes into a fresh file; main returns 1 if
    // the write fails.
    QFile::remove(database);
    if (!bench::WriteDirectoryDatabase(database, kRecords))
        return 1;

    // The profile records every fifth title of the database.
    {
        // The table, profile and batch live in this block, so they are destroyed before the window
        // opens the same files.
        DirectoryTable table;
        table.Open(database);
        IniFile profile(g_program.ProfileFile());
        IniBatch batch(profile);
        // The row steps by 5, so rows 0, 5, …, 99,995 are marked: exactly 20,000 keys.
        for (int row = 0; row < kRecords; row += kRecords / kSubmitted)
            profile.WriteString(QStringLiteral("Directories"),
                DirectoryRecordKey(table.AsText(row, DirectoryTable::Title)), QStringLiteral("1"));
        // The writes are gathered by the IniBatch and stored by commit().
        batch.commit();
    }

    // Resident size is read before the window is built; the difference after showing it is the
    // window's own memory.
    const long before = StatusKb("VmRSS:");
    SubmissionSelectionWindow window(g_program);
    window.show();
    QApplication::processEvents();
    // g_window is set only after show() and processEvents(), so the benchmarks start with a window
    // that has been laid out.
    g_window = &window;
    std::printf("selection window with %d records: %.1f MB more resident, peak %.1f MB for the process\n",
        kRecords, (StatusKb("VmRSS:") - before) / 1024.0, StatusKb("VmHWM:") / 1024.0);

    // Benchmark flags are parsed here, after QApplication has already taken its own arguments from
    // argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // VmHWM is the peak resident size of the whole process, so this covers every benchmark run.
    std::printf("process peak after the runs: %.1f MB\n", StatusKb("VmHWM:") / 1024.0);
    return 0;
}
