// DbTablePage: one tab of the database manager: its tool bar, grid and record slider over one table.
#include "db_table_page.h"

#include <QFontInfo>
#include <QHeaderView>

#include "common/error.h"
#include "common/guarded.h"
#include "launcher/db_grid.h"
#include "launcher/directory_table_model.h"
#include "launcher/launcher_pictures.h"
#include "submission/directory_table.h"
#include "ui_db_table_page.h"

namespace velmora {

namespace {

// Keeps only the red, green and blue bytes of QColor::rgb() and drops the alpha byte; opaque white
// 0xFFFFFFFF becomes 0xFFFFFF.
quint32 Rgb(const QColor& colour)
{
    return quint32(colour.rgb() & 0xFFFFFF);
}

// Describes a font for export as it is actually drawn: the family and point size come from
// QFontInfo, the style flags from the QFont itself, and the colour is stored as a 24-bit RGB
// value.
ExportFont FontOf(const QFont& font, const QColor& colour)
{
    ExportFont f;
    // The family actually drawn, after the system's substitutions.
    f.family = QFontInfo(font).family();
    // QFontInfo reports the size in use, which may be fractional, and qRound rounds it to whole
    // points, so 10.5 becomes 11.
    f.pointSize = qRound(QFontInfo(font).pointSizeF());
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    f.strikeOut = font.strikeOut();
    f.colour = Rgb(colour);
    return f;
}

} // namespace

DbTablePage::DbTablePage(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::DbTablePage>())
{
    // Called before setupUi, so any picture resources the form uses are registered before the form
    // is built.
    LoadLauncherPictures();
    m_ui->setupUi(this);
    connect(m_ui->SaveBtn, &QToolButton::clicked, this, guarded([this] { Save(); }));
    connect(m_ui->ExportBtn, &QToolButton::clicked, this, guarded([this] { emit ExportRequested(); }));
    connect(m_ui->NextBtn, &QToolButton::clicked, this, guarded([this] { NextBtnClick(); }));
    connect(m_ui->PriorBtn, &QToolButton::clicked, this, guarded([this] { PriorBtnClick(); }));
    connect(m_ui->AddBtn, &QToolButton::clicked, this, guarded([this] { emit AddRequested(); }));
    connect(m_ui->DeleteBtn, &QToolButton::clicked, this, guarded([this] { emit DeleteRequested(); }));
    connect(m_ui->RecordSlider, &QScrollBar::valueChanged, this,
        guarded([this](int position) { RecordSliderChange(position); }));
    // When the grid emits RecordPositionWanted, the slider is moved to the grid's current record.
    connect(m_ui->Grid, &DbGrid::RecordPositionWanted, this, guarded([this] { ShowRecordPosition(); }));
}

DbTablePage::~DbTablePage() = default;

void DbTablePage::SetTable(DirectoryTable& table)
{
    m_table = &table;
    // The page owns the model through Qt parenting, and the model must exist before the grid is
    // given it.
    m_model = new DirectoryTableModel(table, this);
    // A posting failure inside the model, reported through submit, is passed on unchanged as this
    // page's Failed signal.
    connect(m_model, &DirectoryTableModel::PostFailed, this, &DbTablePage::Failed);
    m_ui->Grid->SetTableModel(m_model);
    // Blocks valueChanged while the range and value are set, so RecordSliderChange does not move
    // the grid's current record during binding.
    const QSignalBlocker block(m_ui->RecordSlider);
    // Slider positions are 1-based record numbers: 5 records give the range 1..5, and an empty
    // table gives 0..0.
    m_ui->RecordSlider->setRange(table.RecordCount() > 0 ? 1 : 0, table.RecordCount());
    m_ui->RecordSlider->setValue(m_ui->RecordSlider->minimum());
}

DirectoryTable& DbTablePage::Table() const
{
    // Precondition: SetTable has been called, or m_table is still null.
    return *m_table;
}

DbGrid* DbTablePage::Grid() const
{
    return m_ui->Grid;
}

void DbTablePage::Save()
{
    // When the table reports no change, nothing is committed, so an open editor keeps its text
    // unposted.
    if (!m_table->Changed())
        return;
    // The open cell editor is committed into the model, the model's pending values are posted, and
    // only then is the table written; a posting error throws before Flush runs.
    m_ui->Grid->CommitEditor();
    m_model->Post();
    m_table->Flush();
}

void DbTablePage::DeleteCurrent()
{
    if (m_table->RecordCount() == 0)
        return;
    // Remembers the grid's column, or 0 when there is no current index (column() is then -1), so
    // the cursor stays in the same column after the delete.
    const int column = qMax(0, m_ui->Grid->currentIndex().column());
    // The record being edited goes with its unposted edits.
    m_model->BeginReset();
    // BeginReset is always paired with EndReset: if Delete throws, the reset is finished before
    // the exception goes on, so the view is never left mid-reset.
    try {
        m_table->Delete();
    } catch (...) {
        m_model->EndReset();
        throw;
    }
    m_model->EndReset();
    // Once records remain, the row the table now reports as current is selected again in the
    // remembered column.
    if (m_table->RecordCount() > 0)
        m_ui->Grid->setCurrentIndex(m_model->index(m_table->CurrentRow(), column));
}

void DbTablePage::DeleteRows(const QList<int>& rows)
{
    if (rows.isEmpty())
        return;
    const int column = qMax(0, m_ui->Grid->currentIndex().column());
    // An edit of a record that stays is kept, not dropped with the others.
    m_ui->Grid->CommitEditor();
    // Post may throw here, and in that case nothing has been deleted yet.
    m_model->Post();
    m_ui->Grid->clearSelection();
    m_model->BeginReset();
    try {
        // From the last, so the row numbers still to go stay valid.
        for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
            // A row outside the table is skipped instead of failing the whole deletion.
            if (*row < 0 || *row >= m_table->RecordCount())
                continue;
            m_table->SetCurrentRow(*row);
            m_table->Delete();
        }
        if (m_table->RecordCount() > 0)
            m_table->SetCurrentRow(qMin(rows.constFirst(), m_table->RecordCount() - 1));
    } catch (...) {
        m_model->EndReset();
        throw;
    }
    m_model->EndReset();
    if (m_table->RecordCount() > 0)
        m_ui->Grid->setCurrentIndex(m_model->index(m_table->CurrentRow(), column));
}

void DbTablePage::CloseTable()
{
    // The path is taken before Close, so Reopen can still find the file once the table no longer
    // reports it.
    m_path = m_table->Path();
    m_model->BeginReset();
    try {
        m_table->Close();
    } catch (...) {
        m_model->EndReset();
        throw;
    }
    m_model->EndReset();
}

void DbTablePage::Reopen()
{
    m_model->BeginReset();
    try {
        // An open table reopens from its own path, and a closed one from the path saved by
        // CloseTable.
        m_table->Open(m_table->IsOpen() ? m_table->Path() : m_path);
    } catch (...) {
        m_model->EndReset();
        throw;
    }
    m_model->EndReset();
}

ExportStyle DbTablePage::GridStyle() const
{
    const DbGrid* grid = m_ui->Grid;
    const QHeaderView* header = grid->horizontalHeader();
    ExportStyle style;
    // Cells use the grid's font and its Text colour; titles use the header's font, its ButtonText
    // colour and its Button colour as background.
    style.cellFont = FontOf(grid->font(), grid->palette().color(QPalette::Text));
    style.titleFont = FontOf(header->font(), header->palette().color(QPalette::ButtonText));
    style.titleBackground = Rgb(header->palette().color(QPalette::Button));
    // Captions, fields and alignments come from the model's columns, while widths and backgrounds
    // are overwritten from what the grid shows now.
    style.columns = m_model->Columns();
    for (int i = 0; i < style.columns.size(); ++i) {
        style.columns[i].width = grid->columnWidth(i);
        // Every column gets the same background, the grid's Base colour.
        style.columns[i].background = Rgb(grid->palette().color(QPalette::Base));
    }
    return style;
}

void DbTablePage::NextBtnClick()
{
    // Steps one record from the grid's current record; no range check is made here, and any limit
    // is applied inside DbGrid::SetCurrentRecord.
    m_ui->Grid->SetCurrentRecord(m_ui->Grid->CurrentRecord() + 1);
}

void DbTablePage::PriorBtnClick()
{
    m_ui->Grid->SetCurrentRecord(m_ui->Grid->CurrentRecord() - 1);
}

void DbTablePage::RecordSliderChange(int position)
{
    // Positions count from 1; past the end of a shrunken table nothing moves.
    m_ui->Grid->SetCurrentRecord(position - 1);
}

void DbTablePage::ShowRecordPosition()
{
    const int record = m_ui->Grid->CurrentRecord();
    // A negative record (none current) leaves the slider where it is; record 0 shows as position
    // 1.
    if (record >= 0)
        m_ui->RecordSlider->setValue(record + 1);
}

} // namespace velmora
