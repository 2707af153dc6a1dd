// A TCP server on 127.0.0.1 that answers with fixed bytes, or never answers.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QString>

namespace velmora::test {

// For answers no HTTP server library would send. With an empty reply it
// accepts connections and keeps them open without a word.
class RawServer final
{
public:
    explicit RawServer(QByteArray reply);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT" + path
    QString url(const QString& path = QStringLiteral("/")) const;
    int connections() const { return m_connections; }

private:
    void serve();

    QByteArray m_reply;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_connections { 0 };
    std::vector<int> m_open;
    std::thread m_thread;
};

} // namespace velmora::test
