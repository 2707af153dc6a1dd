#include "endpoints.h"

#include <QFile>
#include <QHash>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include "data_folder.h"
#include "error.h"
#include "ini_file.h"
#include "text_encoding.h"

namespace velmora {

namespace {

const QString kSection = QStringLiteral("Endpoints");

// The shipped data/endpoints.ini, compiled in as the defaults (a test keeps
// the two equal).
constexpr char kShipped[] = R"(; Hosts and keys the suite talks to. Change them here, not in the code.
; An endpoints.ini in the user's data folder overrides this file key by key.
[Endpoints]
PageRankHost=http://toolbarqueries.google.com
; Live page rank: "toolbar" (the query above) or "openpagerank" (needs the
; user's own key, entered in the launcher's options).
PageRankProvider=toolbar
OpenPageRankHost=https://openpagerank.com
OpenPageRankKey=
UpdateServer=http://www.velmora.example
SuggestServer=http://www.velmora.example
HomePage=http://www.velmora.example
PdfPrinterPage=http://www.velmora.example/pdf-printer.html
PingGoogle=http://www.google.com
PingBing=http://www.bing.com
PingYahoo=http://search.yahooapis.com
PingAsk=http://submissions.ask.com
PingMoreover=http://api.moreover.com
YahooAppId=ZoridAdir
IndexNow=https://api.indexnow.org/indexnow
AddUrlGoogle=http://www.google.com
AddUrlYahoo=http://siteexplorer.search.yahoo.com
AddUrlBing=http://www.bing.com
AddUrlWhatUSeek=http://www.whatuseek.com
AddUrlOkidoki=http://www.okidoki.com
; The minisign public key (its base64 line) that signs the installers the
; launcher downloads; read from this file only, never from the user's.
InstallerPublicKey=
FacebookPage=https://www.facebook.com/velmora.example
TwitterPage=https://twitter.com/velmora_example
)";

// Folded key -> value; built once, then only read (from any thread).
const QHash<QString, QString>& ShippedDefaults()
{
    static const QHash<QString, QString> defaults = [] {
        QHash<QString, QString> values;
        for (const QString& line : SplitLines(QString::fromUtf8(kShipped))) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0 && !line.startsWith(u';'))
                values.insert(line.first(eq).trimmed().toCaseFolded(), line.sliced(eq + 1).trimmed());
        }
        return values;
    }();
    return defaults;
}

// Creates the file when missing and leaves it readable and writable by its
// owner only.
void RestrictToOwner(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
#ifdef Q_OS_UNIX
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0)
            ::close(fd);
#else
        if (file.open(QIODevice::WriteOnly))
            file.close();
#endif
    }
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Error(QStringLiteral("Unable to write to %1").arg(path));
}

} // namespace

QString Endpoint(const QString& key)
{
    if (const std::optional<QString> overridden = EndpointOverride(key))
        return *overridden;
    // The program folder may be read-only; the user's own file wins key by key.
    const IniFile user(UserEndpointsFile());
    if (user.ValueExists(kSection, key))
        return user.ReadString(kSection, key);
    return ProgramEndpoint(key);
}

QString ProgramEndpoint(const QString& key)
{
    if (const std::optional<QString> overridden = EndpointOverride(key))
        return *overridden;
    const IniFile local(GetProgramFolder() + QStringLiteral("endpoints.ini"));
    if (local.ValueExists(kSection, key))
        return local.ReadString(kSection, key);
    return ShippedEndpoint(key);
}

QString UserEndpointsFile()
{
    return GetDataFolder() + QStringLiteral("endpoints.ini");
}

void WriteUserEndpoint(const QString& key, const QString& value)
{
    const QString path = UserEndpointsFile();
    // Owner-only before the key goes in: the atomic save gives its temporary
    // file the permissions of the file it replaces.
    RestrictToOwner(path);
    IniFile(path).WriteString(kSection, key, value);
    RestrictToOwner(path);
}

QString ShippedEndpoint(const QString& key)
{
    return ShippedDefaults().value(key.trimmed().toCaseFolded());
}

} // namespace velmora
