// PageScript: the injected JavaScript, read from the compiled-in resources.
#include "browser/script_resources.h"

#include <QFile>

#include "common/error.h"

// Resources of a static library are registered explicitly, outside any namespace.
static void InitFillScripts()
{
    Q_INIT_RESOURCE(fill_scripts);
}

namespace velmora {

QString PageScript(const QString& name)
{
    static const bool registered = (InitFillScripts(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/velmora/scripts/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Missing page script \"%1\".").arg(name));
    return QString::fromUtf8(file.readAll());
}

} // namespace velmora
