// SingleCopy: one running copy of each program per user; a second start hands over to the first.
#pragma once

#include <memory>

#include <QLockFile>
#include <QPointer>
#include <QString>

class QLocalServer;
class QWidget;

namespace velmora {

// Two copies of a program on one data folder would each save what they hold
// over the other's changes, so a program runs once per user: the first start
// holds "<program>.lock" in the data folder for its whole life, and a second
// start asks it to come to the front and ends. A lock left by a program that
// died is taken over.
class SingleCopy final
{
public:
    // Takes the program's lock; the data folder must exist.
    explicit SingleCopy(const QString& program);
    ~SingleCopy();
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;

    // False when another copy runs on this data folder.
    bool IsFirst() const { return m_first; }
    // A second start asks for `window` (and a dialog open over it) to come
    // to the front; a request that came before the window is met now.
    void ShowOnRequest(QWidget* window);
    // Gives the lock up before the program ends, so a successor it starts
    // itself (the launcher's restart) is not handed back to it.
    void Release();

    // The copy this process holds, if any.
    static SingleCopy* Current();
    static QString LockPath(const QString& program);
    // For a second start: asks the running copy to come to the front and
    // waits up to `timeoutMs` for its answer. True when it answered.
    static bool AskRunningCopyToShow(const QString& program, int timeoutMs = 5000);

private:
    void ShowNow();

    QString m_program;
    QLockFile m_lock;
    bool m_first = true;
    std::unique_ptr<QLocalServer> m_server;
    QPointer<QWidget> m_window;
    bool m_requested = false;
};

// What a second start does: hands over to the running copy and returns the
// exit code (0 when the running copy answered).
int HandOverToRunningCopy(const QString& program);

} // namespace velmora
