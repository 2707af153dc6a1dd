// Tests of running one copy of a program per user: in process, and with the built Elvane.
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>

#include "common/data_folder.h"
#include "gui/single_copy.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

TEST(SingleCopy, ASecondStartBringsTheRunningWindowToTheFront)
{
    test::TempDataFolder data;
    QWidget window;
    // The window starts minimized so that seeing it restored proves the asker's request was
    // served.
    window.showMinimized();
    // first holds the lock for Elvane while it lives; temporaries with the same name report not
    // first, while another name is independent.
    SingleCopy first(u"Elvane"_s);
    ASSERT_TRUE(first.IsFirst());
    EXPECT_FALSE(SingleCopy(u"Elvane"_s).IsFirst());
    EXPECT_TRUE(SingleCopy(u"Dunmere"_s).IsFirst()) << "each program has its own copy";
    first.ShowOnRequest(&window);

    // The asking side blocks, as a second program would; the running side
    // answers from its event loop.
    std::atomic<int> answer { -1 };
    // AskRunningCopyToShow blocks, so it runs on its own thread while qWaitFor keeps the main
    // event loop answering; answer stays -1 until the thread stores 1 or 0.
    std::unique_ptr<QThread> asker(
        QThread::create([&] { answer = SingleCopy::AskRunningCopyToShow(u"Elvane"_s, 5000) ? 1 : 0; }));
    asker->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer >= 0; }, 10000));
    asker->wait();
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(window.isMinimized());

    // Released (the launcher's restart), the next start is the first again.
    first.Release();
    EXPECT_TRUE(SingleCopy(u"Elvane"_s).IsFirst());
    EXPECT_FALSE(SingleCopy::AskRunningCopyToShow(u"Elvane"_s, 300)) << "nobody runs to answer";
}

TEST(SingleCopy, TheBuiltProgramHandsOverAndALockLeftByAKilledOneIsTakenOver)
{
    test::TempDataFolder data;
    EnsureDataFolder();
    const QString lock = SingleCopy::LockPath(u"Elvane"_s);
    // Reads the PID on the lock file's first line; 0 when the file cannot be opened or the line is
    // not a number.
    const auto holder = [&] {
        QFile file(lock);
        return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed().toLongLong() : 0;
    };

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(u"./Elvane"_s, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Waits until the lock names the first process.
    EXPECT_TRUE(QTest::qWaitFor([&] { return holder() == first.processId(); }, 20000));

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(u"./Elvane"_s, {});
    // A second start finds the first running and exits by itself with code 0.
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << "handed to the running copy";
    EXPECT_EQ(first.state(), QProcess::Running);

    const qint64 firstPid = first.processId();
    ::kill(pid_t(firstPid), SIGKILL);
    first.waitForFinished(10000);
    ASSERT_EQ(holder(), firstPid) << "a killed program leaves its lock";

    QProcess third;
    third.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    third.start(u"./Elvane"_s, {});
    ASSERT_TRUE(third.waitForStarted(10000));
    // The third start must replace the stale PID with its own rather than hand over to a dead
    // copy.
    EXPECT_TRUE(QTest::qWaitFor([&] { return holder() == third.processId(); }, 20000));
    EXPECT_EQ(third.state(), QProcess::Running);
    // Killed here so the program does not outlive the test.
    third.kill();
    third.waitForFinished(10000);
}
