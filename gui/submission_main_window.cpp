// SubmissionMainWindow: the wizard's commands, the page area, the status bar and the session's effects on
// them.
#include "gui/submission_main_window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "common/guarded.h"
#include "common/own_settings.h"
#include "common/version.h"
#include "gui/apply_catalogue.h"
#include "gui/browser_frame.h"
#include "gui/catalogue_text.h"
#include "gui/directory_list_column.h"
#include "gui/home_frame.h"
#include "gui/submission_program.h"
#include "ui_submission_main_window.h"

namespace velmora {

namespace {

// The widest status panel 0 may get; PlaceStatusParts clamps its width to this.
constexpr int kPanel0Width = 700;
// Keys of settings.ini in the program's section.
const QString kGeometryKey = QStringLiteral("MainWindowGeometry");
const QString kLastProfileKey = QStringLiteral("LastProfile");
// "profile|position|row,row,...": the session the user quit in the middle of.
const QString kInterruptedKey = QStringLiteral("InterruptedSession");
// Pixels kept at the status bar's right end: the progress bar starts this far from the right edge,
// and panel 0 never reaches past that point.
constexpr int kStatusRightPart = 200;

// Themed icons where the desktop theme has them, the style's own otherwise,
// so the toolbar never shows empty buttons.
QIcon CommandIcon(const QString& themeName, QStyle::StandardPixmap fallback)
{
    // The static initializer runs once per process, on the first call, so the search paths and
    // theme name are set up before any icon is looked up.
    static const bool themeReady = [] {
        if (!QIcon::hasThemeIcon(QStringLiteral("go-home"))) {
            // Platforms without a desktop theme search only the resources.
            QStringList paths = QIcon::themeSearchPaths();
            // Each generic data location that holds an Adwaita theme adds its "icons" folder,
            // without adding a folder twice.
            for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
                if (QDir(dir + QStringLiteral("/icons/Adwaita")).exists()
                    && !paths.contains(dir + QStringLiteral("/icons")))
                    paths << dir + QStringLiteral("/icons");
            QIcon::setThemeSearchPaths(paths);
            // Only when the added paths still give no "go-home" is Adwaita named as the theme
            // outright.
            if (!QIcon::hasThemeIcon(QStringLiteral("go-home")))
                QIcon::setThemeName(QStringLiteral("Adwaita"));
        }
        return true;
    }();
    // The value exists only to force the one-time set-up above.
    Q_UNUSED(themeReady);
    if (QIcon::hasThemeIcon(themeName)) {
        // The theme's large picture, scaled down, reads better than its
        // small one blown up.
        const QPixmap large = QIcon::fromTheme(themeName).pixmap(QSize(48, 48));
        if (!large.isNull())
            return QIcon(large);
    }
    // Reached when the theme lacks the name or its 48-pixel picture came out null.
    return QApplication::style()->standardIcon(fallback);
}

// For the start bench: an event and the monotonic clock, in milliseconds.
void PrintClock(const char* event)
{
    // The steady clock's epoch is unspecified, so the printed values only compare with each other
    // within one run.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%s %lld\n", event,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    std::fflush(stdout);
}

// The object name comes from the program's texts, so each program's commands carry its own control
// names.
void Name(QAction* action, const CommandText& command)
{
    action->setObjectName(command.name);
    action->setText(command.text);
}

} // namespace

// The order matters: setupUi creates every m_ui member the later steps use, and the status bar
// panels must exist before ConnectFrame or any save notice writes to panel 0.
SubmissionMainWindow::SubmissionMainWindow(SubmissionProgram& program, DirectoryCells cells, QWidget* parent)
    : QMainWindow(parent)
    , m_ui(std::make_unique<Ui::SubmissionMainWindow>())
    , m_program(program)
    , m_cells(std::move(cells))
{
    m_ui->setupUi(this);
    const ProgramTraits& traits = program.Traits();
    // The window's object name is "T" followed by the program's caption name.
    setObjectName(QStringLiteral("T") + traits.captionName);
    program.SetMessageParent(this);

    NameCommands();
    SetIcons();
    ConnectCommands();
    BuildStatusBar();
    m_ui->PageArea->setCurrentWidget(m_ui->HomeFrame1);
    // The Browser menu stays hidden until a session page is shown.
    SetBrowserMenuVisible(false);
    connect(&SaveFailureNotice::Instance(), &SaveFailureNotice::saveFailed, this,
        &SubmissionMainWindow::ShowSaveFailure);
    connect(
        &SaveFailureNotice::Instance(), &SaveFailureNotice::saved, this, &SubmissionMainWindow::ShowSaved);
    connect(m_ui->HomeFrame1, &THomeFrame::stepRequested, this,
        guarded([this](StartStep step) { StartStepRequested(step); }));

    // The caption carries the major and minor version from the start.
    setWindowTitle(traits.captionName + QStringLiteral("  ") + ShortVersionText());

    // 889 by 508 is the page area; the window height adds the menu bar, toolbar and status bar
    // hints, e.g. 22 + 30 + 20 gives a 580-pixel window.
    const QSize client(889, 508);
    resize(client.width(),
        client.height() + menuBar()->sizeHint().height() + m_ui->ToolBar->sizeHint().height()
            + statusBar()->sizeHint().height());
    // Centred on the primary screen; with no screen the window stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Where the user left the window last time, if that is known.
    const QByteArray geometry = QByteArray::fromBase64(ReadSetting(kGeometryKey).toLatin1());
    // An empty result (key unset or not valid base64) keeps the centred default size.
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

QString SubmissionMainWindow::ReadSetting(const QString& key) const
{
    // Settings are kept in the section named by the program's caption name.
    return ReadOwnSetting(m_program.Traits().captionName, key);
}

void SubmissionMainWindow::WriteSetting(const QString& key, const QString& value) const
{
    // A failed write is logged and swallowed, so callers such as closeEvent go on with their
    // remaining writes.
    try {
        WriteOwnSetting(m_program.Traits().captionName, key, value);
    } catch (const std::exception& e) {
        LogError(QString::fromUtf8(e.what()));
    }
}

// Parses "profile|position|rows" and restarts the session only after the user agrees. For
// "Work|1|4,9,13" with profile Work open: rows 4, 9, 13, position 1, and the question names row
// 9's title with "2 of 3". Returns true only when the session was restarted.
bool SubmissionMainWindow::OfferResume()
{
    const QStringList parts = ReadSetting(kInterruptedKey).split(u'|');
    // Anything but three parts, an empty profile, or a profile other than the open one gives no
    // offer.
    if (parts.size() != 3 || parts.at(0).isEmpty() || parts.at(0) != m_program.ProfileName())
        return false;
    bool ok = false;
    const int position = parts.at(1).toInt(&ok);
    QList<int> rows;
    for (const QString& cell : parts.at(2).split(u',', Qt::SkipEmptyParts)) {
        bool rowOk = false;
        const int row = cell.toInt(&rowOk);
        // A database changed since may no longer hold the row.
        if (!rowOk || row < 0 || m_cells(row, ListTitle).isEmpty())
            return false;
        rows.append(row);
    }
    // Fewer than two rows is not a session (the same threshold SessionSize is held to elsewhere),
    // and the position must index one of the rows.
    if (!ok || rows.size() < 2 || position < 0 || position >= rows.size())
        return false;
    const QString question
        = CatalogueText(m_program.Traits().mainWindow.section, QStringLiteral("ResumeQuestion"),
            QStringLiteral("Your last session stopped at %1 (%2 of %3). Go on from there?"))
              .arg(m_cells(rows.at(position), ListTitle))
              .arg(position + 1)
              .arg(rows.size());
    // BrowserFrame() creates the frame if needed; declining clears the stored session so it is not
    // offered again.
    if (!BrowserFrame()->Ask(question)) {
        WriteSetting(kInterruptedKey, QString());
        return false;
    }
    // The frame is shown before StartSession so the session starts on a visible page.
    ShowFrame(true);
    SetBrowserMenuVisible(true);
    BrowserFrame()->StartSession(rows, position);
    // The submit and report commands may have been disabled by an earlier SessionStop.
    for (QAction* a :
        { m_ui->SubmitTool, m_ui->SubmitItem, m_ui->ReportTool, m_ui->GenerateSubmissionReport1 })
        a->setEnabled(true);
    return true;
}

SubmissionMainWindow::~SubmissionMainWindow() = default;

void SubmissionMainWindow::NameCommands()
{
    // The form names the commands neutrally; each program gives them its own
    // control names and design texts.
    const MainWindowTexts& t = m_program.Traits().mainWindow;
    Name(m_ui->HomeTool, t.homeTool);
    Name(m_ui->DetailsTool, t.detailsTool);
    Name(m_ui->SelectTool, t.selectTool);
    Name(m_ui->SubmitTool, t.submitTool);
    Name(m_ui->ReportTool, t.reportTool);
    Name(m_ui->DetailsItem, t.detailsItem);
    Name(m_ui->SelectItem, t.selectItem);
    Name(m_ui->SubmitItem, t.submitItem);
    Name(m_ui->GenerateSubmissionReport1, t.reportItem);
    // Each toolbar button takes its action's object name, so buttons and actions are found under
    // the same name.
    for (QAction* a : m_ui->ToolBar->actions()) {
        if (QWidget* button = m_ui->ToolBar->widgetForAction(a))
            button->setObjectName(a->objectName());
    }
    // The File menu's action gets the fixed name "File1", the catalogue key used for that menu in
    // ApplyCatalogue.
    m_ui->File1->menuAction()->setObjectName(QStringLiteral("File1"));
}

void SubmissionMainWindow::SetIcons()
{
    m_ui->HomeTool->setIcon(CommandIcon(QStringLiteral("go-home"), QStyle::SP_DirHomeIcon));
    m_ui->DetailsTool->setIcon(CommandIcon(QStringLiteral("user-info"), QStyle::SP_FileDialogInfoView));
    m_ui->SelectTool->setIcon(CommandIcon(QStringLiteral("edit-select-all"), QStyle::SP_FileDialogListView));
    m_ui->SubmitTool->setIcon(CommandIcon(QStringLiteral("mail-send"), QStyle::SP_ArrowForward));
    m_ui->ReportTool->setIcon(
        CommandIcon(QStringLiteral("document-print-preview"), QStyle::SP_FileDialogDetailedView));
    m_ui->Exit1->setIcon(CommandIcon(QStringLiteral("application-exit"), QStyle::SP_DialogCloseButton));
    // Menu items reuse the toolbar icons already looked up, so each pair shows the same picture.
    m_ui->Home1->setIcon(m_ui->HomeTool->icon());
    m_ui->DetailsItem->setIcon(m_ui->DetailsTool->icon());
    m_ui->SelectItem->setIcon(m_ui->SelectTool->icon());
    m_ui->SubmitItem->setIcon(m_ui->SubmitTool->icon());
    m_ui->GenerateSubmissionReport1->setIcon(m_ui->ReportTool->icon());
    m_ui->Back1->setIcon(CommandIcon(QStringLiteral("go-previous"), QStyle::SP_ArrowBack));
    m_ui->Refresh1->setIcon(CommandIcon(QStringLiteral("view-refresh"), QStyle::SP_BrowserReload));
    m_ui->Stop1->setIcon(CommandIcon(QStringLiteral("process-stop"), QStyle::SP_BrowserStop));
    m_ui->Forward1->setIcon(CommandIcon(QStringLiteral("go-next"), QStyle::SP_ArrowForward));
    m_ui->FillAgain1->setIcon(
        CommandIcon(QStringLiteral("document-edit"), QStyle::SP_FileDialogContentsView));
}

// Every command handler goes through the `on` helper, which connects the action's triggered signal
// through guarded.
void SubmissionMainWindow::ConnectCommands()
{
    auto on = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, guarded(handler));
    };
    // The toolbar Home always stops the browser; the menu's Home1 does so only when the program's
    // traits ask for it (see HomeClick).
    on(m_ui->HomeTool, [this] { HomeClick(false); });
    on(m_ui->Home1, [this] { HomeClick(true); });
    on(m_ui->DetailsTool, [this] { DetailsClick(); });
    on(m_ui->DetailsItem, [this] { DetailsClick(); });
    on(m_ui->SelectTool, [this] { SelectClick(); });
    on(m_ui->SelectItem, [this] { SelectClick(); });
    on(m_ui->SubmitTool, [this] { SubmitClick(); });
    on(m_ui->SubmitItem, [this] { SubmitClick(); });
    on(m_ui->ReportTool, [this] { ReportClick(); });
    on(m_ui->GenerateSubmissionReport1, [this] { ReportClick(); });
    on(m_ui->Exit1, [this] { close(); });
    // The desktop's usual quit key as well as the design's own.
    m_ui->Exit1->setShortcuts({ m_ui->Exit1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q) });
    // Browser commands go through BrowserFrame(), which creates the frame on first use.
    on(m_ui->Back1, [this] { BrowserFrame()->BackToolBtnClick(); });
    on(m_ui->Forward1, [this] { BrowserFrame()->ForwardToolBtnClick(); });
    on(m_ui->Refresh1, [this] { BrowserFrame()->RefreshToolBtnClick(); });
    on(m_ui->Stop1, [this] { BrowserFrame()->StopToolBtnClick(); });
    on(m_ui->FillAgain1, [this] { BrowserFrame()->FillAgainToolBtnClick(); });
    // The check state is set before toggled is connected, so starting the window does not call
    // SetSmartFill.
    m_ui->SmartFill1->setChecked(m_program.SmartFill());
    // A choice that cannot be saved still holds for this run; the log says why.
    connect(
        m_ui->SmartFill1, &QAction::toggled, this, guarded([this](bool on) { m_program.SetSmartFill(on); }));
}

void SubmissionMainWindow::BuildStatusBar()
{
    QStatusBar* bar = m_ui->StatusBar;
    // The panels are children of the bar rather than added with addWidget, so the bar does not lay
    // them out; PlaceStatusParts does on every resize.
    bar->setSizeGripEnabled(true);
    // The panels are placed by hand: panel 1 and the progress bar follow the
    // bar's width as the window is resized.
    m_panel0 = new QLabel(bar);
    m_panel0->setObjectName(QStringLiteral("StatusPanel0"));
    m_panel1 = new QLabel(bar);
    m_panel1->setObjectName(QStringLiteral("StatusPanel1"));
    m_panel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* panel : { m_panel0, m_panel1 }) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setIndent(3);
    }
    m_progressBar = new QProgressBar(bar);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    // Values 0 to 100 arrive through the frame's progressChanged signal; the bar stays hidden
    // until that signal says to show it.
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedSize(169, 12);
    m_progressBar->hide();
    PlaceStatusParts();
}

// With the grip on and a 1000-pixel bar: right = 800, panel 0 spans 0 to 700, panel 1 spans 700
// with width 284, and the progress bar sits at x 800. On a 150-pixel bar, panel 0 shrinks to zero
// width and panel 1 fills 134 pixels.
void SubmissionMainWindow::PlaceStatusParts()
{
    QStatusBar* bar = statusBar();
    const int h = bar->height();
    const int right = bar->width() - kStatusRightPart;
    // Panel 0 gives way on a narrow bar so panel 1 stays in sight; panel 1
    // ends short of the size grip.
    const int split = std::clamp(right, 0, kPanel0Width);
    const int grip = bar->isSizeGripEnabled() ? 16 : 0;
    // One pixel of margin above and below the panels.
    m_panel0->setGeometry(0, 1, split, h - 2);
    m_panel1->setGeometry(split, 1, std::max(0, bar->width() - split - grip), h - 2);
    m_progressBar->move(right, (h - m_progressBar->height()) / 2);
    // The progress bar overlaps panel 1, so it is raised above it.
    m_progressBar->raise();
}

THomeFrame* SubmissionMainWindow::HomeFrame() const
{
    return m_ui->HomeFrame1;
}

QProgressBar* SubmissionMainWindow::ProgressBar() const
{
    return m_progressBar;
}

QLabel* SubmissionMainWindow::StatusPanel(int index) const
{
    // Any index other than 0 gives panel 1.
    return index == 0 ? m_panel0 : m_panel1;
}

bool SubmissionMainWindow::SessionShown() const
{
    // False while no frame has been created.
    return m_browserFrame && m_ui->PageArea->currentWidget() == m_browserFrame;
}

// Created lazily, on first need or by the timer after the first paint. A frame created after
// ApplyCatalogue has run (m_shown) gets its texts at once; an earlier one gets them from
// ApplyCatalogue.
TBrowserFrame* SubmissionMainWindow::BrowserFrame() const
{
    if (!m_browserFrame) {
        // The const getter also has to connect the new frame's signals, which needs a non-const
        // this.
        auto* self = const_cast<SubmissionMainWindow*>(this);
        m_browserFrame = new TBrowserFrame(m_program, m_cells, m_ui->PageArea);
        m_browserFrame->hide();
        m_ui->PageArea->addWidget(m_browserFrame);
        self->ConnectFrame(m_browserFrame);
        if (m_shown)
            m_browserFrame->ApplyCatalogue();
    }
    return m_browserFrame;
}

void SubmissionMainWindow::ConnectFrame(TBrowserFrame* frame)
{
    // The parts are placed before the bar is shown, so it appears at the position for the current
    // bar width.
    connect(frame, &TBrowserFrame::progressChanged, this, [this](int position, bool visible) {
        m_progressBar->setValue(position);
        if (visible)
            PlaceStatusParts();
        m_progressBar->setVisible(visible);
    });
    connect(frame, &TBrowserFrame::busyChanged, this, [this](bool busy) { SetBusyCursor(busy); });
    connect(frame, &TBrowserFrame::statusTextChanged, m_panel0, &QLabel::setText);
    connect(frame, &TBrowserFrame::browserCommandChanged, this, [this](BrowserCommand command, bool enabled) {
        switch (command) {
        case BrowserCommand::Back:
            m_ui->Back1->setEnabled(enabled);
            break;
        case BrowserCommand::Forward:
            m_ui->Forward1->setEnabled(enabled);
            break;
        case BrowserCommand::Stop:
            m_ui->Stop1->setEnabled(enabled);
            break;
        }
    });
    connect(frame, &TBrowserFrame::sessionStopped, this, guarded([this] { SessionStop(); }));
    connect(frame, &TBrowserFrame::reportRequested, this, &SubmissionMainWindow::reportRequested);
    connect(frame, &TBrowserFrame::outcomeRecorded, this, [this] {
        // -1 marks the submitted count as stale, so the next DrawStartPage counts again.
        m_submittedCount = -1;
        RefreshStartPage();
    });
}

void SubmissionMainWindow::ShowFrame(bool frame)
{
    if (frame) {
        m_ui->HomeFrame1->hide();
        BrowserFrame()->show();
        m_ui->PageArea->setCurrentWidget(m_browserFrame);
    } else {
        if (m_browserFrame)
            m_browserFrame->hide();
        m_ui->HomeFrame1->show();
        m_ui->PageArea->setCurrentWidget(m_ui->HomeFrame1);
        // DrawStartPage skips a hidden start page, so it must be redrawn once it is current again.
        RefreshStartPage();
    }
}

void SubmissionMainWindow::SetBrowserMenuVisible(bool visible)
{
    m_ui->Browser1->menuAction()->setVisible(visible);
}

void SubmissionMainWindow::SetBusyCursor(bool busy)
{
    // Repeated busy signals with the same value leave the cursor alone.
    if (busy == m_busyCursor)
        return;
    m_busyCursor = busy;
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// --- actions -------------------------------------------------------------

void SubmissionMainWindow::HomeClick(bool fromMenu)
{
    // StopBrowser is called only on a frame that already exists; Home never creates one.
    if (m_browserFrame && (!fromMenu || m_program.Traits().homeItemStopsBrowser))
        m_browserFrame->StopBrowser();
    ShowFrame(false);
    SetBrowserMenuVisible(false);
}

void SubmissionMainWindow::DetailsClick()
{
    emit detailsRequested();
    RefreshStartPage();
}

bool SubmissionMainWindow::ProfileOpen() const
{
    return !m_program.ProfileName().isEmpty();
}

void SubmissionMainWindow::SelectClick()
{
    // Without a profile there is nothing to submit: the details window,
    // where one is created or opened, comes first.
    if (!ProfileOpen()) {
        emit detailsRequested();
        RefreshStartPage();
        return;
    }
    emit selectionRequested();
    RefreshStartPage();
}

// Without a profile it only opens the details window. With fewer than two directories in the
// session it asks for the selection window and falls back to the start page with Report disabled;
// otherwise it shows the session page.
void SubmissionMainWindow::SubmitClick()
{
    if (!ProfileOpen()) {
        emit detailsRequested();
        return;
    }
    if (SessionSize() < 2) {
        emit selectionRequested();
        // A session prepared meanwhile is shown by the next Submit.
        ShowFrame(false);
        SetBrowserMenuVisible(false);
        m_ui->ReportTool->setEnabled(false);
        return;
    }
    ShowFrame(true);
    SetBrowserMenuVisible(true);
    m_ui->ReportTool->setEnabled(true);
}

void SubmissionMainWindow::ReportClick()
{
    emit reportRequested();
}

void SubmissionMainWindow::SessionStop()
{
    ShowFrame(false);
    SetBrowserMenuVisible(false);
    // The caption loses the version shown during the run and becomes the application title.
    setWindowTitle(m_program.Traits().applicationTitle);
    // Selection, submission and report commands all stay off until another window enables them
    // again through EnableCommands or DirectoriesTicked.
    for (QAction* a : { m_ui->SelectTool, m_ui->SubmitTool, m_ui->ReportTool, m_ui->SelectItem,
             m_ui->SubmitItem, m_ui->GenerateSubmissionReport1 })
        a->setEnabled(false);
    emit sessionStopped();
    RefreshStartPage();
}

// --- what the other windows change ---------------------------------------

void SubmissionMainWindow::EnableCommands(MainCommands commands, bool enabled)
{
    // Only these four commands are mapped; other bits in `commands` change nothing.
    const std::pair<MainCommand, QAction*> targets[] = {
        { MainCommand::SelectTool, m_ui->SelectTool },
        { MainCommand::SelectItem, m_ui->SelectItem },
        { MainCommand::ReportTool, m_ui->ReportTool },
        { MainCommand::ReportItem, m_ui->GenerateSubmissionReport1 },
    };
    for (const auto& [command, action] : targets) {
        if (commands & command)
            action->setEnabled(enabled);
    }
    RefreshStartPage();
}

void SubmissionMainWindow::DirectoriesTicked(int checkedCount)
{
    // Ticking any row enables Submit and shows the Browser menu; the report commands are enabled
    // either way.
    const bool any = checkedCount > 0;
    m_ui->SubmitTool->setEnabled(any);
    m_ui->SubmitItem->setEnabled(any);
    SetBrowserMenuVisible(any);
    m_ui->ReportTool->setEnabled(true);
    m_ui->GenerateSubmissionReport1->setEnabled(true);
    RefreshStartPage();
}

void SubmissionMainWindow::StartSession(const QList<int>& rows)
{
    // A session records into the open profile; none is started without one.
    if (!ProfileOpen())
        return;
    // The frame is shown before StartSession is called on it, and the remaining commands are
    // enabled after it.
    ShowFrame(true);
    m_ui->SubmitTool->setEnabled(true);
    m_ui->ReportTool->setEnabled(true);
    BrowserFrame()->StartSession(rows);
    m_ui->SubmitItem->setEnabled(true);
    m_ui->GenerateSubmissionReport1->setEnabled(true);
    RefreshStartPage();
}

void SubmissionMainWindow::SelectionClosed()
{
    // Two or more directories show the session page with Report enabled; fewer return to the start
    // page with Report disabled.
    const bool session = SessionSize() >= 2;
    ShowFrame(session);
    SetBrowserMenuVisible(session);
    m_ui->ReportTool->setEnabled(session);
    RefreshStartPage();
}

int SubmissionMainWindow::SessionSize() const
{
    // No frame means no session, so 0.
    return m_browserFrame ? m_browserFrame->SessionSize() : 0;
}

// --- showing, resizing, closing ------------------------------------------

void SubmissionMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system (such as restoring from minimized); only
    // shows requested by the program apply the catalogue again.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void SubmissionMainWindow::FormShow()
{
    ApplyCatalogue();
}

void SubmissionMainWindow::ApplyCatalogue()
{
    const MainWindowTexts& t = m_program.Traits().mainWindow;
    // Renamed commands use the program's own catalogue keys; the shared menus and items use fixed
    // keys.
    auto item = [](const CommandText& c, QAction* a) { return CatalogueEntry { c.key, Item(a) }; };
    velmora::ApplyCatalogue(this, t.section,
        {
            item(t.homeTool, m_ui->HomeTool),
            item(t.detailsTool, m_ui->DetailsTool),
            item(t.selectTool, m_ui->SelectTool),
            item(t.submitTool, m_ui->SubmitTool),
            item(t.reportTool, m_ui->ReportTool),
            { QStringLiteral("File1"), MenuTitle(m_ui->File1) },
            { QStringLiteral("Exit1"), Item(m_ui->Exit1) },
            { QStringLiteral("Go1"), MenuTitle(m_ui->Go1) },
            { QStringLiteral("Home1"), Item(m_ui->Home1) },
            item(t.detailsItem, m_ui->DetailsItem),
            item(t.selectItem, m_ui->SelectItem),
            item(t.submitItem, m_ui->SubmitItem),
            item(t.reportItem, m_ui->GenerateSubmissionReport1),
            { QStringLiteral("Browser1"), MenuTitle(m_ui->Browser1) },
            { QStringLiteral("Back1"), Item(m_ui->Back1) },
            { QStringLiteral("Refresh1"), Item(m_ui->Refresh1) },
            { QStringLiteral("Stop1"), Item(m_ui->Stop1) },
            { QStringLiteral("Forward1"), Item(m_ui->Forward1) },
            { QStringLiteral("SmartFill1"), Item(m_ui->SmartFill1) },
        });
    // Texts of our own: a catalogue that lacks them keeps the English ones.
    m_ui->FillAgain1->setText(
        CatalogueText(t.section, QStringLiteral("FillAgain1"), QStringLiteral("Fill again")));
    m_ui->HomeFrame1->SetTexts(t.section, m_program.Traits().startPage);
    // Set before the frame check so a frame created later gets its texts in BrowserFrame().
    m_shown = true;
    if (m_browserFrame)
        m_browserFrame->ApplyCatalogue();
    // At once: the page is part of the window's first paint.
    DrawStartPage();
}

void SubmissionMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    PlaceStatusParts();
}

bool SubmissionMainWindow::event(QEvent* event)
{
    // Hints show their long part (after the first "|") in status panel 0.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // For "Home|Go to the start page" panel 0 shows "Go to the start page"; a tip without "|"
        // is shown whole, and an empty tip clears the panel.
        const qsizetype bar = tip.indexOf(u'|');
        m_panel0->setText(bar < 0 ? tip : tip.mid(bar + 1));
        // Returning true keeps QMainWindow from showing the tip in the status bar's own message
        // area over the panels.
        return true;
    }
    return QMainWindow::event(event);
}

void SubmissionMainWindow::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // Only the first paint does the work below; later paints return here.
    if (m_painted)
        return;
    m_painted = true;
    if (m_reportFirstPaint) {
        // After this paint has reached the screen; the start page is drawn in it.
        QTimer::singleShot(0, this, [] {
            PrintClock("first-paint");
            PrintClock("start-page");
        });
    }
    // The session's browser once the window is on screen.
    QTimer::singleShot(0, this, [this] {
        BrowserFrame();
        emit startPageReady();
    });
}

void SubmissionMainWindow::ShowSaveFailure(SavedData what, const QString& message)
{
    const QString section = m_program.Traits().mainWindow.section;
    QString words;
    // Each kind gets its own catalogue lead-in; the saver's message follows it after a space.
    switch (what) {
    case SavedData::Profile:
        words = CatalogueText(
            section, QStringLiteral("ProfileNotSaved"), QStringLiteral("The profile was not saved:"));
        break;
    case SavedData::Record:
        words = CatalogueText(
            section, QStringLiteral("RecordNotSaved"), QStringLiteral("The submission was not recorded:"));
        break;
    case SavedData::Report:
        words = CatalogueText(
            section, QStringLiteral("ReportNotSaved"), QStringLiteral("The report was not saved:"));
        break;
    }
    m_panel0->setText(words + u' ' + message);
}

void SubmissionMainWindow::ShowSaved(SavedData what)
{
    const QString section = m_program.Traits().mainWindow.section;
    // Only a saved profile changes the start page; a saved report only sets the status text, and a
    // saved record shows nothing.
    if (what == SavedData::Profile) {
        m_panel0->setText(
            CatalogueText(section, QStringLiteral("ProfileSaved"), QStringLiteral("The profile was saved.")));
        RefreshStartPage();
    } else if (what == SavedData::Report) {
        m_panel0->setText(
            CatalogueText(section, QStringLiteral("ReportSaved"), QStringLiteral("The report was saved.")));
    }
}

// --- the start page ------------------------------------------------------

void SubmissionMainWindow::RefreshStartPage()
{
    // Several changes in one go are drawn once.
    if (m_startPageDue)
        return;
    // The flag stays set until the queued draw runs, so DetailsClick and EnableCommands in one
    // event-loop turn give one draw.
    m_startPageDue = true;
    QTimer::singleShot(0, this, guarded([this] { DrawStartPage(); }));
}

void SubmissionMainWindow::DrawStartPage()
{
    // Cleared first, even when the page is hidden, so a later refresh always queues a new draw.
    m_startPageDue = false;
    THomeFrame* home = m_ui->HomeFrame1;
    // A start page out of sight is drawn when it shows again.
    if (m_ui->PageArea->currentWidget() != home)
        return;
    StartPageState state;
    state.profileName = m_program.ProfileName();
    const QString file = m_program.ProfileFile();
    // The submitted count is read again only when the profile file changed or the count was marked
    // stale (-1). With no file or no counter it is 0.
    if (file != m_countedProfile || m_submittedCount < 0) {
        m_countedProfile = file;
        m_submittedCount = file.isEmpty() || !m_facts.submitted ? 0 : m_facts.submitted(file);
    }
    state.submitted = m_submittedCount;
    // A missing counter function gives 0 directories rather than a call.
    state.directories = m_facts.directories ? m_facts.directories() : 0;
    state.detailsFilled = m_program.DetailsFilled();
    // The session counts as started at two directories, the same threshold as Submit and
    // SelectionClosed.
    state.sessionStarted = SessionSize() >= 2;
    // Next of the selection window asks for two ticked rows.
    state.directoriesChosen = state.sessionStarted || (m_facts.checked && m_facts.checked() >= 2);
    state.detailsCaption = m_ui->DetailsItem->text();
    state.selectCaption = m_ui->SelectItem->text();
    state.submitCaption = m_ui->SubmitItem->text();
    state.selectEnabled = m_ui->SelectItem->isEnabled();
    state.submitEnabled = m_ui->SubmitItem->isEnabled();
    home->ShowState(state);
}

void SubmissionMainWindow::StartStepRequested(StartStep step)
{
    // Each button does what its menu item does, and only while that can be used.
    switch (step) {
    case StartStep::Profile:
    // Both the profile and the details step open the details window.
    case StartStep::Details:
        m_ui->DetailsItem->trigger();
        break;
    case StartStep::Select:
        m_ui->SelectItem->trigger();
        break;
    case StartStep::Submit:
        m_ui->SubmitItem->trigger();
        break;
    }
}

void SubmissionMainWindow::closeEvent(QCloseEvent* event)
{
    // Only a session under way asks before quitting; declining ignores the event and the window
    // stays open.
    const bool underWay = m_browserFrame && m_browserFrame->SessionUnderWay();
    if (underWay
        && !m_browserFrame->Ask(CatalogueText(m_program.Traits().mainWindow.section,
            QStringLiteral("QuitQuestion"),
            QStringLiteral(
                "A session is under way. Quit all the same? Next time you can go on where it stopped.")))) {
        event->ignore();
        return;
    }
    // The browser is stopped before the settings are written.
    if (m_browserFrame)
        m_browserFrame->StopBrowser();
    event->accept();
    // The place of an interrupted session, for the offer at the next start.
    QString interrupted;
    // The stored form, e.g. "Work|1|4,9,13", is what OfferResume parses; without a profile nothing
    // is stored, since OfferResume needs a matching profile name.
    if (underWay && !m_program.ProfileName().isEmpty()) {
        QStringList rows;
        for (int row : m_browserFrame->SessionRows())
            rows << QString::number(row);
        interrupted = m_program.ProfileName() + u'|' + QString::number(m_browserFrame->CurrentPosition())
            + u'|' + rows.join(u',');
    }
    // An empty value clears any session stored by an earlier run.
    WriteSetting(kInterruptedKey, interrupted);
    WriteSetting(kGeometryKey, QString::fromLatin1(saveGeometry().toBase64()));
    // An empty profile name is written as well, replacing the stored one.
    WriteSetting(kLastProfileKey, m_program.ProfileName());
    emit closeAccepted();
    // The program ends when its last window has closed; main() then starts
    // the launcher.
    m_launcherRequested = true;
}

} // namespace velmora
