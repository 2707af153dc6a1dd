// ArventProgram: the website program as the shared windows see it.
#pragma once

#include "gui/submission_program.h"

namespace velmora {

class TWebsiteInfo;

// The website program: its names and texts, and the website details window
// as the source of the open profile and its values.
class ArventProgram final : public SubmissionProgram
{
public:
    ArventProgram() = default;

    TWebsiteInfo* WebsiteInfo() const { return m_details; }

    const ProgramTraits& Traits() const override;
    ProgramDetailsWindow* CreateDetailsWindows(QWidget* mainWindow) override;
    QString ProfileName() const override;
    void CloseProfile() override;
    const FillPlan& Plan() const override;
    FillProfile CurrentFillProfile() const override;
    void FillReportProfile(ReportInput& input) const override;

private:
    TWebsiteInfo* m_details = nullptr;
};

const ProgramTraits& ArventTraits();

} // namespace velmora
