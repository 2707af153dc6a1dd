// The name and version of the browser engine the suite runs on.
#pragma once

#include <QString>

namespace velmora {

// "Qt WebEngine 6.4.2, Chromium 102.0.5005.177": the engine the programs
// were started with, not the one they were built against.
QString EngineVersionText();

} // namespace velmora
