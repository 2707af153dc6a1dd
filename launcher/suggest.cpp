// TSuggest: the window that proposes a new target site to the suite's maker.
#include "suggest.h"

#include <QRandomGenerator>

#include "common/guarded.h"
#include "common/http_client.h"
#include "common/suggestion_request.h"
#include "gui/apply_catalogue.h"
#include "launcher/site_fields.h"
#include "ui_suggest.h"

namespace velmora {

TSuggest::TSuggest(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TSuggest>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The heading is enlarged by a factor of 1.2: a 10-point font becomes 12 points.
    QFont heading = m_ui->SuggestUS->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    m_ui->SuggestUS->setFont(heading);
    QFont number = m_ui->AntiSpamNumber->font();
    number.setBold(true);
    number.setPointSizeF(number.pointSizeF() * 1.4);
    // Two pixels between digits, so the number is easier to copy by eye into the anti-spam field.
    number.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    m_ui->AntiSpamNumber->setFont(number);
    m_ui->AntiSpamNumber->setStyleSheet(QStringLiteral(
        "QLabel { background: #2b2466; color: white; border-radius: 4px; padding: 2px 8px; }"));
    m_ui->LanguagesList->clear();
    m_ui->LanguagesList->addItems(SiteLanguageNames());
    m_ui->LanguagesList->setMaxVisibleItems(16);

    // Every edit that UpdateButtons checks re-runs it on each change.
    for (QLineEdit* edit :
        { m_ui->TitleEdit, m_ui->UrlEdit, m_ui->SubmitFormEdit, m_ui->LanguageEdit, m_ui->AntiSpamEdit })
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    auto copyLanguage = [this] { m_ui->LanguageEdit->setText(m_ui->LanguagesList->currentText()); };
    // activated fires even when the user picks the item already selected, which
    // currentIndexChanged does not; currentIndexChanged also covers keyboard and programmatic
    // changes.
    connect(m_ui->LanguagesList, &QComboBox::activated, this, copyLanguage);
    connect(m_ui->LanguagesList, &QComboBox::currentIndexChanged, this, copyLanguage);
    connect(m_ui->GetLiveRankBtn, &QPushButton::clicked, this, guarded([this] { GetLiveRankBtnClick(); }));
    connect(m_ui->SuggestBtn, &QPushButton::clicked, this, guarded([this] { SuggestBtnClick(); }));
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, guarded([this] { CancelBtnClick(); }));

    // Applied only once here; later catalogue changes are not picked up by this dialog.
    guarded([this] { ApplyCatalogue(); })();
}

TSuggest::~TSuggest() = default;

void TSuggest::ApplyCatalogue()
{
    // kind(n) returns a setter for item n of KindList, and the item order follows the site kinds
    // listed below.
    auto kind = [this](int entry) {
        return [this, entry](const QString& t) { m_ui->KindList->setItemText(entry, t); };
    };
    // The "Suggest" key is used twice, giving the window caption and the button the same text.
    velmora::ApplyCatalogue(this, QStringLiteral("Suggest"),
        {
            { QStringLiteral("Suggest"), Caption(this) },
            { QStringLiteral("SuggestUS"), Text(m_ui->SuggestUS) },
            { QStringLiteral("Title"), Text(m_ui->TitleLabel) },
            { QStringLiteral("SubmitformUrl"), Text(m_ui->SubmitFormLabel) },
            { QStringLiteral("PageRank"), Text(m_ui->PageRankLabel) },
            { QStringLiteral("Type"), Text(m_ui->TypeLabel) },
            { QStringLiteral("RegistrationRequired"), Text(m_ui->RegistrationLabel) },
            { QStringLiteral("Language"), Text(m_ui->LanguageLabel) },
            { QStringLiteral("Languages"), Text(m_ui->LanguagesLabel) },
            { QStringLiteral("Close"), Text(m_ui->CancelBtn) },
            { QStringLiteral("Suggest"), Text(m_ui->SuggestBtn) },
            { QStringLiteral("EnterAntiSpamNumbers"), Text(m_ui->EnterAntiSpamNumbers) },
            { QStringLiteral("WebDirectory"), kind(0) },
            { QStringLiteral("FeedDirectory"), kind(1) },
            { QStringLiteral("DownloadSite"), kind(2) },
            { QStringLiteral("SearchEngine"), kind(3) },
            { QStringLiteral("ElvaneService"), kind(4) },
        });
    // The live-rank texts are read from section "Add", the one the add dialog uses.
    velmora::ApplyCatalogue(this, QStringLiteral("Add"),
        {
            { QStringLiteral("GetLiveRank"), Text(m_ui->GetLiveRankBtn) },
            { QStringLiteral("LiveRank"), Text(m_ui->LiveRankLabel) },
        });
}

QString TSuggest::AntiSpamNumber() const
{
    return m_ui->AntiSpamNumber->text();
}

void TSuggest::DrawAntiSpamNumber()
{
    // bounded(1000000) yields 0 to 999999, written without leading zeros: 42 shows as "42".
    m_ui->AntiSpamNumber->setText(QString::number(QRandomGenerator::global()->bounded(1000000)));
    // A new number invalidates whatever was typed, so the buttons are checked again.
    UpdateButtons();
}

void TSuggest::UpdateButtons()
{
    // The typed number must equal the shown one exactly, and each of the four fields needs at
    // least two characters: "ab" is enough.
    bool filled = m_ui->AntiSpamEdit->text() == m_ui->AntiSpamNumber->text();
    for (const QLineEdit* edit : { m_ui->TitleEdit, m_ui->UrlEdit, m_ui->SubmitFormEdit, m_ui->LanguageEdit })
        filled = filled && edit->text().size() >= 2;
    m_ui->SuggestBtn->setEnabled(filled && !m_sending);
    m_ui->GetLiveRankBtn->setEnabled(m_ui->UrlEdit->text().size() > 10 && !m_sending);
}

void TSuggest::GetLiveRankBtnClick()
{
    m_ui->GetLiveRankBtn->setEnabled(false);
    struct Restore
    {
        TSuggest* window;
        // Runs on every exit, an exception from the lookup included, so the button never stays
        // disabled.
        ~Restore() { window->UpdateButtons(); }
    } restore { this };
    if (const std::optional<int> rank
        = ShowLiveRank(m_ui->UrlEdit->text(), m_ui->LiveRankGauge, m_ui->LiveRankValue))
        m_ui->PageRankList->setCurrentIndex(m_ui->PageRankList->findText(QString::number(*rank)));
}

void TSuggest::SuggestBtnClick()
{
    Suggestion suggestion;
    // The kind is sent as its index in KindList.
    suggestion.kind = m_ui->KindList->currentIndex();
    suggestion.title = m_ui->TitleEdit->text();
    suggestion.url = m_ui->UrlEdit->text();
    suggestion.formUrl = m_ui->SubmitFormEdit->text();
    suggestion.pageRank = m_ui->PageRankList->currentText();
    suggestion.type = m_ui->TypeList->currentText();
    suggestion.registration = m_ui->RegistrationList->currentText();
    suggestion.language = m_ui->LanguageEdit->text();

    m_sending = true;
    m_cancelled = false;
    // With m_sending set, both buttons go disabled for the whole request.
    UpdateButtons();
    QProgressBar* bar = m_ui->ProgressBar;
    bar->setRange(0, 100);
    const bool sent = SendSuggestion(suggestion, [this, bar](const DownloadProgress& p) {
        bar->setValue(p.percent);
        bar->setVisible(p.percent > 0);
        // Returns false once Cancel or the close box has set m_cancelled.
        return !m_cancelled;
    });
    m_sending = false;
    bar->setValue(0);
    bar->hide();
    if (m_cancelled) {
        // Stopped by the user: nothing to answer, and nothing typed is lost.
        UpdateButtons();
        return;
    }
    // The answer is shown before the reset, and the receiver shows it modally, so the fields are
    // cleared only after it closes.
    emit Answered(sent);
    ResetFields();
    // A new number is drawn because ResetFields cleared the typed one.
    DrawAntiSpamNumber();
}

void TSuggest::CancelBtnClick()
{
    if (m_sending) {
        // Only flags the request; the progress callback stops it, and SuggestBtnClick then
        // restores the buttons.
        m_cancelled = true;
        return;
    }
    // A close without a request clears every field, unlike Escape, which goes to reject and keeps
    // them.
    ResetFields();
    close();
}

void TSuggest::reject()
{
    if (m_sending) {
        m_cancelled = true;
        return;
    }
    QDialog::reject();
}

void TSuggest::ResetFields()
{
    for (QLineEdit* edit :
        { m_ui->TitleEdit, m_ui->UrlEdit, m_ui->SubmitFormEdit, m_ui->LanguageEdit, m_ui->AntiSpamEdit })
        edit->clear();
    // Every list goes back to its first entry.
    m_ui->PageRankList->setCurrentIndex(0);
    m_ui->TypeList->setCurrentIndex(0);
    m_ui->RegistrationList->setCurrentIndex(0);
    {
        // Back to the first name without copying it into the cleared field.
        const QSignalBlocker block(m_ui->LanguagesList);
        m_ui->LanguagesList->setCurrentIndex(0);
    }
    // Fields, lists and the live rank are all reset before the buttons are checked again.
    ClearLiveRank(m_ui->LiveRankGauge, m_ui->LiveRankValue);
    UpdateButtons();
}

void TSuggest::showEvent(QShowEvent* event)
{
    // Each showing draws a fresh anti-spam number.
    guarded([this] { DrawAntiSpamNumber(); })();
    QDialog::showEvent(event);
}

} // namespace velmora
