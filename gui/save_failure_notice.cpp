// SaveFailureNotice: the one notifier of failed saves.
#include "gui/save_failure_notice.h"

namespace velmora {

SaveFailureNotice& SaveFailureNotice::Instance()
{
    static SaveFailureNotice notice;
    return notice;
}

void SaveFailureNotice::Announce(SavedData what, const QString& message)
{
    emit Instance().saveFailed(what, message);
}

void SaveFailureNotice::AnnounceSaved(SavedData what)
{
    emit Instance().saved(what);
}

} // namespace velmora
