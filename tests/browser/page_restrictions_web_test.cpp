// Tests of what a restricted page may do, asked by real pages in the real browser.
#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "browser/engine_version.h"
#include "browser/page_restrictions.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Fake camera and microphone: without devices the engine would answer "not
// found" before it ever asked for the permission.
const bool kFakeDevices = [] {
    // The variable exists only so this lambda runs while the file's statics are initialized, which
    // is before the fixture creates any profile or page; the flag has to be in the environment
    // before the engine starts, or it has no effect.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
    return true;
}();

// This minimal document is served at /page and is also written to page.html in
// LocalPageReadsNoFiles, so both tests start from the same page.
const char kPage[] = "<!DOCTYPE html><html><body><p>page</p></body></html>";

// One local server is shared by the whole suite, while every test gets a fresh profile, page and
// view, so no download, permission or script state carries over from one test to the next.
class PageRestrictions : public ::testing::Test
{
protected:
    // Registers every route before start(), so a request can never arrive for a path the server
    // does not know yet.
    static void SetUpTestSuite()
    {
        s_server = new test::TestServer;
        s_server->server().Get("/page",
            [](const httplib::Request&, httplib::Response& res) { res.set_content(kPage, "text/html"); });
        s_server->server().Get("/file.zip", [](const httplib::Request&, httplib::Response& res) {
            // The attachment disposition makes the engine treat the response as a download rather
            // than showing it, which is what DownloadsAreCancelled expects to see.
            res.set_header("Content-Disposition", "attachment; filename=\"file.zip\"");
            // The content itself does not matter; its size is not zero, so any file that did get
            // saved would show up in downloadedFiles().
            res.set_content(std::string(4096, 'z'), "application/zip");
        });
        // A small PDF served as application/pdf: the test expects it to reach downloadRequested,
        // just like the zip, because the page has no viewer to show it.
        s_server->server().Get("/paper.pdf", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                            "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n",
                "application/pdf");
        });
        s_server->start();
    }
    static void TearDownTestSuite()
    {
        // The pointer is reset to null so that nothing can use the server after it has been
        // deleted.
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        // The temporary folder has to exist before its path is given to the profile as the
        // download folder.
        ASSERT_TRUE(m_downloads.isValid());
        // A profile of its own, so downloads would land in a folder the test sees.
        m_profile = std::make_unique<QWebEngineProfile>();
        m_profile->setDownloadPath(m_downloads.path());
        // The page is built on this profile, so that downloads from this page are reported through
        // this profile's downloadRequested signal.
        m_page = std::make_unique<QWebEnginePage>(m_profile.get());
        // The restrictions are applied before the view exists and before anything is loaded, so
        // even the first load runs restricted.
        RestrictPage(m_page.get());
        // Shown, as the suite's pages are: some requests wait for a visible page.
        m_view = std::make_unique<QWebEngineView>();
        m_view->setPage(m_page.get());
        m_view->resize(640, 480);
        m_view->show();
    }
    void TearDown() override
    {
        // The objects are destroyed in the reverse order of their creation: the view first, then
        // the page, and the profile last, because a profile must outlive every page that uses it.
        m_view.reset();
        m_page.reset();
        m_profile.reset();
    }

    bool load(const QUrl& url)
    {
        // The spy is connected before load() is called, so a loadFinished that comes quickly is
        // not missed.
        QSignalSpy finished(m_page.get(), &QWebEnginePage::loadFinished);
        m_page->load(url);
        // Fails when no load finishes within 20 s, or when the first loadFinished carries false.
        return finished.wait(20000) && finished.first().first().toBool();
    }

    // Runs a script that leaves its answer, perhaps later, in window.answer.
    QString answer(const QString& script)
    {
        // Clears window.answer before running the script, so a value left over from an earlier
        // case is never taken as this one's answer.
        m_page->runJavaScript(u"window.answer = undefined;"_s + script);
        QString result;
        (void)QTest::qWaitFor(
            [&] {
                // Each poll runs a second script that reads window.answer and waits up to 2 s for
                // its callback; while the value is undefined it arrives as an invalid QVariant,
                // becomes an empty string, and the outer wait keeps polling.
                bool done = false;
                m_page->runJavaScript(u"window.answer"_s, [&](const QVariant& v) {
                    result = v.isValid() ? v.toString() : QString();
                    done = true;
                });
                (void)QTest::qWaitFor([&] { return done; }, 2000);
                // An answer that is an empty string cannot be told apart from no answer at all.
                return !result.isEmpty();
            },
            15000);
        // Returns an empty string when nothing arrives within 15 s, so the EXPECT_EQ that called
        // it fails and prints the case.
        return result;
    }

    // Lists only the regular files in the download folder; an empty list means nothing was saved.
    QStringList downloadedFiles() const { return QDir(m_downloads.path()).entryList(QDir::Files); }

    // The suite's shared server; it is set in SetUpTestSuite and is null at any other time.
    static inline test::TestServer* s_server = nullptr;
    QTemporaryDir m_downloads;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEnginePage> m_page;
    std::unique_ptr<QWebEngineView> m_view;
};

// Each permission a page can ask for comes back refused, as the page sees it
// (a request nobody answers would leave the page waiting).
TEST_F(PageRestrictions, EveryPermissionIsRefused)
{
    ASSERT_TRUE(load(QUrl(s_server->url(u"/page"_s))));
    // %1 is replaced by the getUserMedia constraints of each media case; a refusal stores the
    // error's name, such as NotAllowedError.
    const QString media = u"navigator.mediaDevices.getUserMedia(%1)"
                          u".then(() => window.answer = 'granted', e => window.answer = e.name);"_s;
    const struct
    {
        // A label for the case, printed when its check fails.
        const char* what;
        QString script;
        // The exact string that a refused request leaves in window.answer.
        const char* refused;
    } cases[] = {
        { "notifications",
            u"Notification.requestPermission().then(p => window.answer = p, e => window.answer = e.name);"_s,
            "denied" },
        { "location",
            u"navigator.geolocation.getCurrentPosition(() => window.answer = 'granted',"
            u" e => window.answer = 'error ' + e.code, {timeout: 3000});"_s,
            "error 1" },
        { "camera", media.arg(u"{video: true}"_s), "NotAllowedError" },
        { "microphone", media.arg(u"{audio: true}"_s), "NotAllowedError" },
        { "camera and microphone", media.arg(u"{audio: true, video: true}"_s), "NotAllowedError" },
        { "screen capture",
            u"navigator.mediaDevices.getDisplayMedia({video: true})"
            u".then(() => window.answer = 'granted', e => window.answer = e.name);"_s,
            "NotAllowedError" },
        { "clipboard",
            u"navigator.clipboard.readText().then(() => window.answer = 'granted', e => window.answer = e.name);"_s,
            "NotAllowedError" },
    };
    // Every case runs on the same loaded page, one after the other; answer() resets window.answer
    // before each of them.
    for (const auto& c : cases)
        EXPECT_EQ(answer(c.script), QLatin1String(c.refused)) << c.what;
}

TEST_F(PageRestrictions, NoWebGlNoPluginsNoPdfViewer)
{
    ASSERT_TRUE(load(QUrl(s_server->url(u"/page"_s))));
    // getContext returns null for a context type that is unavailable, so "false" means that
    // neither WebGL nor WebGL2 could be created.
    EXPECT_EQ(answer(u"const c = document.createElement('canvas');"
                     u"window.answer = String(!!(c.getContext('webgl') || c.getContext('webgl2')));"_s),
        u"false"_s);
    EXPECT_EQ(answer(u"window.answer = navigator.plugins.length + ' ' + navigator.pdfViewerEnabled;"_s),
        u"0 false"_s);
}

// A download, or a PDF that no viewer shows, is cancelled and leaves nothing behind.
TEST_F(PageRestrictions, DownloadsAreCancelled)
{
    // /page is loaded first, so that the relative paths assigned to location.href resolve against
    // the test server.
    ASSERT_TRUE(load(QUrl(s_server->url(u"/page"_s))));
    // The spy listens on the profile, because downloadRequested is a signal of the profile and not
    // of the page.
    QSignalSpy requested(m_profile.get(), &QWebEngineProfile::downloadRequested);
    for (const QString& path : { u"/file.zip"_s, u"/paper.pdf"_s }) {
        // Clears the previous path's request, so the wait below only sees the request for the
        // current path.
        requested.clear();
        // Starting the navigation from a script makes it happen the way a page would do it, not
        // through the fixture's load().
        m_page->runJavaScript(u"location.href = '%1';"_s.arg(path));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !requested.isEmpty(); }, 15000)) << qPrintable(path);
        auto* download = requested.first().first().value<QWebEngineDownloadRequest*>();
        ASSERT_TRUE(download);
        // The state is checked as soon as the spy has recorded the request, without any wait: the
        // request must already be cancelled by then.
        EXPECT_EQ(download->state(), QWebEngineDownloadRequest::DownloadCancelled) << qPrintable(path);
    }
    QTest::qWait(200); // nothing should appear; there is no event to wait on
    // On failure, the names of any files that did appear are printed.
    EXPECT_TRUE(downloadedFiles().isEmpty()) << qPrintable(downloadedFiles().join(u", "_s));
}

// A page opened from a file reads no other file.
TEST_F(PageRestrictions, LocalPageReadsNoFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // secret.txt is placed next to page.html, so the relative URL 'secret.txt' in the script
    // resolves to it.
    QFile secret(dir.filePath(u"secret.txt"_s));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("private");
    secret.close();
    QFile page(dir.filePath(u"page.html"_s));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(kPage);
    page.close();
    // The page is loaded from a file URL, so that it runs with a file origin.
    ASSERT_TRUE(load(QUrl::fromLocalFile(page.fileName())));
    // An error event or a thrown exception gives 'refused', while a successful read gives 'read '
    // followed by the text; if neither fires, answer() returns an empty string and the check fails
    // too.
    EXPECT_EQ(
        answer(u"const x = new XMLHttpRequest();"
               u"x.onload = () => window.answer = 'read ' + x.responseText;"
               u"x.onerror = () => window.answer = 'refused';"
               u"try { x.open('GET', 'secret.txt'); x.send(); } catch (e) { window.answer = 'refused'; }"_s),
        u"refused"_s);
}

TEST(EngineVersion, NamesTheRunningEngine)
{
    const QString text = EngineVersionText();
    // The expected versions come from the WebEngine library that is actually running, not from
    // constants, so this check also holds after the library is upgraded.
    EXPECT_TRUE(text.startsWith(u"Qt WebEngine "_s + QLatin1String(qWebEngineVersion()))) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"Chromium "_s + QLatin1String(qWebEngineChromiumVersion())))
        << qPrintable(text);
}

} // namespace
