// The target check against real local servers: every state, the limits seen by the servers, cancel.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "common/target_check.h"
#include "support/print_qstring.h"
#include "support/raw_server.h"
#include "support/test_server.h"

using namespace velmora;
using velmora::test::ClosedPort;
using velmora::test::RawServer;
using velmora::test::TestServer;

namespace {

// Counts requests under way per host and overall, and keeps the highest counts.
struct Concurrency
{
    // Guards all four counters, because the handlers run on several server threads at once.
    std::mutex mutex;
    // Counts the requests currently in progress, keyed by the Host header value.
    std::map<std::string, int> now;
    // Holds the highest value that now[host] ever reached, so a host appears here once its first
    // request has started.
    std::map<std::string, int> peak;
    int total = 0;
    int peakTotal = 0;

    void enter(const std::string& host)
    {
        std::lock_guard lock(mutex);
        // Increments first and compares afterwards. If a host already has one request in flight,
        // now becomes 2 and so does peak, which the per-host test rejects.
        peak[host] = std::max(peak[host], ++now[host]);
        peakTotal = std::max(peakTotal, ++total);
    }
    // Only the current counts drop here, so the peaks keep their maxima.
    void leave(const std::string& host)
    {
        std::lock_guard lock(mutex);
        --now[host];
        --total;
    }
};

// Each server listens on its own 127.0.0.x address, so the Host header tells the servers apart.
// The 150 ms pause keeps each request open long enough for overlaps to show up in seen.
void ServeSlowly(TestServer& server, Concurrency& seen)
{
    server.server().Get("/slow", [&seen](const httplib::Request& req, httplib::Response& res) {
        const std::string host = req.get_header_value("Host");
        seen.enter(host);
        // Long enough for the requests of one check to overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        seen.leave(host);
        res.set_content("ok", "text/plain");
    });
}

} // namespace

TEST(TargetCheck, EveryAnswerMapsToOneState)
{
    TestServer other(QStringLiteral("127.0.0.2"));
    other.server().Get(
        "/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    other.start();

    TestServer server;
    auto& s = server.server();
    s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    // A redirect on the same host is followed, and the result is Answers with the final status
    // 200.
    s.Get("/here", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    const std::string away = other.url(QStringLiteral("/ok")).toStdString();
    // A redirect to another host gives Moved with the status of the followed answer, and the
    // answer text names the new address, as checked at the end.
    s.Get("/away", [away](const httplib::Request&, httplib::Response& res) { res.set_redirect(away); });
    // A redirect to a scheme other than HTTP gives Moved, but the status stays 302 because it is
    // not followed.
    s.Get("/ftp",
        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/file"); });
    // A redirect to itself is given up as Error, with the last status 302.
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // These routes answer with no body. 401 and 403 become Refuses, 404 and 410 become Gone, and
    // 418, 500 and 503 become Error.
    for (int status : { 401, 403, 404, 410, 418, 500, 503 })
        s.Get("/" + std::to_string(status),
            [status](const httplib::Request&, httplib::Response& res) { res.status = status; });
    // A body far larger than anything the check may read.
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        // The provider writes up to 4096 blocks of 64 KiB, which is 256 MiB, and stops once the
        // sink is no longer writable. The case still expects Answers with 200 within the time
        // bound.
        res.set_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
            const std::string chunk(64 * 1024, 'x');
            for (int i = 0; i < 4096 && sink.is_writable(); ++i)
                if (!sink.write(chunk.data(), chunk.size()))
                    return false;
            sink.done();
            return true;
        });
    });
    server.start();
    // The silent server accepts connections but sends nothing, so only the time-out ends the
    // check, and the result is NoAnswer.
    RawServer silent({}); // accepts and never says a word

    struct Case
    {
        QString address;
        TargetState state;
        int status;
    };
    // Nothing listens on this port, so the connection is refused, and the result is NoAnswer with
    // status 0.
    const int closed = ClosedPort();
    // Status 0 means no HTTP answer arrived. A host that cannot be resolved counts as Gone, while
    // an empty address or a mailto address counts as Error.
    const std::vector<Case> cases = {
        { server.url(QStringLiteral("/ok")), TargetState::Answers, 200 },
        { server.url(QStringLiteral("/here")), TargetState::Answers, 200 },
        { server.url(QStringLiteral("/huge")), TargetState::Answers, 200 },
        { server.url(QStringLiteral("/away")), TargetState::Moved, 200 },
        { server.url(QStringLiteral("/ftp")), TargetState::Moved, 302 },
        { server.url(QStringLiteral("/401")), TargetState::Refuses, 401 },
        { server.url(QStringLiteral("/403")), TargetState::Refuses, 403 },
        { server.url(QStringLiteral("/404")), TargetState::Gone, 404 },
        { server.url(QStringLiteral("/410")), TargetState::Gone, 410 },
        { QStringLiteral("http://no-such-host.invalid/submit.php"), TargetState::Gone, 0 },
        { server.url(QStringLiteral("/418")), TargetState::Error, 418 },
        { server.url(QStringLiteral("/500")), TargetState::Error, 500 },
        { server.url(QStringLiteral("/503")), TargetState::Error, 503 },
        { server.url(QStringLiteral("/loop")), TargetState::Error, 302 },
        { QString(), TargetState::Error, 0 },
        { QStringLiteral("mailto:editor@example.com"), TargetState::Error, 0 },
        { QStringLiteral("http://127.0.0.1:%1/").arg(closed), TargetState::NoAnswer, 0 },
        { silent.url(), TargetState::NoAnswer, 0 },
    };
    QStringList addresses;
    for (const Case& c : cases)
        addresses << c.address;

    QElapsedTimer timer;
    timer.start();
    const std::vector<TargetCheckResult> results = TargetCheck::CheckAll(addresses, { 8, 1, 2 });
    // One result comes back per address in input order, which the index comparison below and
    // results[3] rely on.
    ASSERT_EQ(results.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].address.toStdString() + " " + results[i].answer.toStdString());
        // States are compared by name so that a failure prints something readable.
        EXPECT_EQ(TargetStateName(results[i].state), TargetStateName(cases[i].state));
        EXPECT_EQ(results[i].status, cases[i].status);
        // Every result, failures included, carries a valid check time and a non-empty answer text.
        EXPECT_TRUE(results[i].checkedAt.isValid());
        EXPECT_FALSE(results[i].answer.isEmpty());
    }
    // The huge body was never read, and the silent server cost one time-out.
    EXPECT_LT(timer.elapsed(), 6000);
    // results[3] is the "/away" case.
    EXPECT_TRUE(results[3].answer.contains(other.url(QStringLiteral("/ok"))));
}

TEST(TargetCheck, StateNamesReadBack)
{
    for (TargetState state : { TargetState::Answers, TargetState::Moved, TargetState::Refuses,
             TargetState::Gone, TargetState::Error, TargetState::NoAnswer })
        EXPECT_EQ(TargetStateFromName(TargetStateName(state)), state);
    // An unknown name reads back as Unchecked rather than failing.
    EXPECT_EQ(TargetStateFromName(QStringLiteral("dead")), TargetState::Unchecked);
}

TEST(TargetCheck, OneRequestPerHostAndEightOverall)
{
    // Twelve hosts of 127.0.0.0/8, each listed several times.
    Concurrency seen;
    std::vector<std::unique_ptr<TestServer>> servers;
    for (int i = 0; i < 12; ++i) {
        servers.push_back(std::make_unique<TestServer>(QStringLiteral("127.0.0.%1").arg(10 + i)));
        ServeSlowly(*servers.back(), seen);
        servers.back()->start();
    }
    QStringList addresses;
    // This gives 36 addresses, three per host. The row parameter makes every address distinct, so
    // only the hosts repeat.
    for (int round = 0; round < 3; ++round)
        for (const auto& server : servers)
            addresses << server->url(QStringLiteral("/slow?row=%1").arg(addresses.size()));

    // This call uses the default limits.
    const std::vector<TargetCheckResult> results = TargetCheck::CheckAll(addresses);
    for (const TargetCheckResult& result : results)
        EXPECT_EQ(result.state, TargetState::Answers) << result.answer.toStdString();
    std::lock_guard lock(seen.mutex);
    // Every one of the twelve hosts was asked at least once.
    EXPECT_EQ(seen.peak.size(), servers.size());
    for (const auto& [host, peak] : seen.peak)
        EXPECT_EQ(peak, 1) << host;
    // At most eight requests were in flight at once, yet more than one, so the hosts were not all
    // queued behind each other.
    EXPECT_LE(seen.peakTotal, 8);
    EXPECT_GT(seen.peakTotal, 1); // the hosts were asked side by side
}

TEST(TargetCheck, CancelStopsAtOnceAndReportsNothingMore)
{
    // The silent server keeps every request hanging until it is cancelled.
    RawServer silent({});
    QStringList addresses;
    for (int i = 0; i < 40; ++i)
        addresses << silent.url(QStringLiteral("/row%1").arg(i));
    TargetCheck check;
    check.setLimits({ 8, 8, 30 });
    QSignalSpy checked(&check, &TargetCheck::checked);
    QSignalSpy finished(&check, &TargetCheck::finished);
    check.start(addresses);
    // The test waits until eight connections are open, so the check is busy when it is cancelled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.connections() >= 8; }, 5000));

    QElapsedTimer timer;
    timer.start();
    // cancel has to return within a second even though all requests are still open.
    check.cancel();
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(check.isRunning());
    // finished is emitted exactly once, during cancel, and its first argument is true.
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    // Running the event loop for 50 ms would deliver any queued checked signals.
    QTest::qWait(50); // queued results of the dropped check must not arrive
    EXPECT_EQ(checked.size(), 0);
    // The count is still eight, so no request started after the cancel.
    EXPECT_EQ(silent.connections(), 8);
}
