// A private X server (Xvfb) for tests that run the built programs on a screen of their own.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace velmora::test {

// Starts Xvfb on a free display number, which the server picks and names;
// display() stays empty when Xvfb is missing or did not come up.
class XvfbServer final
{
public:
    XvfbServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_process.start(xvfb,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") });
        if (!m_process.waitForStarted(10000))
            return;
        QByteArray number;
        (void)QTest::qWaitFor(
            [&] {
                number += m_process.readAllStandardOutput();
                return number.contains('\n');
            },
            20000);
        if (number.contains('\n'))
            m_display = ":" + number.trimmed();
    }
    ~XvfbServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when there is no screen.
    QByteArray display() const { return m_display; }

private:
    QProcess m_process;
    QByteArray m_display;
};

} // namespace velmora::test
