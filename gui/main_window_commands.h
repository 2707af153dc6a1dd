#pragma once

#include <QString>

namespace velmora {

// What the details windows need of the main window that opens them. The main
// window implements it; tests use a small fake.
class MainWindowCommands
{
public:
    virtual ~MainWindowCommands() = default;

    // The select tool button and its menu item ("ArventSelectTB",
    // "SelectDirectories1") move together, as do the report ones
    // ("ArventReportTB", "GenerateSubmissionReport1").
    virtual void setSelectEnabled(bool enabled) = 0;
    virtual void setReportEnabled(bool enabled) = 0;

    virtual void setMainCaption(const QString& caption) = 0;
    // "Arvent", and the version text the main window shows after it.
    virtual QString applicationTitle() const = 0;
    virtual QString versionText() const = 0;

    // Opens the selection window modally and returns when it has closed.
    virtual void openSelection() = 0;
};

} // namespace velmora
