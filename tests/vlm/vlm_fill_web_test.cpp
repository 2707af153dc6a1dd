// vlm fill as a command: vlm hands it to vlm-fill and passes its output and exit code on.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "support/test_server.h"
#include "support/vlm_process.h"

using namespace Qt::StringLiterals;

namespace {

using velmora::test::ProcessRun;

// Each fill run gets 120000 ms, twice RunVlm's default, to cover the helper starting and loading
// the page.
ProcessRun Vlm(const QStringList& args)
{
    return velmora::test::RunVlm(args, 120000);
}

} // namespace

TEST(VlmFill, FillsThePageThroughTheHelperAndPrintsItsControls)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The values file gives the plan its Project and one entry each for TitleList and
    // DescriptionList.
    const QString values = dir.filePath(u"values.json"_s);
    QFile file(values);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"Project": "demo", "TitleList": ["New title"], "DescriptionList": ["A site"]})");
    file.close();

    // The result is read as one JSON object holding the plan name and the controls that were
    // filled.
    const ProcessRun run = Vlm({ u"fill"_s, u"--plan"_s, u"website"_s, u"--values"_s, values,
        QStringLiteral(VELMORA_FIXTURES) + u"/fill/one_form_title.html"_s, u"--seed"_s, u"1"_s });
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    const QJsonObject out = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(out.value(u"plan"_s).toString(), u"website"_s);
    const QJsonArray controls = out.value(u"controls"_s).toArray();
    // The fixture has exactly one form control, and it must receive the first TitleList entry.
    ASSERT_EQ(controls.size(), 1) << qPrintable(run.out);
    EXPECT_EQ(controls[0].toObject().value(u"value"_s).toString(), u"New title"_s);
}

TEST(VlmFill, WrongUsageAndFailuresKeepTheirExitCodes)
{
    // An unknown plan is usage: exit code 2, the usage text on stderr, and nothing on stdout.
    const ProcessRun usage = Vlm({ u"fill"_s, u"--plan"_s, u"nosuch"_s });
    EXPECT_EQ(usage.code, 2);
    EXPECT_TRUE(usage.err.contains(u"usage: vlm fill"_s)) << qPrintable(usage.err);
    EXPECT_TRUE(usage.out.isEmpty());

    // A values file that cannot be read is error 1, and the message names its path.
    const ProcessRun missing = Vlm({ u"fill"_s, u"--plan"_s, u"website"_s, u"--values"_s,
        u"/nonexistent/values.json"_s, u"page.html"_s });
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(u"/nonexistent/values.json"_s)) << qPrintable(missing.err);
}

TEST(VlmFill, AHungPageIsGivenUpOnceWithTheCountUnknown)
{
    QTemporaryDir dir;
    const QString values = dir.filePath(u"values.json"_s);
    QFile file(values);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"Project": "demo", "TitleList": ["Title"], "DescriptionList": ["Text"]})");
    file.close();

    // With a 2-second timeout on hung.html, the run must give up: exit code 1, yet JSON is still
    // printed on stdout.
    const ProcessRun run = Vlm({ u"fill"_s, u"--plan"_s, u"website"_s, u"--values"_s, values, u"--timeout"_s,
        u"2"_s, QStringLiteral(VELMORA_FIXTURES) + u"/fill/hung.html"_s });
    EXPECT_EQ(run.code, 1);
    const QJsonObject out = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_TRUE(out.value(u"controls"_s).isNull()) << "the controls were waited for after the fill gave up";
    const QJsonObject trace = out.value(u"trace"_s).toObject();
    EXPECT_EQ(trace.value(u"outcome"_s).toString(), u"page-hung"_s);
    // The null "filled" together with "unknown" on stderr says how many controls were filled is
    // not known after the page hung.
    EXPECT_TRUE(trace.value(u"filled"_s).isNull());
    EXPECT_TRUE(run.err.contains(u"did not answer within 2 s"_s) && run.err.contains(u"unknown"_s))
        << qPrintable(run.err);
}

TEST(VlmFill, TheLoadKeepsToTheTimeOutAndARendererThatEndsIsNamed)
{
    QTemporaryDir dir;
    const QString values = dir.filePath(u"values.json"_s);
    QFile file(values);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"Project": "demo"})");
    file.close();

    // A page whose body never ends: the load never finishes.
    velmora::test::TestServer server;
    // The flag is shared between this thread and the server's provider. Setting it after the run
    // makes the provider's next call return false, which ends the endless response.
    std::atomic<bool> stop { false };
    server.server().Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        // The provider is called again and again. The first call (offset 0) sends a page with one
        // form, and every later call sends a single space after 200 ms, so the body never ends and
        // the load cannot finish.
        res.set_chunked_content_provider("text/html", [&](size_t offset, httplib::DataSink& sink) {
            if (stop)
                return false;
            if (offset == 0) {
                const std::string head = "<html><body><form><input name=title></form>";
                return sink.write(head.data(), head.size());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return sink.write(" ", 1);
        });
    });
    server.start();
    // The 3-second timeout must stop the load with exit code 1 and a message naming the 3 s.
    const ProcessRun hung = Vlm({ u"fill"_s, u"--plan"_s, u"website"_s, u"--values"_s, values, u"--timeout"_s,
        u"3"_s, server.url(u"/endless"_s) });
    stop = true;
    EXPECT_EQ(hung.code, 1);
    EXPECT_TRUE(hung.err.contains(u"did not finish loading within 3 s"_s)) << qPrintable(hung.err);

    // A renderer that ends during the load.
    const ProcessRun killed = Vlm({ u"fill"_s, u"--plan"_s, u"website"_s, u"--values"_s, values,
        u"--timeout"_s, u"30"_s, u"chrome://kill"_s });
    EXPECT_EQ(killed.code, 1);
    EXPECT_TRUE(killed.err.contains(u"renderer process ended"_s)) << qPrintable(killed.err);

    // NaN, infinity and zero are each refused as a timeout with the usage code 2.
    for (const QString& bad : { u"nan"_s, u"-nan"_s, u"inf"_s, u"0"_s }) {
        const ProcessRun run = Vlm({ u"fill"_s, u"--plan"_s, u"website"_s, u"--values"_s, values,
            u"--timeout"_s, bad, server.url(u"/endless"_s) });
        EXPECT_EQ(run.code, 2) << qPrintable(bad);
    }
}
