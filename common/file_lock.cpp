// FileLock: the lock file beside a file, held around one read-change-write.
#include "file_lock.h"

#include <algorithm>
#include <atomic>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "error.h"

namespace velmora {

namespace {
std::atomic<int> g_timeout { 10000 };

// A writer killed between creating a lock file and writing its process id
// into it leaves an empty file, which QLockFile takes for a live lock until
// it is 30 s old; the same goes for the ".rmlock" QLockFile uses while it
// breaks a stale lock. A live holder writes its id at once, so an empty file
// a second old is dead: it is removed, unless someone holds it locked (which
// removeStaleLockFile checks).
void ClearEmptyLock(const QString& lockPath)
{
    const QFileInfo info(lockPath);
    if (!info.isFile() || info.size() != 0
        || info.lastModified().msecsTo(QDateTime::currentDateTime()) < 1000)
        return;
    QLockFile(lockPath).removeStaleLockFile();
}
} // namespace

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
        ClearEmptyLock(LockPath(path));
        ClearEmptyLock(LockPath(path) + QStringLiteral(".rmlock"));
        QThread::msleep(ulong(std::min<qint64>(pause, left)));
        pause = std::min(pause * 2, 20);
    }
}

FileLock::~FileLock() = default;

} // namespace velmora
