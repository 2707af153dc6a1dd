// Process-local endpoint overrides, for tests that point the suite at a local server.
#include "endpoints.h"

#include <mutex>

#include <QHash>

namespace velmora {

namespace {
std::mutex g_mutex;

QHash<QString, QString>& Overrides()
{
    static QHash<QString, QString> overrides;
    return overrides;
}
} // namespace

void OverrideEndpoint(const QString& key, const QString& value)
{
    std::lock_guard lock(g_mutex);
    Overrides().insert(key.toLower(), value);
}

void ClearEndpointOverrides()
{
    std::lock_guard lock(g_mutex);
    Overrides().clear();
}

std::optional<QString> EndpointOverride(const QString& key)
{
    std::lock_guard lock(g_mutex);
    const auto it = Overrides().constFind(key.toLower());
    if (it == Overrides().constEnd())
        return std::nullopt;
    return *it;
}

} // namespace velmora
