// CatalogueText: a text of our own read from the catalogue.
#include "gui/catalogue_text.h"

#include <QHash>
#include <QWidget>

#include "common/catalogue.h"

namespace velmora {

// A key that is absent from the hash reads as an empty string through value(), so a key that is
// present but empty and a key that is missing both give the fallback.
QString CatalogueText(const QString& section, const QString& key, const QString& fallback)
{
    QHash<QString, QString> texts;
    if (!ReadCatalogueSection(section, { key }, &texts))
        return fallback;
    const QString text = texts.value(key);
    return text.isEmpty() ? fallback : text;
}

QHash<QString, QString> CatalogueTexts(const QString& section, const TextFallbacks& fallbacks)
{
    QStringList keys;
    for (const auto& [key, english] : fallbacks)
        keys << key;
    QHash<QString, QString> read;
    // The read's result is not checked: whatever it leaves in the hash, a key that is missing or
    // empty there gets its English text in the loop below, so the result has an entry for every
    // key given.
    ReadCatalogueSection(section, keys, &read);
    QHash<QString, QString> texts;
    for (const auto& [key, english] : fallbacks) {
        const QString text = read.value(key);
        // With a key listed twice, insert keeps the last pair's outcome, so if the catalogue text
        // is empty the later English text wins.
        texts.insert(key, text.isEmpty() ? english : text);
    }
    return texts;
}

void SetHints(QWidget* window, const QString& section, const TextFallbacks& hints)
{
    TextFallbacks keyed;
    for (const auto& [name, english] : hints)
        keyed.emplace_back(name + QStringLiteral("Hint"), english);
    const QHash<QString, QString> texts = CatalogueTexts(section, keyed);
    for (const auto& [name, english] : hints) {
        // A name with no matching descendant is skipped; findChild searches recursively, so the
        // first descendant with that name gets the tool tip.
        if (QWidget* control = window->findChild<QWidget*>(name))
            control->setToolTip(texts.value(name + QStringLiteral("Hint")));
    }
}

} // namespace velmora
