// Reading the current language catalogue.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace velmora {

// Reads keys of a section from the current catalogue, or nothing when no
// catalogue file exists (callers then keep their English texts).
bool ReadCatalogueSection(const QString& section, const QStringList& keys, QHash<QString, QString>* values);

} // namespace velmora
