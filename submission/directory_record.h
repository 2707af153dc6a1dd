// DirectoryRecord: one submission target as the databases hold it.
#pragma once

#include <optional>

#include <QString>

namespace velmora {

// One submission target as the databases hold it. An empty optional is a
// field without a value (an empty or unreadable item).
struct DirectoryRecord
{
    QString title;
    QString url;
    std::optional<int> pageRank;
    QString language;
    std::optional<bool> requiresRegistration;
    QString submitForm;
    QString dirType;

    bool operator==(const DirectoryRecord&) const = default;
};

} // namespace velmora
