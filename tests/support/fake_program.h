// FakeProgram: a submission program for the tests and benchmarks of the shared windows.
#pragma once

#include <functional>

#include <QString>

#include "gui/submission_program.h"

namespace velmora::test {

// A program whose traits and open profile a test sets, and which counts what
// the shared windows ask of it. Its details window is a bare one.
class FakeProgram : public SubmissionProgram
{
public:
    FakeProgram();

    // The website program's names and the frame's default behaviour, with
    // the database "db/Arvent.csv" and the profile folder "arvent/".
    ProgramTraits traits;
    QString profileName = QStringLiteral("Shop");
    int fills = 0; // AutoFillPage runs
    int closes = 0; // CloseProfile calls
    std::function<void(ReportInput&)> reportProfile; // FillReportProfile
    ProgramDetailsWindow* details = nullptr; // made by CreateDetailsWindows

    const ProgramTraits& Traits() const override { return traits; }
    ProgramDetailsWindow* CreateDetailsWindows(QWidget* mainWindow) override;
    QString ProfileName() const override { return profileName; }
    void CloseProfile() override { ++closes; }
    const FillPlan& Plan() const override;
    FillProfile CurrentFillProfile() const override;
    void AutoFillPage(QWebEnginePage*) override { ++fills; }
    void FillReportProfile(ReportInput& input) const override;
};

} // namespace velmora::test
