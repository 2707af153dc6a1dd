// The launcher and Arvent as built, on a virtual X screen: the launcher starts
// Arvent and ends, Arvent's closing brings the launcher back, and a missing
// program still ends the launcher.
#include <csignal>
#include <optional>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "common/data_folder.h"
#include "launcher/app_restart.h"
#include "launcher/launcher_window.h"
#include "launcher/launcher_windows.h"
#include "support/xvfb_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// A private X server and a client connection to it, enough to find the
// programs' windows, click into them and ask them to close as a window
// manager would.
class VirtualScreen final
{
public:
    VirtualScreen()
    {
        if (m_xvfb.display().isEmpty())
            return;
        m_connection = xcb_connect(m_xvfb.display().constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~VirtualScreen()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    bool ready() const { return m_root != 0; }
    QByteArray display() const { return m_xvfb.display(); }

    // Shown top-level windows whose title starts with `prefix`.
    std::optional<xcb_window_t> window(const QString& prefix)
    {
        auto tree = reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
        if (!tree)
            return std::nullopt;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            auto attributes = reply(xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE
                && title(children[i]).startsWith(prefix))
                return children[i];
        }
        return std::nullopt;
    }

    std::optional<xcb_window_t> waitForWindow(const QString& prefix, int ms)
    {
        std::optional<xcb_window_t> found;
        (void)QTest::qWaitFor([&] { return (found = window(prefix)).has_value(); }, ms);
        return found;
    }

    // The window once it has kept its identity for a while: Qt makes a
    // window anew when a browser view first shows in it.
    std::optional<xcb_window_t> waitForSettledWindow(const QString& prefix, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        std::optional<xcb_window_t> last;
        int steady = 0;
        while (clock.elapsed() < ms) {
            const std::optional<xcb_window_t> now = window(prefix);
            steady = now && now == last ? steady + 1 : 0;
            last = now;
            if (steady >= 15)
                return last;
            QTest::qWait(100);
        }
        return std::nullopt;
    }

    bool waitUntilGone(xcb_window_t w, int ms)
    {
        return QTest::qWaitFor(
            [&] {
                auto attributes = reply(xcb_get_window_attributes_reply(
                    m_connection, xcb_get_window_attributes(m_connection, w), nullptr));
                return !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE;
            },
            ms);
    }

    QString title(xcb_window_t w)
    {
        auto property = reply(xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 0, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024),
            nullptr));
        if (!property)
            return {};
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(property.get())),
            xcb_get_property_value_length(property.get()));
    }

    qint64 pid(xcb_window_t w)
    {
        auto property = reply(xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 0, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!property || xcb_get_property_value_length(property.get()) != 4)
            return 0;
        return *static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
    }

    // A left click at a point of the window, through the server's input
    // device, as a user's mouse gives it.
    void click(xcb_window_t w, QPoint at)
    {
        auto origin = reply(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, w, m_root, at.x(), at.y()), nullptr));
        ASSERT_TRUE(origin);
        xcb_test_fake_input(
            m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, origin->dst_x, origin->dst_y, 0);
        xcb_flush(m_connection);
        QTest::qWait(300);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
        QTest::qWait(100);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

    // What a window manager sends when the user clicks a window's close box.
    void close(xcb_window_t w)
    {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = w;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

private:
    template <typename T> static std::unique_ptr<T, decltype(&free)> reply(T* r) { return { r, &free }; }

    xcb_atom_t atom(const char* name)
    {
        auto r = reply(xcb_intern_atom_reply(m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(strlen(name)), name), nullptr));
        return r ? r->atom : XCB_ATOM_NONE;
    }

    test::XvfbServer m_xvfb; // closed after the connection to it
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

const QString kLauncherCaption = u"Velmora  %1.%2"_s.arg(VELMORA_VERSION_MAJOR).arg(VELMORA_VERSION_MINOR);

// Where Arvent's icon lies in the launcher window: the window is fixed-size
// and laid out from the same form, so a copy in this process tells.
QPoint ArventIconCentre()
{
    Tvlm window;
    window.show();
    QWidget* icon = window.findChild<QWidget*>(u"ArventIcon"_s);
    return icon->mapTo(&window, icon->rect().center());
}

class VelmoraProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_screen.ready())
            GTEST_SKIP() << "no Xvfb on this machine";
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(u"DISPLAY"_s, QString::fromLatin1(m_screen.display()));
        m_environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        m_environment.insert(u"XDG_DATA_HOME"_s, m_data.path());
        m_environment.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    }

    void TearDown() override
    {
        // Programs this test started (directly or through the suite) that are
        // still running are ended by their process id.
        for (qint64 pid : std::as_const(m_started))
            if (pid > 0 && QFile::exists(u"/proc/%1"_s.arg(pid)))
                ::kill(static_cast<pid_t>(pid), SIGTERM);
        if (m_launcher.state() != QProcess::NotRunning) {
            m_launcher.kill();
            m_launcher.waitForFinished(5000);
        }
    }

    QString logText() const
    {
        QFile log(m_data.path() + u"/Velmora/velmora.log"_s);
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Starts the launcher from `folder` and clicks Arvent's entry.
    void startLauncherAndClickArvent(const QString& folder)
    {
        m_launcher.setProcessEnvironment(m_environment);
        m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_launcher.start(folder + u"Velmora"_s, {});
        ASSERT_TRUE(m_launcher.waitForStarted(10000));
        const std::optional<xcb_window_t> launcher = m_screen.waitForWindow(kLauncherCaption, 30000);
        ASSERT_TRUE(launcher) << "the launcher shows its window";
        QTest::qWait(500);
        m_screen.click(*launcher, ArventIconCentre());
        EXPECT_TRUE(m_launcher.waitForFinished(20000)) << "the launcher ends after starting a program";
        EXPECT_EQ(m_launcher.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_launcher.exitCode(), 0);
    }

    VirtualScreen m_screen;
    QTemporaryDir m_data;
    QProcessEnvironment m_environment;
    QProcess m_launcher;
    QList<qint64> m_started;
};

} // namespace

TEST_F(VelmoraProgramTest, LauncherStartsArventAndArventsClosingStartsTheLauncherAgain)
{
    startLauncherAndClickArvent(GetProgramFolder());

    const std::optional<xcb_window_t> arvent = m_screen.waitForWindow(u"Arvent"_s, 90000);
    ASSERT_TRUE(arvent) << "Arvent shows its main window";
    m_started << m_screen.pid(*arvent);
    const std::optional<xcb_window_t> settled = m_screen.waitForSettledWindow(u"Arvent"_s, 30000);
    ASSERT_TRUE(settled);
    m_screen.close(*settled);
    EXPECT_TRUE(m_screen.waitUntilGone(*settled, 30000));

    const std::optional<xcb_window_t> again = m_screen.waitForWindow(kLauncherCaption, 30000);
    ASSERT_TRUE(again) << "closing Arvent brings the launcher back";
    const qint64 relaunched = m_screen.pid(*again);
    m_started << relaunched;
    EXPECT_NE(relaunched, m_launcher.processId());

    // Closing the launcher itself starts nothing.
    m_screen.close(*again);
    EXPECT_TRUE(m_screen.waitUntilGone(*again, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(u"/proc/%1"_s.arg(relaunched)); }, 15000));
    QTest::qWait(1000);
    EXPECT_FALSE(m_screen.window(u"Velmora"_s).has_value());
    EXPECT_FALSE(m_screen.window(u"Arvent"_s).has_value());
}

TEST_F(VelmoraProgramTest, AMissingProgramIsLoggedAndTheLauncherEndsAllTheSame)
{
    // A program folder that holds the launcher alone.
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(GetProgramFolder() + u"Velmora"_s, folder.filePath(u"Velmora"_s)));
    QFile::setPermissions(
        folder.filePath(u"Velmora"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    startLauncherAndClickArvent(folder.path() + u'/');

    EXPECT_TRUE(logText().contains(u"Unable to start Arvent"_s)) << qPrintable(logText());
    QTest::qWait(1000);
    EXPECT_FALSE(m_screen.window(u"Velmora"_s).has_value());
}

// Last in this file: the restart ends this process's event loops.
TEST_F(VelmoraProgramTest, RestartEndsTheModalLoopsAndStartsANewLauncher)
{
    // The new launcher inherits this process's environment.
    const QProcessEnvironment saved = QProcessEnvironment::systemEnvironment();
    for (const QString& name : { u"DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_DATA_HOME"_s })
        qputenv(name.toLatin1().constData(), m_environment.value(name).toUtf8());
    LauncherWindows windows;
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(windows.RestartWindow()->findChild<QPushButton*>(u"RestartBtn"_s), Qt::LeftButton);
    });
    windows.RestartWindow()->exec(); // returns only when the restart ends the loop
    for (const QString& name : { u"DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_DATA_HOME"_s }) {
        if (saved.contains(name))
            qputenv(name.toLatin1().constData(), saved.value(name).toUtf8());
        else
            qunsetenv(name.toLatin1().constData());
    }

    const std::optional<xcb_window_t> launcher = m_screen.waitForWindow(kLauncherCaption, 30000);
    ASSERT_TRUE(launcher) << "the new launcher shows its window";
    m_started << m_screen.pid(*launcher);
    m_screen.close(*launcher);
    EXPECT_TRUE(m_screen.waitUntilGone(*launcher, 15000));
}
