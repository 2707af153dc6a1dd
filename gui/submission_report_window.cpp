// SubmissionReportWindow: generating, showing, saving and printing the submission report.
#include "gui/submission_report_window.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "browser/quiet_page.h"
#include "common/atomic_save.h"
#include "common/endpoints.h"
#include "common/error.h"
#include "common/guarded.h"
#include "gui/apply_catalogue.h"
#include "gui/save_failure_notice.h"
#include "gui/shell.h"
#include "gui/submission_program.h"
#include "submission/directory_table.h"
#include "submission/report_generator.h"
#include "submission/submission_record.h"
#include "ui_submission_report_window.h"

namespace velmora {

using namespace Qt::StringLiterals;

namespace {

// Resting colour of the PDF creator label; the hover colour below replaces it while the pointer is
// over the label, and the leave handler restores this one.
const QColor kLinkColour(0, 64, 128);
const QColor kLinkHoverColour(0, 103, 206);

// Shows the report only: page scripts are off, the page's own dialogs never
// appear and it chooses no files.
class ReportPage final : public QuietPage
{
public:
    using QuietPage::QuietPage;

protected:
    // Returning an empty list answers every file chooser the report page opens as cancelled, so no
    // file is ever picked.
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
};

// A label draws its text in the WindowText role, so changing that role in a copied palette and
// setting the palette back recolours only this label.
void SetLinkColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

SubmissionReportWindow::SubmissionReportWindow(
    SubmissionProgram& program, DirectorySource directories, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::SubmissionReportWindow>())
    , m_program(program)
    , m_directories(std::move(directories))
{
    // BuildControls reads the widgets setupUi creates, so setupUi has to run first.
    m_ui->setupUi(this);
    setObjectName(m_program.Traits().reportWindowName);
    BuildControls();
}

SubmissionReportWindow::~SubmissionReportWindow() = default;

void SubmissionReportWindow::BuildControls()
{
    setFixedSize(784, 448);
    m_ui->GenerateBtn->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_ui->SaveBtn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_ui->PrintBtn->setIcon(
        QIcon::fromTheme(u"document-print"_s, style()->standardIcon(QStyle::SP_ComputerIcon)));
    m_ui->PdfBtn->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    SetLinkColour(m_ui->PdfCreatorLabel, kLinkColour);
    // A plain label has no click or hover signals, so the window watches its events itself in
    // eventFilter.
    m_ui->PdfCreatorLabel->installEventFilter(this);

    m_browser = m_ui->ReportBrowser;
    // The view parents the page, so the page goes with it; scripts and script-opened windows are
    // then switched off in the view's settings.
    m_browser->setPage(new ReportPage(m_browser));
    m_browser->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_browser->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // Fires for every load, including the empty page set when the window closes, so listeners
    // learn each load's outcome.
    connect(m_browser, &QWebEngineView::loadFinished, this, [this](bool ok) { emit reportShown(ok); });

    // One dialog serves both HTML and PDF; ChooseTarget sets the filter, suffix and proposed name
    // before each use.
    m_saveDialog = new QFileDialog(this);
    m_saveDialog->setObjectName(u"SaveDialog"_s);
    m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    m_saveDialog->setFileMode(QFileDialog::AnyFile);
    // The window asks its own overwrite question.
    m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite, true);

    connect(m_ui->GenerateBtn, &QPushButton::clicked, this, guarded([this] { GenerateBtnClick(); }));
    connect(m_ui->SaveBtn, &QPushButton::clicked, this, guarded([this] { SaveBtnClick(); }));
    connect(m_ui->PrintBtn, &QPushButton::clicked, this, guarded([this] { PrintBtnClick(); }));
    connect(m_ui->PdfBtn, &QPushButton::clicked, this, guarded([this] { PdfBtnClick(); }));
}

void SubmissionReportWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised; only shows
    // the program requests reapply the catalogue texts.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void SubmissionReportWindow::done(int result)
{
    // The report is cleared and the view emptied before the base class finishes the dialog, so a
    // later showing starts blank until Generate is pressed.
    guarded([this] { FormClose(); })();
    QDialog::done(result);
}

bool SubmissionReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->PdfCreatorLabel) {
        switch (event->type()) {
        case QEvent::Enter:
            guarded([this] { PdfCreatorLabelMouseEnter(); })();
            break;
        case QEvent::Leave:
            guarded([this] { PdfCreatorLabelMouseLeave(); })();
            break;
        case QEvent::MouseButtonRelease:
            guarded([this] { PdfCreatorLabelClick(); })();
            // The release is consumed so the label does nothing else with it; Enter and Leave
            // still reach the base class.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SubmissionReportWindow::FormShow()
{
    ApplyCatalogue(this, m_program.Traits().reportWindowSection,
        {
            { u"Title"_s, Caption(this) },
            { u"ReportBox"_s, Text(m_ui->ReportBox) },
            { u"GenerateBtn"_s, Text(m_ui->GenerateBtn) },
            { u"SaveBtn"_s, Text(m_ui->SaveBtn) },
            { u"PrintBtn"_s, Text(m_ui->PrintBtn) },
            { u"PdfBtn"_s, Text(m_ui->PdfBtn) },
            { u"PdfPrinterInfoLabel"_s, Text(m_ui->PdfPrinterInfoLabel) },
            { u"PdfCreatorLabel"_s, Text(m_ui->PdfCreatorLabel) },
        });
}

void SubmissionReportWindow::FormClose()
{
    m_source.clear();
    ShowSource();
}

void SubmissionReportWindow::GenerateBtnClick()
{
    // Cleared first, so a failure anywhere below leaves no stale report in the buffer.
    m_source.clear();
    ReportInput input;
    m_program.FillReportProfile(input);

    // With no source, or a source returning null, the report is built from the profile alone, with
    // no directory rows.
    if (const DirectoryTable* table = m_directories ? m_directories() : nullptr) {
        const QString profileFile = m_program.ProfileFile();
        const SubmittedSet submitted
            = profileFile.isEmpty() ? SubmittedSet() : SubmittedSet::Load(profileFile);
        // The bar runs from 0 to the last row index; with zero records qMax keeps the maximum at 0
        // instead of -1.
        m_ui->ProgressBar->setRange(0, qMax(0, table->RecordCount() - 1));
        m_ui->ProgressBar->setValue(0);
        m_ui->ProgressBar->show();
        // Repainting the bar for every one of many rows costs more than the
        // scan itself, so it follows in steps.
        const auto progress = [this](qsizetype row, qsizetype last) {
            // 0x3ff masks the low ten bits, so the bar moves on rows 0, 1024, 2048 and so on, plus
            // the last row: with last at 4999 it repaints six times, at 0, 1024, 2048, 3072, 4096
            // and 4999.
            if ((row & 0x3ff) == 0 || row == last)
                m_ui->ProgressBar->setValue(int(row));
        };
        try {
            input.directories = ReportDirectoryRows(*table, submitted, progress);
        } catch (...) {
            m_ui->ProgressBar->hide();
            throw;
        }
        m_ui->ProgressBar->hide();
    }

    // The stamp goes into the input before BuildReportLines reads it.
    StampReportNow(input);
    m_source = BuildReportLines(input);
    ShowSource();
}

void SubmissionReportWindow::ShowSource()
{
    // An empty buffer shows a blank page without creating the temporary folder.
    if (m_source.isEmpty()) {
        m_browser->setHtml(QString());
        return;
    }
    // A document handed over as text is limited to 2 MB, so the report is
    // shown from a private temporary file instead.
    if (!m_shownDir) {
        // Created on first use and kept for the window's lifetime; an invalid folder is dropped so
        // the next call tries again.
        m_shownDir = std::make_unique<QTemporaryDir>();
        if (!m_shownDir->isValid()) {
            m_shownDir.reset();
            throw Error(u"Unable to create a temporary folder for the report"_s);
        }
    }
    // A fresh name each time, so a load still reading the previous report
    // never sees its file change underneath it.
    const QString previous = m_shownDir->filePath(u"report-%1.html"_s.arg(m_shownCount));
    // With m_shownCount at 2, report-3.html is written and report-2.html then removed; on the
    // first call report-0.html never existed and the remove simply fails.
    const QString file = m_shownDir->filePath(u"report-%1.html"_s.arg(++m_shownCount));
    // The displayed form of the buffer is written whole before the browser is pointed at it.
    AtomicSave(file, ShownReport(m_source).toUtf8());
    QFile::remove(previous);
    m_browser->load(QUrl::fromLocalFile(file));
}

QString SubmissionReportWindow::ChooseTarget(const QString& filter, const QString& suffix)
{
    m_saveDialog->setNameFilter(filter);
    m_saveDialog->setDefaultSuffix(suffix);
    m_saveDialog->selectFile(u"Report"_s);

    QString path;
    // The hook replaces the modal dialog and receives it already configured.
    if (m_chooseFile) {
        path = m_chooseFile(*m_saveDialog);
    } else if (m_saveDialog->exec() == QDialog::Accepted) {
        path = m_saveDialog->selectedFiles().value(0);
    }
    if (path.isEmpty())
        return {};

    // The dialog's own confirmation is off, so the question is asked here; any answer but Yes,
    // including No and Cancel, ends the action.
    if (QFileInfo::exists(path)) {
        const QMessageBox::StandardButton answer = m_askOverwrite
            ? m_askOverwrite(path)
            : QMessageBox::question(this, u"Confirm"_s, u"Ok to overwrite?"_s,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer != QMessageBox::Yes)
            return {};
    }
    return path;
}

void SubmissionReportWindow::SaveBtnClick()
{
    const QString path = ChooseTarget(u"Html Document (*.html)"_s, u"html"_s);
    if (path.isEmpty())
        return;
    // The HTML file holds the joined buffer, written atomically with an error message naming the
    // path.
    AnnouncingFailure(SavedData::Report,
        [&] { AtomicSave(path, JoinReport(m_source).toUtf8(), u"Cannot create file \""_s + path + u'"'); });
}

void SubmissionReportWindow::PrintBtnClick()
{
    // Shared so the lambda below can hold a copy: the local pointer ends with this function, but
    // print() finishes later.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageOrientation(QPageLayout::Portrait);
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer must outlive the asynchronous print job.
    connect(
        m_browser, &QWebEngineView::printFinished, this, [printer](bool) {}, Qt::SingleShotConnection);
    m_browser->print(printer.get());
}

void SubmissionReportWindow::PdfBtnClick()
{
    const QString path = ChooseTarget(u"PDF Document (*.pdf)"_s, u"pdf"_s);
    if (path.isEmpty())
        return;
    // A4 portrait with 10 mm margins on every side.
    const QPageLayout layout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    // The PDF callback runs later; the QPointer turns null if the window is destroyed first, so
    // the signal is only emitted on a live window.
    QPointer<SubmissionReportWindow> self(this);
    m_browser->page()->printToPdf(
        [self, path](const QByteArray& pdf) {
            bool ok = false;
            // The callback runs outside the guarded button handler, so it catches and reports its
            // own errors.
            try {
                // A failed PDF rendering arrives as an empty byte array, so it is treated as an
                // error before anything is written.
                if (pdf.isEmpty())
                    throw Error(u"Unable to print the report to \""_s + path + u'"');
                AtomicSave(path, pdf, u"Cannot create file \""_s + path + u'"');
                ok = true;
                SaveFailureNotice::AnnounceSaved(SavedData::Report);
            } catch (const std::exception& e) {
                ReportHandlerError(QString::fromUtf8(e.what()));
                SaveFailureNotice::Announce(SavedData::Report, QString::fromUtf8(e.what()));
            }
            // pdfSaved reports both outcomes; ok stays false when the check or the write threw.
            if (self)
                emit self->pdfSaved(path, ok);
        },
        layout);
}

void SubmissionReportWindow::PdfCreatorLabelClick()
{
    OpenAddress(Endpoint(QString::fromLatin1(endpoint::PdfPrinterPage)));
}

void SubmissionReportWindow::PdfCreatorLabelMouseEnter()
{
    SetLinkColour(m_ui->PdfCreatorLabel, kLinkHoverColour);
}

void SubmissionReportWindow::PdfCreatorLabelMouseLeave()
{
    SetLinkColour(m_ui->PdfCreatorLabel, kLinkColour);
}

} // namespace velmora
