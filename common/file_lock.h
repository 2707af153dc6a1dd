// FileLock: the lock file beside a file, held around one read-change-write.
#pragma once

#include <QLockFile>
#include <QString>

namespace velmora {

// Takes "<path>.lock" for the lifetime of the object, so two programs that
// read, change and rewrite the same file do not undo each other's changes.
// A lock left by a process that died is taken over. When the lock cannot be
// had within the time-out, velmora::Error is thrown: `failure` + ": the file
// is in use by another program ..."; when the lock file cannot be created at
// all, `failure` alone (the save itself would fail the same way).
class FileLock final
{
public:
    FileLock(const QString& path, const QString& failure);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    static QString LockPath(const QString& path);
    // How long a writer waits for another one; 10 s unless a test shortens it.
    static int Timeout();
    static void SetTimeout(int milliseconds);

private:
    QLockFile m_lock;
};

} // namespace velmora
