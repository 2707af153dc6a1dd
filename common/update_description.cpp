// The update description of the update server and the rules that compare it with what is installed.
#include "update_description.h"

#include <optional>

#include <QFile>
#include <QXmlStreamReader>

#include "error.h"

namespace velmora {

namespace {

// Kept as a digit string so numbers of any length compare without overflow.
struct WholeNumber
{
    bool negative = false;
    QString digits; // without leading zeros; "0" for zero
};

std::optional<WholeNumber> ReadWholeNumber(QStringView text)
{
    // Surrounding whitespace is allowed and one sign may follow it; an empty text, a lone sign or
    // any other non-digit gives nullopt.
    text = text.trimmed();
    WholeNumber number;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        number.negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    // Leading zeros are stripped but one digit is kept: "007" becomes "7", "000" becomes "0".
    while (text.size() > 1 && text.front() == u'0')
        text = text.sliced(1);
    number.digits = text.toString();
    // Minus zero becomes plain zero, so "-0" and "0" compare equal.
    if (number.digits == u"0")
        number.negative = false;
    return number;
}

// With no leading zeros a longer string is the larger number, so "99" is below "100"; equal
// lengths compare character by character, which for digits is numeric order.
int CompareMagnitude(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

QString UpdateDescription::value(const char* element) const
{
    // A missing element throws instead of returning empty, so it is never mistaken for an empty
    // one; has() asks without throwing.
    const auto it = m_values.constFind(QLatin1String(element));
    if (it == m_values.constEnd())
        throw Error(
            QStringLiteral("The update description has no element \"%1\"").arg(QLatin1String(element)));
    return *it;
}

UpdateDescription UpdateDescription::parse(const QByteArray& xml)
{
    UpdateDescription description;
    QXmlStreamReader reader(xml);
    // Open elements counted: the root is depth 1, its children depth 2.
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // readElementText consumes the child and all it contains, so deeper elements never
            // reach the counter; it stops on the child's end, which is why depth is lowered here
            // and not in the end branch.
            if (++depth == 2) {
                const QString name = reader.name().toString();
                const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth; // the reader is on the element's end now
                // A child whose text failed is not stored; insert overwrites, so a repeated name
                // keeps the last text.
                if (!reader.hasError())
                    description.m_values.insert(name, text.trimmed());
            }
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    // The reader reports atEnd once an error stops it, so the loop ends and the error surfaces
    // here.
    if (reader.hasError())
        throw Error(QStringLiteral("The update description is not well-formed XML (line %1: %2)")
                        .arg(reader.lineNumber())
                        .arg(reader.errorString()));
    return description;
}

UpdateDescription UpdateDescription::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Unable to read %1").arg(path));
    // The size of the open file is checked before anything is read, so an oversized file is never
    // loaded.
    if (file.size() > kMaxUpdateDescriptionBytes)
        throw Error(QStringLiteral("The update description %1 is larger than %2 bytes")
                        .arg(path)
                        .arg(kMaxUpdateDescriptionBytes));
    return parse(file.readAll());
}

int CompareWholeNumbers(const QString& a, const QString& b, const QString& what)
{
    const std::optional<WholeNumber> x = ReadWholeNumber(a);
    const std::optional<WholeNumber> y = ReadWholeNumber(b);
    // The message quotes whichever text failed, a before b, cut to 40 characters.
    if (!x || !y)
        throw Error(QStringLiteral("The %1 \"%2\" is not a whole number").arg(what, (x ? b : a).left(40)));
    // Differing signs decide alone; with equal signs the magnitude order is reversed for
    // negatives, so -12 is below -3.
    if (x->negative != y->negative)
        return x->negative ? -1 : 1;
    const int magnitude = CompareMagnitude(x->digits, y->digits);
    return x->negative ? -magnitude : magnitude;
}

bool DatabaseUpdateAvailable(
    int localRecordCount, const UpdateDescription& description, const char* countElement)
{
    // A local 1200 against an element of "1250" gives a negative result and an update; an equal
    // count gives none.
    return CompareWholeNumbers(QString::number(localRecordCount), description.value(countElement),
               QLatin1String(countElement))
        < 0;
}

bool ProgramUpdateAvailable(const QString& installedVersion, const UpdateDescription& description)
{
    QString installed = installedVersion;
    // Every full stop is removed, so "5.5.0" becomes "550"; any other non-digit makes
    // CompareWholeNumbers throw.
    installed.remove(u'.');
    QString offered;
    for (const char* element : { update::Major, update::Minor, update::Release }) {
        const QString part = description.value(element);
        // Each part on its own: an empty one would vanish in the concatenation.
        if (!ReadWholeNumber(part))
            throw Error(QStringLiteral("The %1 \"%2\" is not a whole number")
                            .arg(QLatin1String(element), part.left(40)));
        offered += part;
    }
    // Installed "5.5.0" against 5, 10, 0 compares 550 with 5100, so an update is offered.
    return CompareWholeNumbers(installed, offered, QStringLiteral("version")) < 0;
}

} // namespace velmora
