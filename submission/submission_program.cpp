/*
 * Builds a profile's file path and the database path from the data folder and Traits, and gives
 * AutoFillPage an empty default for programs to override.
 */
#include "submission/submission_program.h"

#include "common/data_folder.h"

namespace velmora {

QString SubmissionProgram::ProfileFile() const
{
    const QString name = ProfileName();
    if (name.isEmpty())
        return {};
    return GetDataFolder() + Traits().profileFolder + name + QStringLiteral(".vlm");
}

QString SubmissionProgram::DatabaseFile() const
{
    return GetDataFolder() + Traits().databaseFile;
}

void SubmissionProgram::AutoFillPage(QWebEnginePage*)
{
}

} // namespace velmora
