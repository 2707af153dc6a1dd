// Tests of vlm pagerank and vlm probe against a local rank service and site.
#include <mutex>

#include <gtest/gtest.h>

#include "support/print_qstring.h"
#include "support/temp_data_folder.h"
#include "support/test_server.h"
#include "support/vlm_process.h"

using namespace velmora;
using namespace Qt::StringLiterals;

TEST(VlmPageRank, ChecksumAndUsage)
{
    const test::ProcessRun sum = test::RunVlm({ u"pagerank"_s, u"checksum"_s, u"abc"_s });
    EXPECT_EQ(sum.code, 0);
    // The checksum of "abc" is a fixed number, printed with a newline.
    EXPECT_EQ(sum.out, u"62838008031\n"_s);
    // Every case is usage: no subcommand, checksum with no text, an unknown provider, --provider
    // with no value, and probe with no address. Each must give exit code 2 and begin the usage
    // text.
    for (const QStringList& args : { QStringList { u"pagerank"_s }, { u"pagerank"_s, u"checksum"_s },
             { u"pagerank"_s, u"lookup"_s, u"--provider"_s, u"nosuch"_s, u"http://x.example/"_s },
             { u"pagerank"_s, u"lookup"_s, u"--provider"_s }, // no value, and no address
             { u"probe"_s } }) {
        const test::ProcessRun run = test::RunVlm(args);
        EXPECT_EQ(run.code, 2) << qPrintable(args.join(u' '));
        EXPECT_TRUE(run.err.startsWith(u"usage: vlm "_s)) << qPrintable(run.err);
    }
}

TEST(VlmPageRank, LookupProbesTheSiteThenAsksTheServiceFromEndpointsIni)
{
    test::TempDataFolder folder; // vlm reads the user's endpoints.ini from it
    // The mutex guards answer and query, which the server thread's /tbr handler and this test
    // thread both touch.
    std::mutex mutex;
    std::string answer = "Rank_1:1:6\n";
    std::string query;
    test::TestServer server;
    server.server().Get(
        "/site", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.server().Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // The handler records the request target, which includes the query string, then answers with
    // whatever answer holds at that moment.
    server.server().Get("/tbr", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        query = req.target;
        res.set_content(answer, "text/plain");
    });
    server.start();
    folder.write(u"endpoints.ini"_s, u"[Endpoints]\nPageRankHost=%1\n"_s.arg(server.url(u""_s)).toUtf8());
    const QString site = server.url(u"/site"_s);

    const test::ProcessRun rank
        = test::RunVlm({ u"pagerank"_s, u"lookup"_s, u"--provider"_s, u"toolbar"_s, site });
    EXPECT_EQ(rank.code, 0) << qPrintable(rank.err);
    // From the answer "Rank_1:1:6\n", only the rank 6 is printed.
    EXPECT_EQ(rank.out, u"6\n"_s);
    {
        std::lock_guard lock(mutex);
        EXPECT_NE(query.find("ch=6"), std::string::npos) << query;
        // The answer is changed under the lock so the next lookup receives text with no rank in
        // it.
        answer = "no rank here";
        query.clear();
    }
    const test::ProcessRun none
        = test::RunVlm({ u"pagerank"_s, u"lookup"_s, u"--provider"_s, u"toolbar"_s, site });
    EXPECT_EQ(none.code, 1);
    // An answer without a rank is error 1, and the message quotes the answer.
    EXPECT_TRUE(none.err.startsWith(u"the page-rank answer holds no rank: no rank here"_s))
        << qPrintable(none.err);
    {
        std::lock_guard lock(mutex);
        // The query is cleared so the check after the next run can tell whether the service was
        // asked at all.
        query.clear();
    }

    // A site that fails the probe is never looked up.
    const test::ProcessRun gone
        = test::RunVlm({ u"pagerank"_s, u"lookup"_s, u"--provider"_s, u"toolbar"_s, server.url(u"/gone"_s) });
    EXPECT_EQ(gone.code, 1);
    EXPECT_TRUE(gone.err.contains(u"the site fails the probe"_s)) << qPrintable(gone.err);
    {
        std::lock_guard lock(mutex);
        // The query is still empty, so the failing probe stopped the lookup before the service was
        // asked.
        EXPECT_TRUE(query.empty()) << query;
    }
    const test::ProcessRun probe = test::RunVlm({ u"probe"_s, site });
    EXPECT_EQ(probe.code, 0);
    EXPECT_EQ(probe.out, u"ok\n"_s);
}
