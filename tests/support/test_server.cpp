// TestServer: cpp-httplib on 127.0.0.1 on its own thread, and a closed port.
#include "test_server.h"

#include <chrono>

#include <QTcpServer>

namespace velmora::test {

TestServer::TestServer(const QString& host)
    : m_host(host)
{
}

TestServer::~TestServer()
{
    stop();
}

void TestServer::start()
{
    m_port = m_server.bind_to_any_port(m_host.toStdString());
    if (m_port <= 0)
        throw std::runtime_error("test server: cannot bind");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // No readiness call in this version of the library: poll.
    for (int i = 0; i < 500 && !m_server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void TestServer::stop()
{
    if (m_thread.joinable()) {
        m_server.stop();
        m_thread.join();
    }
}

QString TestServer::url(const QString& path) const
{
    return QStringLiteral("http://%1:%2%3").arg(m_host).arg(m_port).arg(path);
}

void TestServer::serveFixtures()
{
    m_server.set_mount_point("/fixtures", VELMORA_FIXTURES);
}

int ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace velmora::test
