// Endpoints: endpoints.ini read key by key, the user's file over the program folder's over the shipped one.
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

// Resources of a static library are registered explicitly, outside any namespace.
static void InitShippedDefaults()
{
    Q_INIT_RESOURCE(shipped_defaults);
}

namespace velmora {

namespace {

const QString kSection = QStringLiteral("Endpoints");

// The shipped data/endpoints.ini, compiled in as a resource: folded key ->
// value, built once, then only read (from any thread).
const QHash<QString, QString>& ShippedDefaults()
{
    static const QHash<QString, QString> defaults = [] {
        InitShippedDefaults();
        QFile shipped(QStringLiteral(":/velmora/common/endpoints.ini"));
        if (!shipped.open(QIODevice::ReadOnly))
            qFatal("the shipped endpoints.ini is not compiled in");
        QHash<QString, QString> values;
        for (const QString& line : SplitLines(QString::fromUtf8(shipped.readAll()))) {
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
