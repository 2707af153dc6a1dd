// The update description of the update server and the rules that compare it with what is installed.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace velmora {

// Element names of the description.
namespace update {
inline constexpr char Major[] = "major";
inline constexpr char Minor[] = "minor";
inline constexpr char Release[] = "release";
inline constexpr char ArventDbCount[] = "arvent_db_count";
inline constexpr char BriselDbCount[] = "brisel_db_count";
inline constexpr char CastrelDbCount[] = "castrel_db_count";
inline constexpr char Url[] = "url";
inline constexpr char File[] = "file";
} // namespace update

// A description is small; anything larger is refused before it is parsed.
inline constexpr qint64 kMaxUpdateDescriptionBytes = 1024 * 1024;

class UpdateDescription final
{
public:
    // The text of the root's child element of that exact name, trimmed; the
    // last one wins. Throws velmora::Error when there is none.
    QString value(const char* element) const;
    bool has(const char* element) const { return m_values.contains(QLatin1String(element)); }

    // Reads the root's children by exact name; other children, the root's
    // name and deeper elements' names are not looked at. Throws
    // velmora::Error for a document that is not well-formed XML.
    static UpdateDescription parse(const QByteArray& xml);
    // The same from a file, refusing a missing file or one over the limit.
    static UpdateDescription read(const QString& path);

private:
    QHash<QString, QString> m_values;
};

// Compares two whole numbers written in decimal (an optional sign, then
// digits, any length): negative, zero or positive as a < b, a == b, a > b.
// Throws velmora::Error naming `what` when either is not a whole number.
int CompareWholeNumbers(const QString& a, const QString& b, const QString& what);

// True when the description counts more records for a database than the
// local table holds. `countElement` is one of the *_db_count names.
bool DatabaseUpdateAvailable(
    int localRecordCount, const UpdateDescription& description, const char* countElement);

// The version rule: the installed "major.minor.release" without its full
// stops, read as one number, against major, minor and release of the
// description written one after the other ("5.5.0" is 550; 5, 10, 0 is 5100).
bool ProgramUpdateAvailable(const QString& installedVersion, const UpdateDescription& description);

} // namespace velmora
