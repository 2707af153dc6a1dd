// THomeFrame: the start page's browser, its texts from the catalogue, and the steps' buttons as commands.
#include "gui/home_frame.h"

#include <QHideEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>
#include <QShowEvent>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "gui/catalogue_text.h"

// Resources of a static library are registered explicitly, outside any namespace.
static void InitStartPage()
{
    Q_INIT_RESOURCE(start_page);
}

namespace velmora {

namespace {

const QString kPagePath = QStringLiteral("/velmora/start_page/start_page.html");
const QString kStepKey = QStringLiteral("step");

struct StepName
{
    StartStep step;
    const char16_t* id;
};
constexpr StepName kSteps[] = {
    { StartStep::Profile, u"profile" },
    { StartStep::Details, u"details" },
    { StartStep::Select, u"select" },
    { StartStep::Submit, u"submit" },
};

// A menu item's caption as a button's: no mnemonic marker, no padding.
QString ButtonCaption(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text.trimmed();
}

} // namespace

// The page takes no address but its own: a step's button is a link to the
// page with "?step=" and the step's name, which becomes a command here.
class StartWebPage final : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    std::function<void(StartStep)> stepPressed;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // Back and forward would bring an old state back.
        if (type == NavigationTypeBackForward || !isMainFrame || url.scheme() != QStringLiteral("qrc")
            || url.path() != kPagePath)
            return false;
        const QString step = QUrlQuery(url).queryItemValue(kStepKey);
        if (step.isEmpty())
            return true;
        for (const StepName& s : kSteps) {
            if (step == QStringView(s.id) && stepPressed)
                stepPressed(s.step);
        }
        return false;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override
    {
    }
};

THomeFrame::THomeFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeFrame1"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

THomeFrame::~THomeFrame() = default;

void THomeFrame::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Out of sight behind a session, the page gives its renderer up (one
    // browser process less while the user submits); it is loaded again when
    // it shows. Not when the whole window goes: a discarded page would keep
    // the program from ending.
    if (!event->spontaneous()) {
        QTimer::singleShot(0, this, [this] {
            if (m_page && isHidden() && window()->isVisible()
                && m_page->lifecycleState() == QWebEnginePage::LifecycleState::Active)
                m_page->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
        });
    }
}

void THomeFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_page && m_page->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        m_page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
}

void THomeFrame::CreatePage()
{
    if (m_view)
        return;
    static const bool registered = (InitStartPage(), true);
    Q_UNUSED(registered);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("StartPage"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setAcceptDrops(false);
    m_page = new StartWebPage(m_view);
    m_page->setBackgroundColor(Qt::white);
    m_page->stepPressed
        = [this](StartStep step) { QTimer::singleShot(0, this, [this, step] { emit stepRequested(step); }); };
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    m_view->setPage(m_page);
    layout()->addWidget(m_view);
    if (!m_shown.isEmpty())
        m_page->setUrl(PageUrl());
}

void THomeFrame::SetTexts(const QString& section, const StartPageTexts& wording)
{
    // Read when the page is first drawn, after the window's first paint.
    m_section = section;
    m_wording = wording;
    m_doneText = QStringLiteral("Done");
    m_textsRead = false;
}

void THomeFrame::ReadTexts()
{
    if (m_textsRead)
        return;
    m_textsRead = true;
    StartPageTexts& w = m_wording;
    const std::pair<const char*, QString*> texts[] = {
        { "StartHeading", &w.heading },
        { "StartProfileLabel", &w.profileLabel },
        { "StartNoProfile", &w.noProfile },
        { "StartProfileStep", &w.profileStep },
        { "StartProfileHint", &w.profileHint },
        { "StartDetailsStep", &w.detailsStep },
        { "StartDetailsHint", &w.detailsHint },
        { "StartSelectStep", &w.selectStep },
        { "StartSelectHint", &w.selectHint },
        { "StartSubmitStep", &w.submitStep },
        { "StartSubmitHint", &w.submitHint },
        { "StartCount", &w.count },
        { "StartDone", &m_doneText },
    };
    TextFallbacks fallbacks;
    for (const auto& [key, text] : texts)
        fallbacks.emplace_back(QString::fromLatin1(key), *text);
    const QHash<QString, QString> read = CatalogueTexts(m_section, fallbacks);
    for (const auto& [key, text] : texts)
        *text = read.value(QString::fromLatin1(key));
}

void THomeFrame::ShowState(const StartPageState& state)
{
    ReadTexts();
    const QJsonObject page = PageState(state);
    if (page == m_shown)
        return;
    m_shown = page;
    ++m_serial;
    if (m_page)
        m_page->setUrl(PageUrl());
}

QJsonObject THomeFrame::PageState(const StartPageState& s) const
{
    const bool open = !s.profileName.isEmpty();
    const bool done[]
        = { open, open && s.detailsFilled, open && s.directoriesChosen, open && s.sessionStarted };
    const QString titles[]
        = { m_wording.profileStep, m_wording.detailsStep, m_wording.selectStep, m_wording.submitStep };
    const QString hints[] = { m_wording.profileHint, m_wording.detailsHint,
        m_wording.selectHint.arg(s.directories), m_wording.submitHint };
    const QString buttons[] = { s.detailsCaption, s.detailsCaption, s.selectCaption, s.submitCaption };
    const bool enabled[] = { true, true, s.selectEnabled, s.submitEnabled };

    QJsonArray steps;
    bool currentGiven = false;
    for (int i = 0; i < 4; ++i) {
        QString state = QStringLiteral("todo");
        if (done[i]) {
            state = QStringLiteral("done");
        } else if (!currentGiven) {
            state = QStringLiteral("current");
            currentGiven = true;
        }
        steps.append(QJsonObject {
            { QStringLiteral("id"), QString::fromUtf16(kSteps[i].id) },
            { QStringLiteral("number"), i + 1 },
            { QStringLiteral("state"), state },
            { QStringLiteral("title"), titles[i] },
            { QStringLiteral("hint"), hints[i] },
            { QStringLiteral("button"), ButtonCaption(buttons[i]) },
            { QStringLiteral("enabled"), enabled[i] },
        });
    }
    return QJsonObject {
        { QStringLiteral("heading"), m_wording.heading },
        { QStringLiteral("profileOpen"), open },
        { QStringLiteral("profileLabel"), open ? m_wording.profileLabel : m_wording.noProfile },
        { QStringLiteral("profileName"), s.profileName },
        { QStringLiteral("count"), m_wording.count.arg(s.submitted).arg(s.directories) },
        { QStringLiteral("submitted"), s.submitted },
        { QStringLiteral("total"), s.directories },
        { QStringLiteral("doneLabel"), m_doneText },
        { QStringLiteral("steps"), steps },
    };
}

QUrl THomeFrame::PageUrl() const
{
    QJsonObject page = m_shown;
    page.insert(QStringLiteral("serial"), m_serial);
    // The state travels in the fragment: a new one is a same-document
    // navigation, so the page redraws without reloading and nothing is run
    // in it from outside.
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(kPagePath);
    url.setFragment(
        QString::fromLatin1(QJsonDocument(page)
                                .toJson(QJsonDocument::Compact)
                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
    return url;
}

} // namespace velmora
