// SubmissionMainWindow: the main window of the submission programs (wizard commands, page area, status bar).
#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QMainWindow>

#include "gui/details_window.h"
#include "gui/home_frame.h"
#include "gui/save_failure_notice.h"
#include "submission/program_traits.h"

class QAction;
class QLabel;
class QProgressBar;

namespace Ui {
class SubmissionMainWindow;
}

namespace velmora {

class SubmissionProgram;
class TBrowserFrame;

// The main window of the three submission programs: the five steps of the
// wizard on a toolbar and in the menu, the home page or the submission frame
// in the page area, and the status bar with its progress bar. What differs
// per program comes from the SubmissionProgram; the object name is "T" and
// the program's caption name. The other windows are not known here: the
// window asks for them with signals, and hears from them through its slots,
// all connected where the program is put together.
class SubmissionMainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    // Cell of the selection window's directory list (0 title, 1 address,
    // 3 stored page rank, 6 submission page); the session reads it.
    using DirectoryCells = std::function<QString(int row, int column)>;

    SubmissionMainWindow(SubmissionProgram& program, DirectoryCells cells, QWidget* parent = nullptr);

    // What the start page tells of the database: its records, the ticked
    // rows, and how many records a profile file has a record of.
    struct DirectoryFacts
    {
        std::function<int()> directories;
        std::function<int()> checked;
        std::function<int(const QString& profileFile)> submitted;
    };
    void SetDirectoryFacts(DirectoryFacts facts) { m_facts = std::move(facts); }
    ~SubmissionMainWindow() override;

    // The submission frame. Its browser is the slowest part of the start, so
    // it is built just after the window's first paint, or when first needed.
    TBrowserFrame* BrowserFrame() const;
    THomeFrame* HomeFrame() const;
    QProgressBar* ProgressBar() const;
    // Status panels 0 and 1.
    QLabel* StatusPanel(int index) const;
    bool SessionShown() const;
    // Set once the window has closed: the launcher is to be started when the
    // program has ended.
    bool LauncherRequested() const { return m_launcherRequested; }
    // Shows how long the window took to paint first (for the start bench).
    void ReportFirstPaint(bool on) { m_reportFirstPaint = on; }

    // Actions of the wizard.
    void HomeClick(bool fromMenu = false);
    void DetailsClick();
    void SelectClick();
    void SubmitClick();
    void ReportClick();

    // What the other windows change here (connected at assembly).
    void EnableCommands(MainCommands commands, bool enabled);
    // Hand ticking in the selection window: the number of checked rows.
    void DirectoriesTicked(int checkedCount);
    // The selection window's Next: the frame takes these rows as its session.
    void StartSession(const QList<int>& rows);
    // The selection window has closed: with a session of two or more the
    // frame is shown, else the home page.
    void SelectionClosed();
    int SessionSize() const;
    // Whether the program has a profile open: selecting and submitting need one.
    bool ProfileOpen() const;
    // After an interrupted session of the open profile: asks whether to go on
    // where it stopped, and starts it there on Yes. Returns whether it did.
    bool OfferResume();
    // A failed save of the user's data, said in status panel 0.
    void ShowSaveFailure(SavedData what, const QString& message);
    // A save that went through, said in status panel 0.
    void ShowSaved(SavedData what);
    // The start page follows the steps: it is drawn again soon after a change
    // (at once when it shows again after the session).
    void RefreshStartPage();

signals:
    // The details, selection and report windows are to open modally; each
    // emission returns once the window has closed.
    void detailsRequested();
    void selectionRequested();
    void reportRequested();
    // The session's Stop has ended the session on this window.
    void sessionStopped();
    // The window is closing for good (the program ends): unsaved work is to
    // be written now.
    void closeAccepted();
    // The window has painted for the first time, with its start page, and
    // the session's browser is built (hidden: it changes nothing on screen
    // until a session shows it). A box opened from now on shows over the page.
    void startPageReady();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void NameCommands();
    void SetIcons();
    void ConnectCommands();
    void BuildStatusBar();
    void FormShow();
    void ApplyCatalogue();
    void PlaceStatusParts();
    void ShowFrame(bool frame);
    void SetBrowserMenuVisible(bool visible);
    void ConnectFrame(TBrowserFrame* frame);
    void SessionStop();
    void SetBusyCursor(bool busy);
    void DrawStartPage();
    void StartStepRequested(StartStep step);
    // Settings of our own (settings.ini, the program's section); a failed
    // write is logged and changes nothing else.
    void WriteSetting(const QString& key, const QString& value) const;
    QString ReadSetting(const QString& key) const;

    std::unique_ptr<Ui::SubmissionMainWindow> m_ui;
    SubmissionProgram& m_program;
    DirectoryCells m_cells;
    mutable TBrowserFrame* m_browserFrame = nullptr;
    bool m_shown = false;

    QLabel* m_panel0 = nullptr;
    QLabel* m_panel1 = nullptr;
    QProgressBar* m_progressBar = nullptr;

    bool m_busyCursor = false;
    bool m_launcherRequested = false;
    bool m_reportFirstPaint = false;
    bool m_painted = false;

    DirectoryFacts m_facts;
    bool m_startPageDue = false;
    // The open profile's count of submitted directories, read again only
    // when the profile changes or a session records an outcome.
    QString m_countedProfile;
    int m_submittedCount = -1;
};

} // namespace velmora
