// CatalogueText: a text of our own read from the catalogue.
#include "gui/catalogue_text.h"

#include <QHash>

#include "common/catalogue.h"

namespace velmora {

QString CatalogueText(const QString& section, const QString& key, const QString& fallback)
{
    QHash<QString, QString> texts;
    if (!ReadCatalogueSection(section, { key }, &texts))
        return fallback;
    const QString text = texts.value(key);
    return text.isEmpty() ? fallback : text;
}

} // namespace velmora
