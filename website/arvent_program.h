#pragma once

#include <memory>

#include "gui/submission_program.h"

namespace velmora {

class TArvent;
class TArventSubmissionReport;
class TSelectDirectories;
class TWebsiteInfo;

// The website program: its names and texts, and the website details window
// as the source of the open profile and its values.
class ArventProgram final : public SubmissionProgram
{
public:
    ArventProgram() = default;

    void SetDetailsWindow(TWebsiteInfo* window) { m_details = window; }
    TWebsiteInfo* WebsiteInfo() const { return m_details; }

    const ProgramTraits& Traits() const override;
    QDialog* DetailsWindow() const override;
    QString ProfileName() const override;
    void CloseProfile() override;
    const FillPlan& Plan() const override;
    FillProfile CurrentFillProfile() const override;
    void FillReportProfile(ReportInput& input) const override;

private:
    TWebsiteInfo* m_details = nullptr;
};

const ProgramTraits& ArventTraits();

// Every window of the program, created at start in this order: the main
// window, the selection window, the report window, the details window (which
// creates its delete dialog). They live as long as this object.
class ArventWindows final
{
public:
    ArventWindows();
    ~ArventWindows();
    ArventWindows(const ArventWindows&) = delete;
    ArventWindows& operator=(const ArventWindows&) = delete;

    ArventProgram& Program() { return m_program; }
    TArvent* MainWindow() const { return m_main.get(); }
    TSelectDirectories* SelectionWindow() const { return m_select; }
    TArventSubmissionReport* ReportWindow() const { return m_report; }
    TWebsiteInfo* DetailsWindow() const { return m_details; }

private:
    ArventProgram m_program;
    std::unique_ptr<TArvent> m_main;
    TSelectDirectories* m_select = nullptr;
    TArventSubmissionReport* m_report = nullptr;
    TWebsiteInfo* m_details = nullptr;
};

} // namespace velmora
