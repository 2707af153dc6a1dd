// vlm's messages: which probe failure it was, and text from outside shown
// with its control characters escaped.
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "common/printable_text.h"
#include "support/temp_data_folder.h"
#include "support/test_server.h"
#include "support/vlm_process.h"

using namespace velmora;
using namespace Qt::StringLiterals;

using test::ProcessRun;

// Each probe failure is reported as the address followed by its own reason, and ends with exit
// code 1.
TEST(VlmMessages, ProbeSaysWhichFailureItWas)
{
    test::TestServer server;
    // /loop redirects to itself, so following it has to exceed the 20-redirect limit named in the
    // message.
    server.server().Get(
        "/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.server().Get("/ftp",
        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/"); });
    // The probe accepts 200 or 401, so 404 is a failure.
    server.server().Get(
        "/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.server().Get(
        "/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.start();
    // An empty "says" means only the exit code is checked for that case.
    const struct
    {
        QString address;
        int code;
        QString says;
    } cases[] = {
        { server.url(u"/ok"_s), 0, {} },
        { server.url(u"/missing"_s), 1, u": answers with status 404, not 200 or 401"_s },
        { server.url(u"/loop"_s), 1, u": redirect loop (more than 20 redirects)"_s },
        { server.url(u"/ftp"_s), 1, u": blocked scheme: only http and https are followed"_s },
        { u"http://127.0.0.1:%1/"_s.arg(test::ClosedPort()), 1, u": no connection"_s },
    };
    for (const auto& c : cases) {
        const ProcessRun run = test::RunVlm({ u"probe"_s, c.address });
        EXPECT_EQ(run.code, c.code) << qPrintable(c.address);
        // startsWith leaves room for any detail printed after the reason.
        if (!c.says.isEmpty())
            EXPECT_TRUE(run.err.startsWith(c.address + c.says)) << qPrintable(run.err);
    }
    // The rank lookup's probe says the same.
    test::TempDataFolder folder;
    // The openpagerank lookup probes the site first, so a looping site fails with the same message
    // as the plain probe.
    const ProcessRun rank = test::RunVlm(
        { u"pagerank"_s, u"lookup"_s, u"--provider"_s, u"openpagerank"_s, server.url(u"/loop"_s) });
    EXPECT_EQ(rank.code, 1);
    EXPECT_TRUE(rank.err.startsWith(server.url(u"/loop"_s) + u": redirect loop"_s)) << qPrintable(rank.err);
}

TEST(VlmMessages, TextFromOutsideIsShownEscaped)
{
    test::TempDataFolder folder;
    // The string mixes plain letters with the control characters 0x01, ESC and BEL.
    const QString hostile = u"ev\x01il\x1B]0;pwned\x07"_s;
    // A rank service whose answer holds no rank but terminal controls.
    test::TestServer server;
    server.server().Get(
        "/site", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    // /tbr answers with the hostile text. Because endpoints.ini points PageRankHost at this
    // server, the toolbar lookup below receives it.
    server.server().Get("/tbr", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(hostile.toStdString(), "text/plain");
    });
    server.start();
    folder.write(u"endpoints.ini"_s, u"[Endpoints]\nPageRankHost=%1\n"_s.arg(server.url(u""_s)).toUtf8());
    // The hostile text becomes the fourth header field of a table.
    folder.write(u"hostile.csv"_s, "TITLE|URL|SUBMIT_FORM|" + hostile.toUtf8() + "\r\nt|u|s|x\r\n");

    // Each run carries the hostile text through a different path: a profile name, an address, a
    // file name, a table header, an ini key, a service answer, and an engine name.
    const QStringList runs[] = {
        { u"report"_s, u"--program"_s, u"arvent"_s, u"--profile"_s, hostile, u"--out"_s,
            folder.file(u"r.html"_s) },
        { u"probe"_s, u"http://127.0.0.1:%1/"_s.arg(test::ClosedPort()) + hostile },
        { u"db"_s, u"check"_s, folder.file(hostile) },
        { u"db"_s, u"check"_s, folder.file(u"hostile.csv"_s) },
        { u"ini"_s, u"set"_s, folder.file(u"a.ini"_s), u"S"_s, u";"_s + hostile, u"x"_s },
        { u"pagerank"_s, u"lookup"_s, u"--provider"_s, u"toolbar"_s, server.url(u"/site"_s) },
        { u"ping"_s, u"--engine"_s, hostile, u"example.com"_s },
    };
    for (const QStringList& args : runs) {
        const ProcessRun run = test::RunVlm(args);
        // Both streams are checked, since a command may show the text on either.
        const QString shown = run.err + run.out;
        const QString what = PrintableText(args.join(u' '));
        // Each control character must appear as a \x escape with two upper-case hex digits.
        EXPECT_TRUE(shown.contains(u"ev\\x01il\\x1B]0;pwned\\x07"_s))
            << qPrintable(what) << ": " << qPrintable(PrintableText(shown));
        // None of the raw control characters may reach the output.
        EXPECT_FALSE(shown.contains(u'\x01') || shown.contains(u'\x1B') || shown.contains(u'\x07'))
            << qPrintable(what) << ": " << qPrintable(PrintableText(shown));
    }
}
