// FakeProgram: default traits and the bare details window.
#include "support/fake_program.h"

#include "gui/details_window.h"
#include "submission/fill_plan.h"
#include "submission/report_generator.h"

using namespace Qt::StringLiterals;

namespace velmora::test {

// Fills the traits with the window, section, toolbar and menu names of the website program, each
// tool and item given as three strings. Tests find controls by these names, and the database and
// profile folder paths resolve under the test data folder.
FakeProgram::FakeProgram()
{
    ProgramTraits& t = traits;
    t.applicationTitle = u"Arvent"_s;
    t.captionName = u"Arvent"_s;
    t.databaseFile = u"db/Arvent.csv"_s;
    t.profileFolder = u"arvent/"_s;
    t.reportWindowName = u"TArventSubmissionReport"_s;
    t.reportWindowSection = u"Arvent_SubmissionReport"_s;
    MainWindowTexts& m = t.mainWindow;
    m.section = u"ArventMain"_s;
    m.designCaption = u"Arvent"_s;
    m.homeTool = { u"HomeTB"_s, u"HomeTb"_s, u"   Home  "_s };
    m.detailsTool = { u"ArventDetailsTB"_s, u"ArventDetailsTB"_s, u"Website details"_s };
    m.selectTool = { u"ArventSelectTB"_s, u"ArventSelectTb"_s, u" Select Directories"_s };
    m.submitTool = { u"ArventSubmitTB"_s, u"ArventSubmitTb"_s, u" Submit Website"_s };
    m.reportTool = { u"ArventReportTB"_s, u"ArventReportTB"_s, u" Submission Report"_s };
    m.detailsItem = { u"Websitedetails1"_s, u"WebsiteDetails1"_s, u"Website details"_s };
    m.selectItem = { u"SelectDirectories1"_s, u"SelectDirectories1"_s, u"Select Directories"_s };
    m.submitItem = { u"SubmitWebsite1"_s, u"SubmitWebsite1"_s, u"Submit Website"_s };
    m.reportItem
        = { u"GenerateSubmissionReport1"_s, u"GenerateSubmissionReport1"_s, u"Generate Submission Report"_s };
    t.selection = { u"TSelectDirectories"_s, u"Arvent_SelectDirectories"_s, u"SelectAllDirectoriesRadio"_s,
        u"SelectDirNotSubRadio"_s };
}

// The bare details window is parented to the main window and kept in details so a test can reach
// it. Its object name lets Find locate it.
ProgramDetailsWindow* FakeProgram::CreateDetailsWindows(QWidget* mainWindow)
{
    details = new ProgramDetailsWindow(mainWindow);
    details->setObjectName(u"FakeDetails"_s);
    return details;
}

// Fills use the website plan, while CurrentFillProfile returns an empty profile, so a fill through
// this program has no values to type.
const FillPlan& FakeProgram::Plan() const
{
    return WebsiteFillPlan();
}

FillProfile FakeProgram::CurrentFillProfile() const
{
    return {};
}

// Passes the report input to the test's hook when one is set; otherwise the input is left as
// given.
void FakeProgram::FillReportProfile(ReportInput& input) const
{
    if (reportProfile)
        reportProfile(input);
}

} // namespace velmora::test
