/*
 * Runs the vlm program from the program folder as a child process with "ini get" and "ini set"
 * arguments, and checks its standard output and exit codes against a temporary ini file. A value
 * set with one case of section and key reads back with another case, and a value that needs more
 * than ASCII keeps it. A missing key prints the given fallback, too few arguments exit with 2, and
 * an unwritable path exits with 1.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {
struct VlmResult
{
    int code;
    QString out;
};

VlmResult Vlm(const QStringList& args)
{
    QProcess p;
    p.start(GetProgramFolder() + u"vlm"_s, args);
    p.waitForFinished(30000);
    // A crashed process reports -1, so it cannot pass as any of the expected codes.
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardOutput()) };
}
} // namespace

TEST(VlmIni, GetSetAndExitCodes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"a.ini"_s);
    EXPECT_EQ(Vlm({ u"ini"_s, u"set"_s, file, u"Sec"_s, u"Key"_s, u"\u0219 value"_s }).code, 0);
    const VlmResult got = Vlm({ u"ini"_s, u"get"_s, file, u"SEC"_s, u"key"_s });
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, u"\u0219 value\n"_s);
    EXPECT_EQ(Vlm({ u"ini"_s, u"get"_s, file, u"Sec"_s, u"Missing"_s, u"fallback"_s }).out, u"fallback\n"_s);
    EXPECT_EQ(Vlm({ u"ini"_s, u"get"_s, file, u"Sec"_s }).code, 2);
    EXPECT_EQ(Vlm({ u"ini"_s, u"set"_s, file, u"Sec"_s, u"Key"_s }).code, 2);
    EXPECT_EQ(Vlm({ u"ini"_s, u"set"_s, file + u"/under/a.ini"_s, u"S"_s, u"K"_s, u"V"_s }).code, 1);
}
