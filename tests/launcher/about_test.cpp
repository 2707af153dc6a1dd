// Tests of the about window's update centre against a real local update server.
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>

#include "common/atomic_save.h"
#include "common/endpoints.h"
#include "common/http_client.h"
#include "launcher/about.h"
#include "launcher/app_restart.h"
#include "launcher/db_manager.h"
#include "launcher/launcher_windows.h"
#include "submission/directory_table.h"
#include "support/modal_answerer.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"
#include "support/test_catalogue.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Seven columns in the order every data line uses.
const QByteArray kHeader = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";
// One installed record. kFresh below has two, so a description announcing two Arvent records fits
// kFresh, while one announcing nine does not.
const QByteArray kLocal = kHeader + "Old Dir|http://old.example/|http://old.example/add|1|English|free|0\r\n";
const QByteArray kFresh = kHeader
    + "New Dir|http://new.example/|http://new.example/add|5|English|free|0\r\n"
      "Next Dir|http://next.example/|http://next.example/add|3|German|paid|1\r\n";

// A missing control adds a test failure naming it; the pointer is returned as found.
template <typename T> T* child(const QObject* window, const char* name)
{
    T* w = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Brisel is always announced as 2 and Castrel as 0. Extra is placed after them inside <update>, so
// a case can repeat an element or add url and file.
QByteArray Description(const QByteArray& major, const QByteArray& minor, const QByteArray& release,
    const QByteArray& arvent = "1", const QByteArray& extra = {})
{
    return "<update><major>" + major + "</major><minor>" + minor + "</minor><release>" + release
        + "</release><arvent_db_count>" + arvent + "</arvent_db_count><brisel_db_count>2</brisel_db_count>"
        + "<castrel_db_count>0</castrel_db_count>" + extra + "</update>";
}

class AboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_data.write(u"db/Arvent.csv"_s, kLocal);
        m_data.write(u"db/Castrel.csv"_s, kLocal);
        // A slow, long database, to be cancelled.
        m_server.server().Get("/downloads/Castrel.csv", [](const httplib::Request&, httplib::Response& res) {
            // Sends the header first, then 16 KiB of 'x' every 40 ms, up to 50 MiB. That is 3200
            // blocks, about 128 seconds, so the transfer is still running when a test cancels it.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 50u * 1024 * 1024)
                    return sink.done(), true;
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                const std::string block
                    = offset == 0 ? std::string(kHeader.constData()) : std::string(16 * 1024, 'x');
                return sink.write(block.data(), block.size());
            });
        });
        // Registered after the Castrel route. The server uses the first handler whose pattern
        // matches, so Castrel.csv never reaches this one.
        m_server.server().Get(
            R"(/downloads/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
                // Handlers run on server threads while serve() writes from the test thread, so
                // both take the same mutex.
                const std::lock_guard lock(m_mutex);
                const auto file = m_files.find(req.matches[1].str());
                if (file == m_files.end()) {
                    // An unknown name gets a 404 with an HTML body.
                    res.status = 404;
                    res.set_content("<html>Not Found</html>", "text/html");
                    return;
                }
                res.set_content(file->second.toStdString(), "application/octet-stream");
            });
        // A description that never ends, for the size limit.
        m_server.server().Get(
            "/huge/downloads/update.xml", [](const httplib::Request&, httplib::Response& res) {
                // 64 KiB of spaces per block with no pause, up to 100 MiB (1600 blocks), so only a
                // size limit on the client can stop the check early.
                res.set_chunked_content_provider("text/xml", [](size_t offset, httplib::DataSink& sink) {
                    if (offset >= 100u * 1024 * 1024)
                        return sink.done(), true;
                    const std::string block(64 * 1024, ' ');
                    return sink.write(block.data(), block.size());
                });
            });
        m_server.start();
        // Points the update server at the local server's root; later tests may override it again.
        OverrideEndpoint(QLatin1String(endpoint::UpdateServer), m_server.url(QString()));
    }
    // Also drops every override a test set inside its body.
    void TearDown() override { ClearEndpointOverrides(); }

    void serve(const std::string& name, const QByteArray& body)
    {
        const std::lock_guard lock(m_mutex);
        m_files[name] = body;
    }
    // Clicks a control whose action may answer with a message; returns the message.
    QString clickAndRead(QWidget* control)
    {
        // Stays empty when no message box comes up during the click or the wait.
        QString message;
        test::ModalAnswerer modal;
        modal.then([&](QWidget* box) {
            if (auto* m = qobject_cast<QMessageBox*>(box)) {
                message = m->text();
                test::SaveShot(m, u"about-refusal"_s);
                m->accept();
            }
        });
        QTest::mouseClick(control, Qt::LeftButton);
        QTest::qWait(60); // a message box would have come up by now
        return message;
    }

    test::TempDataFolder m_data;
    test::TestServer m_server;
    std::mutex m_mutex;
    std::map<std::string, QByteArray> m_files;
    // Installed record counts, indexed by int(kind). The lambda handed to TAbout reads them
    // through this; m_about is declared after m_counts, so the array is initialised first.
    int m_counts[3] = { 1, 2, 0 };
    TAbout m_about { [this](DatabaseKind kind) { return m_counts[int(kind)]; } };
};

} // namespace

TEST_F(AboutTest, CheckComparesCountsAndTheConcatenatedVersion)
{
    m_about.show();
    // Before any check the window has its compact height; after a check it grows to kLinksHeight.
    EXPECT_EQ(m_about.height(), TAbout::kCompactHeight);
    test::SaveShot(&m_about, u"about"_s);
    // The engine that shows strangers' pages is named with its version.
    const QString engine = child<QLabel>(&m_about, "EngineLabel")->text();
    // The engine label must carry the version string reported by the web engine library.
    EXPECT_TRUE(engine.contains(u"Chromium "_s + QLatin1String(qWebEngineChromiumVersion())))
        << qPrintable(engine);
    const struct
    {
        QByteArray description;
        bool arvent;
        bool program;
    } cases[] = {
        { Description("5", "5", "0"), false, false }, // as installed, counts equal
        { Description("5", "5", "1", "2"), true, true }, // one more record; 551 > 550
        { Description("5", "10", "0"), false, true }, // 5100 > 550
        { Description("4", "9", "9", "12345678901234567890"), true, false }, // any length of digits
        { Description("5", "5", "0", "0") + "<!-- later ones win -->", false, false },
        { Description("5", "5", "0", "1", "<release>2</release><arvent_db_count>9</arvent_db_count>"), true,
            true },
    };
    // Each case serves a new description and checks again on the same window. The links must
    // follow each description without carrying state over from the one before.
    for (const auto& c : cases) {
        serve("update.xml", c.description);
        EXPECT_EQ(clickAndRead(child<QPushButton>(&m_about, "CheckBtn")), QString())
            << c.description.constData();
        EXPECT_EQ(child<QPushButton>(&m_about, "UpdateArventDb")->isEnabled(), c.arvent)
            << c.description.constData();
        // Brisel is announced as 2 and installed as 2, so its link stays off in every case.
        EXPECT_FALSE(child<QPushButton>(&m_about, "UpdateBriselDb")->isEnabled());
        EXPECT_EQ(child<QPushButton>(&m_about, "DownloadProgram")->isEnabled(), c.program)
            << c.description.constData();
        EXPECT_EQ(m_about.height(), TAbout::kLinksHeight);
    }
    test::SaveShot(&m_about, u"about-links"_s);
}

TEST_F(AboutTest, ABadDescriptionIsRefusedWithAMessageAndChangesNoLink)
{
    m_about.show();
    const struct
    {
        QByteArray description;
        const char* what;
    } cases[] = {
        { "this is not XML", "not XML" },
        { "<update><major>5</major></update>", "lacks elements" },
        { Description("5a", "5", "1"), "5a" },
        { Description("5", "5", "1", "1x"), "a count that is no number" },
    };
    // A refused description must leave both links disabled and the check button usable for another
    // try.
    for (const auto& c : cases) {
        serve("update.xml", c.description);
        const QString message = clickAndRead(child<QPushButton>(&m_about, "CheckBtn"));
        EXPECT_TRUE(message.startsWith(u"The update check failed:"_s))
            << c.what << ": " << qPrintable(message);
        EXPECT_FALSE(child<QPushButton>(&m_about, "DownloadProgram")->isEnabled()) << c.what;
        EXPECT_FALSE(child<QPushButton>(&m_about, "UpdateArventDb")->isEnabled()) << c.what;
        EXPECT_TRUE(child<QPushButton>(&m_about, "CheckBtn")->isEnabled()) << c.what;
    }
    // No description at all, and one that never ends.
    QFile::remove(m_data.file(u"Downloads/update.xml"_s));
    // A check under /nothing finds no route and gets a 404; under /huge the description never
    // ends.
    for (const QString& server : { m_server.url(u"/nothing"_s), m_server.url(u"/huge"_s) }) {
        OverrideEndpoint(QLatin1String(endpoint::UpdateServer), server);
        EXPECT_TRUE(
            clickAndRead(child<QPushButton>(&m_about, "CheckBtn")).startsWith(u"The update check failed:"_s))
            << qPrintable(server);
    }
    EXPECT_FALSE(QFile::exists(m_data.file(u"Downloads/update.xml"_s))) << "no partial description is kept";
}

TEST_F(AboutTest, ADatabaseThatDoesNotLoadLeavesTheLocalOneAlone)
{
    m_about.show();
    // Nine announced records against one installed enables the Arvent link.
    serve("update.xml", Description("5", "5", "0", "9"));
    QTest::mouseClick(child<QPushButton>(&m_about, "CheckBtn"), Qt::LeftButton);
    auto* link = child<QPushButton>(&m_about, "UpdateArventDb");
    ASSERT_TRUE(link->isEnabled());
    QSignalSpy updated(&m_about, &TAbout::DatabaseUpdated);

    // An error page served as the database; then none at all, with an
    // earlier copy lying in the downloads folder.
    serve("Arvent.csv", "<html><body>Service unavailable</body></html>");
    EXPECT_TRUE(clickAndRead(link).startsWith(u"The downloaded database was not installed"_s));
    EXPECT_EQ(m_data.read(u"db/Arvent.csv"_s), kLocal);
    {
        const std::lock_guard lock(m_mutex);
        m_files.erase("Arvent.csv");
    }
    // Only the copy in Downloads holds kFresh. The local database must stay kLocal, because the
    // server now answers 404.
    m_data.write(u"Downloads/Arvent.csv"_s, kFresh);
    EXPECT_TRUE(clickAndRead(link).startsWith(u"The downloaded database was not installed"_s));
    EXPECT_EQ(m_data.read(u"db/Arvent.csv"_s), kLocal);
    EXPECT_EQ(updated.size(), 0);
    EXPECT_TRUE(link->isEnabled()) << "it may be tried again";

    // Fewer records than the description announced: the transfer was cut.
    serve("Arvent.csv", kFresh);
    EXPECT_TRUE(clickAndRead(link).startsWith(u"The downloaded database was not installed"_s));
    EXPECT_EQ(m_data.read(u"db/Arvent.csv"_s), kLocal);

    // A new check announcing two records lets kFresh be accepted; the link and the check button
    // then turn off.
    serve("update.xml", Description("5", "5", "0", "2"));
    QTest::mouseClick(child<QPushButton>(&m_about, "CheckBtn"), Qt::LeftButton);
    EXPECT_EQ(clickAndRead(link), QString());
    EXPECT_EQ(m_data.read(u"db/Arvent.csv"_s), kFresh);
    ASSERT_EQ(updated.size(), 1);
    EXPECT_FALSE(link->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&m_about, "CheckBtn")->isEnabled());
    EXPECT_EQ(m_about.height(), TAbout::kLinksHeight);
}

TEST_F(AboutTest, ALongDownloadShowsItsProgressAndCancelLeavesEverythingAsItWas)
{
    m_about.show();
    // The extra <castrel_db_count> comes after the default 0, and the later value wins, so 100
    // against 0 enables the Castrel link.
    serve("update.xml", Description("5", "5", "0", "1", "<castrel_db_count>100</castrel_db_count>"));
    QTest::mouseClick(child<QPushButton>(&m_about, "CheckBtn"), Qt::LeftButton);
    auto* link = child<QPushButton>(&m_about, "UpdateCastrelDb");
    ASSERT_TRUE(link->isEnabled());
    QString progress;
    bool barShown = false;
    // Set before the click, the timer fires after 800 ms while the slow Castrel stream is still
    // running. It captures the progress text and bar state, then cancels.
    QTimer::singleShot(800, [&] {
        progress = child<QLabel>(&m_about, "ProgressLabel")->text();
        barShown = child<QProgressBar>(&m_about, "ProgressBar")->isVisible();
        test::SaveShot(&m_about, u"about-progress"_s);
        QTest::mouseClick(child<QPushButton>(&m_about, "CancelBtn"), Qt::LeftButton);
    });
    EXPECT_EQ(clickAndRead(link), QString()) << "a cancel needs no message";
    EXPECT_TRUE(barShown);
    EXPECT_EQ(m_about.height(), TAbout::kLinksHeight);
    EXPECT_TRUE(progress.startsWith(u"Progress : "_s)) << qPrintable(progress);
    EXPECT_EQ(m_data.read(u"db/Castrel.csv"_s), kLocal);
    EXPECT_TRUE(link->isEnabled());
}

TEST_F(AboutTest, AfterADatabaseUpdateTheRestartIsOfferedAndTheManagerHoldsTheNewRecords)
{
    // The windows own both the about window and the database manager, so the manager can be
    // checked for the records it holds after the update.
    LauncherWindows windows;
    TAbout* about = windows.AboutWindow();
    about->show();
    ASSERT_EQ(windows.DbManager()->Table(DatabaseKind::WebDirectories).RecordCount(), 1);
    serve("update.xml", Description("5", "5", "0", "2"));
    serve("Arvent.csv", kFresh);
    QTest::mouseClick(child<QPushButton>(about, "CheckBtn"), Qt::LeftButton);
    test::ModalAnswerer modal;
    // Answers the restart offer with Cancel, so the test keeps running in this process.
    modal.then([](QWidget* restart) {
        QTest::mouseClick(child<QPushButton>(restart, "CancelBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(about, "UpdateArventDb"), Qt::LeftButton);
    // The restart dialog is the only modal that appears.
    EXPECT_EQ(modal.seen, QStringList { u"TAppRestart"_s });
    EXPECT_EQ(windows.DbManager()->Table(DatabaseKind::WebDirectories).RecordCount(), 2);
}

TEST_F(AboutTest, OnlyASignedInstallerIsHandedOver)
{
    if (QStandardPaths::findExecutable(u"minisign"_s).isEmpty())
        GTEST_SKIP() << "the minisign tool is not installed (scripts/install-deps)";
    QTemporaryDir keys;
    // The write channel is closed so a minisign run that reads standard input gets end of input
    // instead of waiting. Success means exit code 0 within 30 seconds.
    auto run = [](const QStringList& args) {
        QProcess p;
        p.start(u"minisign"_s, args);
        p.closeWriteChannel();
        return p.waitForFinished(30000) && p.exitCode() == 0;
    };
    const QString pub = keys.filePath(u"k.pub"_s);
    const QString sec = keys.filePath(u"k.sec"_s);
    // -G makes a key pair; -W leaves the secret key without a password.
    ASSERT_TRUE(run({ u"-G"_s, u"-W"_s, u"-p"_s, pub, u"-s"_s, sec }));
    const QString setup = keys.filePath(u"setup.bin"_s);
    AtomicSave(setup, QByteArray(300000, 'i'));
    // Writes setup.bin.minisig beside the signed file.
    ASSERT_TRUE(run({ u"-S"_s, u"-s"_s, sec, u"-m"_s, setup }));
    // The client verifies against this public key.
    OverrideEndpoint(QLatin1String(endpoint::InstallerPublicKey), QString::fromLatin1(ReadWholeFile(pub)));

    const QByteArray setupBytes = ReadWholeFile(setup);
    const QByteArray signature = ReadWholeFile(setup + u".minisig"_s);
    const QByteArray installer = "<url>" + m_server.url(u"/downloads/setup.bin"_s).toLatin1()
        + "</url><file>Velmora Setup.exe</file>";
    // Version 5.6.0 against the installed 5.5.0 enables DownloadProgram.
    serve("update.xml", Description("5", "6", "0", "1", installer));
    serve("setup.bin", setupBytes);
    m_about.show();
    QTest::mouseClick(child<QPushButton>(&m_about, "CheckBtn"), Qt::LeftButton);
    auto* download = child<QPushButton>(&m_about, "DownloadProgram");
    ASSERT_TRUE(download->isEnabled());
    QSignalSpy ready(&m_about, &TAbout::InstallerReady);

    // Unsigned, then signed for another file: refused, nothing left to run.
    EXPECT_TRUE(clickAndRead(download).startsWith(u"The downloaded installer was not started:"_s));
    serve("setup.bin.minisig", signature);
    // The signature is for the original bytes, so the altered file must fail verification.
    serve("setup.bin", setupBytes + "tampered");
    EXPECT_TRUE(clickAndRead(download).startsWith(u"The downloaded installer was not started:"_s));
    EXPECT_EQ(ready.size(), 0);
    EXPECT_FALSE(QFile::exists(m_data.file(u"Downloads/Velmora Setup.exe"_s)));

    serve("setup.bin", setupBytes);
    // Original bytes and matching signature: InstallerReady carries the installer's path in
    // Downloads, under the name given in the description.
    EXPECT_EQ(clickAndRead(download), QString());
    ASSERT_EQ(ready.size(), 1);
    EXPECT_EQ(ready.at(0).at(0).toString(), m_data.file(u"Downloads/Velmora Setup.exe"_s));
    EXPECT_FALSE(download->isEnabled());
}

TEST_F(AboutTest, ProgressTextsAreBuiltFromTheCatalogueLabels)
{
    test::TestCatalogue catalogue(uR"([About]
Progress=Progres:
Of=din
TransferRate=Viteză:
Check=Verifică
)"_s);
    catalogue.select(m_data);
    m_about.show();
    // 1536 bytes shows as 1.5 KB and 3 × 1024 × 1024 as 3.0 MB, so the units are powers of 1024;
    // the rate of 2048 shows as 2.0 KB/s.
    DownloadProgress p;
    p.done = 1536;
    p.total = 3 * 1024 * 1024;
    p.bytesPerSecond = 2048;
    EXPECT_EQ(m_about.ProgressText(p), u"Progres: 1.5 KB din 3.0 MB"_s);
    EXPECT_EQ(m_about.RateText(p), u"Viteză: 2.0 KB/s"_s);
    EXPECT_EQ(child<QPushButton>(&m_about, "CheckBtn")->text(), u"Verifică"_s);
    // A label the catalogue lacks comes out empty.
    EXPECT_EQ(child<QPushButton>(&m_about, "OkBtn")->text(), QString()) << "no OkBtn key";
}
