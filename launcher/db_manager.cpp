// TDbManager: the database manager: the three target databases in grids, with save, export, add and delete.
#include "db_manager.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include "common/error.h"
#include "common/guarded.h"
#include "gui/apply_catalogue.h"
#include "launcher/db_grid.h"
#include "launcher/db_table_page.h"
#include "launcher/directory_table_model.h"
#include "submission/database_export.h"
#include "ui_db_manager.h"

namespace velmora {

namespace {

const QString kSection = QStringLiteral("DatabaseManager");
const QString kExtensions[] = { QStringLiteral("html"), QStringLiteral("xml"), QStringLiteral("csv") };

} // namespace

QStringList TDbManager::ExportFileTypes()
{
    return { QStringLiteral("Html Document (*.html)"), QStringLiteral("XML Document (*.xml)"),
        QStringLiteral("CSV File (*.csv)") };
}

TDbManager::TDbManager(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TDbManager>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    for (DatabaseKind kind : kDatabaseKinds) {
        DirectoryTable& table = Table(kind);
        try {
            table.Open(DatabasePath(kind));
        } catch (const Error& e) {
            // An unreadable file leaves its table empty and closed.
            LogError(e.message());
        }
        DbTablePage* page = Page(kind);
        page->SetTable(table);
        connect(page, &DbTablePage::ExportRequested, this, guarded([this, kind] { Export(kind); }));
        connect(page, &DbTablePage::AddRequested, this, [this, kind] { emit AddRequested(kind); });
        connect(page, &DbTablePage::DeleteRequested, this, [this, kind] { emit DeleteRequested(kind); });
        connect(page, &DbTablePage::Failed, this, [this](const QString& message) { ShowFailure(message); });
    }
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, guarded([this] { close(); }));

    // One dialog for the three tabs: it keeps the last name and type.
    m_saveDialog = new QFileDialog(this);
    m_saveDialog->setObjectName(QStringLiteral("SaveDialog"));
    m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    m_saveDialog->setOption(QFileDialog::DontUseNativeDialog);
    m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite); // asked below, with Cancel
    m_saveDialog->setNameFilters(ExportFileTypes());
    m_saveDialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    m_saveDialog->setDefaultSuffix(kExtensions[0]);
    m_saveDialog->selectFile(QStringLiteral("DB"));
    connect(m_saveDialog, &QFileDialog::filterSelected, m_saveDialog, [this](const QString& filter) {
        const qsizetype type = ExportFileTypes().indexOf(filter);
        if (type >= 0)
            m_saveDialog->setDefaultSuffix(kExtensions[type]);
    });
}

TDbManager::~TDbManager()
{
    for (DatabaseKind kind : kDatabaseKinds) {
        try {
            Table(kind).Close();
        } catch (const std::exception& e) {
            LogError(QString::fromUtf8(e.what()));
        }
    }
}

DbTablePage* TDbManager::Page(DatabaseKind kind) const
{
    switch (kind) {
    case DatabaseKind::WebDirectories:
        return m_ui->ArventPage;
    case DatabaseKind::FeedDirectories:
        return m_ui->BriselPage;
    case DatabaseKind::DownloadSites:
        return m_ui->CastrelPage;
    }
    return nullptr;
}

void TDbManager::ApplyCatalogue()
{
    std::vector<CatalogueEntry> entries {
        { QStringLiteral("WindowTitle"), Caption(this) },
        { QStringLiteral("Close"), Text(m_ui->CloseBtn) },
    };
    const QString columnKeys[] = { QStringLiteral("Title"), QStringLiteral("URL"),
        QStringLiteral("SubmitForm"), QStringLiteral("PageRank"), QStringLiteral("Language"),
        QStringLiteral("Type"), QStringLiteral("Registration") };
    for (int column = 0; column < 7; ++column) {
        entries.push_back({ columnKeys[column], [this, column](const QString& text) {
                               for (DatabaseKind kind : kDatabaseKinds)
                                   Page(kind)->Model()->SetCaption(column, text);
                           } });
    }
    velmora::ApplyCatalogue(this, kSection, entries);
}

void TDbManager::SaveAll()
{
    // Each table on its own: a table that cannot be written keeps the others from nothing.
    QStringList failures;
    for (DatabaseKind kind : kDatabaseKinds) {
        try {
            Page(kind)->Save();
        } catch (const std::exception& e) {
            failures << QString::fromUtf8(e.what());
        }
    }
    if (!failures.isEmpty())
        ShowFailure(failures.join(u'\n'));
}

void TDbManager::Export(DatabaseKind kind)
{
    if (m_saveDialog->exec() != QDialog::Accepted || m_saveDialog->selectedFiles().isEmpty())
        return;
    const QString path = m_saveDialog->selectedFiles().constFirst();
    const int type = int(ExportFileTypes().indexOf(m_saveDialog->selectedNameFilter()));
    if (QFileInfo::exists(path)
        && QMessageBox::question(this, QStringLiteral("Confirm"), QStringLiteral("Ok to overwrite?"),
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    try {
        // The chosen type decides the format, whatever the name ends in.
        ExportTable(Table(kind), ExportFormatOfType(qMax(type, 0)), path, Page(kind)->GridStyle());
    } catch (const Error& e) {
        ShowFailure(e.message());
    }
}

void TDbManager::done(int result)
{
    SaveAll();
    QDialog::done(result);
}

void TDbManager::showEvent(QShowEvent* event)
{
    guarded([this] { ApplyCatalogue(); })();
    QDialog::showEvent(event);
}

void TDbManager::ShowFailure(const QString& message)
{
    LogError(message);
    QMessageBox::warning(this, windowTitle(), message);
}

} // namespace velmora
