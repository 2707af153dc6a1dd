// TArvent_AddDir: the dialog that adds a record to one of the three target databases.
#include "add_directory_dialog.h"

#include <QMessageBox>

#include "common/error.h"
#include "common/guarded.h"
#include "gui/apply_catalogue.h"
#include "launcher/db_grid.h"
#include "launcher/db_manager.h"
#include "launcher/db_table_page.h"
#include "launcher/site_fields.h"
#include "submission/directory_table.h"
#include "ui_add_directory_dialog.h"

namespace velmora {

// Fills the language list and takes the three database names from the catalogue's Suggest section.
// Every edit change re-evaluates the buttons, and picking a language copies its name into
// LanguageEdit.
TArvent_AddDir::TArvent_AddDir(TDbManager* manager, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TArvent_AddDir>())
    , m_manager(manager)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_ui->LanguagesList->clear();
    m_ui->LanguagesList->addItems(SiteLanguageNames());
    m_ui->LanguagesList->setMaxVisibleItems(16);

    velmora::ApplyCatalogue(this, QStringLiteral("Suggest"),
        {
            { QStringLiteral("WebDirectory"), [this](const QString& t) { m_ui->DbList->setItemText(0, t); } },
            { QStringLiteral("FeedDirectory"),
                [this](const QString& t) { m_ui->DbList->setItemText(1, t); } },
            { QStringLiteral("DownloadSite"), [this](const QString& t) { m_ui->DbList->setItemText(2, t); } },
        });

    for (QLineEdit* edit : { m_ui->TitleEdit, m_ui->UrlEdit, m_ui->SubmitFormEdit, m_ui->LanguageEdit })
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(m_ui->LanguagesList, &QComboBox::activated, this,
        [this] { m_ui->LanguageEdit->setText(m_ui->LanguagesList->currentText()); });
    connect(m_ui->GetLiveRankBtn, &QPushButton::clicked, this, guarded([this] { GetLiveRankBtnClick(); }));
    connect(m_ui->AddBtn, &QPushButton::clicked, this, guarded([this] { AddBtnClick(); }));
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, guarded([this] { CloseBtnClick(); }));
}

TArvent_AddDir::~TArvent_AddDir() = default;

// The labels come from two catalogue sections, Add and Suggest, and are reapplied on each showing.
void TArvent_AddDir::ApplyCatalogue()
{
    velmora::ApplyCatalogue(this, QStringLiteral("Add"),
        {
            { QStringLiteral("AddRecord"), Caption(this) },
            { QStringLiteral("WhatAdd"), Text(m_ui->WhatAdd) },
        });
    velmora::ApplyCatalogue(this, QStringLiteral("Suggest"),
        {
            { QStringLiteral("Title"), Text(m_ui->TitleLabel) },
            { QStringLiteral("SubmitformUrl"), Text(m_ui->SubmitFormLabel) },
            { QStringLiteral("PageRank"), Text(m_ui->PageRankLabel) },
            { QStringLiteral("Type"), Text(m_ui->TypeLabel) },
            { QStringLiteral("RegistrationRequired"), Text(m_ui->RegistrationLabel) },
            { QStringLiteral("Language"), Text(m_ui->LanguageLabel) },
            { QStringLiteral("Languages"), Text(m_ui->LanguagesLabel) },
            { QStringLiteral("Close"), Text(m_ui->CloseBtn) },
        });
    velmora::ApplyCatalogue(this, QStringLiteral("Add"),
        {
            { QStringLiteral("Add"), Text(m_ui->AddBtn) },
            { QStringLiteral("GetLiveRank"), Text(m_ui->GetLiveRankBtn) },
            { QStringLiteral("LiveRank"), Text(m_ui->LiveRankLabel) },
        });
}

void TArvent_AddDir::UpdateButtons()
{
    bool filled = true;
    for (const QLineEdit* edit : { m_ui->TitleEdit, m_ui->UrlEdit, m_ui->SubmitFormEdit, m_ui->LanguageEdit })
        filled = filled && edit->text().size() >= 2;
    m_ui->AddBtn->setEnabled(filled);
    m_ui->GetLiveRankBtn->setEnabled(m_ui->UrlEdit->text().size() > 10);
}

// Restore runs UpdateButtons whether the lookup returns or throws, so the button comes back
// according to the URL length.
void TArvent_AddDir::GetLiveRankBtnClick()
{
    // The lookup keeps the window painting; no second one meanwhile.
    m_ui->GetLiveRankBtn->setEnabled(false);
    struct Restore
    {
        TArvent_AddDir* dialog;
        ~Restore() { dialog->UpdateButtons(); }
    } restore { this };
    ShowLiveRank(m_ui->UrlEdit->text(), m_ui->LiveRankGauge, m_ui->LiveRankValue);
}

void TArvent_AddDir::AddBtnClick()
{
    DirectoryRecord record;
    record.requiresRegistration = m_ui->RegistrationList->currentIndex() != 0;
    // Clamps the choice to the three kinds, so no selection (-1) becomes WebDirectories.
    const auto kind = DatabaseKind(qBound(0, m_ui->DbList->currentIndex(), 2));
    record.title = m_ui->TitleEdit->text();
    record.url = m_ui->UrlEdit->text();
    record.submitForm = m_ui->SubmitFormEdit->text();
    // Non-numeric rank text converts to 0.
    record.pageRank = m_ui->PageRankList->currentText().toInt();
    record.language = m_ui->LanguageEdit->text();
    record.dirType = m_ui->TypeList->currentText();

    // The table is closed before the file is appended to.
    DbTablePage* page = m_manager->Page(kind);
    // Posted changes are written as the table closes; an unposted edit is dropped.
    page->CloseTable();
    QString failure;
    try {
        // Written with the table's quoting, so "|" or a quote in a value
        // cannot break the file.
        DirectoryTable::AppendToFile(DatabasePath(kind), record);
    } catch (const Error& e) {
        failure = e.message();
    }
    // The table comes back either way, so the grid never stays empty.
    page->Reopen();
    if (!failure.isEmpty()) {
        LogError(failure);
        QMessageBox::warning(this, windowTitle(), failure);
        return;
    }
    // The new record is appended last, so the grid moves to the final index, RecordCount() - 1.
    page->Grid()->SetCurrentRecord(page->Table().RecordCount() - 1);
    // A partial reset keeps type, registration and language list for the next record.
    ResetFields(false);
}

// Closing clears every field, so the next opening starts from the defaults.
void TArvent_AddDir::CloseBtnClick()
{
    ResetFields(true);
    close();
}

void TArvent_AddDir::ResetFields(bool full)
{
    for (QLineEdit* edit : { m_ui->TitleEdit, m_ui->UrlEdit, m_ui->SubmitFormEdit, m_ui->LanguageEdit })
        edit->clear();
    m_ui->PageRankList->setCurrentIndex(0);
    ClearLiveRank(m_ui->LiveRankGauge, m_ui->LiveRankValue);
    if (full) {
        m_ui->TypeList->setCurrentIndex(0);
        m_ui->RegistrationList->setCurrentIndex(0);
        m_ui->LanguagesList->setCurrentIndex(0);
    }
    UpdateButtons();
}

// Reapplies the catalogue on each showing, so a language change shows on the next opening.
void TArvent_AddDir::showEvent(QShowEvent* event)
{
    guarded([this] { ApplyCatalogue(); })();
    QDialog::showEvent(event);
}

} // namespace velmora
