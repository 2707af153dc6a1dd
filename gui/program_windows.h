// ProgramWindows and RunSubmissionProgram: putting a submission program together at start.
#pragma once

#include <memory>

namespace velmora {

class ProgramDetailsWindow;
class SubmissionMainWindow;
class SubmissionProgram;
class SubmissionReportWindow;
class SubmissionSelectionWindow;

// Every window of a submission program, created at start in the order the
// programs create them (main window, selection window, report window, then
// the program's own details windows) and wired together with signals. The
// windows live as long as this object; the program must outlive it.
class ProgramWindows final
{
public:
    explicit ProgramWindows(SubmissionProgram& program);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    SubmissionProgram& Program() const { return m_program; }
    // At start, once the main window shows: the last open profile opens
    // again, and an interrupted session of it is offered to be resumed.
    void RestoreLastPlace();
    SubmissionMainWindow* MainWindow() const { return m_main.get(); }
    SubmissionSelectionWindow* SelectionWindow() const { return m_select; }
    SubmissionReportWindow* ReportWindow() const { return m_report; }
    ProgramDetailsWindow* DetailsWindow() const { return m_details; }

private:
    SubmissionProgram& m_program;
    std::unique_ptr<SubmissionMainWindow> m_main;
    SubmissionSelectionWindow* m_select = nullptr;
    SubmissionReportWindow* m_report = nullptr;
    ProgramDetailsWindow* m_details = nullptr;
};

// The whole life of a submission program: application names from its traits,
// errors of handlers logged, the data folder ensured, the windows created and
// the main window shown; when it has closed, the launcher is started.
// Returns the exit code for main().
int RunSubmissionProgram(int argc, char** argv, SubmissionProgram& program);

} // namespace velmora
