// Submission report over a 100,000-record database whose profile records
// 20,000 titles: the report buffer, and the report shown in the browser.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "browser/fill_engine.h"
#include "common/atomic_save.h"
#include "directory_gen.h"
#include "gui/submission_program.h"
#include "gui/submission_report_window.h"
#include "submission/directory_table.h"
#include "submission/fill_plan.h"
#include "submission/report_generator.h"
#include "submission/submission_record.h"
#include "support/fake_program.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRecords = 100000;
// Submitted titles; REPORT_BENCH_SUBMITTED changes it to see how showing scales.
const int kSubmitted = qEnvironmentVariableIsSet("REPORT_BENCH_SUBMITTED")
    ? qMax(1, qEnvironmentVariableIntValue("REPORT_BENCH_SUBMITTED"))
    : 20000;

struct Data
{
    QTemporaryDir dir;
    QString profile = dir.filePath(u"bench.vlm"_s);
    DirectoryTable table;

    Data()
    {
        const QString db = dir.filePath(u"Arvent.csv"_s);
        bench::WriteDirectoryDatabase(db, kRecords);
        table.Open(db);
        // Every fifth title recorded, as a profile file written in UTF-16LE.
        QString text
            = u"[Owner]\r\nTitle-0=Bench title\r\nDescription-0=Bench description\r\n[Directories]\r\n"_s;
        for (int r = 0; r < kRecords; r += qMax(1, kRecords / kSubmitted))
            text += DirectoryRecordKey(table.AsText(r, DirectoryTable::Title)) + u"=1\r\n";
        QStringEncoder encoder(QStringEncoder::Utf16LE);
        const QByteArray body = encoder.encode(text);
        AtomicSave(profile, QByteArray("\xFF\xFE", 2) + body);
    }
};

Data& Shared()
{
    static Data data;
    return data;
}

WebsiteReportValues Values()
{
    WebsiteReportValues v;
    v.profile = u"bench"_s;
    v.url = u"http://www.example.com/"_s;
    v.titles = { u"Bench title"_s };
    v.descriptions = { u"Bench description"_s };
    return v;
}

// The report of a website profile "bench".
class BenchProgram final : public velmora::test::FakeProgram
{
public:
    BenchProgram()
    {
        profileName = u"bench"_s;
        reportProfile = [](ReportInput& input) {
            input.labels = DefaultReportLabels(ReportKind::Website);
            AddWebsiteReportRows(input, Values());
        };
    }
};

void BM_SubmittedSetLoad(benchmark::State& state)
{
    Data& d = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(SubmittedSet::Load(d.profile).size());
}
BENCHMARK(BM_SubmittedSetLoad)->Unit(benchmark::kMillisecond);

void BM_DirectoryRows(benchmark::State& state)
{
    Data& d = Shared();
    const SubmittedSet set = SubmittedSet::Load(d.profile);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportDirectoryRows(d.table, set).size());
}
BENCHMARK(BM_DirectoryRows)->Unit(benchmark::kMillisecond);

void BM_BuildLines(benchmark::State& state)
{
    Data& d = Shared();
    ReportInput input;
    input.labels = DefaultReportLabels(ReportKind::Website);
    AddWebsiteReportRows(input, Values());
    input.directories = ReportDirectoryRows(d.table, SubmittedSet::Load(d.profile));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildReportLines(input).size());
}
BENCHMARK(BM_BuildLines)->Unit(benchmark::kMillisecond);

// What Generate does before the browser: profile rows, the record read once,
// the scan with progress, the lines.
void BM_ReportBuffer(benchmark::State& state)
{
    Data& d = Shared();
    qsizetype lines = 0;
    for (auto _ : state) {
        ReportInput input;
        input.labels = DefaultReportLabels(ReportKind::Website);
        AddWebsiteReportRows(input, Values());
        qsizetype seen = 0;
        input.directories = ReportDirectoryRows(
            d.table, SubmittedSet::Load(d.profile), [&](qsizetype row, qsizetype) { seen = row; });
        StampReportNow(input);
        lines = BuildReportLines(input).size();
        benchmark::DoNotOptimize(seen);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ReportBuffer)->Unit(benchmark::kMillisecond);

// Milliseconds from the start of the load to the first contentful paint, as
// the page's own performance timeline has it (read from an isolated world:
// page scripts are off in the report view).
double FirstPaintMs(QWebEngineView* view)
{
    double ms = -1;
    bool done = false;
    view->page()->runJavaScript(
        u"(performance.getEntriesByName('first-contentful-paint')[0] || {startTime: -1}).startTime"_s,
        QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
            ms = v.toDouble();
            done = true;
        });
    QEventLoop wait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
        if (done)
            wait.quit();
    });
    poll.start(5);
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    wait.exec();
    return ms;
}

// Generate until the browser reports the document loaded.
void BM_GenerateAndShow(benchmark::State& state)
{
    Data& d = Shared();
    // The window reads the record from the program's profile file, which
    // lies in the data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(d.dir.path()));
    BenchProgram program;
    const QString profileFile = program.ProfileFile();
    QDir().mkpath(QFileInfo(profileFile).absolutePath());
    QFile::remove(profileFile);
    QFile::copy(d.profile, profileFile);

    SubmissionReportWindow window(program, [&d] { return &d.table; });
    window.show();
    double firstPaint = -1;
    for (auto _ : state) {
        QEventLoop loop;
        bool ok = false;
        QObject::connect(&window, &SubmissionReportWindow::reportShown, &loop, [&](bool shown) {
            ok = shown;
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        window.GenerateBtnClick();
        loop.exec();
        if (!ok)
            state.SkipWithError("report not shown");
        firstPaint = FirstPaintMs(window.ReportBrowser());
    }
    state.counters["lines"] = double(window.BrowserSource().size());
    // The renderer's first contentful paint, counted from the start of the
    // load: when the first screen of the report appeared.
    state.counters["first_paint_ms"] = firstPaint;
}
BENCHMARK(BM_GenerateAndShow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
