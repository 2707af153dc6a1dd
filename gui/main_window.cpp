/*
 * Builds a submission program's main window: a page stack holding the start page and, once it is
 * created, the browser frame, a tool bar, the File, Go and Browser menus, and a status bar with
 * hand-placed panels and a progress bar. Tool and menu commands open the details, selection and
 * report windows modally or switch the page. The window also serves as the browser frame's
 * FrameHost, and through its main-window-command and selection-host methods it enables commands as
 * a session advances. Texts start from the program's traits; the catalogue is applied on the first
 * programmatic show, and to the browser frame whenever the frame exists by then. The frame is
 * built on demand, and at the latest on a zero timer after the first paint.
 */
#include "gui/main_window.h"

#include <chrono>
#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "gui/apply_catalogue.h"
#include "common/guarded.h"
#include "common/version.h"
#include "gui/browser_frame.h"
#include "gui/home_frame.h"
#include "gui/submission_program.h"

namespace velmora {

namespace {

// Width of panel 0 in pixels; panel 1 starts where panel 0 ends.
constexpr int kPanel0Width = 700;
// Pixels kept at the right end of the status bar; the progress bar starts there.
constexpr int kStatusRightPart = 200;

template <typename F> auto Handler(F f)
{
    // Fits a lambda without parameters to any signal, such as triggered(bool), by ignoring the
    // signal's arguments, then wraps it in guarded.
    return guarded([f](auto&&...) { f(); });
}

// Themed icons where the desktop theme has them, the style's own otherwise,
// so the toolbar never shows empty buttons.
QIcon CommandIcon(const QString& themeName, QStyle::StandardPixmap fallback)
{
    // The static initialiser runs once per process, on the first call, so the search paths are
    // adjusted only once.
    static const bool themeReady = [] {
        if (!QIcon::hasThemeIcon(QStringLiteral("go-home"))) {
            // Platforms without a desktop theme search only the resources.
            QStringList paths = QIcon::themeSearchPaths();
            // Each generic data location that holds an Adwaita theme adds its icons folder to the
            // search paths, once.
            for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
                if (QDir(dir + QStringLiteral("/icons/Adwaita")).exists()
                    && !paths.contains(dir + QStringLiteral("/icons")))
                    paths << dir + QStringLiteral("/icons");
            QIcon::setThemeSearchPaths(paths);
            // The theme name is switched only if the extra paths still did not make the probe icon
            // found.
            if (!QIcon::hasThemeIcon(QStringLiteral("go-home")))
                QIcon::setThemeName(QStringLiteral("Adwaita"));
        }
        return true;
    }();
    Q_UNUSED(themeReady);
    if (QIcon::hasThemeIcon(themeName)) {
        // The theme's large picture, scaled down, reads better than its
        // small one blown up.
        const QPixmap large = QIcon::fromTheme(themeName).pixmap(QSize(48, 48));
        // A theme that names the icon but gives no pixmap falls through to the style's icon.
        if (!large.isNull())
            return QIcon(large);
    }
    return QApplication::style()->standardIcon(fallback);
}

QAction* NewAction(QObject* parent, const QString& name, const QString& text)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(name);
    return action;
}

} // namespace

TArvent::TArvent(SubmissionProgram& program, QWidget* parent)
    : QMainWindow(parent)
    , m_program(program)
{
    const ProgramTraits& traits = program.Traits();
    // The object name is "T" followed by the caption name.
    setObjectName(QStringLiteral("T") + traits.captionName);
    setWindowTitle(traits.mainWindow.designCaption);
    program.SetMessageParent(this);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PageArea"));
    // The start page is added first and made current, so the window's first paint needs no browser
    // frame.
    m_homeFrame = new THomeFrame(m_pages);
    m_homeFrame->setObjectName(QStringLiteral("HomeFrame1"));
    m_pages->addWidget(m_homeFrame);
    m_pages->setCurrentWidget(m_homeFrame);
    setCentralWidget(m_pages);

    // BuildActions creates the tool bar and BuildStatusBar the status bar; the resize below sums
    // both of their heights.
    BuildActions();
    BuildStatusBar();

    // The caption carries the major and minor version from the start.
    setWindowTitle(traits.captionName + QStringLiteral("  ") + ShortVersionText());

    // The outer height is the 508-pixel client area plus the heights of the menu bar, tool bar and
    // status bar.
    const QSize client(889, 508);
    setMinimumSize(812, 550);
    resize(client.width(),
        client.height() + menuBar()->sizeHint().height() + m_toolBar->sizeHint().height()
            + statusBar()->sizeHint().height());
    // Without a primary screen, the window is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

TArvent::~TArvent() = default;

void TArvent::BuildActions()
{
    const MainWindowTexts& t = m_program.Traits().mainWindow;

    m_homeTB = NewAction(this, t.homeTool.name, t.homeTool.text);
    m_homeTB->setIcon(CommandIcon(QStringLiteral("go-home"), QStyle::SP_DirHomeIcon));
    m_detailsTB = NewAction(this, t.detailsTool.name, t.detailsTool.text);
    m_detailsTB->setIcon(CommandIcon(QStringLiteral("user-info"), QStyle::SP_FileDialogInfoView));
    m_selectTB = NewAction(this, t.selectTool.name, t.selectTool.text);
    m_selectTB->setIcon(CommandIcon(QStringLiteral("edit-select-all"), QStyle::SP_FileDialogListView));
    m_submitTB = NewAction(this, t.submitTool.name, t.submitTool.text);
    m_submitTB->setIcon(CommandIcon(QStringLiteral("mail-send"), QStyle::SP_ArrowForward));
    m_reportTB = NewAction(this, t.reportTool.name, t.reportTool.text);
    m_reportTB->setIcon(
        CommandIcon(QStringLiteral("document-print-preview"), QStyle::SP_FileDialogDetailedView));
    // Select, Submit and Report start disabled; DirectoriesTicked, StartSession and the command
    // setters enable them later.
    m_selectTB->setEnabled(false);
    m_submitTB->setEnabled(false);
    m_reportTB->setEnabled(false);

    m_toolBar = addToolBar(QStringLiteral("Commands"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QAction* a : { m_homeTB, m_detailsTB, m_selectTB, m_submitTB, m_reportTB }) {
        m_toolBar->addAction(a);
        // Each tool button takes its action's object name, so a lookup by that name finds the
        // button as well.
        if (QWidget* button = m_toolBar->widgetForAction(a))
            button->setObjectName(a->objectName());
    }

    m_fileMenu = menuBar()->addMenu(QStringLiteral("File"));
    m_fileMenu->setObjectName(QStringLiteral("File1"));
    m_fileMenu->menuAction()->setObjectName(QStringLiteral("File1"));
    m_exit = NewAction(this, QStringLiteral("Exit1"), QStringLiteral("Quit"));
    m_exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+X")));
    m_exit->setIcon(CommandIcon(QStringLiteral("application-exit"), QStyle::SP_DialogCloseButton));
    m_fileMenu->addAction(m_exit);

    m_goMenu = menuBar()->addMenu(QStringLiteral("Go"));
    m_goMenu->setObjectName(QStringLiteral("Go1"));
    m_home = NewAction(this, QStringLiteral("Home1"), QStringLiteral("Home"));
    m_home->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    // The Go items reuse the tool icons, so each icon is looked up only once.
    m_home->setIcon(m_homeTB->icon());
    m_details = NewAction(this, t.detailsItem.name, t.detailsItem.text);
    m_details->setIcon(m_detailsTB->icon());
    m_selectItem = NewAction(this, t.selectItem.name, t.selectItem.text);
    m_selectItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    m_selectItem->setIcon(m_selectTB->icon());
    m_selectItem->setEnabled(false);
    m_submitItem = NewAction(this, t.submitItem.name, t.submitItem.text);
    m_submitItem->setIcon(m_submitTB->icon());
    m_submitItem->setEnabled(false);
    m_reportItem = NewAction(this, t.reportItem.name, t.reportItem.text);
    m_reportItem->setIcon(m_reportTB->icon());
    m_reportItem->setEnabled(false);
    m_goMenu->addAction(m_home);
    m_goMenu->addAction(m_details);
    m_goMenu->addAction(m_selectItem);
    m_goMenu->addAction(m_submitItem);
    m_goMenu->addSeparator();
    m_goMenu->addAction(m_reportItem);

    m_browserMenu = menuBar()->addMenu(QStringLiteral("Browser"));
    m_browserMenu->setObjectName(QStringLiteral("Browser1"));
    m_back = NewAction(this, QStringLiteral("Back1"), QStringLiteral("Back"));
    m_back->setShortcut(QKeySequence(QStringLiteral("Alt+Backspace")));
    m_back->setIcon(CommandIcon(QStringLiteral("go-previous"), QStyle::SP_ArrowBack));
    m_refresh = NewAction(this, QStringLiteral("Refresh1"), QStringLiteral("Refresh"));
    m_refresh->setIcon(CommandIcon(QStringLiteral("view-refresh"), QStyle::SP_BrowserReload));
    m_stop = NewAction(this, QStringLiteral("Stop1"), QStringLiteral("Stop"));
    m_stop->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));
    m_stop->setIcon(CommandIcon(QStringLiteral("process-stop"), QStyle::SP_BrowserStop));
    m_forward = NewAction(this, QStringLiteral("Forward1"), QStringLiteral("Forward"));
    m_forward->setIcon(CommandIcon(QStringLiteral("go-next"), QStyle::SP_ArrowForward));
    for (QAction* a : { m_back, m_refresh, m_stop, m_forward })
        m_browserMenu->addAction(a);
    m_browserMenu->addSeparator();
    m_smartFill = NewAction(this, QStringLiteral("SmartFill1"), QStringLiteral("Smart fill"));
    m_smartFill->setCheckable(true);
    // The check is set before the toggled connection is made, so the initial state is not written
    // back through SetSmartFill.
    m_smartFill->setChecked(m_program.SmartFill());
    m_smartFill->setToolTip(QStringLiteral("After the fixed names, also fill the fields that say what they are for"));
    m_browserMenu->addAction(m_smartFill);
    // The Browser menu stays hidden until a session page is shown.
    m_browserMenu->menuAction()->setVisible(false);
    // A choice that cannot be saved still holds for this run; the log says why.
    connect(m_smartFill, &QAction::toggled, this, guarded([this](bool on) { m_program.SetSmartFill(on); }));

    // The tool-bar Home passes false and the menu Home passes true; HomeClick decides from that
    // whether the browser stops.
    connect(m_homeTB, &QAction::triggered, this, Handler([this] { HomeClick(false); }));
    connect(m_home, &QAction::triggered, this, Handler([this] { HomeClick(true); }));
    connect(m_detailsTB, &QAction::triggered, this, Handler([this] { DetailsClick(); }));
    connect(m_details, &QAction::triggered, this, Handler([this] { DetailsClick(); }));
    connect(m_selectTB, &QAction::triggered, this, Handler([this] { SelectClick(); }));
    connect(m_selectItem, &QAction::triggered, this, Handler([this] { SelectClick(); }));
    connect(m_submitTB, &QAction::triggered, this, Handler([this] { SubmitClick(); }));
    connect(m_submitItem, &QAction::triggered, this, Handler([this] { SubmitClick(); }));
    connect(m_reportTB, &QAction::triggered, this, Handler([this] { ReportClick(); }));
    connect(m_reportItem, &QAction::triggered, this, Handler([this] { ReportClick(); }));
    connect(m_exit, &QAction::triggered, this, Handler([this] { close(); }));
    // The Browser items go through BrowserFrame(), which creates the frame if it does not exist
    // yet.
    connect(m_back, &QAction::triggered, this, Handler([this] { BrowserFrame()->BackToolBtnClick(); }));
    connect(m_forward, &QAction::triggered, this, Handler([this] { BrowserFrame()->ForwardToolBtnClick(); }));
    connect(m_refresh, &QAction::triggered, this, Handler([this] { BrowserFrame()->RefreshToolBtnClick(); }));
    connect(m_stop, &QAction::triggered, this, Handler([this] { BrowserFrame()->StopToolBtnClick(); }));
}

void TArvent::BuildStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    setStatusBar(bar);
    bar->setMinimumHeight(22);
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
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedSize(169, 12);
    m_progressBar->hide();
    PlaceStatusParts();
}

void TArvent::PlaceStatusParts()
{
    QStatusBar* bar = statusBar();
    const int h = bar->height();
    const int right = bar->width() - kStatusRightPart;
    // Panels are inset by one pixel at the top and bottom.
    m_panel0->setGeometry(0, 1, kPanel0Width, h - 2);
    m_panel1->setGeometry(kPanel0Width, 1, std::max(0, right), h - 2);
    // The progress bar starts 200 pixels from the right end and is centred vertically: a 22-pixel
    // bar gives y = (22 - 12) / 2 = 5.
    m_progressBar->move(right, (h - m_progressBar->height()) / 2);
    // Raised, because it lies over panel 1's area.
    m_progressBar->raise();
}

void TArvent::SetSelectionWindow(TSelectDirectories* window)
{
    m_select = window;
    // Passing null clears the window without calling SetHost.
    if (m_select)
        m_select->SetHost(this);
}

void TArvent::SetReportWindow(QDialog* window)
{
    m_report = window;
}

QLabel* TArvent::StatusPanel(int index) const
{
    return index == 0 ? m_panel0 : m_panel1;
}

bool TArvent::SessionShown() const
{
    // True only when the frame exists and is the current page.
    return m_browserFrame && m_pages->currentWidget() == m_browserFrame;
}

TBrowserFrame* TArvent::BrowserFrame() const
{
    if (!m_browserFrame) {
        // Creating the frame lazily changes the member inside a const method, so the cast reaches
        // the non-const this that the frame's constructor takes.
        auto* self = const_cast<TArvent*>(this);
        m_browserFrame = new TBrowserFrame(self, m_program.Traits().frame, m_pages);
        m_browserFrame->hide();
        m_pages->addWidget(m_browserFrame);
        // A frame created after the first show gets its catalogue texts here; one created earlier
        // gets them in ApplyCatalogue.
        if (m_shown)
            m_browserFrame->ApplyCatalogue();
    }
    return m_browserFrame;
}

void TArvent::ShowFrame(bool frame)
{
    if (frame) {
        m_homeFrame->hide();
        // BrowserFrame() creates the frame if it is missing, so m_browserFrame is set before the
        // next line uses it.
        BrowserFrame()->show();
        m_pages->setCurrentWidget(m_browserFrame);
    } else {
        // Going home never creates the frame.
        if (m_browserFrame)
            m_browserFrame->hide();
        m_homeFrame->show();
        m_pages->setCurrentWidget(m_homeFrame);
    }
}

// --- actions -------------------------------------------------------------

void TArvent::HomeClick(bool fromMenu)
{
    // The tool-bar Home always stops a running browser; the menu Home stops it only when the
    // traits say so. Both then show the start page and hide the Browser menu.
    if (m_browserFrame && (!fromMenu || m_program.Traits().homeItemStopsBrowser))
        m_browserFrame->StopBrowser();
    ShowFrame(false);
    m_browserMenu->menuAction()->setVisible(false);
}

void TArvent::DetailsClick()
{
    // A program without a details window does nothing here.
    if (QDialog* details = m_program.DetailsWindow())
        details->exec();
}

void TArvent::SelectClick()
{
    if (m_select)
        m_select->exec();
}

void TArvent::SubmitClick()
{
    // A session smaller than two, or no frame at all, is not shown. The selection window opens
    // modally instead, and afterwards the start page is shown with the Browser menu hidden and the
    // Report tool disabled.
    if (SessionSize() < 2) {
        if (m_select)
            m_select->exec();
        // A session prepared meanwhile is shown by the next Submit.
        ShowFrame(false);
        m_browserMenu->menuAction()->setVisible(false);
        m_reportTB->setEnabled(false);
        return;
    }
    // Otherwise the session page is shown with its Browser menu, and the Report tool is enabled.
    ShowFrame(true);
    m_browserMenu->menuAction()->setVisible(true);
    m_reportTB->setEnabled(true);
}

void TArvent::ReportClick()
{
    openReport();
}

// --- showing, resizing, closing ------------------------------------------

void TArvent::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only shows the program makes apply the catalogue, not spontaneous ones from the window
    // system.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void TArvent::FormShow()
{
    ApplyCatalogue();
}

void TArvent::ApplyCatalogue()
{
    const MainWindowTexts& t = m_program.Traits().mainWindow;
    // Pairs a command's catalogue key with its action's text.
    auto item = [](const CommandText& c, QAction* a) { return CatalogueEntry { c.key, Item(a) }; };
    velmora::ApplyCatalogue(this, t.section,
        {
            item(t.homeTool, m_homeTB),
            item(t.detailsTool, m_detailsTB),
            item(t.selectTool, m_selectTB),
            item(t.submitTool, m_submitTB),
            item(t.reportTool, m_reportTB),
            { QStringLiteral("File1"), MenuTitle(m_fileMenu) },
            { QStringLiteral("Exit1"), Item(m_exit) },
            { QStringLiteral("Go1"), MenuTitle(m_goMenu) },
            { QStringLiteral("Home1"), Item(m_home) },
            item(t.detailsItem, m_details),
            item(t.selectItem, m_selectItem),
            item(t.submitItem, m_submitItem),
            item(t.reportItem, m_reportItem),
            { QStringLiteral("Browser1"), MenuTitle(m_browserMenu) },
            { QStringLiteral("Back1"), Item(m_back) },
            { QStringLiteral("Refresh1"), Item(m_refresh) },
            { QStringLiteral("Stop1"), Item(m_stop) },
            { QStringLiteral("Forward1"), Item(m_forward) },
            { QStringLiteral("SmartFill1"), Item(m_smartFill) },
        });
    // The flag is set after applying, so BrowserFrame() applies the catalogue itself to a frame
    // created from now on.
    m_shown = true;
    if (m_browserFrame)
        m_browserFrame->ApplyCatalogue();
}

void TArvent::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The panels are placed again on every resize, following the status bar's new width.
    PlaceStatusParts();
}

bool TArvent::event(QEvent* event)
{
    // Hints show their long part (after the first "|") in status panel 0.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // A tip such as "Home|Go to the start page" shows "Go to the start page", and a tip
        // without "|" shows whole. Returning true keeps QMainWindow from handling the tip as well.
        const qsizetype bar = tip.indexOf(u'|');
        m_panel0->setText(bar < 0 ? tip : tip.mid(bar + 1));
        return true;
    }
    return QMainWindow::event(event);
}

void TArvent::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // Only the first paint goes on from here.
    if (m_painted)
        return;
    m_painted = true;
    // Prints the steady clock's milliseconds since its epoch, once, and flushes so the line is
    // written at once.
    if (m_reportFirstPaint) {
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-paint %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
            std::fflush(stdout);
        });
    }
    // The frame is built on a zero timer after the first paint, so the window is painted before
    // the frame is created.
    QTimer::singleShot(0, this, [this] { BrowserFrame(); });
}

void TArvent::closeEvent(QCloseEvent* event)
{
    // A running browser is stopped before the window closes; the close is always accepted.
    if (m_browserFrame)
        m_browserFrame->StopBrowser();
    event->accept();
    // The program ends when its last window has closed; main() then starts
    // the launcher.
    m_launcherRequested = true;
}

// --- FrameHost -------------------------------------------------------------

QString TArvent::directoryCell(int row, int column) const
{
    // Without a selection window, every cell is empty.
    return m_select ? m_select->Cell(row, column) : QString();
}

QString TArvent::profileName() const
{
    return m_program.ProfileName();
}

QString TArvent::profileFile() const
{
    return m_program.ProfileFile();
}

void TArvent::autoFillPage(QWebEnginePage* page)
{
    m_program.AutoFillPage(page);
}

void TArvent::setProgressPosition(int position)
{
    m_progressBar->setValue(position);
}

void TArvent::setProgressVisible(bool visible)
{
    // The parts are placed before the bar is shown, so it appears at the current width.
    if (visible)
        PlaceStatusParts();
    m_progressBar->setVisible(visible);
}

void TArvent::setBusyCursor(bool busy)
{
    // An unchanged state returns early, so repeated calls do not set or unset the cursor again.
    if (busy == m_busyCursor)
        return;
    m_busyCursor = busy;
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TArvent::showStatusText(const QString& text)
{
    m_panel0->setText(text);
}

void TArvent::setBrowserCommandEnabled(BrowserCommand command, bool enabled)
{
    switch (command) {
    case BrowserCommand::Back:
        m_back->setEnabled(enabled);
        break;
    case BrowserCommand::Forward:
        m_forward->setEnabled(enabled);
        break;
    case BrowserCommand::Stop:
        m_stop->setEnabled(enabled);
        break;
    }
}

void TArvent::showHomePage()
{
    ShowFrame(false);
}

void TArvent::setBrowserMenuVisible(bool visible)
{
    m_browserMenu->menuAction()->setVisible(visible);
}

void TArvent::showProgramTitleCaption()
{
    setWindowTitle(m_program.Traits().applicationTitle);
}

void TArvent::disableSessionCommands()
{
    // Both the tool and the menu form of Select, Submit and Report are disabled; Home and Details
    // stay as they are.
    for (QAction* a : { m_selectTB, m_submitTB, m_reportTB, m_selectItem, m_submitItem, m_reportItem })
        a->setEnabled(false);
}

void TArvent::closeProfile()
{
    m_program.CloseProfile();
}

void TArvent::openReport()
{
    // Opens modally; does nothing without a report window.
    if (m_report)
        m_report->exec();
}

// --- MainWindowCommands ----------------------------------------------------

void TArvent::setSelectEnabled(bool enabled)
{
    // Each setter switches the tool button and the menu item together.
    m_selectTB->setEnabled(enabled);
    m_selectItem->setEnabled(enabled);
}

void TArvent::setReportEnabled(bool enabled)
{
    m_reportTB->setEnabled(enabled);
    m_reportItem->setEnabled(enabled);
}

void TArvent::setMainCaption(const QString& caption)
{
    setWindowTitle(caption);
}

QString TArvent::applicationTitle() const
{
    return m_program.Traits().applicationTitle;
}

QString TArvent::versionText() const
{
    return ShortVersionText();
}

void TArvent::openSelection()
{
    // Opens the selection window, as its button does.
    SelectClick();
}

// --- SelectionHost ---------------------------------------------------------

void TArvent::DirectoriesTicked(int checkedCount)
{
    // Submit and the Browser menu follow whether any directory is ticked, while Report is enabled
    // on every call, even with no directory ticked.
    const bool any = checkedCount > 0;
    m_submitTB->setEnabled(any);
    m_submitItem->setEnabled(any);
    m_browserMenu->menuAction()->setVisible(any);
    m_reportTB->setEnabled(true);
    m_reportItem->setEnabled(true);
}

void TArvent::StartSession(const QList<int>& rows)
{
    // ShowFrame(true) creates the frame if needed before the session starts on it.
    ShowFrame(true);
    m_submitTB->setEnabled(true);
    m_reportTB->setEnabled(true);
    BrowserFrame()->StartSession(rows);
    m_submitItem->setEnabled(true);
    m_reportItem->setEnabled(true);
}

int TArvent::SessionSize() const
{
    // No frame counts as an empty session.
    return m_browserFrame ? m_browserFrame->SessionSize() : 0;
}

void TArvent::ShowSessionPage(bool session)
{
    // The page, the Browser menu and the Report tool follow the flag; the Report menu item is left
    // as it is.
    ShowFrame(session);
    m_browserMenu->menuAction()->setVisible(session);
    m_reportTB->setEnabled(session);
}

} // namespace velmora
