// CatalogueText: one text of our own from the selected catalogue, with its English wording as fallback.
#pragma once

#include <QString>

namespace velmora {

// The key's text in the section of the selected language's catalogue; the
// fallback when there is no catalogue or the key is missing or empty, so a
// catalogue of an older release never blanks a text it does not know.
QString CatalogueText(const QString& section, const QString& key, const QString& fallback);

} // namespace velmora
