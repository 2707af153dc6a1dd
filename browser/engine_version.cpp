// EngineVersionText: the running Qt WebEngine and the Chromium inside it.
#include "browser/engine_version.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace velmora {

QString EngineVersionText()
{
    return QStringLiteral("Qt WebEngine %1, Chromium %2")
        .arg(QLatin1String(qWebEngineVersion()), QLatin1String(qWebEngineChromiumVersion()));
}

} // namespace velmora
