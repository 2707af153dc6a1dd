// The PAD program Castrel: its traits, and the open product's values for filling and reporting.
#include "pad/castrel_program.h"

#include "common/suite_registry.h"
#include "pad/product_details.h"
#include "submission/fill_plan.h"
#include "submission/report_generator.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

// Builds the traits once per process; CastrelTraits keeps the result in a function-local static,
// so every caller shares one object.
ProgramTraits MakeCastrelTraits()
{
    ProgramTraits t;
    t.applicationTitle = u"Castrel 5"_s;
    t.captionName = u"Castrel"_s;
    // The database file and profile folder come from the suite registry's Castrel entry, so they
    // match anything else that reads that registry.
    const SuiteProgram& suite = SuiteProgramOf(SuiteProgramId::Castrel);
    t.databaseFile = suite.database;
    t.profileFolder = suite.profileFolder;
    t.reportWindowName = u"TCastrelSubmissionReport"_s;
    t.reportWindowSection = u"Arvent_SubmissionReport"_s;

    // Each tool button and menu item is given as three texts, the first two being object names and
    // the third the design caption.
    MainWindowTexts& m = t.mainWindow;
    m.section = u"CastrelMain"_s;
    m.designCaption = u"Castrel 5"_s;
    m.homeTool = { u"HomeTB"_s, u"HomeTb"_s, u"   Home  "_s };
    m.detailsTool = { u"DetailsTB"_s, u"DetailsTB"_s, u"Product details"_s };
    m.selectTool = { u"SelectTB"_s, u"SelectTb"_s, u" Select sites"_s };
    m.submitTool = { u"SubmitTB"_s, u"SubmitTb"_s, u" Submit Product PAD"_s };
    m.reportTool = { u"ReportTB"_s, u"ReportTB"_s, u" Submission Report"_s };
    m.detailsItem = { u"ProductDetails1"_s, u"ProductDetails1"_s, u"Product details"_s };
    m.selectItem = { u"SelectSites1"_s, u"SelectSites1"_s, u"Select sites"_s };
    m.submitItem = { u"SubmitProduct1"_s, u"SubmitProduct1"_s, u"Submit product PAD"_s };
    m.reportItem
        = { u"GenerateSubmissionReport1"_s, u"GenerateSubmissionReport1"_s, u"Generate Submission Report"_s };

    t.selection = { u"TSelectSites"_s, u"SelectSites"_s, u"SelectAllSites"_s, u"SelectNotSubSites"_s };

    FrameBehaviour& f = t.frame;
    f.lookupFirstLiveRank = true;
    f.fillAfterWait = true;
    // Stop neither stops the browser nor closes the profile here, which fits CloseProfile doing
    // nothing.
    f.stopStopsBrowser = false;
    f.stopClosesProfile = false;
    f.timerRunsFromStart = true;
    f.loadStartHidesNotice = false;
    f.toolButtonCaptions = true;
    f.infoGroupCaption = u"Site Info:"_s;
    f.readNotSubmittedKey = false;
    t.homeItemStopsBrowser = true;

    // The start page says what this program submits, and where.
    StartPageTexts& s = t.startPage;
    s.heading = u"Submit your software's PAD file to download sites in four steps"_s;
    s.profileLabel = u"Product:"_s;
    s.noProfile = u"No product is open yet."_s;
    s.profileStep = u"Create or open a product"_s;
    s.profileHint
        = u"A product keeps the address of its PAD file and your contact details. Create one, or choose a saved one."_s;
    s.detailsStep = u"Fill in the product's details"_s;
    s.detailsHint = u"The PAD file's address, your contact e-mail and a link back; Update saves them."_s;
    s.selectStep = u"Select the download sites"_s;
    // %1 here and %1 and %2 in count are placeholders that the start page fills in.
    s.selectHint = u"Choose among %1 sites; those already submitted to can be left out."_s;
    s.submitStep = u"Start the submission session"_s;
    s.submitHint
        = u"Each site's page opens with the PAD address filled in: check it, submit it and press Next."_s;
    s.count = u"Submitted to %1 of %2 sites"_s;
    // Names the PadUrl fill source, the same key under which CurrentFillProfile stores the PAD
    // address.
    s.requiredValues = { QString::fromUtf16(FillSource::PadUrl) };
    return t;
}

} // namespace

const ProgramTraits& CastrelTraits()
{
    // C++ initialises a function-local static once, on the first call, even when several threads
    // call at the same time.
    static const ProgramTraits traits = MakeCastrelTraits();
    return traits;
}

const ProgramTraits& CastrelProgram::Traits() const
{
    return CastrelTraits();
}

ProgramDetailsWindow* CastrelProgram::CreateDetailsWindows(QWidget* mainWindow)
{
    // Each call makes a new window and overwrites m_details; ProfileName, CurrentFillProfile and
    // FillReportProfile read only the newest one.
    m_details = new TProductDetails(mainWindow);
    return m_details;
}

QString CastrelProgram::ProfileName() const
{
    // Before CreateDetailsWindows has run, the name is empty.
    return m_details ? m_details->ProductName() : QString();
}

const FillPlan& CastrelProgram::Plan() const
{
    return PadFillPlan();
}

FillProfile CastrelProgram::CurrentFillProfile() const
{
    FillProfile profile;
    // Without a details window the profile stays default-constructed, with no project and no
    // values.
    if (!m_details)
        return profile;
    // Values reads the edits' current texts, so edits not yet saved with Update or Next are filled
    // in too.
    const ProductProfile shown = m_details->Values();
    profile.project = m_details->ProductName();
    // The plan reads only the PAD address; smart fill, when switched on,
    // also gives recognised e-mail and back-link fields their own values.
    profile.values = {
        { u"Product"_s, profile.project },
        { QString::fromUtf16(FillSource::PadUrl), shown.padUrl },
        { QString::fromUtf16(FillSource::ContactEmail), shown.email },
        { QString::fromUtf16(FillSource::LinkBackUrl), shown.backlink },
    };
    return profile;
}

void CastrelProgram::FillReportProfile(ReportInput& input) const
{
    if (!m_details)
        return;
    const ProductProfile shown = m_details->Values();
    // The values go in by position, as name, PAD address, back link, e-mail; this is not
    // ProductProfile's own field order.
    AddProductReportRows(input, { m_details->ProductName(), shown.padUrl, shown.backlink, shown.email });
}

} // namespace velmora
