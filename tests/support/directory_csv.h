// The target database's header line, as the tests write their small databases.
#pragma once

#include <QByteArray>

namespace velmora::test {

// The fields of a target database in the order the shipped ones have them.
inline const QByteArray kDirectoryHeader
    = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";

} // namespace velmora::test
