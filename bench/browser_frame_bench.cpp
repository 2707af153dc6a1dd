// Next in the submission frame against a local server: record the outcome,
// open the next page, look up its live rank, wait for the load. Also the
// longest stretch without event processing during Next (the window must keep
// painting while the network works).
#include <chrono>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/data_folder.h"
#include "common/endpoints.h"
#include "gui/browser_frame.h"
#include "support/fake_program.h"
#include "support/temp_data_folder.h"

using namespace velmora;

namespace {

// This is the port the kernel picked in StartServer. Url builds every address from it, so
// StartServer must run before BenchCell or OverrideEndpoint use it.
int g_port = 0;
// main shuts this socket down at the end, which makes the blocked accept in Serve fail so the
// server thread returns.
int g_listener = -1;

// A tiny HTTP/1.0 server on 127.0.0.1: one answer per connection.
void Serve()
{
    // Connections are answered one at a time on the server thread. The loop ends only when accept
    // returns a negative value.
    for (;;) {
        const int client = accept(g_listener, nullptr, nullptr);
        if (client < 0)
            return;
        std::string request;
        char buffer[4096];
        // Reads until the blank line that ends the headers, or until the peer closes the
        // connection or a read fails. Any request body is ignored.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, size_t(n));
        }
        std::string body = "home";
        std::string type = "text/html";
        // rfind with position 0 is a prefix test. Paths starting with "/form" get a page with
        // title and description fields, and paths starting with "/tbr" get the plain-text rank
        // line. Any other path, such as "/home/", gets "home".
        if (request.rfind("GET /form", 0) == 0)
            body = "<html><body><form><input name=title><textarea name=description></textarea>"
                   "</form></body></html>";
        else if (request.rfind("GET /tbr", 0) == 0) {
            body = "Rank_1:1:4\n";
            type = "text/plain";
        }
        // Content-Length together with Connection: close tells the client where the answer ends.
        const std::string answer = "HTTP/1.0 200 OK\r\nContent-Type: " + type
            + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        (void)!write(client, answer.data(), answer.size());
        close(client);
    }
}

void StartServer()
{
    g_listener = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so the kernel picks a free port; getsockname reads
    // that port back.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(g_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(g_listener, 64);
    socklen_t length = sizeof address;
    getsockname(g_listener, reinterpret_cast<sockaddr*>(&address), &length);
    g_port = ntohs(address.sin_port);
}

QString Url(const char* path)
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(g_port).arg(QLatin1String(path));
}

// A directory list of pages served by the bench's own server.
QString BenchCell(int row, int column)
{
    // Only columns 0, 1, 3 and 6 have values: a name per row, the server's "/home/" and "/form"
    // addresses, and the text "4". Every other column is empty.
    switch (column) {
    case 0:
        return QStringLiteral("Directory %1").arg(row);
    case 1:
        return Url("/home/");
    case 3:
        return QStringLiteral("4");
    case 6:
        return Url("/form");
    default:
        return {};
    }
}

void NextToLoaded(benchmark::State& state)
{
    // The record goes to the data folder, a temporary one.
    velmora::test::TempDataFolder data;
    // This runs after TempDataFolder has been constructed, so the folder is created inside the
    // temporary location.
    EnsureDataFolder();
    velmora::test::FakeProgram program;
    program.profileName = QStringLiteral("Bench");
    TBrowserFrame frame(program, BenchCell);
    frame.resize(900, 600);
    frame.show();
    auto* next = frame.findChild<QPushButton*>(QStringLiteral("NextBtn"));
    qint64 worstGap = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    // A tick can fire only while events are being processed. Each tick stores the time since the
    // previous tick, so worstGap ends up as the longest stretch without event processing during
    // the clicks.
    QObject::connect(&ticker, &QTimer::timeout, [&] { worstGap = qMax(worstGap, sinceTick.restart()); });
    QList<int> rows;
    // With 1,000 rows in the session, the 50 timed iterations never run out of pages.
    for (int i = 0; i < 1000; ++i)
        rows << i;
    frame.StartSession(rows);
    QElapsedTimer waited;
    waited.start();
    // Before timing starts, the loop runs events for up to 15 s while the session opens its first
    // page.
    while (frame.IsBusy() && waited.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (auto _ : state) {
        sinceTick.start();
        ticker.start();
        const auto start = std::chrono::steady_clock::now();
        // click() returns only when Next's handlers return, so the measured time covers everything
        // those handlers do synchronously.
        next->click();
        const auto end = std::chrono::steady_clock::now();
        ticker.stop();
        // Because the benchmark uses manual time, only the span around click() counts; starting
        // and stopping the ticker is left out.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // restart() returns milliseconds, and the maximum is taken over all iterations together.
    state.counters["worst_gap_ms"] = double(worstGap);
}
BENCHMARK(NextToLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used only when no platform has already been chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    StartServer();
    std::thread serverThread(Serve);
    // Page-rank requests are sent to the local server's root.
    OverrideEndpoint(QLatin1String(endpoint::PageRankHost), Url(""));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The shutdown wakes the accept call blocked on the server thread before the socket is closed
    // and the thread joined.
    shutdown(g_listener, SHUT_RDWR);
    close(g_listener);
    serverThread.join();
    return 0;
}
