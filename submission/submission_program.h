#pragma once

#include <QString>

#include "submission/frame_host.h"

class QDialog;
class QWebEnginePage;
class QWidget;

namespace velmora {

struct FillPlan; // submission/fill_plan.h
struct FillProfile; // submission/fill_engine.h
struct ReportInput; // submission/report_generator.h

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

// What the shared windows learn about the program they serve. Fixed facts
// are data (Traits); what depends on the program's own windows is virtual.
struct ProgramTraits
{
    QString applicationTitle; // "Arvent", "Brisel", "Castrel 5"
    QString captionName; // caption at start: captionName + "  " + version
    QString databaseFile; // relative to the data folder: "db/Arvent.csv"
    QString profileFolder; // relative to the data folder: "arvent/", "feed/", "products/"
    QString reportWindowName; // "TArventSubmissionReport", ...
    QString reportLabelSection; // "SubmissionReport", "Brisel_SubmissionReport", ...
    MainWindowTexts mainWindow;
    SelectionTexts selection;
    FrameBehaviour frame;
    // Brisel: the Home menu item leaves the browser loading; the Home tool
    // button always stops it.
    bool homeItemStopsBrowser = true;
};

class SubmissionProgram
{
public:
    virtual ~SubmissionProgram() = default;

    virtual const ProgramTraits& Traits() const = 0;

    // The details window (TWebsiteInfo, TFeedDetails, TProductDetails),
    // created by the program at start and opened modally by the main window.
    virtual QDialog* DetailsWindow() const = 0;

    // The open profile's name as the details window shows it (Project, Feed,
    // Product); empty when none is open.
    virtual QString ProfileName() const = 0;
    // Data folder + profile folder + name + ".vlm"; empty when no profile is
    // open, so no directory counts as submitted.
    QString ProfileFile() const;
    // Absolute path of the target database.
    QString DatabaseFile() const;

    // The session's Stop: the website program closes its profile (clears the
    // details window); the feed and PAD programs keep theirs.
    virtual void CloseProfile() = 0;

    // The program's fill plan and what one run reads from the details
    // window as it is on screen now.
    virtual const FillPlan& Plan() const = 0;
    virtual FillProfile CurrentFillProfile() const = 0;
    // One AutoFillPage run on the page: draws, checks the open profile
    // (showing the program's message when the plan needs one), fills.
    virtual void AutoFillPage(QWebEnginePage* page);

    // The profile part of the report, read from the details window and the
    // profile file.
    virtual void FillReportProfile(ReportInput& input) const = 0;

    // Parent for the messages the program shows (the main window).
    void SetMessageParent(QWidget* parent) { m_messageParent = parent; }
    QWidget* MessageParent() const { return m_messageParent; }

private:
    QWidget* m_messageParent = nullptr;
};

} // namespace velmora
