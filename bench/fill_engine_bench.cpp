// Time of one website-plan run on large pages, measured inside the page, and
// the calls between C++ and the page per run. Needs the browser, so it runs
// its own QApplication instead of the benchmark library's main.
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 bin/fill_engine_bench [runs]

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "browser/fill_engine.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// forms x perForm controls and wrappers; names mix plan names with others so
// that many steps find something and every walk sees the whole page.
QString BuildPage(int forms, int perForm, bool inputsOnly = false)
{
    const auto& steps = WebsiteFillPlan().steps;
    QString html = u"<!DOCTYPE html><html><head><title>bench</title></head><body>"_s;
    int n = 0;
    for (int f = 0; f < forms; ++f) {
        html += u"<form id='f%1'>"_s.arg(f);
        // A name used twice in one form would end the run at the first form step.
        QSet<QString> used;
        for (int i = 0; i < perForm; ++i, ++n) {
            QString name = steps[size_t(n) % steps.size()].name;
            if (n % 3 != 0 || used.contains(name))
                name = u"other%1"_s.arg(n);
            used.insert(name);
            switch (inputsOnly ? 0 : n % 5) {
            case 0:
                html += u"<input name=\"%1\">"_s.arg(name.toHtmlEscaped());
                break;
            case 1:
                html += u"<textarea name=\"%1\"></textarea>"_s.arg(name.toHtmlEscaped());
                break;
            case 2:
                html += u"<span>label %1</span>"_s.arg(n);
                break;
            case 3:
                html += u"<select name=\"%1\"><option>a</option></select>"_s.arg(name.toHtmlEscaped());
                break;
            default:
                html += u"<div></div>"_s;
            }
        }
        html += u"</form>"_s;
    }
    return html + u"</body></html>"_s;
}

FillProfile Profile()
{
    FillProfile p;
    p.project = u"bench"_s;
    p.titles = { u"Title one"_s, u"Title two"_s };
    p.descriptions = { u"Description"_s };
    for (const FillStep& s : WebsiteFillPlan().steps)
        p.values.insert(s.source, s.source + u" value"_s);
    return p;
}

bool Load(QWebEngineView& view, const QString& html)
{
    QEventLoop loop;
    bool ok = false;
    QObject::connect(view.page(), &QWebEnginePage::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    view.page()->setHtml(html, QUrl(u"http://bench.invalid/"_s));
    loop.exec();
    return ok;
}

// CPU time of this process; with QTWEBENGINE_CHROMIUM_FLAGS=--single-process
// the renderer runs inside it, which gives a figure that a loaded machine
// does not inflate.
double CpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Figures
{
    std::vector<double> page, wall, cpu;
    int trips = 0, filled = 0, steps = 0;
};

void Print(const char* label, Figures& f)
{
    if (f.page.empty())
        return;
    std::sort(f.page.begin(), f.page.end());
    std::sort(f.wall.begin(), f.wall.end());
    std::sort(f.cpu.begin(), f.cpu.end());
    std::printf("%-44s runs %3zu  steps %d  filled %3d  in-page ms: min %6.2f median %6.2f max %6.2f  "
                "wall ms median %6.2f  process CPU ms median %6.2f  round trips/run %d\n",
        label, f.page.size(), f.steps, f.filled, f.page.front(), f.page[f.page.size() / 2], f.page.back(),
        f.wall[f.wall.size() / 2], f.cpu[f.cpu.size() / 2], f.trips);
}

bool RunOnce(QWebEngineView& view, Figures& f, quint32 seed)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuMs();
    const FillTrace t = AutoFillPageAndWait(view.page(), WebsiteFillPlan(), Profile(), seed, {});
    f.cpu.push_back(CpuMs() - cpu);
    f.wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (t.outcome != FillTrace::Outcome::Completed) {
        std::fprintf(stderr, "run ended: %s\n", qPrintable(t.error + t.endReason));
        return false;
    }
    if (getenv("FILL_BENCH_DETAIL"))
        std::printf("  %.2f ms (by name %.2f, form %.2f, text areas %.2f)\n", t.pageMs,
            t.pageMsByPrimitive.value(u"FillByName"_s), t.pageMsByPrimitive.value(u"FillFormInput"_s),
            t.pageMsByPrimitive.value(u"FillTextAreas"_s));
    f.page.push_back(t.pageMs);
    f.trips = std::max(f.trips, t.roundTrips);
    f.filled = t.filledCount();
    f.steps = int(t.steps.size());
    return true;
}

// First run on a freshly loaded page (what a directory's page gets), then
// runs repeated on the filled page (the later load reports of that page).
void Measure(QWebEngineView& view, const char* label, const QString& html, int runs)
{
    Figures fresh, repeated;
    for (int r = 0; r < runs; ++r) {
        if (!Load(view, html) || !RunOnce(view, fresh, quint32(r)))
            return;
        if (!RunOnce(view, repeated, quint32(r)))
            return;
    }
    Print((std::string(label) + ", fresh page").c_str(), fresh);
    Print((std::string(label) + ", filled again").c_str(), repeated);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    QWebEngineView view;
    view.resize(800, 600);
    view.show();
    if (const char* dump = getenv("FILL_BENCH_DUMP")) {
        QFile out(QString::fromLocal8Bit(dump));
        if (out.open(QIODevice::WriteOnly))
            out.write(BuildPage(20, 249).toUtf8());
    }
    // 20 forms x 249 children + 20 forms + html/head/title/body = 5,004 elements.
    Measure(view, "5,000 elements, 20 forms", BuildPage(20, 249), runs);
    Measure(view, "one form of 10,000 inputs", BuildPage(1, 10000, true), std::max(1, runs / 4));
    return 0;
}
