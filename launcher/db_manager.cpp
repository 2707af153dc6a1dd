// TDbManager: the database manager: the three target databases in grids, with save, export, add and delete.
#include "db_manager.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelection>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include "common/background_job.h"
#include "common/error.h"
#include "common/guarded.h"
#include "gui/apply_catalogue.h"
#include "gui/catalogue_text.h"
#include "launcher/db_grid.h"
#include "launcher/db_table_page.h"
#include "launcher/directory_table_model.h"
#include "submission/database_export.h"
#include "submission/target_states.h"
#include "ui_db_manager.h"

namespace velmora {

namespace {

const QString kSection = QStringLiteral("DatabaseManager");
// Index-aligned with ExportFileTypes: the i-th filter gets the i-th suffix.
const QString kExtensions[] = { QStringLiteral("html"), QStringLiteral("xml"), QStringLiteral("csv") };
const QString kDeleteSection = QStringLiteral("Delete");

// "1 min 20 s", "45 s"
QString DurationText(qint64 seconds)
{
    // Minutes are not capped at an hour: 80 gives "1 min 20 s", 3700 gives "61 min 40 s".
    if (seconds >= 60)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 s").arg(seconds);
}

} // namespace

QStringList TDbManager::ExportFileTypes()
{
    // The order must match kExtensions and ExportFormatOfType, which are both indexed by the
    // position of a filter in this list.
    return { QStringLiteral("Html Document (*.html)"), QStringLiteral("XML Document (*.xml)"),
        QStringLiteral("CSV File (*.csv)") };
}

TDbManager::TDbManager(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TDbManager>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Tables are opened and pages bound in enum order; each lambda captures its kind by value, so
    // the signals of a tab act on that tab's table.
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
        // Several records selected: one question for the lot; one record: its
        // own confirmation dialog.
        connect(page, &DbTablePage::DeleteRequested, this, guarded([this, kind] {
            // SelectedRows counts distinct rows, so several cells of one record still count as
            // one.
            if (SelectedRows(kind).size() > 1)
                DeleteSelected(kind);
            else
                emit DeleteRequested(kind);
        }));
        // Extended selection replaces the grid's single selection, so DeleteSelected and
        // SelectDead can work on several records.
        page->Grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        connect(page, &DbTablePage::Failed, this, [this](const QString& message) { ShowFailure(message); });
    }
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, guarded([this] { close(); }));
    connect(m_ui->CheckTargetsBtn, &QPushButton::clicked, this, guarded([this] { CheckTargetsBtnClick(); }));
    connect(m_ui->CancelCheckBtn, &QPushButton::clicked, this, guarded([this] { CancelCheckBtnClick(); }));
    connect(m_ui->SelectDeadBtn, &QPushButton::clicked, this, guarded([this] { SelectDeadBtnClick(); }));
    // The rate and the time left move on even while every probe waits.
    m_progressTimer = new QTimer(this);
    // Four updates a second while a check runs.
    m_progressTimer->setInterval(250);
    connect(m_progressTimer, &QTimer::timeout, this, guarded([this] { ShowCheckProgress(); }));
    m_check = new TargetCheck(this);
    m_check->setObjectName(QStringLiteral("TargetCheck"));
    connect(m_check, &TargetCheck::checked, this,
        guarded([this](int index, const TargetCheckResult& result) { TargetChecked(index, result); }));
    connect(
        m_check, &TargetCheck::finished, this, guarded([this](bool cancelled) { CheckFinished(cancelled); }));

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
        // An unknown filter text gives -1 and leaves the current suffix.
        const qsizetype type = ExportFileTypes().indexOf(filter);
        if (type >= 0)
            m_saveDialog->setDefaultSuffix(kExtensions[type]);
    });
}

TDbManager::~TDbManager()
{
    // The check is stopped before the tables close.
    m_check->cancel();
    for (DatabaseKind kind : kDatabaseKinds) {
        try {
            // Each table closes in its own try, so a failure on one still lets the others close.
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
    // Reached only for a value outside the three enumerators.
    return nullptr;
}

void TDbManager::ApplyCatalogue()
{
    std::vector<CatalogueEntry> entries {
        { QStringLiteral("WindowTitle"), Caption(this) },
        { QStringLiteral("Close"), Text(m_ui->CloseBtn) },
    };
    // The seven keys are in the order of the models' columns 0 to 6.
    const QString columnKeys[] = { QStringLiteral("Title"), QStringLiteral("URL"),
        QStringLiteral("SubmitForm"), QStringLiteral("PageRank"), QStringLiteral("Language"),
        QStringLiteral("Type"), QStringLiteral("Registration") };
    for (int column = 0; column < 7; ++column) {
        // One caption text is set on the same column of all three models.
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
    // Cancelling the dialog or choosing no file exports nothing.
    if (m_saveDialog->exec() != QDialog::Accepted || m_saveDialog->selectedFiles().isEmpty())
        return;
    const QString path = m_saveDialog->selectedFiles().constFirst();
    // -1 when the selected filter is not in the list; qMax below turns it into type 0, the first
    // format.
    const int type = int(ExportFileTypes().indexOf(m_saveDialog->selectedNameFilter()));
    // Only Yes goes on; No, which is the default, and Cancel both stop the export.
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
    // A check ends with the window; what it learnt so far is kept.
    guarded([this] { CancelCheckBtnClick(); })();
    // The check is asked to stop first, then every table is saved, then the dialog closes.
    SaveAll();
    QDialog::done(result);
}

void TDbManager::showEvent(QShowEvent* event)
{
    guarded([this] { ApplyCatalogue(); })();
    QDialog::showEvent(event);
}

static DatabaseKind KindOfTab(int tab)
{
    // An index outside 0 to 2, such as -1 when no tab is current, is clamped to the first or the
    // last kind.
    return kDatabaseKinds[size_t(qBound(0, tab, 2))];
}

void TDbManager::CheckTargetsBtnClick()
{
    CheckTargets(KindOfTab(m_ui->PageControl->currentIndex()));
}

void TDbManager::CheckTargets(DatabaseKind kind)
{
    // One check at a time: a click while one runs is ignored.
    if (m_check->isRunning())
        return;
    DirectoryTable& table = Table(kind);
    m_checkKind = kind;
    // Results are kept per file: the path of the open table, or the data folder's file for a
    // closed one.
    m_checkTable = table.IsOpen() ? table.Path() : DatabasePath(kind);
    m_checkAddresses.clear();
    for (int row = 0; row < table.RecordCount(); ++row)
        m_checkAddresses << table.AsText(row, DirectoryTable::SubmitForm);
    m_unsaved.clear();
    // Counters, pending results and both clocks restart with each check.
    m_checkCounts.fill(0);
    m_checkClock.start();
    m_sinceSave.start();
    m_progressTimer->start();
    // At least 1, since a range of 0 to 0 would make the bar show a busy indicator for an empty
    // table.
    m_ui->CheckProgress->setRange(0, qMax(1, int(m_checkAddresses.size())));
    m_ui->CheckProgress->setValue(0);
    m_ui->CheckProgress->setVisible(true);
    m_ui->CancelCheckBtn->setVisible(true);
    m_ui->CheckTargetsBtn->setEnabled(false);
    m_ui->SelectDeadBtn->setEnabled(false);
    m_ui->CheckStatus->setText(
        QStringLiteral("Checking the targets of %1…").arg(m_ui->PageControl->tabText(int(kind))));
    m_check->start(m_checkAddresses);
}

void TDbManager::TargetChecked(int index, const TargetCheckResult& result)
{
    // m_checkCounts is indexed by the state's value, one counter per state.
    ++m_checkCounts[size_t(result.state)];
    const QString& address = m_checkAddresses.at(index);
    // Blank addresses are counted but not recorded.
    if (!address.trimmed().isEmpty())
        m_unsaved.append({ address, result });
    // A long check keeps what it learnt even if the launcher is stopped.
    if (m_sinceSave.elapsed() > 10000)
        SaveCheckResults();
    // Progress follows the checker's done count rather than the reported index.
    m_ui->CheckProgress->setValue(m_check->doneCount());
}

void TDbManager::ShowCheckProgress()
{
    const int done = m_check->doneCount();
    const int total = m_check->total();
    m_ui->CheckProgress->setValue(done);
    const double seconds = double(m_checkClock.elapsed()) / 1000.0;
    QString text = QStringLiteral("%1 of %2").arg(done).arg(total);
    // A rate is shown only after a second and a first result: 30 done in 12 s gives 2.5 targets/s,
    // and with 100 in all (70 / 2.5) + 0.5 rounds down to "about 28 s left".
    if (seconds >= 1.0 && done > 0) {
        const double rate = done / seconds;
        text = QStringLiteral("%1 targets/s, about %2 left")
                   .arg(QString::number(rate, 'f', 1), DurationText(qint64((total - done) / rate + 0.5)));
    }
    m_ui->CheckStatus->setText(text);
}

void TDbManager::CheckFinished(bool cancelled)
{
    m_progressTimer->stop();
    m_ui->CheckProgress->setVisible(false);
    m_ui->CancelCheckBtn->setVisible(false);
    m_ui->CheckTargetsBtn->setEnabled(true);
    m_ui->SelectDeadBtn->setEnabled(true);
    QStringList parts;
    // States are listed in this fixed order; those with a zero count are left out.
    for (TargetState state : { TargetState::Answers, TargetState::Moved, TargetState::Refuses,
             TargetState::Gone, TargetState::Error, TargetState::NoAnswer })
        if (const int n = m_checkCounts[size_t(state)])
            parts << QStringLiteral("%1 %2").arg(n).arg(TargetStateName(state));
    const int done = m_check->doneCount();
    const QString head = cancelled
        ? QStringLiteral("Cancelled after %1 of %2").arg(done).arg(m_check->total())
        : QStringLiteral("%1 targets checked in %2")
              .arg(done)
              .arg(DurationText((m_checkClock.elapsed() + 500) / 1000));
    m_ui->CheckStatus->setText(
        parts.isEmpty() ? head : head + QStringLiteral(": ") + parts.join(QStringLiteral(", ")));
    // The final save writes whatever the timed saves have not.
    SaveCheckResults();
}

void TDbManager::SaveCheckResults()
{
    // The clock restarts even when nothing is pending, so the next timed save comes 10 seconds
    // later.
    m_sinceSave.start();
    if (m_unsaved.isEmpty())
        return;
    if (m_saving)
        return; // the save under way is followed by the next one
    // The batch is taken out, leaving m_unsaved empty to collect results that arrive during the
    // write.
    const auto results = std::exchange(m_unsaved, {});
    const QString table = m_checkTable;
    QString failure;
    // Tens of thousands of states take a while to merge and write: the window
    // keeps painting and answering meanwhile.
    m_saving = true;
    // The job fills `failure`, which is read once the call returns.
    RunInBackground([&] {
        try {
            TargetStates::Record(table, results);
        } catch (const Error& e) {
            failure = e.message();
        }
    });
    // Cleared whether the write succeeded or failed, so a later save is not blocked.
    m_saving = false;
    if (!failure.isEmpty()) {
        // Kept for the next try; the user asked for the check, so say it.
        m_unsaved = results + m_unsaved;
        ShowFailure(failure);
        return;
    }
    // The check ended while this save ran: what came meanwhile is written too.
    if (!m_check->isRunning() && !m_unsaved.isEmpty())
        SaveCheckResults();
}

void TDbManager::CancelCheckBtnClick()
{
    // Only asks the check to stop; the buttons and the status are reset in CheckFinished.
    m_check->cancel();
}

void TDbManager::SelectDeadBtnClick()
{
    const DatabaseKind kind = KindOfTab(m_ui->PageControl->currentIndex());
    const int count = SelectDead(kind);
    // The count is of selected rows; with none found the selection is cleared.
    m_ui->CheckStatus->setText(count == 0 ? QStringLiteral("No record is known to be gone or silent")
                                          : QStringLiteral("%1 records gone or silent selected").arg(count));
}

int TDbManager::SelectDead(DatabaseKind kind)
{
    DirectoryTable& table = Table(kind);
    // Loaded from the same path that CheckTargets records to.
    const TargetStates states = TargetStates::Load(table.IsOpen() ? table.Path() : DatabasePath(kind));
    DbGrid* grid = Page(kind)->Grid();
    QAbstractItemModel* model = grid->model();
    QItemSelection selection;
    int first = -1;
    for (int row = 0; row < table.RecordCount(); ++row) {
        // States are matched by the submission address text, so records with the same address
        // share a state.
        if (!IsDeadState(states.Of(table.AsText(row, DirectoryTable::SubmitForm)).state))
            continue;
        if (first < 0)
            first = row;
        // The whole record is selected, from column 0 to the last.
        selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
    }
    if (first >= 0) {
        // The first dead record is made current before the selection is set, since making a cell
        // current can change the selection; ClearAndSelect then leaves exactly the dead records
        // selected.
        grid->SetCurrentRecord(first);
        Page(kind)->ShowRecordPosition();
    }
    grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    return int(SelectedRows(kind).size());
}

QList<int> TDbManager::SelectedRows(DatabaseKind kind) const
{
    QList<int> rows;
    // selectedIndexes gives one index per cell, so rows are taken once each before sorting.
    for (const QModelIndex& index : Page(kind)->Grid()->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TDbManager::DeleteSelected(DatabaseKind kind)
{
    const QList<int> rows = SelectedRows(kind);
    if (rows.isEmpty())
        return;
    const QString question
        = CatalogueText(kDeleteSection, QStringLiteral("DeleteRecords"), QStringLiteral("Delete %1 records?"))
              .arg(rows.size());
    QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("DeleteRecordsBox"));
    // No is the default, so pressing Enter deletes nothing.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    // Rows go in ascending order, as SelectedRows returns them.
    Page(kind)->DeleteRows(rows);
}

void TDbManager::ShowFailure(const QString& message)
{
    // Every failure is logged as well as shown.
    LogError(message);
    QMessageBox::warning(this, windowTitle(), message);
}

} // namespace velmora
