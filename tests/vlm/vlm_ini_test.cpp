// Tests of vlm ini: get, set, exit codes, and files that cannot be read.
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/data_folder.h"
#include "support/vlm_process.h"

using namespace velmora;
using namespace Qt::StringLiterals;

using test::ProcessRun;
using test::RunVlm;

TEST(VlmIni, GetSetAndExitCodes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"a.ini"_s);
    // set stores a non-ASCII value. get then uses "SEC" and "key", so finding the value shows that
    // section and key names match regardless of case.
    EXPECT_EQ(RunVlm({ u"ini"_s, u"set"_s, file, u"Sec"_s, u"Key"_s, u"\u0219 value"_s }).code, 0);
    const ProcessRun got = RunVlm({ u"ini"_s, u"get"_s, file, u"SEC"_s, u"key"_s });
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, u"\u0219 value\n"_s);
    // A missing key with a default given prints that default.
    EXPECT_EQ(
        RunVlm({ u"ini"_s, u"get"_s, file, u"Sec"_s, u"Missing"_s, u"fallback"_s }).out, u"fallback\n"_s);
    // get without a key and set without a value are both usage errors (2).
    EXPECT_EQ(RunVlm({ u"ini"_s, u"get"_s, file, u"Sec"_s }).code, 2);
    EXPECT_EQ(RunVlm({ u"ini"_s, u"set"_s, file, u"Sec"_s, u"Key"_s }).code, 2);
    // A path that goes under a regular file cannot be created, so set fails with 1.
    EXPECT_EQ(RunVlm({ u"ini"_s, u"set"_s, file + u"/under/a.ini"_s, u"S"_s, u"K"_s, u"V"_s }).code, 1);
    // A section name that would break its line is refused, as such keys are.
    const QByteArray before = ReadWholeFile(file);
    // A newline inside a section name is refused with 1, and the file keeps its earlier bytes.
    const ProcessRun broken = RunVlm({ u"ini"_s, u"set"_s, file, u"a\nb"_s, u"K"_s, u"V"_s });
    EXPECT_EQ(broken.code, 1);
    EXPECT_TRUE(broken.err.contains(u"cannot be stored"_s)) << qPrintable(broken.err);
    EXPECT_EQ(ReadWholeFile(file), before);
}

namespace {

// Runs vlm, as root under another user id (root reads every file).
ProcessRun VlmAs(bool otherUser, const QStringList& args)
{
    // Root reads any file, so only when the test runs as root does setpriv drop to user and group
    // 65534 with no extra groups. Otherwise the current user already cannot read the mode-200
    // file.
    if (otherUser && geteuid() == 0)
        return test::RunProcess(u"setpriv"_s,
            QStringList { u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, test::VlmPath() }
                + args);
    return RunVlm(args);
}

} // namespace

TEST(VlmIni, AFileThatCannotBeReadIsAnErrorAndStaysAsItIs)
{
    QTemporaryDir dir;
    // 0x7777 sets every read, write and execute flag of Qt's permission set, so user 65534 can
    // still reach the file inside the folder.
    QFile::setPermissions(dir.path(), QFile::Permissions(0x7777));
    const QByteArray before = "[S]\r\nA=1\r\nB=2\r\n";
    const QString file = dir.filePath(u"noread.ini"_s);
    AtomicSave(file, before);
    QFile::setPermissions(file, QFile::WriteOwner); // mode 200
    // Under root, the file is given to 65534 so the unprivileged vlm owns a file it may write but
    // not read.
    if (geteuid() == 0)
        ASSERT_EQ(chown(QFile::encodeName(file).constData(), 65534, 65534), 0);

    // set needs the file's current contents, which it cannot read, so it fails with 1 and leaves A
    // and B in place.
    const ProcessRun set = VlmAs(true, { u"ini"_s, u"set"_s, file, u"S"_s, u"C"_s, u"3"_s });
    EXPECT_EQ(set.code, 1);
    EXPECT_TRUE(set.err.contains(u"Unable to write to "_s + file + u": the file cannot be read"_s))
        << qPrintable(set.err);
    const ProcessRun get = VlmAs(true, { u"ini"_s, u"get"_s, file, u"S"_s, u"A"_s, u"default"_s });
    EXPECT_EQ(get.code, 1);
    EXPECT_TRUE(get.err.contains(u"Unable to read "_s + file)) << qPrintable(get.err);
    // Read permission is restored so the test itself can compare the bytes.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadWholeFile(file), before);

    // A folder given as the ini file gets its own exact message.
    const ProcessRun folder = VlmAs(false, { u"ini"_s, u"get"_s, dir.path(), u"S"_s, u"A"_s });
    EXPECT_EQ(folder.code, 1);
    EXPECT_EQ(folder.err, u"Unable to read "_s + dir.path() + u": it is a folder\n"_s);

    // A key shaped like a section header is refused, and the file stays unchanged.
    const ProcessRun evil = VlmAs(false, { u"ini"_s, u"set"_s, file, u"S"_s, u"[Evil]"_s, u"x"_s });
    EXPECT_EQ(evil.code, 1);
    EXPECT_TRUE(evil.err.contains(u"the key \"[Evil]\" cannot be stored"_s)) << qPrintable(evil.err);
    EXPECT_EQ(ReadWholeFile(file), before);
}
