// ArventProgram: the website program's traits and its hooks on the website details window.
#include "website/arvent_program.h"

#include "common/suite_registry.h"

#include "submission/fill_plan.h"
#include "submission/report_generator.h"
#include "website/website_info.h"

namespace velmora {

namespace {

// Called only through the function-local static in ArventTraits, so these traits are built once.
ProgramTraits MakeArventTraits()
{
    ProgramTraits t;
    t.applicationTitle = QStringLiteral("Arvent");
    t.captionName = QStringLiteral("Arvent");
    const SuiteProgram& suite = SuiteProgramOf(SuiteProgramId::Arvent);
    // The database file and profile folder come from the registry's Arvent entry rather than being
    // repeated here.
    t.databaseFile = suite.database;
    t.profileFolder = suite.profileFolder;
    t.reportWindowName = QStringLiteral("TArventSubmissionReport");
    t.reportWindowSection = QStringLiteral("Arvent_SubmissionReport");

    MainWindowTexts& m = t.mainWindow;
    m.section = QStringLiteral("ArventMain");
    m.designCaption = QStringLiteral("Arvent");
    m.homeTool = { QStringLiteral("HomeTB"), QStringLiteral("HomeTb"), QStringLiteral("   Home  ") };
    m.detailsTool = { QStringLiteral("ArventDetailsTB"), QStringLiteral("ArventDetailsTB"),
        QStringLiteral("Website details") };
    m.selectTool = { QStringLiteral("ArventSelectTB"), QStringLiteral("ArventSelectTb"),
        QStringLiteral(" Select Directories") };
    m.submitTool = { QStringLiteral("ArventSubmitTB"), QStringLiteral("ArventSubmitTb"),
        QStringLiteral(" Submit Website") };
    m.reportTool = { QStringLiteral("ArventReportTB"), QStringLiteral("ArventReportTB"),
        QStringLiteral(" Submission Report") };
    m.detailsItem = { QStringLiteral("Websitedetails1"), QStringLiteral("WebsiteDetails1"),
        QStringLiteral("Website details") };
    m.selectItem = { QStringLiteral("SelectDirectories1"), QStringLiteral("SelectDirectories1"),
        QStringLiteral("Select Directories") };
    m.submitItem = { QStringLiteral("SubmitWebsite1"), QStringLiteral("SubmitWebsite1"),
        QStringLiteral("Submit Website") };
    m.reportItem = { QStringLiteral("GenerateSubmissionReport1"), QStringLiteral("GenerateSubmissionReport1"),
        QStringLiteral("Generate Submission Report") };

    // The selection window's name, its settings section and its two radio buttons; the shots test
    // clicks SelectDirNotSubRadio by this name.
    t.selection = { QStringLiteral("TSelectDirectories"), QStringLiteral("Arvent_SelectDirectories"),
        QStringLiteral("SelectAllDirectoriesRadio"), QStringLiteral("SelectDirNotSubRadio") };
    // The frame's defaults are the website program's behaviour.
    t.frame = FrameBehaviour {};
    // Choosing Home also stops the browser.
    t.homeItemStopsBrowser = true;

    // The start page says what this program submits, and where.
    StartPageTexts& s = t.startPage;
    s.heading = QStringLiteral("Submit your website to web directories in four steps");
    s.profileLabel = QStringLiteral("Website profile:");
    s.noProfile = QStringLiteral("No website profile is open yet.");
    s.profileStep = QStringLiteral("Create or open a website profile");
    s.profileHint = QStringLiteral(
        "A profile keeps what the directories ask about your site. Create one, or choose a saved one.");
    s.detailsStep = QStringLiteral("Fill in the website's details");
    s.detailsHint = QStringLiteral(
        "Its address, at least one title and one description, keywords and your contact details.");
    s.selectStep = QStringLiteral("Select the directories");
    // %1 and %2 are placeholders for counts.
    s.selectHint = QStringLiteral("Choose among %1 directories; those already submitted to can be left out.");
    s.submitStep = QStringLiteral("Start the submission session");
    s.submitHint = QStringLiteral(
        "Each directory's page opens with its form filled in: check it, submit it and press Next.");
    s.count = QStringLiteral("Submitted to %1 of %2 directories");
    // The website address must have a value, and at least one title and one description must
    // exist, the same rule under which the details window enables Next.
    s.requiredValues = { QString::fromUtf16(FillSource::WebsiteUrl) };
    s.needsTitles = true;
    s.needsDescriptions = true;
    return t;
}

} // namespace

const ProgramTraits& ArventTraits()
{
    // Built on the first call, with thread-safe initialization under C++11 statics; every call
    // returns the same object.
    static const ProgramTraits traits = MakeArventTraits();
    return traits;
}

const ProgramTraits& ArventProgram::Traits() const
{
    return ArventTraits();
}

ProgramDetailsWindow* ArventProgram::CreateDetailsWindows(QWidget* mainWindow)
{
    // The details window creates its delete dialog.
    m_details = new TWebsiteInfo(mainWindow);
    return m_details;
}

QString ArventProgram::ProfileName() const
{
    // Until CreateDetailsWindows has run, m_details is null, and this and the methods below return
    // empty results or do nothing.
    return m_details ? m_details->ProjectName() : QString();
}

void ArventProgram::CloseProfile()
{
    if (m_details)
        m_details->CloseProfile();
}

const FillPlan& ArventProgram::Plan() const
{
    return WebsiteFillPlan();
}

FillProfile ArventProgram::CurrentFillProfile() const
{
    FillProfile profile;
    // With no details window, the profile stays default-constructed.
    if (!m_details)
        return profile;
    profile.project = m_details->ProjectName();
    profile.titles = m_details->Titles();
    profile.descriptions = m_details->Descriptions();
    profile.values = m_details->CurrentFillValues();
    return profile;
}

void ArventProgram::FillReportProfile(ReportInput& input) const
{
    if (!m_details)
        return;
    // The report rows are built from the open profile's name, its values and its file path.
    AddWebsiteReportRows(
        input, WebsiteReportValuesOf(m_details->ProjectName(), m_details->Values(), ProfileFile()));
}

} // namespace velmora
