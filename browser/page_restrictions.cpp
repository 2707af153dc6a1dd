// RestrictPage: the settings and refusals every page of the suite runs with.
#include "browser/page_restrictions.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QtWebEngineCoreVersion>

#if QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

namespace velmora {

namespace {

// Dynamic property that marks a profile as already holding the cancelling handler. Pages can share
// a profile, so without this mark each RestrictPage call would add another connection.
constexpr char kDownloadsRefused[] = "velmoraDownloadsRefused";

void RefuseDownloads(QWebEngineProfile* profile)
{
    if (profile->property(kDownloadsRefused).toBool())
        return;
    profile->setProperty(kDownloadsRefused, true);
    // The profile is the context object, so the handler lasts as long as the profile and cancels
    // every download it is asked for.
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
        [](QWebEngineDownloadRequest* download) { download->cancel(); });
}

} // namespace

void RestrictPage(QWebEnginePage* page)
{
    QWebEngineSettings* settings = page->settings();
    // All twelve attributes are switched off on this page's own settings, leaving other pages'
    // settings alone.
    const std::pair<QWebEngineSettings::WebAttribute, bool> attributes[] = {
        { QWebEngineSettings::PluginsEnabled, false },
        { QWebEngineSettings::PdfViewerEnabled, false },
        { QWebEngineSettings::WebGLEnabled, false },
        { QWebEngineSettings::ScreenCaptureEnabled, false },
        { QWebEngineSettings::LocalContentCanAccessFileUrls, false },
        { QWebEngineSettings::LocalContentCanAccessRemoteUrls, false },
        { QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false },
        { QWebEngineSettings::AllowRunningInsecureContent, false },
        { QWebEngineSettings::JavascriptCanAccessClipboard, false },
        { QWebEngineSettings::JavascriptCanPaste, false },
        { QWebEngineSettings::AllowWindowActivationFromJavaScript, false },
        { QWebEngineSettings::FullScreenSupportEnabled, false },
    };
    for (const auto& [attribute, on] : attributes)
        settings->setAttribute(attribute, on);

#if QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // From Qt 6.8, each permission request arrives as a QWebEnginePermission and is denied on the
    // spot.
    QObject::connect(page, &QWebEnginePage::permissionRequested, page,
        [](QWebEnginePermission permission) { permission.deny(); });
#else
    // Before 6.8, the request is answered through setFeaturePermission. The page is the
    // connection's context, so the lambda is disconnected before the captured pointer could
    // dangle.
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
        [page](const QUrl& origin, QWebEnginePage::Feature feature) {
            page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
        });
#endif
    // File-system access and protocol-handler registration are rejected outright instead of being
    // left unanswered.
    QObject::connect(page, &QWebEnginePage::fileSystemAccessRequested, page,
        [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    QObject::connect(page, &QWebEnginePage::registerProtocolHandlerRequested, page,
        [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    // This is profile-wide and is wired only once per profile, however many pages use that
    // profile.
    RefuseDownloads(page->profile());
}

} // namespace velmora
