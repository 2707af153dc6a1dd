// TOptionsUnit: the options dialog, where the user picks the language and pop-up blocking.
#include "options_unit.h"

#include "gui/apply_catalogue.h"
#include "common/data_folder.h"
#include "common/error.h"
#include "common/guarded.h"
#include "common/list_file.h"
#include "common/settings.h"
#include "launcher/launcher_pictures.h"
#include "ui_options_unit.h"

namespace velmora {

TOptionsUnit::TOptionsUnit(QWidget* parent, const QString& languageList)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TOptionsUnit>())
{
    LoadLauncherPictures();
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_ui->LanguageList->clear();
    m_ui->LanguageList->addItems(ReadListFile(languageList));
    // Exact match: a stored name the list lacks selects nothing.
    m_ui->LanguageList->setCurrentIndex(
        m_ui->LanguageList->findText(GetSelectedLanguage(), Qt::MatchExactly));
    m_ui->BlockPopup->setChecked(GetPopupBlocking());

    connect(m_ui->OkBtn, &QPushButton::clicked, this, guarded([this] { OkBtnClick(); }));
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, guarded([this] { CancelBtnClick(); }));
}

TOptionsUnit::~TOptionsUnit() = default;

QString TOptionsUnit::DefaultLanguageList()
{
    return GetProgramFolder() + QStringLiteral("language/languages.vlml");
}

void TOptionsUnit::ApplyCatalogue()
{
    velmora::ApplyCatalogue(this, QStringLiteral("Options"),
        {
            { QStringLiteral("Title"), Caption(this) },
            { QStringLiteral("LanguageLabel"), Text(m_ui->LanguageLabel) },
            { QStringLiteral("BlockPopup"), Text(m_ui->BlockPopup) },
            { QStringLiteral("CancelBtn"), Text(m_ui->CancelBtn) },
            { QStringLiteral("OkBtn"), Text(m_ui->OkBtn) },
        });
}

void TOptionsUnit::OkBtnClick()
{
    if (m_ui->LanguageList->currentIndex() < 0)
        throw Error(QStringLiteral("No language is selected; the options were not stored"));
    WriteOptions(m_ui->LanguageList->currentText(), m_ui->BlockPopup->isChecked());
    accept();
    emit Confirmed();
}

void TOptionsUnit::CancelBtnClick()
{
    reject();
}

void TOptionsUnit::showEvent(QShowEvent* event)
{
    guarded([this] { ApplyCatalogue(); })();
    QDialog::showEvent(event);
}

} // namespace velmora
