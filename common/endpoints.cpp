#include "endpoints.h"

#include <QHash>

#include "data_folder.h"
#include "ini_file.h"
#include "text_encoding.h"

namespace velmora {

namespace {

const QString kSection = QStringLiteral("Endpoints");

// The shipped data/endpoints.ini, compiled in as the defaults (a test keeps
// the two equal).
constexpr char kShipped[] = R"(; Hosts and keys the suite talks to. Change them here, not in the code.
[Endpoints]
PageRankHost=http://toolbarqueries.google.com
UpdateServer=http://www.velmora.example
SuggestServer=http://www.velmora.example
HomePage=http://www.velmora.example
PdfPrinterPage=http://www.velmora.example/pdf-printer.html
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

} // namespace

QString Endpoint(const QString& key)
{
    if (const std::optional<QString> overridden = EndpointOverride(key))
        return *overridden;
    const IniFile local(GetProgramFolder() + QStringLiteral("endpoints.ini"));
    if (local.ValueExists(kSection, key))
        return local.ReadString(kSection, key);
    return ShippedEndpoint(key);
}

QString ShippedEndpoint(const QString& key)
{
    return ShippedDefaults().value(key.trimmed().toCaseFolded());
}

} // namespace velmora
