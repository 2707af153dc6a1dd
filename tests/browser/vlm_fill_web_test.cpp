// vlm fill as a command: vlm hands it to vlm-fill and passes its output and exit code on.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/data_folder.h"

using namespace Qt::StringLiterals;

namespace {

// The outcome of one run of the vlm binary; exitCode stays -1 when the process did not exit
// normally.
struct VlmRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

VlmRun Vlm(const QStringList& args)
{
    QProcess p;
    // vlm is started from the program folder, so the test runs the binary that was built next to
    // it.
    p.start(velmora::GetProgramFolder() + u"vlm"_s, args);
    p.waitForFinished(120000);
    // A process that crashed is reported as -1, so it cannot be mistaken for any real exit code.
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
        p.readAllStandardError() };
}

} // namespace

TEST(VlmFill, FillsThePageThroughTheHelperAndPrintsItsControls)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString values = dir.filePath(u"values.json"_s);
    QFile file(values);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The values file: the title to fill comes from TitleList, and the check at the end expects
    // exactly that text in the control.
    file.write(R"({"Project": "demo", "TitleList": ["New title"], "DescriptionList": ["A site"]})");
    file.close();

    // The fixture page has one form title; a fixed --seed is passed along as well.
    const VlmRun run = Vlm({ u"fill"_s, u"--plan"_s, u"website"_s, u"--values"_s, values,
        QStringLiteral(VELMORA_FIXTURES) + u"/fill/one_form_title.html"_s, u"--seed"_s, u"1"_s });
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // The whole of stdout is parsed as a single JSON object; if there is any extra text before or
    // after it, the parse fails and the fields come back empty.
    const QJsonObject out = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(out.value(u"plan"_s).toString(), u"website"_s);
    const QJsonArray controls = out.value(u"controls"_s).toArray();
    ASSERT_EQ(controls.size(), 1) << run.out.constData();
    EXPECT_EQ(controls[0].toObject().value(u"value"_s).toString(), u"New title"_s);
}

TEST(VlmFill, WrongUsageAndFailuresKeepTheirExitCodes)
{
    // An unknown plan is a usage error: exit code 2, a usage line on stderr and nothing at all on
    // stdout.
    const VlmRun usage = Vlm({ u"fill"_s, u"--plan"_s, u"nosuch"_s });
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains("usage: vlm fill")) << usage.err.constData();
    EXPECT_TRUE(usage.out.isEmpty());

    // The values file does not exist, and neither does page.html; the expected error is the one
    // about the values file, with exit code 1 and its path named.
    const VlmRun missing = Vlm({ u"fill"_s, u"--plan"_s, u"website"_s, u"--values"_s,
        u"/nonexistent/values.json"_s, u"page.html"_s });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("/nonexistent/values.json")) << missing.err.constData();
}

TEST(VlmFill, AHungPageIsGivenUpOnceWithTheCountUnknown)
{
    QTemporaryDir dir;
    const QString values = dir.filePath(u"values.json"_s);
    QFile file(values);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"Project": "demo", "TitleList": ["Title"], "DescriptionList": ["Text"]})");
    file.close();

    // --timeout 2 limits the wait on a page that never answers, and the error text checked below
    // repeats the same 2 s.
    const VlmRun run = Vlm({ u"fill"_s, u"--plan"_s, u"website"_s, u"--values"_s, values, u"--timeout"_s,
        u"2"_s, QStringLiteral(VELMORA_FIXTURES) + u"/fill/hung.html"_s });
    EXPECT_EQ(run.exitCode, 1);
    const QJsonObject out = QJsonDocument::fromJson(run.out).object();
    // After the fill has given up, controls must be null: this shows that the command did not go
    // on to wait for them.
    EXPECT_TRUE(out.value(u"controls"_s).isNull()) << "the controls were waited for after the fill gave up";
    const QJsonObject trace = out.value(u"trace"_s).toObject();
    EXPECT_EQ(trace.value(u"outcome"_s).toString(), u"page-hung"_s);
    // filled stays null because the number of filled controls is unknown, and stderr says
    // "unknown" as well.
    EXPECT_TRUE(trace.value(u"filled"_s).isNull());
    EXPECT_TRUE(run.err.contains("did not answer within 2 s") && run.err.contains("unknown"))
        << run.err.constData();
}
