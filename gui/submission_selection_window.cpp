// SubmissionSelectionWindow: the directory list model, the quick and filtered selections, and Next starting
// the session.
#include "gui/submission_selection_window.h"

#include <algorithm>
#include <functional>

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QTableView>

#include "common/guarded.h"
#include "common/own_settings.h"
#include "gui/apply_catalogue.h"
#include "gui/catalogue_text.h"
#include "gui/submission_program.h"
#include "submission/directory_selection.h"
#include "submission/directory_table.h"
#include "submission/submission_record.h"
#include "ui_submission_selection_window.h"

namespace velmora {

namespace {

// Maps each list column to the table field it shows; Cell indexes it by column, so its order must
// follow the list column numbering.
constexpr int kListFields[ListColumnCount] = {
    DirectoryTable::Title,
    DirectoryTable::Url,
    DirectoryTable::Language,
    DirectoryTable::PageRank,
    DirectoryTable::DirType,
    DirectoryTable::RequiresRegistration,
    DirectoryTable::SubmitForm,
};

// The list as shown: the title and address filter, and numeric order for
// the page rank.
// settings.ini key, in the program's section.
const QString kGeometryKey = QStringLiteral("SelectionGeometry");

// Sits between the model and the view: it hides rows that do not match the search text and sorts
// by the clicked column.
class DirectoryListView final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // invalidateFilter re-runs filterAcceptsRow over the source rows; without it a new search text
    // would not change the visible rows.
    void SetSearch(const QString& text)
    {
        m_search = text;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // An empty search shows every row; SearchChanged trims the text, so a search of only
        // spaces also shows all.
        if (m_search.isEmpty())
            return true;
        // A row matches when its title or address contains the text, ignoring case: searching
        // "news" keeps a row titled "Daily News".
        for (int column : { int(ListTitle), int(ListUrl) }) {
            if (sourceModel()
                    ->index(row, column, parent)
                    .data()
                    .toString()
                    .contains(m_search, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        // Page rank compares as integers, so " 3" sorts before "10" where text order would put
        // "10" first; text that is not a number counts as 0.
        if (left.column() == ListPageRank)
            return left.data().toString().trimmed().toInt() < right.data().toString().trimmed().toInt();
        // Other columns use locale-aware collation rather than raw character order.
        return QString::localeAwareCompare(left.data().toString(), right.data().toString()) < 0;
    }

private:
    QString m_search;
};

} // namespace

// The directory list: the table's cells plus one check mark per row. Only
// the visible rows are ever asked for, so a large database stays quick.
class DirectoryListModel final : public QAbstractTableModel
{
public:
    DirectoryListModel(const DirectoryTable& table, QObject* parent)
        : QAbstractTableModel(parent)
        , m_table(table)
    {
        // Default captions in column order; setHeaderData lets them be replaced later.
        const QString captions[ListColumnCount] = { QStringLiteral("Title"), QStringLiteral("URL"),
            QStringLiteral("Language"), QStringLiteral("PR"), QStringLiteral("Type"),
            QStringLiteral("Registration"), QStringLiteral("SU") };
        std::copy(std::begin(captions), std::end(captions), std::begin(m_captions));
    }

    // Called by setData after every write to a check box, whether or not the mark changed.
    std::function<void()> handTicked;

    // The row count follows m_checked, so rows appear only once Reload sizes it to the table's
    // record count, all unticked.
    void Reload()
    {
        beginResetModel();
        m_checked.assign(size_t(m_table.RecordCount()), 0);
        m_count = 0;
        endResetModel();
    }

    // The incoming vector is padded with unticked rows or cut to the current row count, the tick
    // count is recounted from it, and one dataChanged covers the check column of every row.
    void SetChecks(std::vector<char> checked)
    {
        checked.resize(m_checked.size(), 0);
        m_checked = std::move(checked);
        m_count = int(std::count(m_checked.begin(), m_checked.end(), 1));
        // With no rows, index(0, 0) would be invalid, so no signal is sent.
        if (!m_checked.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), { Qt::CheckStateRole });
    }

    bool IsChecked(int row) const
    {
        // Out-of-range rows read as unticked rather than failing.
        return row >= 0 && size_t(row) < m_checked.size() && m_checked[size_t(row)];
    }
    int CheckedCount() const { return m_count; }
    const std::vector<char>& Checks() const { return m_checked; }

    QString Cell(int row, int column) const
    {
        // Out-of-range cells give an empty string.
        if (row < 0 || row >= m_table.RecordCount() || column < 0 || column >= ListColumnCount)
            return {};
        return m_table.AsText(row, kListFields[column]);
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: only the invisible root has children.
        return parent.isValid() ? 0 : int(m_checked.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ListColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return Cell(index.row(), index.column());
        // Only the title column carries a check box.
        case Qt::CheckStateRole:
            if (index.column() == ListTitle)
                return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            // The columns from ListLanguage to ListRegistration are centred; the rest are
            // left-aligned and vertically centred.
            if (index.column() >= ListLanguage && index.column() <= ListRegistration)
                return int(Qt::AlignCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || index.column() != ListTitle || role != Qt::CheckStateRole)
            return false;
        // The count changes only when the mark actually flips, so ticking an already ticked row
        // leaves m_count as it was.
        const bool on = value.toInt() == Qt::Checked;
        char& mark = m_checked[size_t(index.row())];
        if (bool(mark) != on) {
            mark = on ? 1 : 0;
            m_count += on ? 1 : -1;
            emit dataChanged(index, index, { Qt::CheckStateRole });
        }
        // The hook runs even when nothing changed, so the counters beside the list refresh on
        // every write to a box.
        if (handTicked)
            handTicked();
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // ItemIsUserCheckable on the title column is what lets the view toggle the box and call
        // setData.
        if (index.column() == ListTitle)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section >= 0 && section < ListColumnCount) {
            if (role == Qt::DisplayRole)
                return m_captions[section];
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Accepted under DisplayRole or EditRole, so a caption set under either role shows in the
    // header.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= ListColumnCount
            || (role != Qt::DisplayRole && role != Qt::EditRole))
            return false;
        m_captions[section] = value.toString();
        emit headerDataChanged(orientation, section, section);
        return true;
    }

private:
    const DirectoryTable& m_table;
    // One char per record, 1 for ticked; its size is the row count.
    std::vector<char> m_checked;
    // Kept in step with m_checked so CheckedCount need not scan.
    int m_count = 0;
    QString m_captions[ListColumnCount];
};

SubmissionSelectionWindow::SubmissionSelectionWindow(SubmissionProgram& program, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::SubmissionSelectionWindow>())
    , m_program(program)
    , m_table(std::make_unique<DirectoryTable>())
{
    // setupUi comes before BuildControls, which reads its widgets, and BuildControls before
    // FormCreate, which needs the model it creates.
    m_ui->setupUi(this);
    setObjectName(program.Traits().selection.windowName);
    setModal(true);
    BuildControls();
    FormCreate();
}

SubmissionSelectionWindow::~SubmissionSelectionWindow() = default;

const DirectoryTable& SubmissionSelectionWindow::Table() const
{
    return *m_table;
}

int SubmissionSelectionWindow::RowCount() const
{
    return m_model->rowCount();
}

QString SubmissionSelectionWindow::Cell(int row, int column) const
{
    return m_model->Cell(row, column);
}

bool SubmissionSelectionWindow::IsChecked(int row) const
{
    return m_model->IsChecked(row);
}

int SubmissionSelectionWindow::CheckedCount() const
{
    return m_model->CheckedCount();
}

// Rows are source-model rows in database order, not the sorted or filtered view order.
QList<int> SubmissionSelectionWindow::CheckedRows() const
{
    QList<int> rows;
    rows.reserve(m_model->CheckedCount());
    const auto& checks = m_model->Checks();
    for (size_t row = 0; row < checks.size(); ++row)
        if (checks[row])
            rows.append(int(row));
    return rows;
}

void SubmissionSelectionWindow::BuildControls()
{
    // The selection panel is white, and its fixed width needs a compact font.
    QWidget* panel = m_ui->SelectionPanel;
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    QFont compact = panel->font();
    // 0.87 of the inherited size: a 9 pt font becomes about 7.8 pt.
    compact.setPointSizeF(compact.pointSizeF() * 0.87);
    panel->setFont(compact);

    m_list = m_ui->DirectoryList;
    // The model is built over the still-unopened table; FormCreate opens it and calls Reload.
    m_model = new DirectoryListModel(*m_table, this);
    m_view = new DirectoryListView(this);
    m_view->setSourceModel(m_model);
    m_list->setModel(m_view);
    // Database order until the user clicks a column's caption.
    m_list->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_list->setSortingEnabled(true);
    m_list->horizontalHeader()->setSortIndicatorShown(true);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows six pixels taller than a text line.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    // Resizable: the list takes the room, the selection panel keeps its width.
    resize(858, 482);
    setMinimumSize(760, 420);
    setSizeGripEnabled(true);
    // Stored as Base64 text; a missing setting decodes to empty and the default size stays.
    const QByteArray geometry
        = QByteArray::fromBase64(ReadOwnSetting(m_program.Traits().captionName, kGeometryKey).toLatin1());
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    connect(m_ui->SearchEdit, &QLineEdit::textChanged, this,
        guarded([this] { SearchChanged(m_ui->SearchEdit->text()); }));

    connect(m_ui->SelectNoneRadio, &QRadioButton::clicked, this, guarded([this] { SelectNone(); }));
    connect(m_ui->SelectAllDirectoriesRadio, &QRadioButton::clicked, this,
        guarded([this] { SelectAllDirectories(); }));
    connect(
        m_ui->SelectDirNotSubRadio, &QRadioButton::clicked, this, guarded([this] { SelectNotSubmitted(); }));
    connect(m_ui->SelectAllSubmitted, &QRadioButton::clicked, this, guarded([this] { SelectSubmitted(); }));
    connect(m_ui->AdvancedSelectionRadio, &QRadioButton::clicked, this,
        guarded([this] { SelectNotSubmittedWith(); }));
    connect(m_ui->SelectAllRadio, &QRadioButton::clicked, this, guarded([this] { SelectAllWith(); }));
    for (QComboBox* c : { m_ui->LanguageCombo, m_ui->PageRankCombo, m_ui->SubmissionTypeCombo,
             m_ui->RegistrationRequiredCombo })
        connect(c, &QComboBox::currentIndexChanged, this, guarded([this] {
            // While FormShow refills the language lists, index changes are ignored so no selection
            // is recomputed mid-refill.
            if (!m_fillingLists)
                SelectNotSubmittedWith();
        }));
    for (QComboBox* c : { m_ui->LangAllCombo, m_ui->PrAllCombo, m_ui->TypeAllCombo, m_ui->RegAllCombo })
        connect(c, &QComboBox::currentIndexChanged, this, guarded([this] {
            if (!m_fillingLists)
                SelectAllWith();
        }));
    connect(m_list, &QTableView::clicked, this, guarded([this] { DirectoryListClick(); }));
    // A box ticked in the list reaches the counters through this hook, since setData runs apart
    // from the view's clicked signal.
    m_model->handTicked = [this] { guarded([this] { DirectoryListClick(); })(); };
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, guarded([this] { reject(); }));
    connect(m_ui->NextBtn, &QPushButton::clicked, this, guarded([this] { NextBtnClick(); }));
}

void SubmissionSelectionWindow::FormCreate()
{
    // A database that cannot be read leaves the list empty.
    try {
        // On failure the error is reported and the table stays as it is; Reload follows in both
        // cases so the row count matches the table.
        m_table->Open(m_program.DatabaseFile());
    } catch (const std::exception& e) {
        ReportHandlerError(QString::fromUtf8(e.what()));
    }
    m_model->Reload();
    // The seventh width is 0 and the submit-form column is hidden, so the column holds data
    // without showing it.
    const int widths[ListColumnCount] = { 150, 150, 80, 50, 50, 80, 0 };
    for (int c = 0; c < ListColumnCount; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->setColumnHidden(ListSubmitForm, true);
}

void SubmissionSelectionWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows the program requests refresh the lists and texts, not shows that come from the
    // window system.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void SubmissionSelectionWindow::FormShow()
{
    // Every record's language text is gathered to extend the two language lists.
    const int rows = m_table->RecordCount();
    QStringList cells;
    cells.reserve(rows);
    for (int row = 0; row < rows; ++row)
        cells.append(m_table->AsText(row, DirectoryTable::Language));
    {
        m_fillingLists = true;
        // The guard clears the flag even if a combo update throws.
        const auto restore = qScopeGuard([this] { m_fillingLists = false; });
        for (QComboBox* c : { m_ui->LanguageCombo, m_ui->LangAllCombo }) {
            // The current text and index are taken before the list may be rebuilt.
            const QString chosen = c->currentIndex() >= 0 ? c->currentText() : QString();
            const int chosenIndex = c->currentIndex();
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            // The language items only grow; a choice already made stays.
            const QStringList merged = MergeLanguageItems(items, cells);
            if (merged != items) {
                c->clear();
                c->addItems(merged);
                // The earlier choice is looked up by text in the merged list, since its position
                // may have moved; with no choice made, none is set.
                c->setCurrentIndex(chosenIndex >= 0 ? int(merged.indexOf(chosen)) : -1);
            }
            // An empty or unmatched choice falls back to the first item.
            if (c->currentIndex() < 0 && c->count() > 0)
                c->setCurrentIndex(0);
        }
    }

    const SelectionTexts& texts = m_program.Traits().selection;
    ApplyCatalogue(this, texts.section,
        {
            { QStringLiteral("Title"), Caption(this) },
            { QStringLiteral("Selection"), Text(m_ui->SelectionGradientHeader) },
            { QStringLiteral("QuickSelectionLabel"), Text(m_ui->QuickSelectionLabel) },
            { QStringLiteral("SelectNoneRadio"), Text(m_ui->SelectNoneRadio) },
            { texts.allKey, Text(m_ui->SelectAllDirectoriesRadio) },
            { texts.notSubmittedKey, Text(m_ui->SelectDirNotSubRadio) },
            { QStringLiteral("SelectAllSubmitted"), Text(m_ui->SelectAllSubmitted) },
            { QStringLiteral("AdvancedSelectionLabel"), Text(m_ui->AdvancedSelectionLabel) },
            { QStringLiteral("AdvancedSelectionRadio"), Text(m_ui->AdvancedSelectionRadio) },
            { QStringLiteral("LanguageLabel"), Text(m_ui->LanguageLabel) },
            { QStringLiteral("LanguageLabel"), Text(m_ui->LangAllLabel) },
            { QStringLiteral("PRLabel"), Text(m_ui->PRLabel) },
            { QStringLiteral("PRLabel"), Text(m_ui->PrAllLabel) },
            { QStringLiteral("SubmissionTypeLabel"), Text(m_ui->SubmissionTypeLabel) },
            { QStringLiteral("SubmissionTypeLabel"), Text(m_ui->TypeAllLabel) },
            { QStringLiteral("RegistrationRequiredLabel"), Text(m_ui->RegistrationRequiredLabel) },
            { QStringLiteral("RegistrationRequiredLabel"), Text(m_ui->RegAllLabel) },
            { QStringLiteral("SelectAllRadio"), Text(m_ui->SelectAllRadio) },
            { QStringLiteral("DatabaseStatusLabel"), Text(m_ui->DatabaseStatusLabel) },
            { QStringLiteral("ExistingDirtectoriesLabel"), Text(m_ui->ExistingDirtectoriesLabel) },
            { QStringLiteral("SelectedDirectoriesLabel"), Text(m_ui->SelectedDirectoriesLabel) },
            { QStringLiteral("DirListGroup"), Text(m_ui->DirListGroup) },
            { QStringLiteral("CloseBtn"), Text(m_ui->CloseBtn) },
            { QStringLiteral("NextBtn"), Text(m_ui->NextBtn) },
            { QStringLiteral("ListTitle"), Column(m_list, ListTitle) },
            { QStringLiteral("ListURL"), Column(m_list, ListUrl) },
            { QStringLiteral("ListLanguage"), Column(m_list, ListLanguage) },
            { QStringLiteral("ListPR"), Column(m_list, ListPageRank) },
            { QStringLiteral("ListType"), Column(m_list, ListType) },
            { QStringLiteral("ListRegistration"), Column(m_list, ListRegistration) },
        });
    // Total counts every record, not just the rows the search leaves visible.
    m_ui->Total->setText(QString::number(rows));
    m_ui->SearchEdit->setPlaceholderText(CatalogueText(m_program.Traits().selection.section,
        QStringLiteral("SearchEdit"), QStringLiteral("Search by title or address")));
    // Sets the count and the Next button for the ticks present now.
    ApplyNextRule();
}

void SubmissionSelectionWindow::ApplyNextRule()
{
    const int count = m_model->CheckedCount();
    m_ui->Selected->setText(QString::number(count));
    // Next needs at least two ticks: with one ticked the button is off and the reason shows beside
    // it.
    m_ui->NextBtn->setEnabled(count >= 2);
    // Why Next is off, beside it.
    m_ui->NextReason->setText(count >= 2
            ? QString()
            : CatalogueText(m_program.Traits().selection.section, QStringLiteral("NextNeedsTwo"),
                QStringLiteral("Tick at least two directories for a session")));
}

void SubmissionSelectionWindow::SearchChanged(const QString& text)
{
    // m_view is created as a DirectoryListView in BuildControls, which makes this cast valid.
    static_cast<DirectoryListView*>(m_view)->SetSearch(text.trimmed());
}

void SubmissionSelectionWindow::EnableFilterLists(bool notSubmittedGroup, bool allGroup)
{
    for (QComboBox* c : { m_ui->LanguageCombo, m_ui->PageRankCombo, m_ui->SubmissionTypeCombo,
             m_ui->RegistrationRequiredCombo })
        c->setEnabled(notSubmittedGroup);
    for (QComboBox* c : { m_ui->LangAllCombo, m_ui->PrAllCombo, m_ui->TypeAllCombo, m_ui->RegAllCombo })
        c->setEnabled(allGroup);
    m_list->setEnabled(true);
}

void SubmissionSelectionWindow::Select(int kind)
{
    const auto selection = SelectionKind(kind);
    SubmittedSet submitted;
    // The submitted set is read only for selections that need it and only when a profile file is
    // set; otherwise it stays empty.
    if (SelectionReadsRecord(selection)) {
        const QString file = m_program.ProfileFile();
        if (!file.isEmpty())
            submitted = SubmittedSet::Load(file);
    }
    SelectionFilter filter;
    // Each filtered choice reads its own group of four lists; the other kinds pass an empty
    // filter.
    if (selection == SelectionKind::NotSubmittedWith)
        filter = { m_ui->LanguageCombo->currentText(), m_ui->PageRankCombo->currentText(),
            m_ui->SubmissionTypeCombo->currentText(), m_ui->RegistrationRequiredCombo->currentText() };
    else if (selection == SelectionKind::AllWith)
        filter = { m_ui->LangAllCombo->currentText(), m_ui->PrAllCombo->currentText(),
            m_ui->TypeAllCombo->currentText(), m_ui->RegAllCombo->currentText() };
    // The computed ticks replace all current ticks, including any ticked by hand.
    m_model->SetChecks(ComputeSelection(*m_table, selection, submitted, filter));
}

void SubmissionSelectionWindow::SelectNone()
{
    Select(int(SelectionKind::None));
    EnableFilterLists(false, false);
    ApplyNextRule();
}

void SubmissionSelectionWindow::SelectAllDirectories()
{
    Select(int(SelectionKind::All));
    EnableFilterLists(false, false);
    ApplyNextRule();
}

void SubmissionSelectionWindow::SelectNotSubmitted()
{
    Select(int(SelectionKind::NotSubmitted));
    EnableFilterLists(false, false);
    ApplyNextRule();
}

void SubmissionSelectionWindow::SelectSubmitted()
{
    Select(int(SelectionKind::Submitted));
    EnableFilterLists(false, false);
    ApplyNextRule();
}

void SubmissionSelectionWindow::SelectNotSubmittedWith()
{
    // Unlike the plain choices, this leaves its own group of filter lists usable and the other
    // group off.
    EnableFilterLists(true, false);
    Select(int(SelectionKind::NotSubmittedWith));
    ApplyNextRule();
}

void SubmissionSelectionWindow::SelectAllWith()
{
    EnableFilterLists(false, true);
    Select(int(SelectionKind::AllWith));
    ApplyNextRule();
}

void SubmissionSelectionWindow::DirectoryListClick()
{
    ApplyNextRule();
    emit directoriesTicked(m_model->CheckedCount());
}

void SubmissionSelectionWindow::NextBtnClick()
{
    // Emitted before accept, so receivers run while the window is still open; the rows are
    // database rows.
    emit sessionStarted(CheckedRows());
    accept();
}

void SubmissionSelectionWindow::done(int result)
{
    // Remembered for the next showing and the next start.
    guarded([this] {
        // Geometry is saved before the base class finishes the dialog.
        WriteOwnSetting(
            m_program.Traits().captionName, kGeometryKey, QString::fromLatin1(saveGeometry().toBase64()));
    })();
    QDialog::done(result);
    // selectionClosed follows QDialog::done, so result() already holds the outcome when receivers
    // run.
    guarded([this] { FormClose(); })();
}

void SubmissionSelectionWindow::FormClose()
{
    emit selectionClosed();
}

} // namespace velmora
