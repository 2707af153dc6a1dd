// CatalogueText: one text of our own from the selected catalogue, with its English wording as fallback.
#pragma once

#include <utility>
#include <vector>

#include <QHash>
#include <QString>

class QWidget;

namespace velmora {

// The key's text in the section of the selected language's catalogue; the
// fallback when there is no catalogue or the key is missing or empty, so a
// catalogue of an older release never blanks a text it does not know.
QString CatalogueText(const QString& section, const QString& key, const QString& fallback);

// Several texts of one section, read at once, by the same rule: the pairs
// are key and English text; the result maps each key to its text.
using TextFallbacks = std::vector<std::pair<QString, QString>>;
QHash<QString, QString> CatalogueTexts(const QString& section, const TextFallbacks& fallbacks);

// Tool tips of our own on a window's controls, by the same rule: each pair
// is the control's object name and the English text; the key is that name
// followed by "Hint".
void SetHints(QWidget* window, const QString& section, const TextFallbacks& hints);

} // namespace velmora
