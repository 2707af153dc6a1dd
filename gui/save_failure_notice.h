// SaveFailureNotice: saves of the user's data, failed or done, told to the main window's status bar besides
// the log.
#pragma once

#include <exception>
#include <utility>

#include <QObject>
#include <QString>

namespace velmora {

// What the user would lose: the profile, the record of a session, a report.
enum class SavedData { Profile, Record, Report };

// A failed save is logged like every dropped error, and the main window also
// says it in its status bar, in words; no window pops up. The windows that
// save announce failures here, the main window listens.
class SaveFailureNotice final : public QObject
{
    Q_OBJECT

public:
    static SaveFailureNotice& Instance();

    // Tells the listeners; the caller logs (or lets the error reach guarded()).
    static void Announce(SavedData what, const QString& message);
    // A save that went through, for the status bar's "saved".
    static void AnnounceSaved(SavedData what);

signals:
    void saveFailed(velmora::SavedData what, const QString& message);
    void saved(velmora::SavedData what);

private:
    SaveFailureNotice() = default;
};

// Runs a save; a failure is announced and thrown on, so the handler still
// ends and logs it as before. A save that went through is announced too.
template <typename F> void AnnouncingFailure(SavedData what, F&& save)
{
    try {
        std::forward<F>(save)();
    } catch (const std::exception& e) {
        SaveFailureNotice::Announce(what, QString::fromUtf8(e.what()));
        throw;
    }
    SaveFailureNotice::AnnounceSaved(what);
}

} // namespace velmora
