// FileLock: the lock file beside a file, held around one read-change-write.
#include "file_lock.h"

#include <algorithm>
#include <atomic>

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include "error.h"

namespace velmora {

namespace {
std::atomic<int> g_timeout { 10000 };
}

QString FileLock::LockPath(const QString& path)
{
    return path + QStringLiteral(".lock");
}

int FileLock::Timeout()
{
    return g_timeout;
}

void FileLock::SetTimeout(int milliseconds)
{
    g_timeout = milliseconds;
}

FileLock::FileLock(const QString& path, const QString& failure)
    : m_lock(LockPath(path))
{
    // QLockFile's own wait starts at 100 ms and doubles; a lock is held for
    // one read and one save, so short waits serve two writers far better.
    const QDeadlineTimer deadline(g_timeout);
    int pause = 1;
    while (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError)
            throw Error(failure);
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            throw Error(failure
                + QStringLiteral(": the file is in use by another program (lock file %1)")
                      .arg(QDir::toNativeSeparators(LockPath(path))));
        QThread::msleep(ulong(std::min<qint64>(pause, left)));
        pause = std::min(pause * 2, 20);
    }
}

FileLock::~FileLock() = default;

} // namespace velmora
