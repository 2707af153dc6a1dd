// A TCP server on 127.0.0.1 that answers with fixed bytes, or never answers.
#include "raw_server.h"

#include <stdexcept>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::test {

RawServer::RawServer(QByteArray reply)
    : m_reply(std::move(reply))
{
    // The address is zeroed, so the port is 0 and the kernel picks a free one; any failure of
    // socket, bind or listen throws before the thread exists.
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_fd, 16) != 0)
        throw std::runtime_error("raw server: cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The chosen port is only known after bind, so it is read back with getsockname.
    m_port = ntohs(address.sin_port);
    // The thread starts last, once the socket listens and m_port is set, since url() may be asked
    // right after construction.
    m_thread = std::thread([this] { serve(); });
}

RawServer::~RawServer()
{
    // serve() looks at m_stop at least every 50 ms, so join waits about that long, plus any reply
    // in progress.
    m_stop = true;
    m_thread.join();
    // Silent connections stay open until here, after the thread has ended, so only one thread ever
    // touches m_open.
    for (const int fd : m_open)
        ::close(fd);
    ::close(m_fd);
}

QString RawServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void RawServer::serve()
{
    while (!m_stop) {
        pollfd waiting { m_fd, POLLIN, 0 };
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = ::accept(m_fd, nullptr, nullptr);
        if (client < 0)
            continue;
        ++m_connections;
        // An empty reply means never read and never answer; the client waits until the server is
        // destroyed.
        if (m_reply.isEmpty()) {
            m_open.push_back(client);
            continue;
        }
        // Read the request head (or whatever arrives first), then answer and hang up.
        QByteArray request;
        char buffer[4096];
        // The request ends at the blank line after the headers, or at 500 ms of silence, or when
        // the peer hangs up; any body is not read.
        while (!request.contains("\r\n\r\n")) {
            pollfd readable { client, POLLIN, 0 };
            if (::poll(&readable, 1, 500) <= 0)
                break;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, qsizetype(n));
        }
        ::send(client, m_reply.constData(), size_t(m_reply.size()), MSG_NOSIGNAL);
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
    }
}

} // namespace velmora::test
