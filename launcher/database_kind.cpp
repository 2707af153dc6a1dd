// The launcher's three target databases: which program uses each, its file and its update.
#include "database_kind.h"

#include "common/data_folder.h"
#include "common/update_description.h"

namespace velmora {

const DatabaseInfo& InfoOf(DatabaseKind kind)
{
    static const DatabaseInfo infos[] = {
        { QStringLiteral("Arvent"), QStringLiteral("Arvent.csv"), update::ArventDbCount },
        { QStringLiteral("Brisel"), QStringLiteral("Brisel.csv"), update::BriselDbCount },
        { QStringLiteral("Castrel"), QStringLiteral("Castrel.csv"), update::CastrelDbCount },
    };
    return infos[int(kind)];
}

QString DatabasePath(DatabaseKind kind)
{
    return GetDataFolder() + QStringLiteral("db/") + InfoOf(kind).fileName;
}

} // namespace velmora
