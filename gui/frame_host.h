#pragma once

#include <QString>

#include "submission/program_traits.h"

class QWebEnginePage;

namespace velmora {

// Navigation commands the main window mirrors in its Browser menu.
enum class BrowserCommand { Back, Forward, Stop };

// What the submission frame needs of the main window that holds it. The main
// window implements it; tests use a small fake.
class FrameHost
{
public:
    virtual ~FrameHost() = default;

    // Cell of the selection window's directory list (0 title, 1 address,
    // 3 stored page rank, 6 submission page); empty for a row that is gone.
    virtual QString directoryCell(int row, int column) const = 0;

    // The open profile: its name as the details window shows it, and the
    // file that holds its submission record.
    virtual QString profileName() const = 0;
    virtual QString profileFile() const = 0;
    // Runs the program's fill plan over the page with the details window's
    // current values.
    virtual void autoFillPage(QWebEnginePage* page) = 0;

    // Status bar: the progress bar runs from 0 to 100.
    virtual void setProgressPosition(int position) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setBusyCursor(bool busy) = 0;
    // Status panel 0.
    virtual void showStatusText(const QString& text) = 0;
    // Back, Forward and Stop of the Browser menu follow the frame's buttons.
    virtual void setBrowserCommandEnabled(BrowserCommand command, bool enabled) = 0;

    // The session's Stop, in this order: home page in place of the frame,
    // Browser menu hidden, caption back to the program title, the select,
    // submit and report commands disabled as the program does, and (only when
    // the behaviour says so) the profile closed in the details window.
    virtual void showHomePage() = 0;
    virtual void setBrowserMenuVisible(bool visible) = 0;
    virtual void showProgramTitleCaption() = 0;
    virtual void disableSessionCommands() = 0;
    virtual void closeProfile() = 0;

    // Finish: the report window, modally.
    virtual void openReport() = 0;
};

} // namespace velmora
