// The launcher's three target databases: which program uses each, its file and its update.
// Names come from the suite's registry.
#pragma once

#include <array>

#include <QString>

namespace velmora {

// In the order of the manager's tabs and of every list that names them.
enum class DatabaseKind { WebDirectories, FeedDirectories, DownloadSites };

inline constexpr std::array<DatabaseKind, 3> kDatabaseKinds
    = { DatabaseKind::WebDirectories, DatabaseKind::FeedDirectories, DatabaseKind::DownloadSites };

struct DatabaseInfo
{
    QString program; // "Arvent": the manager's tab caption
    QString fileName; // "Arvent.csv": its name on the update server
    QString database; // "db/Arvent.csv": relative to the data folder
    const char* countElement; // its record count in the update description
};

const DatabaseInfo& InfoOf(DatabaseKind kind);
// The database file in the data folder.
QString DatabasePath(DatabaseKind kind);

} // namespace velmora
