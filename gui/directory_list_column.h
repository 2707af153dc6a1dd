// The columns of the selection window's directory list, as other windows read its cells.
#pragma once

namespace velmora {

enum DirectoryListColumn : int {
    ListTitle = 0,
    ListUrl = 1,
    ListLanguage = 2,
    ListPageRank = 3,
    ListType = 4,
    ListRegistration = 5,
    ListSubmitForm = 6, // hidden
    ListColumnCount = 7
};

} // namespace velmora
