// The feed program Brisel: its names, texts and behaviour as the shared windows read them.
#include "feed/brisel_program.h"

#include "common/suite_registry.h"

#include "feed/feed_details.h"
#include "submission/fill_plan.h"
#include "submission/report_generator.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

ProgramTraits MakeBriselTraits()
{
    ProgramTraits t;
    t.applicationTitle = u"Brisel"_s;
    t.captionName = u"Brisel"_s;
    // The database file and profile folder are taken from the suite registry's Brisel entry and
    // are not spelled out here.
    const SuiteProgram& suite = SuiteProgramOf(SuiteProgramId::Brisel);
    t.databaseFile = suite.database;
    t.profileFolder = suite.profileFolder;
    t.reportWindowName = u"TBriselSubmissionReport"_s;
    t.reportWindowSection = u"Arvent_SubmissionReport"_s;

    // Only the details tool button's design text differs from the website
    // program's; the shipped catalogue names the feed everywhere else.
    MainWindowTexts& m = t.mainWindow;
    m.section = u"BriselMain"_s;
    m.designCaption = u"Brisel 5"_s;
    // Each tool and item is three strings, and in several entries the first two differ only in
    // letter case, as HomeTB and HomeTb do. The spaces around the captions, as in "   Home  ", are
    // part of the texts.
    m.homeTool = { u"HomeTB"_s, u"HomeTb"_s, u"   Home  "_s };
    m.detailsTool = { u"BriselDetailsTB"_s, u"BriselDetailsTB"_s, u"Feed details"_s };
    m.selectTool = { u"BriselSelectTB"_s, u"BriselSelectTb"_s, u" Select Directories"_s };
    m.submitTool = { u"BriselSubmitTB"_s, u"BriselSubmitTb"_s, u" Submit Website"_s };
    m.reportTool = { u"BriselReportTB"_s, u"BriselReportTB"_s, u" Submission Report"_s };
    m.detailsItem = { u"FeedDetails1"_s, u"FeedDetails1"_s, u"Website details"_s };
    m.selectItem = { u"SelectDirectories1"_s, u"SelectDirectories1"_s, u"Select Directories"_s };
    m.submitItem = { u"SubmitFeed1"_s, u"SubmitFeed1"_s, u"Submit Website"_s };
    m.reportItem
        = { u"GenerateSubmissionReport1"_s, u"GenerateSubmissionReport1"_s, u"Generate Submission Report"_s };

    // The website program's selection window, texts and section included.
    t.selection = { u"TSelectDirectories"_s, u"Arvent_SelectDirectories"_s, u"SelectAllDirectoriesRadio"_s,
        u"SelectDirNotSubRadio"_s };

    FrameBehaviour& f = t.frame;
    f.lookupFirstLiveRank = true;
    f.fillAfterWait = true;
    f.stopStopsBrowser = true;
    // stopClosesProfile is false, and BriselProgram::CloseProfile has an empty body.
    f.stopClosesProfile = false;
    f.timerRunsFromStart = false;
    f.loadStartHidesNotice = true;
    f.toolButtonCaptions = true;
    // The frame's Stop halts the browser, while the Home item is set not to.
    t.homeItemStopsBrowser = false;

    // The start page says what this program submits, and where.
    StartPageTexts& s = t.startPage;
    s.heading = u"Submit your RSS feed to feed directories in four steps"_s;
    s.profileLabel = u"Feed:"_s;
    s.noProfile = u"No feed is open yet."_s;
    s.profileStep = u"Create or open a feed"_s;
    s.profileHint
        = u"A feed keeps what the feed directories ask about it. Create one, or choose a saved one."_s;
    s.detailsStep = u"Fill in the feed's details"_s;
    s.detailsHint
        = u"Its title and address, at least one description, keywords and your contact details; Update saves them."_s;
    s.selectStep = u"Select the feed directories"_s;
    // The %1 here, and %1 and %2 in the count text below, are QString::arg placeholders, so the
    // numbers are filled in wherever these texts are shown.
    s.selectHint = u"Choose among %1 feed directories; those already submitted to can be left out."_s;
    s.submitStep = u"Start the submission session"_s;
    s.submitHint
        = u"Each directory's page opens with its form filled in: check it, submit it and press Next."_s;
    s.count = u"Submitted to %1 of %2 feed directories"_s;
    // These keys are the same FillSource names that TFeedDetails::CurrentFillValues uses for the
    // title and feed URL fields, so both required values are found among the profile's fill
    // values.
    s.requiredValues = { QString::fromUtf16(FillSource::FeedTitle), QString::fromUtf16(FillSource::FeedUrl) };
    // This matches TFeedDetails, which keeps Next disabled until the description list holds at
    // least one entry.
    s.needsDescriptions = true;
    return t;
}

} // namespace

const ProgramTraits& BriselTraits()
{
    // This function-local static is built once, on the first call, and every later call returns
    // the same object. Traits() and TFeedDetails::NextBtnClick both read it from here.
    static const ProgramTraits traits = MakeBriselTraits();
    return traits;
}

const ProgramTraits& BriselProgram::Traits() const
{
    return BriselTraits();
}

ProgramDetailsWindow* BriselProgram::CreateDetailsWindows(QWidget* mainWindow)
{
    // The window is parented to mainWindow, so Qt's object tree deletes it. m_details only points
    // at it.
    m_details = new TFeedDetails(mainWindow);
    return m_details;
}

QString BriselProgram::ProfileName() const
{
    // This is empty before CreateDetailsWindows has run, and also while the details window has no
    // feed open.
    return m_details ? m_details->FeedName() : QString();
}

const FillPlan& BriselProgram::Plan() const
{
    return FeedFillPlan();
}

FillProfile BriselProgram::CurrentFillProfile() const
{
    FillProfile profile;
    // With no details window, the profile stays default-built, with an empty project, no
    // descriptions and no values.
    if (!m_details)
        return profile;
    profile.project = m_details->FeedName();
    profile.descriptions = m_details->Descriptions();
    profile.values = m_details->CurrentFillValues();
    return profile;
}

void BriselProgram::FillReportProfile(ReportInput& input) const
{
    if (!m_details)
        return;
    // Values() reads the fields as they are on screen, so edits that have not been saved still
    // reach the report rows.
    AddFeedReportRows(input, FeedReportValuesOf(m_details->FeedName(), m_details->Values(), ProfileFile()));
}

} // namespace velmora
