#pragma once

#include <QString>

#include "submission/program_traits.h"

class QDialog;
class QWebEnginePage;
class QWidget;

namespace velmora {

struct FillPlan; // submission/fill_plan.h
struct FillProfile; // submission/fill_plan.h
struct ReportInput; // submission/report_generator.h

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
    // The user's choice of a smart pass after the plan; off unless switched
    // on, so the written behaviour stays the default.
    bool SmartFill() const;
    void SetSmartFill(bool on);

    // The profile part of the report, read from the details window and the
    // profile file.
    virtual void FillReportProfile(ReportInput& input) const = 0;

    // Parent for the messages the program shows (the main window).
    void SetMessageParent(QWidget* parent) { m_messageParent = parent; }
    QWidget* MessageParent() const { return m_messageParent; }

private:
    QWidget* m_messageParent = nullptr;
    mutable int m_smartFill = -1; // -1: not read from the settings yet
};

} // namespace velmora
