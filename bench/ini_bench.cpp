// INI service on a profile file whose "Directories" section holds 20,000 keys.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/atomic_save.h"
#include "common/ini_file.h"
#include "submission/submission_record.h"

using namespace velmora;

namespace {

// 20,000 keys in the Directories section, and kKeys / 2 is the key that BM_ReadOneKey looks up.
constexpr int kKeys = 20000;

QString Title(int i)
{
    return QStringLiteral("Web Directory Number %1").arg(i);
}

const QByteArray& Profile()
{
    // The lambda is called once to build the static, so every Fixture writes the same bytes
    // without rebuilding them.
    static const QByteArray bytes = [] {
        QString text = QStringLiteral("[Profile]\r\nName=bench\r\nUrl=http://www.example.com/\r\n"
                                      "Titles=3\r\nDescriptions=2\r\n[Directories]\r\n");
        for (int i = 0; i < kKeys; ++i)
            text += Title(i) + QStringLiteral("=1\r\n");
        // toLatin1 keeps every character, because the generated text is plain ASCII.
        return text.toLatin1();
    }();
    return bytes;
}

struct Fixture
{
    QTemporaryDir dir;
    // dir is declared before path, so the directory exists by the time path's initializer calls
    // filePath.
    QString path = dir.filePath(QStringLiteral("bench.vlm"));
    // Every benchmark starts from a freshly written profile in its own temporary directory.
    Fixture() { AtomicSave(path, Profile()); }
};

void BM_ReadOneKey(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(IsDirectorySubmitted(f.path, Title(kKeys / 2)));
}
BENCHMARK(BM_ReadOneKey)->Unit(benchmark::kMillisecond);

void BM_MissingKey(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            IniReadString(f.path, QStringLiteral("Directories"), QStringLiteral("absent")));
}
BENCHMARK(BM_MissingKey)->Unit(benchmark::kMillisecond);

void BM_LoadRecordAndTestAll(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        // The record is loaded once per iteration, and the 20,000 membership tests then run
        // against that loaded set.
        const SubmittedSet set = SubmittedSet::Load(f.path);
        int hits = 0;
        for (int i = 0; i < kKeys; ++i)
            hits += set.contains(Title(i));
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_LoadRecordAndTestAll)->Unit(benchmark::kMillisecond);

void BM_BatchSave200(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        // Timing is paused while the file is restored, so each timed round starts from the
        // original 20,000 keys without counting the restore.
        state.PauseTiming();
        AtomicSave(f.path, Profile());
        state.ResumeTiming();
        IniFile ini(f.path);
        // The 200 writes are grouped under one IniBatch and committed once, for comparison with
        // BM_SingleWrites200, which writes without a batch.
        IniBatch batch(ini);
        for (int i = 0; i < 200; ++i)
            ini.WriteString(QStringLiteral("Directories"), QStringLiteral("New Directory %1").arg(i),
                QStringLiteral("1"));
        batch.commit();
    }
}
BENCHMARK(BM_BatchSave200)->Unit(benchmark::kMillisecond);

// For comparison: the same 200 keys, one save each.
void BM_SingleWrites200(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        AtomicSave(f.path, Profile());
        state.ResumeTiming();
        IniFile ini(f.path);
        for (int i = 0; i < 200; ++i)
            ini.WriteString(QStringLiteral("Directories"), QStringLiteral("New Directory %1").arg(i),
                QStringLiteral("1"));
    }
}
// Three iterations are fixed to keep this unbatched variant short.
BENCHMARK(BM_SingleWrites200)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MarkOne(benchmark::State& state)
{
    Fixture f;
    int i = 0;
    // i % 50 cycles through 50 names, so after the first 50 iterations each call marks a key that
    // is already there.
    for (auto _ : state)
        MarkDirectorySubmitted(f.path, QStringLiteral("Marked %1").arg(i++ % 50));
}
BENCHMARK(BM_MarkOne)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmark library supplies main here, because this benchmark needs no application object.
BENCHMARK_MAIN();
