// ProgramDetailsWindow: what a program's details window tells the main window, as signals.
#pragma once

#include <QDialog>
#include <QFlags>
#include <QString>

namespace velmora {

// The main window's commands a details window switches. The select and the
// report command each have a tool button and a menu item; most programs
// switch both, one switches only the tool buttons.
enum class MainCommand {
    SelectTool = 0x1,
    SelectItem = 0x2,
    ReportTool = 0x4,
    ReportItem = 0x8,
};
Q_DECLARE_FLAGS(MainCommands, MainCommand)
Q_DECLARE_OPERATORS_FOR_FLAGS(MainCommands)

inline constexpr MainCommands kSelectCommands
    = MainCommands(MainCommand::SelectTool) | MainCommand::SelectItem;
inline constexpr MainCommands kReportCommands
    = MainCommands(MainCommand::ReportTool) | MainCommand::ReportItem;

// Base of the details windows (website, feed, product). The program's
// assembly connects these signals to the main window; the window itself
// knows nothing of the main window.
class ProgramDetailsWindow : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // Writes the open profile before the program ends, where the window keeps
    // edits only on screen until it saves them. Windows whose edits are saved
    // only by their Update button keep this empty.
    virtual void SaveOpenProfile() { }
    // Opens the listed profile of that name, as the user's choice in the
    // list does (the program reopens the last one at start). Windows that do
    // not keep a last profile open nothing.
    virtual bool OpenProfile(const QString& name)
    {
        Q_UNUSED(name);
        return false;
    }

signals:
    // The main window's caption changes (after Next, on closing).
    void mainCaptionChanged(const QString& caption);
    void mainCommandsEnabled(velmora::MainCommands commands, bool enabled);
    // Next: the selection window opens modally; the emission returns once it
    // has closed.
    void selectionRequested();
};

} // namespace velmora
