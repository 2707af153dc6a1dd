#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include "gui/frame_host.h"
#include "gui/main_window_commands.h"
#include "gui/select_directories.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace velmora {

class SubmissionProgram;
class TBrowserFrame;
class THomeFrame;

// The main window of the three submission programs: the five steps of the
// wizard on a toolbar and in the menu, the home page or the submission frame
// in the page area, and the status bar with its progress bar. What differs
// per program comes from the SubmissionProgram.
class TArvent final : public QMainWindow, public FrameHost, public MainWindowCommands, public SelectionHost
{
    Q_OBJECT

public:
    explicit TArvent(SubmissionProgram& program, QWidget* parent = nullptr);
    ~TArvent() override;

    // The windows created after this one; all must be set before the window
    // is used.
    void SetSelectionWindow(TSelectDirectories* window);
    void SetReportWindow(QDialog* window);

    // The submission frame. Its browser is the slowest part of the start, so
    // it is built just after the window's first paint, or when first needed.
    TBrowserFrame* BrowserFrame() const;
    THomeFrame* HomeFrame() const { return m_homeFrame; }
    TSelectDirectories* SelectionWindow() const { return m_select; }
    QDialog* ReportWindow() const { return m_report; }
    QProgressBar* ProgressBar() const { return m_progressBar; }
    // Status panels 0 and 1.
    QLabel* StatusPanel(int index) const;
    bool SessionShown() const;
    // Set once the window has closed: the launcher is to be started when the
    // program has ended.
    bool LauncherRequested() const { return m_launcherRequested; }

    // Actions of the wizard.
    void HomeClick(bool fromMenu = false);
    void DetailsClick();
    void SelectClick();
    void SubmitClick();
    void ReportClick();

    // Shows how long the window took to paint first (for the start bench).
    void ReportFirstPaint(bool on) { m_reportFirstPaint = on; }

    // FrameHost
    QString directoryCell(int row, int column) const override;
    QString profileName() const override;
    QString profileFile() const override;
    void autoFillPage(QWebEnginePage* page) override;
    void setProgressPosition(int position) override;
    void setProgressVisible(bool visible) override;
    void setBusyCursor(bool busy) override;
    void showStatusText(const QString& text) override;
    void setBrowserCommandEnabled(BrowserCommand command, bool enabled) override;
    void showHomePage() override;
    void setBrowserMenuVisible(bool visible) override;
    void showProgramTitleCaption() override;
    void disableSessionCommands() override;
    void closeProfile() override;
    void openReport() override;

    // MainWindowCommands
    void setSelectEnabled(bool enabled) override;
    void setReportEnabled(bool enabled) override;
    void setMainCaption(const QString& caption) override;
    QString applicationTitle() const override;
    QString versionText() const override;
    void openSelection() override;

    // SelectionHost
    void DirectoriesTicked(int checkedCount) override;
    void StartSession(const QList<int>& rows) override;
    int SessionSize() const override;
    void ShowSessionPage(bool session) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildActions();
    void BuildStatusBar();
    void FormShow();
    void ApplyCatalogue();
    void PlaceStatusParts();
    void ShowFrame(bool frame);

    SubmissionProgram& m_program;
    TSelectDirectories* m_select = nullptr;
    QPointer<QDialog> m_report;

    QToolBar* m_toolBar = nullptr;
    QAction* m_homeTB = nullptr;
    QAction* m_detailsTB = nullptr;
    QAction* m_selectTB = nullptr;
    QAction* m_submitTB = nullptr;
    QAction* m_reportTB = nullptr;

    QMenu* m_fileMenu = nullptr;
    QAction* m_exit = nullptr;
    QMenu* m_goMenu = nullptr;
    QAction* m_home = nullptr;
    QAction* m_details = nullptr;
    QAction* m_selectItem = nullptr;
    QAction* m_submitItem = nullptr;
    QAction* m_reportItem = nullptr;
    QMenu* m_browserMenu = nullptr;
    QAction* m_back = nullptr;
    QAction* m_refresh = nullptr;
    QAction* m_stop = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_smartFill = nullptr;

    QStackedWidget* m_pages = nullptr;
    THomeFrame* m_homeFrame = nullptr;
    mutable TBrowserFrame* m_browserFrame = nullptr;
    bool m_shown = false;

    QLabel* m_panel0 = nullptr;
    QLabel* m_panel1 = nullptr;
    QProgressBar* m_progressBar = nullptr;

    bool m_busyCursor = false;
    bool m_launcherRequested = false;
    bool m_reportFirstPaint = false;
    bool m_painted = false;
};

} // namespace velmora
