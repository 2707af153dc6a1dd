// Downloads of the update centre: the description and the signed installer.
#include "update_download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/endpoints.h"
#include "common/error.h"
#include "common/http_client.h"
#include "common/minisign.h"

namespace velmora {

namespace {

// Downloads one file; only a complete 200 answer counts.
QString Fetch(HttpClient& client, const QString& url, const QString& folder, const ProgressCallback& progress,
    const QString& fileName = {}, qint64 limit = 0)
{
    // Set from the callback or from the saved file's size, and acted on only after download
    // returns.
    bool tooLarge = false;
    const ProgressCallback watch = [&](const DownloadProgress& p) {
        // Received bytes or an announced total over the limit ends the transfer by returning
        // false; a limit of 0 means no cap.
        if (limit > 0 && (p.done > limit || p.total > limit)) {
            tooLarge = true;
            return false;
        }
        // Without a caller's callback the transfer goes on.
        return progress ? progress(p) : true;
    };
    QString saved;
    const HttpResponse response = client.download(url, folder, watch, &saved, fileName);
    // Progress arrives late on a busy machine: a transfer may end whole before
    // the cap is seen, so the file's own size is checked as well.
    if (!saved.isEmpty() && limit > 0 && QFileInfo(saved).size() > limit)
        tooLarge = true;
    // Size is checked before the response, so an oversized transfer is reported as such and its
    // file removed even if it otherwise succeeded.
    if (tooLarge) {
        if (!saved.isEmpty())
            QFile::remove(saved);
        throw Error(QStringLiteral("%1 is larger than %2 bytes").arg(url).arg(limit));
    }
    if (!response.ok)
        throw Error(QStringLiteral("%1 could not be downloaded: %2").arg(url, response.error));
    // A completed transfer still fails unless the status is exactly 200 and a file was saved, so
    // 206 or 304 throw.
    if (response.status != 200 || saved.isEmpty())
        throw Error(QStringLiteral("%1 could not be downloaded: status %2").arg(url).arg(response.status));
    return saved;
}

} // namespace

QString UpdateAddress(const QString& name)
{
    // Trailing slashes are dropped, so a server written with or without them gives a single slash
    // before "downloads".
    QString server = Endpoint(QLatin1String(endpoint::UpdateServer)).trimmed();
    while (server.endsWith(u'/'))
        server.chop(1);
    return server + QStringLiteral("/downloads/") + name;
}

UpdateDescription DownloadUpdateDescription(const QString& downloadsFolder, const ProgressCallback& progress)
{
    HttpClient client;
    // An empty name leaves the file name to the client; the cap is the one read() enforces.
    const QString saved = Fetch(client, UpdateAddress(QStringLiteral("update.xml")), downloadsFolder,
        progress, {}, kMaxUpdateDescriptionBytes);
    return UpdateDescription::read(saved);
}

QString DownloadVerifiedInstaller(const QString& url, const QString& fileName, const QString& downloadsFolder,
    const QString& publicKey, const ProgressCallback& progress, qint64 maxBytes)
{
    HttpClient client;
    const QString installer
        = Fetch(client, url, downloadsFolder, progress, fileName.isEmpty() ? QString() : fileName, maxBytes);
    try {
        // The signature is saved beside the installer under the installer's own name plus
        // ".minisig".
        const QString name = QFileInfo(installer).fileName() + QStringLiteral(".minisig");
        // The signature gets no progress reports and a 64 KiB cap.
        const QString signature
            = Fetch(client, url + QStringLiteral(".minisig"), downloadsFolder, {}, name, 64 * 1024);
        VerifyMinisignFile(installer, signature, publicKey);
    } catch (const Error& e) {
        QFile::remove(installer);
        throw Error(QStringLiteral("The downloaded installer is not started: ") + e.message());
    }
    return installer;
}

} // namespace velmora
