// The launcher's three target databases: which program uses each, its file and its update.
#include "database_kind.h"

#include <QFileInfo>

#include "common/data_folder.h"
#include "common/suite_registry.h"
#include "common/update_description.h"

namespace velmora {

namespace {

DatabaseInfo Info(SuiteProgramId id, const char* countElement)
{
    const SuiteProgram& program = SuiteProgramOf(id);
    return { program.name, QFileInfo(program.database).fileName(), program.database, countElement };
}

} // namespace

const DatabaseInfo& InfoOf(DatabaseKind kind)
{
    static const DatabaseInfo infos[] = {
        Info(SuiteProgramId::Arvent, update::ArventDbCount),
        Info(SuiteProgramId::Brisel, update::BriselDbCount),
        Info(SuiteProgramId::Castrel, update::CastrelDbCount),
    };
    return infos[int(kind)];
}

QString DatabasePath(DatabaseKind kind)
{
    return GetDataFolder() + InfoOf(kind).database;
}

} // namespace velmora
