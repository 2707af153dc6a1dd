// SingleCopy: the program's lock in the data folder and the local socket a second start talks to.
#include "gui/single_copy.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include "common/data_folder.h"
#include "common/guarded.h"

namespace velmora {

namespace {

SingleCopy* g_current = nullptr;

constexpr char kShow[] = "show\n";
constexpr char kShown[] = "shown\n";

// The socket is named after the data folder, so copies on different data
// folders (another user, a test) never meet.
QString ServerName(const QString& program)
{
    const QByteArray key = (GetDataFolder() + program).toUtf8();
    return QStringLiteral("velmora-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24))
        + u'-' + program;
}

// A program killed between creating its lock file and writing its process
// id leaves an empty file, which QLockFile would take for a live lock.
void ClearEmptyLock(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0
        && info.lastModified().msecsTo(QDateTime::currentDateTime()) >= 1000)
        QLockFile(path).removeStaleLockFile();
}

} // namespace

SingleCopy::SingleCopy(const QString& program)
    : m_program(program)
    , m_lock(LockPath(program))
{
    // Only a dead holder makes a lock stale, however old it is.
    m_lock.setStaleLockTime(0);
    ClearEmptyLock(LockPath(program));
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError) {
            m_first = false;
            return;
        }
        // A data folder that cannot hold the lock must not keep the program
        // from starting; it runs unguarded.
        LogError(QStringLiteral("Unable to create %1; another copy of %2 would not be noticed")
                     .arg(LockPath(program), program));
    }
    g_current = this;
    const QString name = ServerName(program);
    QLocalServer::removeServer(name); // left by a copy that died
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, guarded([this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine(64) == kShow) {
                    socket->write(kShown);
                    socket->flush();
                    m_requested = true;
                    ShowNow();
                }
                socket->disconnectFromServer();
            }));
        }
    });
    if (!m_server->listen(name))
        LogError(QStringLiteral("Unable to listen for a second start of %1: %2")
                     .arg(program, m_server->errorString()));
}

SingleCopy::~SingleCopy()
{
    Release();
}

void SingleCopy::Release()
{
    if (g_current == this)
        g_current = nullptr;
    m_server.reset();
    if (m_first)
        m_lock.unlock();
    m_first = false;
}

SingleCopy* SingleCopy::Current()
{
    return g_current;
}

QString SingleCopy::LockPath(const QString& program)
{
    return GetDataFolder() + program + QStringLiteral(".lock");
}

void SingleCopy::ShowOnRequest(QWidget* window)
{
    m_window = window;
    if (m_requested)
        ShowNow();
}

void SingleCopy::ShowNow()
{
    if (!m_window)
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // A modal dialog open over the window is what the user must see.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_window) {
        modal->raise();
        modal->activateWindow();
    }
}

bool SingleCopy::AskRunningCopyToShow(const QString& program, int timeoutMs)
{
    const QString name = ServerName(program);
    const QDeadlineTimer deadline(timeoutMs);
    // The running copy may still be starting and not listen yet.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(kShow);
            if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
                return false;
            while (!socket.canReadLine()
                && socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) { }
            return socket.canReadLine() && socket.readLine(64) == kShown;
        }
        QThread::msleep(50);
    }
    return false;
}

int HandOverToRunningCopy(const QString& program)
{
    if (SingleCopy::AskRunningCopyToShow(program))
        return 0;
    LogError(QStringLiteral("%1 is already running but does not answer").arg(program));
    return 1;
}

} // namespace velmora
