// The feed program Brisel: its names, texts and behaviour as the shared windows read them.
#pragma once

#include "gui/submission_program.h"

namespace velmora {

class TFeedDetails;

const ProgramTraits& BriselTraits();

// What the shared windows learn of the open feed: its name, its values for
// the feed plan and the report, all read from the feed details window.
class BriselProgram final : public SubmissionProgram
{
public:
    BriselProgram() = default;

    TFeedDetails* FeedDetails() const { return m_details; }

    const ProgramTraits& Traits() const override;
    // The feed details window with its delete dialog.
    ProgramDetailsWindow* CreateDetailsWindows(QWidget* mainWindow) override;
    QString ProfileName() const override;
    // The session's Stop leaves the feed open.
    void CloseProfile() override { }
    const FillPlan& Plan() const override;
    FillProfile CurrentFillProfile() const override;
    void FillReportProfile(ReportInput& input) const override;

private:
    TFeedDetails* m_details = nullptr;
};

} // namespace velmora
