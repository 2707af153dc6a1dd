// The database manager's target check against local hosts: the whole check's time,
// memory over the run, and the longest gap between paint events while it runs.
//
//   target_check_bench            400 targets over 20 hosts of 127.0.0.0/8, a third never answering
//   target_check_bench 100000     a table of 100,000 rows: 15 s of checking, then Cancel

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <httplib.h>

#include "common/target_check.h"
#include "launcher/db_manager.h"
#include "support/temp_data_folder.h"

using namespace velmora;

namespace {

// Reads the VmRSS value from /proc/self/status in kB; mid(6) skips the six characters of "VmRSS:".
// It returns 0 when the file cannot be read or the line is missing.
long RssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A host of 127.0.0.0/8: "/ok" answers at once, "/silent" holds the
// connection without a word for longer than the check waits.
class Host final
{
public:
    explicit Host(const std::string& address)
        : m_address(address)
    {
        // Each server handles at most four requests at once; further requests to the same host
        // wait for a free worker.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(4); };
        // Paths are regular expressions, so /ok/ and /silent/ take any row number.
        m_server.Get(R"(/ok/\d+)",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/html"); });
        m_server.Get(R"(/silent/\d+)", [this](const httplib::Request&, httplib::Response& res) {
            // The silent handler waits up to 60 × 100 ms = 6 s, checking m_stop on each step, so a
            // server being torn down is not held for the full wait.
            for (int i = 0; i < 60 && !m_stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            res.set_content("late", "text/html");
        });
        // bind_to_any_port picks a free port on the given loopback address; listening then runs on
        // its own thread.
        m_port = m_server.bind_to_any_port(address);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // The constructor waits until the server runs, so its URLs answer as soon as a Host
        // exists.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~Host()
    {
        // m_stop is set before stop(), so silent handlers end their wait within 100 ms and join()
        // does not wait out the full 6 s.
        m_stop = true;
        m_server.stop();
        m_thread.join();
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://%1:%2%3").arg(QString::fromStdString(m_address)).arg(m_port).arg(path);
    }

private:
    std::string m_address;
    httplib::Server m_server;
    std::thread m_thread;
    // m_stop is atomic because the destructor writes it on the main thread while handlers read it
    // on the pool's threads.
    std::atomic<bool> m_stop { false };
    int m_port = 0;
};

// Paints as often as it may; the gaps between its paint events are what the
// user would see as a frozen window.
class Ticker final : public QWidget
{
public:
    explicit Ticker(QWidget* parent)
        : QWidget(parent)
    {
        // The 10 ms timer only schedules paints; a paint event arrives only when the event loop
        // runs, so a long gap means the loop was blocked.
        setFixedSize(8, 8);
        connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
        m_timer.start(10);
        m_clock.start();
    }
    qint64 longestGap() const { return m_longest; }
    // When the longest gap ended, in ms after the last reset.
    qint64 longestGapEnd() const { return m_longestEnd; }
    int paints() const { return m_paints; }
    void reset()
    {
        m_longest = 0;
        m_paints = 0;
        // reset() starts the next gap at the moment of the reset rather than at the last paint
        // before it, and m_start is what longestGapEnd counts from.
        m_last = m_clock.elapsed();
        m_start = m_last;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qint64 now = m_clock.elapsed();
        // Only a gap longer than every earlier one replaces the record, and its end is stored
        // relative to the reset.
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_longestEnd = now - m_start;
        }
        m_last = now;
        ++m_paints;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestEnd = 0;
    qint64 m_start = 0;
    int m_paints = 0;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The first argument is the row count, 400 by default; any count above 400 selects the large
    // run, which has no silent rows and is cancelled after 15 s.
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 400;
    const bool big = rows > 400;
    test::TempDataFolder data;

    std::vector<std::unique_ptr<Host>> hosts;
    for (int i = 0; i < 20; ++i)
        hosts.push_back(std::make_unique<Host>(
            QStringLiteral("127.%1.%2.%3").arg(i * 12 + 1).arg(i * 7 % 250).arg(i * 3 + 2).toStdString()));

    // The database is pipe-separated with CRLF line ends; the URL column points at the local
    // hosts, and the form column carries the target URL.
    QByteArray table = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";
    int silent = 0;
    for (int row = 0; row < rows; ++row) {
        // A third never answers, spread over every host.
        const bool quiet = !big && row % 3 == 0;
        silent += quiet;
        // Row r goes to host r mod 20; because 3 and 20 share no factor, the silent rows fall on
        // every host.
        const QString address = hosts[size_t(row % 20)]->url(
            (quiet ? QStringLiteral("/silent/") : QStringLiteral("/ok/")) + QString::number(row));
        table += "Target " + QByteArray::number(row) + "|http://t" + QByteArray::number(row) + ".example/|"
            + address.toUtf8() + "|1|English|free|0\r\n";
    }
    // The database is written before TDbManager is built.
    data.write(QStringLiteral("db/Arvent.csv"), table);

    const long rssBefore = RssKb();
    TDbManager manager;
    manager.resize(820, 425);
    manager.show();
    Ticker ticker(&manager);
    ticker.move(2, 2);
    ticker.show();
    // qWait runs the event loop for 200 ms so that the window shows and settles before its
    // resident size is read.
    QTest::qWait(200);
    const long rssShown = RssKb();

    QElapsedTimer clock;
    clock.start();
    long rssPeak = rssShown;
    QTimer sampler;
    // Memory is sampled every 500 ms, so a peak that falls between two samples is not seen.
    QObject::connect(&sampler, &QTimer::timeout, [&] { rssPeak = std::max(rssPeak, RssKb()); });
    sampler.start(500);
    // The ticker is reset just before the click, so its gaps and their end times are counted from
    // the start of the check.
    ticker.reset();
    manager.findChild<QPushButton*>(QStringLiteral("CheckTargetsBtn"))->click();

    if (big) {
        // qWaitFor keeps the event loop running until 15 s have passed, giving up after 20 s.
        QTest::qWaitFor([&] { return clock.elapsed() >= 15000; }, 20000);
        // The number of checked rows at 15 s gives the rate printed as done / 15.
        const int done = manager.Check()->doneCount();
        QElapsedTimer cancelClock;
        cancelClock.start();
        manager.findChild<QPushButton*>(QStringLiteral("CancelCheckBtn"))->click();
        // This measures only the synchronous handling of the Cancel click; the line below reports
        // whether the check was still running after it.
        const qint64 cancelMs = cancelClock.elapsed();
        std::printf("rows %d: %d checked in 15 s (%.0f/s), Cancel took %lld ms (check running after: %s)\n",
            rows, done, done / 15.0, static_cast<long long>(cancelMs),
            manager.Check()->isRunning() ? "yes" : "no");
    } else {
        // The small run waits up to 300 s for the check to end on its own.
        QTest::qWaitFor([&] { return !manager.Check()->isRunning(); }, 300000);
        std::printf("rows %d (%d never answering) over 20 hosts: whole check %.1f s\n", rows, silent,
            clock.elapsed() / 1000.0);
    }
    std::printf("longest gap between paint events: %lld ms, ending %.1f s after the click (%d paints)\n",
        static_cast<long long>(ticker.longestGap()), ticker.longestGapEnd() / 1000.0, ticker.paints());
    std::printf("RSS: %ld kB before the window, %ld kB shown, %ld kB peak during the check, %ld kB after\n",
        rssBefore, rssShown, rssPeak, RssKb());
    std::printf(
        "status: %s\n", qPrintable(manager.findChild<QLabel*>(QStringLiteral("CheckStatus"))->text()));
    return 0;
}
