// Tvlm: the launcher's main window, from which the user starts the suite's programs and tools.
#include "launcher_window.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusTipEvent>

#include "common/guarded.h"
#include "common/version.h"
#include "gui/apply_catalogue.h"
#include "gui/shell.h"
#include "launcher/launcher_pictures.h"
#include "launcher/suite_pages.h"
#include "ui_launcher_window.h"

namespace velmora {

namespace {

// The catalogue section that holds the main window's texts.
const QString kSection = QStringLiteral("Velmora");

// Hints may carry a short and a long part ("short|long"); the status strip
// shows the long one, or the whole hint when it has one part.
QString LongHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    // Only the first bar splits the hint: "Open|Opens the file" shows "Opens the file", and
    // "a|b|c" shows "b|c".
    return bar < 0 ? hint : hint.mid(bar + 1);
}

// Selects MoreBtn, the labels and the menu by object name, and the entry labels by an entryRole
// property whose value is "name" or "description".
const char kStyle[] = R"(
#MoreBtn { color: white; background: rgba(255,255,255,0.08); border: 1px solid rgba(255,255,255,0.35);
  border-radius: 13px; padding: 4px 24px 4px 14px; font-weight: 600; }
#MoreBtn:hover { background: rgba(255,255,255,0.18); border-color: rgba(255,255,255,0.6); }
#MoreBtn:pressed, #MoreBtn:open { background: rgba(255,255,255,0.26); }
#MoreBtn::menu-indicator { image: url(:/launcher/more_arrow.svg); subcontrol-origin: padding;
  subcontrol-position: right center; right: 10px; width: 10px; height: 6px; }
#WelcomeLabel { color: rgba(255,255,255,0.72); }
#SuiteLabel { color: white; }
#SloganLabel { color: #c8cdf6; }
#StatusLabel { color: white; padding-left: 28px; padding-right: 8px; }
QLabel[entryRole="name"] { color: #1d2550; }
QLabel[entryRole="description"] { color: #5b6380; }
QMenu#MoreMenu { background: white; border: 1px solid #d3d7e8; padding: 6px 0; }
QMenu#MoreMenu::item { padding: 7px 30px 7px 18px; color: #1d2550; }
QMenu#MoreMenu::item:selected { background: #ebe9fb; color: #2b2466; }
QMenu#MoreMenu::item:disabled { color: #a6abbf; }
QMenu#MoreMenu::separator { height: 1px; background: #e4e7f1; margin: 5px 12px; }
)";

} // namespace

Tvlm::Tvlm(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::Tvlm>())
{
    LoadLauncherPictures();
    // The background picture also fixes the window's size further down, so it is loaded before
    // that size is taken.
    m_background.load(QStringLiteral(":/launcher/background.svg"));
    m_ui->setupUi(this);
    // Applied to the whole window; its selectors reach the child widgets by object name and
    // property.
    setStyleSheet(QLatin1String(kStyle));

    // Fonts are set here rather than in the style sheet, so hovering can
    // underline a label by its font.
    auto scaled = [this](QWidget* w, qreal factor, QFont::Weight weight) {
        // Each size is a multiple of the window's own font: a factor of 3.0 on a 9-point font
        // gives a 27-point suite label.
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * factor);
        f.setWeight(weight);
        w->setFont(f);
    };
    scaled(m_ui->WelcomeLabel, 1.25, QFont::Normal);
    scaled(m_ui->SuiteLabel, 3.0, QFont::Bold);
    scaled(m_ui->SloganLabel, 1.1, QFont::Normal);
    scaled(m_ui->StatusLabel, 0.92, QFont::Normal);

    // The order matters, because ApplyCatalogue reads entries 0 to 3 as Arvent, Brisel, Castrel
    // and Elvane.
    m_entries = {
        { QStringLiteral("Arvent"), m_ui->ArventIcon, m_ui->ArventName, m_ui->ArventDescription },
        { QStringLiteral("Brisel"), m_ui->BriselIcon, m_ui->BriselName, m_ui->BriselDescription },
        { QStringLiteral("Castrel"), m_ui->CastrelIcon, m_ui->CastrelName, m_ui->CastrelDescription },
        { QStringLiteral("Elvane"), m_ui->ElvaneIcon, m_ui->ElvaneName, m_ui->ElvaneDescription },
    };
    // This window filters the icon, name and description of each entry, so hovering over any of
    // them and clicking on them is handled in eventFilter.
    for (const Entry& entry : std::as_const(m_entries)) {
        scaled(entry.name, 1.45, QFont::Bold);
        scaled(entry.description, 1.0, QFont::Normal);
        for (QWidget* w :
            { entry.icon, static_cast<QWidget*>(entry.name), static_cast<QWidget*>(entry.description) })
            w->installEventFilter(this);
    }

    // The menu is parented to the button, so it lives as long as the button does.
    m_moreMenu = new QMenu(m_ui->MoreBtn);
    m_moreMenu->setObjectName(QStringLiteral("MoreMenu"));
    m_moreMenu->addAction(m_ui->Options);
    m_moreMenu->addAction(m_ui->DatabaseManagement);
    m_moreMenu->addSeparator();
    m_moreMenu->addAction(m_ui->Suggest);
    m_moreMenu->addSeparator();
    m_moreMenu->addAction(m_ui->Homepage);
    m_moreMenu->addAction(m_ui->About);
    // The menu is watched so the status tips of its actions can be caught.
    m_moreMenu->installEventFilter(this);
    m_ui->MoreBtn->setMenu(m_moreMenu);

    connect(m_ui->Options, &QAction::triggered, this, guarded([this] { emit OptionsRequested(); }));
    connect(m_ui->DatabaseManagement, &QAction::triggered, this,
        guarded([this] { emit DatabaseManagementRequested(); }));
    connect(m_ui->Suggest, &QAction::triggered, this, guarded([this] { emit SuggestRequested(); }));
    connect(m_ui->Homepage, &QAction::triggered, this, guarded([this] { HomepageClick(); }));
    connect(m_ui->About, &QAction::triggered, this, guarded([this] { emit AboutRequested(); }));
    connect(m_ui->FacebookBtn, &QAbstractButton::clicked, this, guarded([this] { FacebookBtnClick(); }));
    connect(m_ui->TwitterBtn, &QAbstractButton::clicked, this, guarded([this] { TwitterBtnClick(); }));
    connect(m_ui->QuitBtn, &QAbstractButton::clicked, this, guarded([this] { close(); }));

    // The status strip appears with the first hint.
    m_ui->StatusImage->hide();
    m_ui->StatusLabel->hide();

    // Two spaces separate the name from the version text.
    setWindowTitle(QStringLiteral("Velmora  ") + ShortVersionText());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint);
    // The window takes the background picture's default size and cannot be resized; paintEvent
    // stretches the picture over rect().
    setFixedSize(m_background.defaultSize());
    // Centres the window in the primary screen's available area; without a primary screen, the
    // window is not moved.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Tvlm::~Tvlm() = default;

void Tvlm::ApplyCatalogue()
{
    const Entry& arvent = m_entries[0];
    const Entry& brisel = m_entries[1];
    const Entry& castrel = m_entries[2];
    const Entry& elvane = m_entries[3];
    // Sends an entry's hint to all three of its widgets, so the icon, the name and the description
    // show the same hint.
    auto entryHint = [](const Entry& e) {
        return
            [targets = std::vector { Hint(e.description), Hint(e.name), Hint(e.icon) }](const QString& text) {
                for (const CatalogueTarget& t : targets)
                    t(text);
            };
    };
    // Each catalogue key is paired with the target that receives its text: a label's text, a
    // widget's or action's hint, or a menu item.
    velmora::ApplyCatalogue(this, kSection,
        {
            { QStringLiteral("ArventDescription"), Text(arvent.description) },
            { QStringLiteral("ArventHint"), entryHint(arvent) },
            { QStringLiteral("BriselHint"), entryHint(brisel) },
            { QStringLiteral("BriselDescription"), Text(brisel.description) },
            { QStringLiteral("CastrelHint"), entryHint(castrel) },
            { QStringLiteral("CastrelDescription"), Text(castrel.description) },
            { QStringLiteral("ElvaneHint"), entryHint(elvane) },
            { QStringLiteral("QuitHint"), Hint(m_ui->QuitBtn) },
            { QStringLiteral("ElvaneDescription"), Text(elvane.description) },
            { QStringLiteral("FacebookHint"), Hint(m_ui->FacebookBtn) },
            { QStringLiteral("TwitterHint"), Hint(m_ui->TwitterBtn) },
            { QStringLiteral("More"), Text(m_ui->MoreBtn) },
            { QStringLiteral("MoreHint"), Hint(m_ui->MoreBtn) },
            { QStringLiteral("Options"), Item(m_ui->Options) },
            { QStringLiteral("OptionsHint"), Hint(m_ui->Options) },
            { QStringLiteral("DatabaseManagement"), Item(m_ui->DatabaseManagement) },
            { QStringLiteral("DatabasemanagementHint"), Hint(m_ui->DatabaseManagement) },
            { QStringLiteral("Suggest"), Item(m_ui->Suggest) },
            { QStringLiteral("SuggestHint"), Hint(m_ui->Suggest) },
            { QStringLiteral("Homepage"), Item(m_ui->Homepage) },
            { QStringLiteral("HomepageHint"), Hint(m_ui->Homepage) },
            { QStringLiteral("About"), Item(m_ui->About) },
            { QStringLiteral("AboutHint"), Hint(m_ui->About) },
        });
}

void Tvlm::StartProgram(const QString& program)
{
    // The signal is emitted before close(), so its receivers run while this window is still open.
    emit ProgramRequested(program);
    close();
}

void Tvlm::SetUnderline(const Entry& entry, bool on)
{
    for (QLabel* label : { entry.name, entry.description }) {
        // Underlining is switched through each label's own font, which the stylesheet leaves
        // alone.
        QFont f = label->font();
        f.setUnderline(on);
        label->setFont(f);
    }
}

void Tvlm::ShowHint(const QString& hint)
{
    // The label is shown even for empty text, but the image beside it only when there is text.
    const QString text = LongHint(hint);
    m_ui->StatusLabel->setText(text);
    m_ui->StatusLabel->show();
    m_ui->StatusImage->setVisible(!text.isEmpty());
}

void Tvlm::EnableConnectedEntries()
{
    // Tools whose window is not part of this build yet stay disabled rather
    // than do nothing when clicked.
    const std::pair<QAction*, QMetaMethod> tools[] = {
        { m_ui->Options, QMetaMethod::fromSignal(&Tvlm::OptionsRequested) },
        { m_ui->DatabaseManagement, QMetaMethod::fromSignal(&Tvlm::DatabaseManagementRequested) },
        { m_ui->Suggest, QMetaMethod::fromSignal(&Tvlm::SuggestRequested) },
        { m_ui->About, QMetaMethod::fromSignal(&Tvlm::AboutRequested) },
    };
    // An action is enabled only while something is connected to its signal, and this is checked on
    // each show; Homepage is not in the list and keeps its own state.
    for (const auto& [action, signal] : tools)
        action->setEnabled(isSignalConnected(signal));
}

void Tvlm::HomepageClick()
{
    OpenAddress(HomePageAddress());
}

void Tvlm::FacebookBtnClick()
{
    OpenAddress(FacebookPageAddress());
}

void Tvlm::TwitterBtnClick()
{
    OpenAddress(TwitterPageAddress());
}

bool Tvlm::event(QEvent* event)
{
    // Status tips from this window's widgets are shown in the strip and consumed here instead of
    // being passed on.
    if (event->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QWidget::event(event);
}

bool Tvlm::eventFilter(QObject* watched, QEvent* event)
{
    // Menu entries report their hints to the menu, which is a window of its own.
    if (watched == m_moreMenu) {
        if (event->type() == QEvent::StatusTip)
            ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning false lets the menu go on handling the event itself.
        return false;
    }
    for (const Entry& entry : std::as_const(m_entries)) {
        const bool label = watched == entry.name || watched == entry.description;
        // A widget that belongs to no entry moves on to the next entry.
        if (!label && watched != entry.icon)
            continue;
        switch (event->type()) {
        case QEvent::Enter:
            // Only one entry lies under the pointer, even when a leave was
            // never reported (a window shown under a resting pointer).
            if (label)
                for (const Entry& other : std::as_const(m_entries))
                    SetUnderline(other, &other == &entry);
            break;
        case QEvent::Leave:
            // Leaving the icon changes nothing, since only the labels carry the underline.
            if (label)
                SetUnderline(entry, false);
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            auto* widget = static_cast<QWidget*>(watched);
            // The release must come from the left button inside the widget's rectangle, so
            // pressing and then dragging off the entry starts nothing.
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
                const QString program = entry.program;
                // Returns true after starting the program, so the release does not also reach the
                // label or icon.
                guarded([this, program] { StartProgram(program); })();
                return true;
            }
            break;
        }
        default:
            break;
        }
        // Each watched widget belongs to one entry at most, so the search stops at the first
        // match.
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Tvlm::showEvent(QShowEvent* event)
{
    guarded([this] {
        // Connections are checked on each show, so a tool connected after construction becomes
        // available; the catalogue texts are applied at the same moment.
        EnableConnectedEntries();
        ApplyCatalogue();
    })();
    QWidget::showEvent(event);
}

void Tvlm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The SVG is rendered over the whole window on each paint, beneath every child widget.
    m_background.render(&painter, rect());
}

} // namespace velmora
