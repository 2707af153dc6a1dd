// PageScript: the JavaScript the programs inject, by file name.
#pragma once

#include <QString>

namespace velmora {

// The JavaScript the programs inject, from the resource folder
// ":/velmora/scripts/"; name is the file name ("fill.js"). Throws Error when
// the resource is missing.
QString PageScript(const QString& name);

} // namespace velmora
