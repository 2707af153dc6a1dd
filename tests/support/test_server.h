// TestServer: a real HTTP server on 127.0.0.1 for the tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <QString>

#include <httplib.h>

namespace velmora::test {

// A real HTTP server on 127.0.0.1 on a free port, running on its own thread
// while the test lives. Register handlers on server() before start().
class TestServer final
{
public:
    // Any address of 127.0.0.0/8 serves as another host on this machine.
    explicit TestServer(const QString& host = QStringLiteral("127.0.0.1"));
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    httplib::Server& server() { return m_server; }
    // Binds and waits until the server accepts connections.
    void start();
    void stop();
    int port() const { return m_port; }
    // "http://HOST:PORT" + path
    QString url(const QString& path = QStringLiteral("/")) const;
    // Serves every file of the fixtures folder under "/fixtures/".
    void serveFixtures();

private:
    httplib::Server m_server;
    std::thread m_thread;
    QString m_host;
    int m_port = 0;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

} // namespace velmora::test
