// The suite's version texts, from the CMake project version.
#include "version.h"

namespace velmora {

QString FullVersionText()
{
    return QStringLiteral(VELMORA_VERSION);
}

QString ShortVersionText()
{
    return QString::number(VELMORA_VERSION_MAJOR) + u'.' + QString::number(VELMORA_VERSION_MINOR);
}

} // namespace velmora
