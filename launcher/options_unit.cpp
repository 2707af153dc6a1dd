// TOptionsUnit: the options dialog: language, pop-up blocking and the live-rank provider.
#include "options_unit.h"

#include "common/data_folder.h"
#include "common/error.h"
#include "common/guarded.h"
#include "common/list_file.h"
#include "common/page_rank_provider.h"
#include "common/settings.h"
#include "gui/apply_catalogue.h"
#include "launcher/launcher_pictures.h"
#include "ui_options_unit.h"

namespace velmora {

TOptionsUnit::TOptionsUnit(QWidget* parent, const QString& languageList)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TOptionsUnit>())
{
    LoadLauncherPictures();
    m_ui->setupUi(this);
    // Removes the title-bar help button, which the dialog does not use.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Clears whatever items the form itself holds, so only the file's names are listed.
    m_ui->LanguageList->clear();
    m_ui->LanguageList->addItems(ReadListFile(languageList));
    // Exact match: a stored name the list lacks selects nothing.
    m_ui->LanguageList->setCurrentIndex(
        m_ui->LanguageList->findText(GetSelectedLanguage(), Qt::MatchExactly));
    // As with the language, the stored settings are read only once, here; later changes to the
    // files are not seen by this dialog.
    m_ui->BlockPopup->setChecked(GetPopupBlocking());

    // The rank provider lives in the user's endpoints.ini; the key stays
    // masked and cannot be copied out of the field.
    m_rankSettings = ReadPageRankSettings();
    // Index 1 stands for Open PageRank and index 0 for Toolbar; any other stored provider shows as
    // Toolbar. StoreRankSettings and ApplyCatalogue use the same mapping.
    m_ui->RankProviderList->setCurrentIndex(m_rankSettings.provider == RankProvider::OpenPageRank ? 1 : 0);
    m_ui->RankKeyEdit->setText(m_rankSettings.apiKey);
    // Sets the key field's initial state; the signal that keeps it current is connected only on
    // the next line.
    UpdateRankKey();
    connect(m_ui->RankProviderList, &QComboBox::currentIndexChanged, this, [this] { UpdateRankKey(); });

    connect(m_ui->OkBtn, &QPushButton::clicked, this, guarded([this] { OkBtnClick(); }));
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, guarded([this] { CancelBtnClick(); }));
}

TOptionsUnit::~TOptionsUnit() = default;

// The path is built by plain concatenation, so the program folder is expected to end with a
// separator.
QString TOptionsUnit::DefaultLanguageList()
{
    return GetProgramFolder() + QStringLiteral("language/languages.vlml");
}

void TOptionsUnit::ApplyCatalogue()
{
    // Each catalogue key in section "Options" maps to the setter for one widget text; the two
    // provider entries set the combo items by index.
    velmora::ApplyCatalogue(this, QStringLiteral("Options"),
        {
            { QStringLiteral("Title"), Caption(this) },
            { QStringLiteral("LanguageLabel"), Text(m_ui->LanguageLabel) },
            { QStringLiteral("BlockPopup"), Text(m_ui->BlockPopup) },
            { QStringLiteral("CancelBtn"), Text(m_ui->CancelBtn) },
            { QStringLiteral("OkBtn"), Text(m_ui->OkBtn) },
            { QStringLiteral("RankGroup"), Text(m_ui->RankGroup) },
            { QStringLiteral("RankProviderLabel"), Text(m_ui->RankProviderLabel) },
            { QStringLiteral("RankToolbar"),
                [this](const QString& text) { m_ui->RankProviderList->setItemText(0, text); } },
            { QStringLiteral("RankOpenPageRank"),
                [this](const QString& text) { m_ui->RankProviderList->setItemText(1, text); } },
            { QStringLiteral("RankKeyLabel"), Text(m_ui->RankKeyLabel) },
        });
}

void TOptionsUnit::UpdateRankKey()
{
    // Compares against index 1, the Open PageRank entry, so the key can be edited only while that
    // provider is chosen.
    const bool open = m_ui->RankProviderList->currentIndex() == 1;
    m_ui->RankKeyLabel->setEnabled(open);
    m_ui->RankKeyEdit->setEnabled(open);
}

void TOptionsUnit::StoreRankSettings()
{
    PageRankSettings chosen;
    chosen.provider
        = m_ui->RankProviderList->currentIndex() == 1 ? RankProvider::OpenPageRank : RankProvider::Toolbar;
    // Trimming means that a key typed as " abc " compares equal to a stored "abc" and is not
    // rewritten.
    chosen.apiKey = m_ui->RankKeyEdit->text().trimmed();
    // Untouched settings are not copied into the user's file, so the program
    // folder's choice still holds for them.
    if (chosen.provider == m_rankSettings.provider && chosen.apiKey == m_rankSettings.apiKey)
        return;
    // Example: the stored provider is Toolbar and the user picks Open PageRank with the same key;
    // the providers differ, so both fields are written.
    WritePageRankSettings(chosen);
    // Keeps the cache current, so a second OK with unchanged values writes nothing.
    m_rankSettings = chosen;
}

void TOptionsUnit::OkBtnClick()
{
    // The check comes before any write, so an empty selection leaves every setting as it was.
    if (m_ui->LanguageList->currentIndex() < 0)
        throw Error(QStringLiteral("No language is selected; the options were not stored"));
    WriteOptions(m_ui->LanguageList->currentText(), m_ui->BlockPopup->isChecked());
    StoreRankSettings();
    // The dialog closes before Confirmed is emitted, so the restart dialog it opens does not
    // appear over this one.
    accept();
    emit Confirmed();
}

void TOptionsUnit::CancelBtnClick()
{
    reject();
}

void TOptionsUnit::showEvent(QShowEvent* event)
{
    // The catalogue is applied again at each show, so a language chosen since the last one takes
    // effect here.
    guarded([this] { ApplyCatalogue(); })();
    QDialog::showEvent(event);
}

} // namespace velmora
