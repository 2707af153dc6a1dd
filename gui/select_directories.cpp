/*
 * A modal dialog for choosing which directories of the program's database go into a session.
 * DirectoryListModel keeps one check byte per table row and a running count. The quick and filter
 * radio buttons compute a whole selection through ComputeSelection and hand it to the model with
 * SetChecks, while ticks made by hand go through setData. After each change ApplyNextRule shows
 * the count and enables Next, and DirectoryListClick passes the count to the host. The database is
 * opened once at construction, the language lists and texts are refreshed each time the dialog is
 * shown, and closing tells the host whether to show its session page.
 */
#include "gui/select_directories.h"

#include <algorithm>
#include <functional>

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/apply_catalogue.h"
#include "common/guarded.h"
#include "submission/submission_record.h"
#include "submission/directory_selection.h"
#include "submission/directory_table.h"
#include "gui/submission_program.h"

namespace velmora {

namespace {

// Maps each list column to its DirectoryTable field, so Cell(row, c) reads field kListFields[c];
// the order must follow the List* column numbers and the captions in the model's constructor. The
// last column, SubmitForm, is hidden in FormCreate.
constexpr int kListFields[ListColumnCount] = {
    DirectoryTable::Title,
    DirectoryTable::Url,
    DirectoryTable::Language,
    DirectoryTable::PageRank,
    DirectoryTable::DirType,
    DirectoryTable::RequiresRegistration,
    DirectoryTable::SubmitForm,
};

// A guarded handler for signals whose arguments it does not need.
template <typename F> auto Handler(F f)
{
    // Drops whatever arguments the signal carries (a checked flag, a combo index, a model index)
    // and runs the call through guarded(), as every handler of this dialog does.
    return guarded([f](auto&&...) { f(); });
}

} // namespace

// The directory list: the table's cells plus one check mark per row. Only
// the visible rows are ever asked for, so a large database stays quick.
class DirectoryListModel final : public QAbstractTableModel
{
public:
    // Keeps a reference to the table, so the table must outlive the model; the dialog owns both.
    // The captions are copied into m_captions so setHeaderData can replace them later.
    DirectoryListModel(const DirectoryTable& table, QObject* parent)
        : QAbstractTableModel(parent)
        , m_table(table)
    {
        const QString captions[ListColumnCount] = { QStringLiteral("Title"), QStringLiteral("URL"),
            QStringLiteral("Language"), QStringLiteral("PR"), QStringLiteral("Type"),
            QStringLiteral("Registration"), QStringLiteral("SU") };
        std::copy(std::begin(captions), std::end(captions), std::begin(m_captions));
    }

    // Runs after every accepted tick in setData, even one that leaves the mark as it was; the
    // dialog sets it to DirectoryListClick.
    std::function<void()> handTicked;

    // The row count comes from m_checked, not from the table, so after the table is opened Reload
    // must run for the view to see its rows. It also clears every tick and the count.
    void Reload()
    {
        beginResetModel();
        m_checked.assign(size_t(m_table.RecordCount()), 0);
        m_count = 0;
        endResetModel();
    }

    // Pads with zeros or cuts the vector to the current row count; for example, 3 marks for 5 rows
    // become 5 marks whose last two are 0. Only the first column is reported as changed, and
    // nothing is reported when there are no rows, which keeps index(-1, 0) from being used.
    void SetChecks(std::vector<char> checked)
    {
        checked.resize(m_checked.size(), 0);
        m_checked = std::move(checked);
        m_count = int(std::count(m_checked.begin(), m_checked.end(), 1));
        if (!m_checked.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), { Qt::CheckStateRole });
    }

    // Rows outside the list read as unchecked rather than failing.
    bool IsChecked(int row) const
    {
        return row >= 0 && size_t(row) < m_checked.size() && m_checked[size_t(row)];
    }
    // m_count is kept in step with m_checked by Reload, SetChecks and setData, so the count needs
    // no scan.
    int CheckedCount() const { return m_count; }
    const std::vector<char>& Checks() const { return m_checked; }

    // Out-of-range rows or columns give an empty string. Rows are checked against the table's
    // record count, not against the check vector.
    QString Cell(int row, int column) const
    {
        if (row < 0 || row >= m_table.RecordCount() || column < 0 || column >= ListColumnCount)
            return {};
        return m_table.AsText(row, kListFields[column]);
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: indexes below a valid parent have no rows or columns.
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
            // The tooltip shows the same text as the cell, which lets a cell cut off by its column
            // width be read in full.
            return Cell(index.row(), index.column());
        case Qt::CheckStateRole:
            // Only the title column carries a check box.
            if (index.column() == ListTitle)
                return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            // Relies on the column order: Language, PR, Type and Registration are centred, while
            // Title and URL stay left-aligned.
            if (index.column() >= ListLanguage && index.column() <= ListRegistration)
                return int(Qt::AlignCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }

    // Accepts only the check state of the title column. Any value other than Qt::Checked counts as
    // off.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || index.column() != ListTitle || role != Qt::CheckStateRole)
            return false;
        const bool on = value.toInt() == Qt::Checked;
        char& mark = m_checked[size_t(index.row())];
        // The count changes only when the mark really flips, so setting the same state twice
        // cannot count a row twice.
        if (bool(mark) != on) {
            mark = on ? 1 : 0;
            m_count += on ? 1 : -1;
            emit dataChanged(index, index, { Qt::CheckStateRole });
        }
        if (handTicked)
            handTicked();
        return true;
    }

    // No cell is editable. The title cell can be ticked, and the view's item delegate still sends
    // those ticks to setData even though editing is off.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == ListTitle)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Horizontal captions come from m_captions and are centred; every other request is left to
        // the base class.
        if (orientation == Qt::Horizontal && section >= 0 && section < ListColumnCount) {
            if (role == Qt::DisplayRole)
                return m_captions[section];
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Lets the caption of a column be replaced after construction, through either the display or
    // the edit role.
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
    // The dialog's own table, read directly by Cell.
    const DirectoryTable& m_table;
    // One mark per row. Its size is the row count the view sees.
    std::vector<char> m_checked;
    int m_count = 0;
    QString m_captions[ListColumnCount];
};

// m_table is created in the member list before BuildControls, because the model built there keeps
// a reference to it. FormCreate then opens the database and reloads the model.
TSelectDirectories::TSelectDirectories(SubmissionProgram& program, QWidget* parent)
    : QDialog(parent)
    , m_program(program)
    , m_table(std::make_unique<DirectoryTable>())
{
    setObjectName(program.Traits().selection.windowName);
    setWindowTitle(QStringLiteral("Select directories"));
    setModal(true);
    BuildControls();
    FormCreate();
}

TSelectDirectories::~TSelectDirectories() = default;

// The dialog's own table, valid as long as the dialog lives.
const DirectoryTable& TSelectDirectories::Table() const
{
    return *m_table;
}

// The rows loaded by the last Reload, which match the table's records at that time.
int TSelectDirectories::RowCount() const
{
    return m_model->rowCount();
}

QString TSelectDirectories::Cell(int row, int column) const
{
    return m_model->Cell(row, column);
}

bool TSelectDirectories::IsChecked(int row) const
{
    return m_model->IsChecked(row);
}

int TSelectDirectories::CheckedCount() const
{
    return m_model->CheckedCount();
}

// Row indexes of the ticked rows in ascending order; for example, marks {1,0,1} give {0,2}.
QList<int> TSelectDirectories::CheckedRows() const
{
    QList<int> rows;
    rows.reserve(m_model->CheckedCount());
    const auto& checks = m_model->Checks();
    for (size_t row = 0; row < checks.size(); ++row)
        if (checks[row])
            rows.append(int(row));
    return rows;
}

// Builds every control and layout and connects the handlers. All filter combos start disabled;
// EnableFilterLists turns on the group whose radio button is chosen.
void TSelectDirectories::BuildControls()
{
    auto label = [this](const char16_t* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromUtf16(name));
        return l;
    };
    auto radio = [this](const char16_t* name, const QString& text) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(QString::fromUtf16(name));
        return r;
    };
    auto combo = [this](const char16_t* name, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromUtf16(name));
        c->addItems(items);
        c->setEnabled(false);
        c->setMinimumWidth(80);
        return c;
    };
    QStringList ranks;
    // Page rank items "0" to "10", eleven in all, shared by both page rank combos.
    for (int i = 0; i <= 10; ++i)
        ranks << QString::number(i);
    const QStringList types { QStringLiteral("Free"), QStringLiteral("Paid") };
    const QStringList regs { QStringLiteral("False"), QStringLiteral("True") };

    m_header = label(u"SelectionGradientHeader", QStringLiteral("Selection:"));
    m_header->setStyleSheet(QStringLiteral(
        "QLabel { color: white; font-weight: bold; padding: 5px 8px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #2f5f98, stop:1 #a9c4e6); }"));
    m_quickLabel = label(u"QuickSelectionLabel", QStringLiteral("Quick selection:"));
    m_selectNone = radio(u"SelectNoneRadio", QStringLiteral("Custom selection"));
    // Custom selection starts chosen, matching the empty ticks left by Reload.
    m_selectNone->setChecked(true);
    m_selectAllDirectories = radio(u"SelectAllDirectoriesRadio", QStringLiteral("Select all directories"));
    m_selectDirNotSub
        = radio(u"SelectDirNotSubRadio", QStringLiteral("Select all directories except submitted ones"));
    m_selectAllSubmitted = radio(u"SelectAllSubmitted", QStringLiteral("Select all submitted directories"));
    m_advancedLabel = label(u"AdvancedSelectionLabel", QStringLiteral("Advanced selection:"));
    m_advanced = radio(u"AdvancedSelectionRadio", QStringLiteral("Select not submitted with:"));
    m_languageLabel = label(u"LanguageLabel", QStringLiteral("Language:"));
    // The language combos start empty; FormShow fills them from the table's Language cells.
    m_languageCombo = combo(u"LanguageCombo", {});
    m_prLabel = label(u"PRLabel", QStringLiteral("Page Rank:"));
    m_pageRankCombo = combo(u"PageRankCombo", ranks);
    m_typeLabel = label(u"SubmissionTypeLabel", QStringLiteral("Submission type:"));
    m_typeCombo = combo(u"SubmissionTypeCombo", types);
    m_regLabel = label(u"RegistrationRequiredLabel", QStringLiteral("Registration required:"));
    m_regCombo = combo(u"RegistrationRequiredCombo", regs);
    m_selectAllWith = radio(u"SelectAllRadio", QStringLiteral("Select all with:"));
    m_langAllLabel = label(u"LangAllLabel", QStringLiteral("Language:"));
    m_langAllCombo = combo(u"LangAllCombo", {});
    m_prAllLabel = label(u"PrAllLabel", QStringLiteral("Page Rank:"));
    m_prAllCombo = combo(u"PrAllCombo", ranks);
    m_typeAllLabel = label(u"TypeAllLabel", QStringLiteral("Submission type:"));
    m_typeAllCombo = combo(u"TypeAllCombo", types);
    m_regAllLabel = label(u"RegAllLabel", QStringLiteral("Registration required:"));
    m_regAllCombo = combo(u"RegAllCombo", regs);
    m_statusLabel = label(u"DatabaseStatusLabel", QStringLiteral("Database status:"));
    m_existingLabel = label(u"ExistingDirtectoriesLabel", QStringLiteral("Existing directories:"));
    m_total = label(u"Total", QStringLiteral("0"));
    m_selectedLabel = label(u"SelectedDirectoriesLabel", QStringLiteral("Selected directories:"));
    m_selected = label(u"Selected", QStringLiteral("0"));

    for (QLabel* l : { m_quickLabel, m_advancedLabel, m_statusLabel }) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    for (QLabel* l : { m_total, m_selected }) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // Selection panel: white, fixed width, on the left.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("SelectionPanel"));
    // The panel has a fixed width, and with the dialog's fixed size this decides how much width is
    // left for the list.
    panel->setFixedWidth(265);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    panel->setFrameShape(QFrame::StyledPanel);

    // The panel's width is fixed, so its texts use a compact font.
    QFont compact = panel->font();
    // Shrinks the panel's font, for example from 9 pt to about 7.8 pt.
    compact.setPointSizeF(compact.pointSizeF() * 0.87);
    panel->setFont(compact);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 6);
    panelLayout->setSpacing(3);
    panelLayout->addWidget(m_header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 0);
    body->setSpacing(3);
    body->addWidget(m_quickLabel);
    for (QRadioButton* r : { m_selectNone, m_selectAllDirectories, m_selectDirNotSub, m_selectAllSubmitted })
        body->addWidget(r);
    body->addSpacing(4);
    body->addWidget(m_advancedLabel);
    // Each label and combo pair becomes one grid row, indented under its radio button, with the
    // combo column taking the spare width.
    auto filterGrid = [](std::initializer_list<std::pair<QLabel*, QComboBox*>> rows) {
        auto* grid = new QGridLayout;
        grid->setContentsMargins(22, 0, 0, 0);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(2);
        int r = 0;
        for (auto [l, c] : rows) {
            grid->addWidget(l, r, 0);
            grid->addWidget(c, r, 1);
            ++r;
        }
        grid->setColumnStretch(1, 1);
        return grid;
    };
    body->addWidget(m_advanced);
    body->addLayout(filterGrid({ { m_languageLabel, m_languageCombo }, { m_prLabel, m_pageRankCombo },
        { m_typeLabel, m_typeCombo }, { m_regLabel, m_regCombo } }));
    body->addWidget(m_selectAllWith);
    body->addLayout(filterGrid({ { m_langAllLabel, m_langAllCombo }, { m_prAllLabel, m_prAllCombo },
        { m_typeAllLabel, m_typeAllCombo }, { m_regAllLabel, m_regAllCombo } }));
    body->addStretch(1);
    body->addWidget(m_statusLabel);
    auto* counts = new QGridLayout;
    counts->setContentsMargins(10, 0, 0, 0);
    counts->addWidget(m_existingLabel, 0, 0);
    counts->addWidget(m_total, 0, 1);
    counts->addWidget(m_selectedLabel, 1, 0);
    counts->addWidget(m_selected, 1, 1);
    body->addLayout(counts);
    panelLayout->addLayout(body, 1);

    // Directory list.
    m_listGroup = new QGroupBox(QStringLiteral("Directories:"), this);
    m_listGroup->setObjectName(QStringLiteral("DirListGroup"));
    m_list = new QTableView(m_listGroup);
    m_list->setObjectName(QStringLiteral("DirectoryList"));
    // Parented to the dialog, so it is destroyed along with it.
    m_model = new DirectoryListModel(*m_table, this);
    m_list->setModel(m_model);
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height of the font height plus six pixels.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setStretchLastSection(false);
    auto* listLayout = new QVBoxLayout(m_listGroup);
    listLayout->setContentsMargins(6, 6, 6, 6);
    listLayout->addWidget(m_list);

    // Bottom bar.
    m_closeBtn = new QPushButton(QStringLiteral("Close"), this);
    m_closeBtn->setObjectName(QStringLiteral("CloseBtn"));
    m_nextBtn = new QPushButton(QStringLiteral("Next"), this);
    m_nextBtn->setObjectName(QStringLiteral("NextBtn"));
    // Stays disabled until ApplyNextRule finds enough ticks.
    m_nextBtn->setEnabled(false);
    m_nextBtn->setDefault(true);
    for (QPushButton* b : { m_closeBtn, m_nextBtn })
        b->setMinimumWidth(90);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 6);
    bottom->addWidget(m_closeBtn);
    bottom->addStretch(1);
    bottom->addWidget(m_nextBtn);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 6, 0);
    top->setSpacing(6);
    top->addWidget(panel);
    top->addWidget(m_listGroup, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addLayout(top, 1);
    auto* bar = new QFrame(this);
    bar->setFrameShape(QFrame::HLine);
    bar->setFrameShadow(QFrame::Sunken);
    root->addWidget(bar);
    root->addLayout(bottom);
    setFixedSize(858, 482);

    // clicked fires only on a click, not on setChecked, so setting a radio button from code does
    // not recompute the selection.
    connect(m_selectNone, &QRadioButton::clicked, this, Handler([this] { SelectNone(); }));
    connect(
        m_selectAllDirectories, &QRadioButton::clicked, this, Handler([this] { SelectAllDirectories(); }));
    connect(m_selectDirNotSub, &QRadioButton::clicked, this, Handler([this] { SelectNotSubmitted(); }));
    connect(m_selectAllSubmitted, &QRadioButton::clicked, this, Handler([this] { SelectSubmitted(); }));
    connect(m_advanced, &QRadioButton::clicked, this, Handler([this] { SelectNotSubmittedWith(); }));
    connect(m_selectAllWith, &QRadioButton::clicked, this, Handler([this] { SelectAllWith(); }));
    // A change of filter value recomputes that group's selection. The guard skips the changes
    // FormShow causes while it refills the language lists.
    for (QComboBox* c : { m_languageCombo, m_pageRankCombo, m_typeCombo, m_regCombo })
        connect(c, &QComboBox::currentIndexChanged, this, Handler([this] {
            if (!m_fillingLists)
                SelectNotSubmittedWith();
        }));
    for (QComboBox* c : { m_langAllCombo, m_prAllCombo, m_typeAllCombo, m_regAllCombo })
        connect(c, &QComboBox::currentIndexChanged, this, Handler([this] {
            if (!m_fillingLists)
                SelectAllWith();
        }));
    // Any click in the list refreshes the counts. A click on a check box also reaches handTicked,
    // so DirectoryListClick can run twice; each run reads the current count again.
    connect(m_list, &QTableView::clicked, this, Handler([this] { DirectoryListClick(); }));
    // Called directly from setData rather than from a signal, so the guarded wrapper is built and
    // invoked on the spot.
    m_model->handTicked = [this] { guarded([this] { DirectoryListClick(); })(); };
    connect(m_closeBtn, &QPushButton::clicked, this, Handler([this] { reject(); }));
    connect(m_nextBtn, &QPushButton::clicked, this, Handler([this] { NextBtnClick(); }));
}

// If the database cannot be opened, the error is reported and Reload still runs, so the row count
// matches whatever the table then holds.
void TSelectDirectories::FormCreate()
{
    // A database that cannot be read leaves the list empty.
    try {
        m_table->Open(m_program.DatabaseFile());
    } catch (const std::exception& e) {
        ReportHandlerError(QString::fromUtf8(e.what()));
    }
    m_model->Reload();
    // Widths in column order. SubmitForm gets 0 and is hidden as well.
    const int widths[ListColumnCount] = { 150, 150, 80, 50, 50, 80, 0 };
    for (int c = 0; c < ListColumnCount; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->setColumnHidden(ListSubmitForm, true);
}

void TSelectDirectories::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Non-spontaneous shows come from the program itself (show or exec), so FormShow runs each
    // time the dialog is opened, but not when the window system merely restores it.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void TSelectDirectories::FormShow()
{
    // Collects the Language cell of every record so new languages can be added to both language
    // combos.
    const int rows = m_table->RecordCount();
    QStringList cells;
    cells.reserve(rows);
    for (int row = 0; row < rows; ++row)
        cells.append(m_table->AsText(row, DirectoryTable::Language));
    {
        m_fillingLists = true;
        // The scope guard clears the flag even if merging throws, so the combo handlers are not
        // left switched off.
        const auto restore = qScopeGuard([this] { m_fillingLists = false; });
        for (QComboBox* c : { m_languageCombo, m_langAllCombo }) {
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
                // The earlier choice is found again by its text; for example, "English" at index 0
                // moves to index 1 when "Dutch" is merged in before it. If there was no choice,
                // the index stays -1.
                c->setCurrentIndex(chosenIndex >= 0 ? int(merged.indexOf(chosen)) : -1);
            }
            // A combo with items but no choice falls back to its first item.
            if (c->currentIndex() < 0 && c->count() > 0)
                c->setCurrentIndex(0);
        }
    }

    const SelectionTexts& texts = m_program.Traits().selection;
    // Texts come from the program's own catalogue section. Some keys serve two controls, such as
    // the two Language labels, and the keys of the two quick radio buttons come from the program's
    // traits.
    ApplyCatalogue(this, texts.section,
        {
            { QStringLiteral("Title"), Caption(this) },
            { QStringLiteral("Selection"), Text(m_header) },
            { QStringLiteral("QuickSelectionLabel"), Text(m_quickLabel) },
            { QStringLiteral("SelectNoneRadio"), Text(m_selectNone) },
            { texts.allKey, Text(m_selectAllDirectories) },
            { texts.notSubmittedKey, Text(m_selectDirNotSub) },
            { QStringLiteral("SelectAllSubmitted"), Text(m_selectAllSubmitted) },
            { QStringLiteral("AdvancedSelectionLabel"), Text(m_advancedLabel) },
            { QStringLiteral("AdvancedSelectionRadio"), Text(m_advanced) },
            { QStringLiteral("LanguageLabel"), Text(m_languageLabel) },
            { QStringLiteral("LanguageLabel"), Text(m_langAllLabel) },
            { QStringLiteral("PRLabel"), Text(m_prLabel) },
            { QStringLiteral("PRLabel"), Text(m_prAllLabel) },
            { QStringLiteral("SubmissionTypeLabel"), Text(m_typeLabel) },
            { QStringLiteral("SubmissionTypeLabel"), Text(m_typeAllLabel) },
            { QStringLiteral("RegistrationRequiredLabel"), Text(m_regLabel) },
            { QStringLiteral("RegistrationRequiredLabel"), Text(m_regAllLabel) },
            { QStringLiteral("SelectAllRadio"), Text(m_selectAllWith) },
            { QStringLiteral("DatabaseStatusLabel"), Text(m_statusLabel) },
            { QStringLiteral("ExistingDirtectoriesLabel"), Text(m_existingLabel) },
            { QStringLiteral("SelectedDirectoriesLabel"), Text(m_selectedLabel) },
            { QStringLiteral("DirListGroup"), Text(m_listGroup) },
            { QStringLiteral("CloseBtn"), Text(m_closeBtn) },
            { QStringLiteral("NextBtn"), Text(m_nextBtn) },
            { QStringLiteral("ListTitle"), Column(m_list, ListTitle) },
            { QStringLiteral("ListURL"), Column(m_list, ListUrl) },
            { QStringLiteral("ListLanguage"), Column(m_list, ListLanguage) },
            { QStringLiteral("ListPR"), Column(m_list, ListPageRank) },
            { QStringLiteral("ListType"), Column(m_list, ListType) },
            { QStringLiteral("ListRegistration"), Column(m_list, ListRegistration) },
        });
    // Shows how many records the table holds.
    m_total->setText(QString::number(rows));
}

// Next needs at least two ticked directories; with 1 tick it stays disabled and the label shows 1.
void TSelectDirectories::ApplyNextRule()
{
    const int count = m_model->CheckedCount();
    m_selected->setText(QString::number(count));
    m_nextBtn->setEnabled(count >= 2);
}

// Enables the filter combos of at most one group; the callers pass (true, false), (false, true) or
// (false, false). The list itself is always enabled.
void TSelectDirectories::EnableFilterLists(bool notSubmittedGroup, bool allGroup)
{
    for (QComboBox* c : { m_languageCombo, m_pageRankCombo, m_typeCombo, m_regCombo })
        c->setEnabled(notSubmittedGroup);
    for (QComboBox* c : { m_langAllCombo, m_prAllCombo, m_typeAllCombo, m_regAllCombo })
        c->setEnabled(allGroup);
    m_list->setEnabled(true);
}

// The submitted record is loaded only for kinds that need it and only when a profile file is set;
// otherwise the set stays empty. If Load throws, the model's ticks stay as they were, and the
// error goes to the guarded handler that called this.
void TSelectDirectories::Select(int kind)
{
    const auto selection = SelectionKind(kind);
    SubmittedSet submitted;
    if (SelectionReadsRecord(selection)) {
        const QString file = m_program.ProfileFile();
        if (!file.isEmpty())
            submitted = SubmittedSet::Load(file);
    }
    SelectionFilter filter;
    // Only the two filter kinds read combos, each from its own group. Every other kind uses an
    // empty filter.
    if (selection == SelectionKind::NotSubmittedWith)
        filter = { m_languageCombo->currentText(), m_pageRankCombo->currentText(), m_typeCombo->currentText(),
            m_regCombo->currentText() };
    else if (selection == SelectionKind::AllWith)
        filter = { m_langAllCombo->currentText(), m_prAllCombo->currentText(), m_typeAllCombo->currentText(),
            m_regAllCombo->currentText() };
    m_model->SetChecks(ComputeSelection(*m_table, selection, submitted, filter));
}

void TSelectDirectories::SelectNone()
{
    Select(int(SelectionKind::None));
    EnableFilterLists(false, false);
    ApplyNextRule();
}

void TSelectDirectories::SelectAllDirectories()
{
    Select(int(SelectionKind::All));
    EnableFilterLists(false, false);
    ApplyNextRule();
}

void TSelectDirectories::SelectNotSubmitted()
{
    Select(int(SelectionKind::NotSubmitted));
    EnableFilterLists(false, false);
    ApplyNextRule();
}

void TSelectDirectories::SelectSubmitted()
{
    Select(int(SelectionKind::Submitted));
    EnableFilterLists(false, false);
    ApplyNextRule();
}

// The combos are enabled before Select, so they stay usable even if Select throws, and the user
// can then pick other values.
void TSelectDirectories::SelectNotSubmittedWith()
{
    EnableFilterLists(true, false);
    Select(int(SelectionKind::NotSubmittedWith));
    ApplyNextRule();
}

void TSelectDirectories::SelectAllWith()
{
    EnableFilterLists(false, true);
    Select(int(SelectionKind::AllWith));
    ApplyNextRule();
}

// Runs after any click or hand tick, refreshing the Next rule and then passing the new count to
// the host when one is set.
void TSelectDirectories::DirectoryListClick()
{
    ApplyNextRule();
    if (m_host)
        m_host->DirectoriesTicked(m_model->CheckedCount());
}

// Gives the host the ticked rows before accept closes the dialog, so the session exists before
// FormClose asks for its size.
void TSelectDirectories::NextBtnClick()
{
    if (m_host)
        m_host->StartSession(CheckedRows());
    accept();
}

// Every way of closing, whether Next, Close or Escape, ends here. FormClose runs after the dialog
// is already closed.
void TSelectDirectories::done(int result)
{
    QDialog::done(result);
    guarded([this] { FormClose(); })();
}

// The host shows its session page only for sessions of at least two directories, the same limit
// Next uses.
void TSelectDirectories::FormClose()
{
    if (m_host)
        m_host->ShowSessionPage(m_host->SessionSize() >= 2);
}

} // namespace velmora
