// What differs between the submission programs, as data.
#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// What differs in the submission frame between the three programs. The main
// window fills it from its program and hands it to the frame once.
struct FrameBehaviour
{
    // Brisel, Castrel: the first directory's live rank is looked up at once.
    bool lookupFirstLiveRank = false;
    // Brisel, Castrel: Next fills the new page once more after its wait.
    bool fillAfterWait = false;
    // Brisel: the session's Stop stops the browser's loading first.
    bool stopStopsBrowser = false;
    // Arvent: the session's Stop also closes the open profile.
    bool stopClosesProfile = true;
    // Castrel: the notice timer runs from the start, and the start of a page
    // load leaves the notice as it is.
    bool timerRunsFromStart = false;
    bool loadStartHidesNotice = true;
    // Brisel, Castrel: the navigation buttons carry texts beside their icons.
    bool toolButtonCaptions = false;
    // Castrel: "Site Info:"; it also never reads the "NotSubmitted" key.
    QString infoGroupCaption = QStringLiteral("Directory Info:");
    bool readNotSubmittedKey = true;
};

// One command of the main window as a program names it.
struct CommandText
{
    QString name; // control name, also the Qt object name
    QString key; // catalogue key
    QString text; // design text
};

// Main-window commands whose names, keys or texts differ per program. The
// rest (File1, Exit1, Go1, Home1, GenerateSubmissionReport1, Browser1, Back1,
// Refresh1, Stop1, Forward1) are the same everywhere, key = name.
struct MainWindowTexts
{
    QString section; // "ArventMain"
    QString designCaption; // "Arvent", "Brisel 5", "Castrel 5"
    CommandText homeTool; // HomeTB / "HomeTb"
    CommandText detailsTool;
    CommandText selectTool;
    CommandText submitTool;
    CommandText reportTool;
    CommandText detailsItem;
    CommandText selectItem;
    CommandText submitItem;
    CommandText reportItem; // GenerateSubmissionReport1 in every program
};

// The selection window under a program's name and catalogue section.
struct SelectionTexts
{
    QString windowName; // "TSelectDirectories", "TSelectSites"
    QString section; // "Arvent_SelectDirectories", "SelectSites"
    QString allKey; // key for SelectAllDirectoriesRadio
    QString notSubmittedKey; // key for SelectDirNotSubRadio
};

// The start page's wording for one program: what is submitted, and where.
// Keys of the same names in the program's main catalogue section override
// each text; "%1" in selectHint is the number of directories, "%1" and "%2"
// in count are the submitted ones and all of them.
struct StartPageTexts
{
    QString heading; // "StartHeading"
    QString profileLabel; // "StartProfileLabel", before the open profile's name
    QString noProfile; // "StartNoProfile"
    QString profileStep; // "StartProfileStep"
    QString profileHint; // "StartProfileHint"
    QString detailsStep; // "StartDetailsStep"
    QString detailsHint; // "StartDetailsHint"
    QString selectStep; // "StartSelectStep"
    QString selectHint; // "StartSelectHint"
    QString submitStep; // "StartSubmitStep"
    QString submitHint; // "StartSubmitHint"
    QString count; // "StartCount"
    // The details count as filled in once these fill values are not empty
    // and, where asked, the title and description lists hold an entry.
    QStringList requiredValues;
    bool needsTitles = false;
    bool needsDescriptions = false;
};

// What the shared windows learn about the program they serve. Fixed facts
// are data (Traits); what depends on the program's own windows is virtual.
struct ProgramTraits
{
    QString applicationTitle; // "Arvent", "Brisel", "Castrel 5"
    QString captionName; // caption at start: captionName + "  " + version
    QString databaseFile; // relative to the data folder: "db/Arvent.csv"
    QString profileFolder; // relative to the data folder: "arvent/", "feed/", "products/"
    QString reportWindowName; // "TArventSubmissionReport", ...
    QString reportWindowSection; // the report window's own captions: "Arvent_SubmissionReport" in all three
    MainWindowTexts mainWindow;
    SelectionTexts selection;
    FrameBehaviour frame;
    StartPageTexts startPage;
    // Brisel: the Home menu item leaves the browser loading; the Home tool
    // button always stops it.
    bool homeItemStopsBrowser = true;
};

} // namespace velmora
