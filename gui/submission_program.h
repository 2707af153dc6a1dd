// SubmissionProgram: what one submission program adds to the shared windows (traits and a few hooks).
#pragma once

#include <functional>

#include <QString>

#include "submission/program_traits.h"

class QWebEnginePage;
class QWidget;

namespace velmora {

struct FillPlan; // submission/fill_plan.h
struct FillProfile; // submission/fill_plan.h
struct ReportInput; // submission/report_generator.h
class ProgramDetailsWindow; // gui/details_window.h

// One submission program (website, feed, PAD) as the shared windows see it.
// Fixed facts are data (Traits); what depends on the program's own windows
// is a hook below. A program folder implements this class and its details
// windows, and nothing else: ProgramWindows builds and wires the rest.
class SubmissionProgram
{
public:
    virtual ~SubmissionProgram() = default;

    // Names, files, texts and behaviour flags: the differences that are data.
    virtual const ProgramTraits& Traits() const = 0;

    // Builds the program's details window (and the dialogs it opens) at
    // start, after the shared windows, as the programs create them; the
    // window is parented to the main window and lives as long as it.
    virtual ProgramDetailsWindow* CreateDetailsWindows(QWidget* mainWindow) = 0;

    // The open profile's name as the details window holds it (Project, Feed,
    // Product); empty when none is open. The session and selection read it.
    virtual QString ProfileName() const = 0;
    // Data folder + profile folder + name + ".vlm"; empty when no profile is
    // open, so no directory counts as submitted.
    QString ProfileFile() const;
    // Absolute path of the target database.
    QString DatabaseFile() const;

    // The session's Stop, when Traits().frame.stopClosesProfile: the
    // program closes its profile in its details window.
    virtual void CloseProfile() = 0;

    // The program's fill plan and what one run reads from the details window
    // as it is on screen now.
    virtual const FillPlan& Plan() const = 0;
    virtual FillProfile CurrentFillProfile() const = 0;
    // One AutoFillPage run on the page: draws, checks the open profile
    // (showing the program's message when the plan needs one), fills. Virtual
    // so a program (or a fake) can run it differently.
    virtual void AutoFillPage(QWebEnginePage* page);
    // Told the number of fields each AutoFillPage run of this class filled
    // (not told when the run could not say, or touched nothing).
    using FillReport = std::function<void(int filled)>;
    void SetFillReport(FillReport report) { m_fillReport = std::move(report); }
    // Whether the open profile has what the traits' start page asks of its
    // details (the values as the details window shows them now).
    bool DetailsFilled() const;
    // The user's choice of a smart pass after the plan; off unless switched
    // on, so the written behaviour stays the default.
    bool SmartFill() const;
    void SetSmartFill(bool on);

    // The profile part of the report, read from the details window and the
    // profile file.
    virtual void FillReportProfile(ReportInput& input) const = 0;

    // Parent for the messages the program shows (the main window).
    void SetMessageParent(QWidget* parent) { m_messageParent = parent; }

private:
    void RunAutoFill(QWebEnginePage* page, quint32 seed);

    QWidget* m_messageParent = nullptr;
    FillReport m_fillReport;
    mutable int m_smartFill = -1; // -1: not read from the settings yet
};

} // namespace velmora
