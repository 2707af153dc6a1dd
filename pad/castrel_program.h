// The PAD program Castrel: its traits, and the open product as the shared windows read it.
#pragma once

#include "gui/submission_program.h"

namespace velmora {

class TProductDetails;

const ProgramTraits& CastrelTraits();

// What the shared windows learn of the open product: its name and the values
// the PAD plan and the report read, all from the product details window.
class CastrelProgram final : public SubmissionProgram
{
public:
    CastrelProgram() = default;

    TProductDetails* ProductDetails() const { return m_details; }

    const ProgramTraits& Traits() const override;
    // The product details window with its new-product and delete dialogs.
    ProgramDetailsWindow* CreateDetailsWindows(QWidget* mainWindow) override;
    QString ProfileName() const override;
    // The session's Stop leaves the product open.
    void CloseProfile() override { }
    const FillPlan& Plan() const override;
    FillProfile CurrentFillProfile() const override;
    void FillReportProfile(ReportInput& input) const override;

private:
    TProductDetails* m_details = nullptr;
};

} // namespace velmora
