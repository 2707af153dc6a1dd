/*
 * Builds an HTML report of the open profile and of the directory table, shows it in a web view
 * with scripts off, and saves it as HTML, prints it, or writes it to PDF. The constructor builds
 * the controls and connects the buttons through guarded handlers. Each show by the program applies
 * the catalogue texts, and each close clears the report. Generate fills a ReportInput from the
 * program and the table into m_source, and ShowSource writes that to a fresh temporary file for
 * the view to load. Save and Save as PDF both get their path from ChooseTarget, where the
 * m_chooseFile and m_askOverwrite hooks, when set, replace the file dialog and the overwrite
 * question.
 */
#include "gui/submission_report.h"

#include <QEvent>
#include <QShowEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "common/atomic_save.h"
#include "gui/apply_catalogue.h"
#include "common/endpoints.h"
#include "common/error.h"
#include "common/guarded.h"
#include "gui/shell.h"
#include "submission/submission_record.h"
#include "submission/directory_table.h"
#include "submission/report_generator.h"
#include "gui/submission_program.h"

namespace velmora {

using namespace Qt::StringLiterals;

namespace {

// Catalogue section that FormShow reads the window's texts from.
const QString kSection = u"Arvent_SubmissionReport"_s;
// Normal and hover colours of the PDF Creator label, switched by the event filter on enter and
// leave.
const QColor kLinkColour(0, 64, 128);
const QColor kLinkHoverColour(0, 103, 206);

// Shows the report only: page scripts are off and the page's own dialogs
// never appear.
class ReportPage final : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
};

// Wraps f with guarded into a callable taking no arguments, so it connects to clicked and ignores
// its checked argument.
template<typename F>
auto Handler(F f)
{
    return [g = guarded(std::move(f))]() { g(); };
}

// Colours the label's text through the WindowText role of its palette.
void SetLinkColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

TArventSubmissionReport::TArventSubmissionReport(SubmissionProgram& program, DirectorySource directories,
                                                 QWidget* parent)
    : QDialog(parent), m_program(program), m_directories(std::move(directories))
{
    // The traits may name the window; an empty name falls back to the class name.
    const QString name = m_program.Traits().reportWindowName;
    setObjectName(name.isEmpty() ? u"TArventSubmissionReport"_s : name);
    setWindowTitle(u"Submission Report"_s);
    BuildControls();
}

TArventSubmissionReport::~TArventSubmissionReport() = default;

void TArventSubmissionReport::BuildControls()
{
    setFixedSize(784, 448);

    auto* panel = new QWidget(this);
    panel->setObjectName(u"ToolPanel"_s);
    // The tool panel keeps 153 pixels, and the browser takes the rest of the fixed 784 by 448
    // window through its stretch factor of 1.
    panel->setFixedWidth(153);

    m_reportBox = new QGroupBox(u"Report Tools:"_s, panel);
    m_reportBox->setObjectName(u"ReportBox"_s);
    const auto button = [this](const QString& name, const QString& text, const QIcon& icon) {
        auto* b = new QPushButton(icon, text, m_reportBox);
        b->setObjectName(name);
        b->setMinimumHeight(30);
        return b;
    };
    m_generateBtn = button(u"GenerateBtn"_s, u"Generate"_s, style()->standardIcon(QStyle::SP_BrowserReload));
    m_saveBtn = button(u"SaveBtn"_s, u"Save "_s, style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_printBtn = button(u"PrintBtn"_s, u"Print "_s,
                        QIcon::fromTheme(u"document-print"_s, style()->standardIcon(QStyle::SP_ComputerIcon)));
    m_pdfBtn = button(u"PdfBtn"_s, u"Save as PDF"_s, style()->standardIcon(QStyle::SP_FileIcon));
    auto* boxLayout = new QVBoxLayout(m_reportBox);
    boxLayout->setContentsMargins(8, 10, 8, 8);
    boxLayout->setSpacing(6);
    for (QPushButton* b : {m_generateBtn, m_saveBtn, m_printBtn, m_pdfBtn})
        boxLayout->addWidget(b);

    m_pdfPrinterInfo = new QLabel(
        u"Print your report to a PDF document for free using an Open-Source PDF Creator printer."_s, panel);
    m_pdfPrinterInfo->setObjectName(u"PdfPrinterInfoLabel"_s);
    m_pdfPrinterInfo->setAlignment(Qt::AlignCenter);
    m_pdfPrinterInfo->setWordWrap(true);

    m_pdfCreator = new QLabel(u"Download PDF Creator."_s, panel);
    m_pdfCreator->setObjectName(u"PdfCreatorLabel"_s);
    m_pdfCreator->setAlignment(Qt::AlignCenter);
    m_pdfCreator->setWordWrap(true);
    m_pdfCreator->setCursor(Qt::PointingHandCursor);
    QFont underlined = m_pdfCreator->font();
    underlined.setUnderline(true);
    m_pdfCreator->setFont(underlined);
    SetLinkColour(m_pdfCreator, kLinkColour);
    // The filter turns enter, leave and release on this label into link behaviour.
    m_pdfCreator->installEventFilter(this);

    m_progress = new QProgressBar(panel);
    m_progress->setObjectName(u"ProgressBar"_s);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(16);
    // Shown only while Generate scans the table.
    m_progress->hide();

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(6, 6, 6, 8);
    panelLayout->setSpacing(8);
    panelLayout->addWidget(m_reportBox);
    panelLayout->addStretch(1);
    panelLayout->addWidget(m_pdfPrinterInfo);
    panelLayout->addWidget(m_pdfCreator);
    panelLayout->addSpacing(4);
    panelLayout->addWidget(m_progress);

    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(u"ReportBrowser"_s);
    // The page is parented to the view, so it is deleted with it.
    m_browser->setPage(new ReportPage(m_browser));
    m_browser->setContextMenuPolicy(Qt::NoContextMenu);
    m_browser->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_browser->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // reportShown also fires for the empty page that a close loads.
    connect(m_browser, &QWebEngineView::loadFinished, this, [this](bool ok) { emit reportShown(ok); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(m_browser, 1);

    // Kept as a member so ChooseTarget can reuse it and hand it to the m_chooseFile hook.
    m_saveDialog = new QFileDialog(this);
    m_saveDialog->setObjectName(u"SaveDialog"_s);
    m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    m_saveDialog->setFileMode(QFileDialog::AnyFile);
    // The window asks its own overwrite question.
    m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite, true);

    connect(m_generateBtn, &QPushButton::clicked, this, Handler([this] { GenerateBtnClick(); }));
    connect(m_saveBtn, &QPushButton::clicked, this, Handler([this] { SaveBtnClick(); }));
    connect(m_printBtn, &QPushButton::clicked, this, Handler([this] { PrintBtnClick(); }));
    connect(m_pdfBtn, &QPushButton::clicked, this, Handler([this] { PdfBtnClick(); }));
}

void TArventSubmissionReport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; only a
    // show by the program applies the texts again.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void TArventSubmissionReport::done(int result)
{
    // done runs for accept, reject and close alike, so the report is cleared before the dialog
    // finishes.
    guarded([this] { FormClose(); })();
    QDialog::done(result);
}

bool TArventSubmissionReport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pdfCreator) {
        switch (event->type()) {
        case QEvent::Enter:
            guarded([this] { PdfCreatorLabelMouseEnter(); })();
            break;
        case QEvent::Leave:
            guarded([this] { PdfCreatorLabelMouseLeave(); })();
            break;
        case QEvent::MouseButtonRelease:
            guarded([this] { PdfCreatorLabelClick(); })();
            // The release is consumed so the label does nothing else with the click; enter and
            // leave go on to the base filter.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TArventSubmissionReport::FormShow()
{
    // Each key pairs a catalogue entry with the caption or a control's text.
    ApplyCatalogue(this, kSection,
                   {
                       {u"Title"_s, Caption(this)},
                       {u"ReportBox"_s, Text(m_reportBox)},
                       {u"GenerateBtn"_s, Text(m_generateBtn)},
                       {u"SaveBtn"_s, Text(m_saveBtn)},
                       {u"PrintBtn"_s, Text(m_printBtn)},
                       {u"PdfBtn"_s, Text(m_pdfBtn)},
                       {u"PdfPrinterInfoLabel"_s, Text(m_pdfPrinterInfo)},
                       {u"PdfCreatorLabel"_s, Text(m_pdfCreator)},
                   });
}

void TArventSubmissionReport::FormClose()
{
    // An empty source makes ShowSource load an empty page, so the window opens blank next time.
    m_source.clear();
    ShowSource();
}

void TArventSubmissionReport::GenerateBtnClick()
{
    // Cleared first, so a scan that throws leaves no older report behind for Save to write.
    m_source.clear();
    ReportInput input;
    m_program.FillReportProfile(input);

    // Without a directory source or table, the report holds only the profile part.
    if (const DirectoryTable* table = m_directories ? m_directories() : nullptr) {
        const QString profileFile = m_program.ProfileFile();
        // With no profile open, the submitted set is empty and no row counts as submitted.
        const SubmittedSet submitted = profileFile.isEmpty() ? SubmittedSet() : SubmittedSet::Load(profileFile);
        // For 5000 records the range is 0 to 4999; an empty table is clamped to 0 to 0.
        m_progress->setRange(0, qMax(0, table->RecordCount() - 1));
        m_progress->setValue(0);
        m_progress->show();
        // Repainting the bar for every one of many rows costs more than the
        // scan itself, so it follows in steps.
        const auto progress = [this](qsizetype row, qsizetype last) {
            // Only rows that are multiples of 1024 and the last row update the bar; if the last
            // row is 4999, it moves at 0, 1024, 2048, 3072, 4096 and 4999.
            if ((row & 0x3ff) == 0 || row == last)
                m_progress->setValue(int(row));
        };
        try {
            input.directories = ReportDirectoryRows(*table, submitted, progress);
        } catch (...) {
            // The bar is hidden before the error goes on, so a failed scan leaves no bar showing.
            m_progress->hide();
            throw;
        }
        m_progress->hide();
    }

    // The time is stamped into the input before the lines are built from it.
    StampReportNow(input);
    m_source = BuildReportLines(input);
    ShowSource();
}

void TArventSubmissionReport::ShowSource()
{
    if (m_source.isEmpty()) {
        m_browser->setHtml(QString());
        return;
    }
    // A document handed over as text is limited to 2 MB, so the report is
    // shown from a private temporary file instead.
    if (!m_shownDir) {
        m_shownDir = std::make_unique<QTemporaryDir>();
        if (!m_shownDir->isValid()) {
            m_shownDir.reset();
            throw Error(u"Unable to create a temporary folder for the report"_s);
        }
    }
    // A fresh name each time, so a load still reading the previous report
    // never sees its file change underneath it.
    const QString previous = m_shownDir->filePath(u"report-%1.html"_s.arg(m_shownCount));
    // With m_shownCount at 3, report-4 is written and report-3 removed; on the first call the
    // removed name report-0 was never written.
    const QString file = m_shownDir->filePath(u"report-%1.html"_s.arg(++m_shownCount));
    AtomicSave(file, JoinReport(m_source).toUtf8());
    // The old file is removed only after the new one has been written.
    QFile::remove(previous);
    m_browser->load(QUrl::fromLocalFile(file));
}

QString TArventSubmissionReport::ChooseTarget(const QString& filter, const QString& suffix)
{
    m_saveDialog->setNameFilter(filter);
    m_saveDialog->setDefaultSuffix(suffix);
    m_saveDialog->selectFile(u"Report"_s);

    QString path;
    // The hook receives the configured dialog and returns the chosen path; an empty path abandons.
    if (m_chooseFile) {
        path = m_chooseFile(*m_saveDialog);
    } else if (m_saveDialog->exec() == QDialog::Accepted) {
        path = m_saveDialog->selectedFiles().value(0);
    }
    if (path.isEmpty())
        return {};

    if (QFileInfo::exists(path)) {
        const QMessageBox::StandardButton answer = m_askOverwrite
            ? m_askOverwrite(path)
            : QMessageBox::question(this, u"Confirm"_s, u"Ok to overwrite?"_s,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // No, Cancel and any other answer abandon the save.
        if (answer != QMessageBox::Yes)
            return {};
    }
    return path;
}

void TArventSubmissionReport::SaveBtnClick()
{
    // The html suffix is added when the chosen name has none.
    const QString path = ChooseTarget(u"Html Document (*.html)"_s, u"html"_s);
    if (path.isEmpty())
        return;
    AtomicSave(path, JoinReport(m_source).toUtf8(), u"Cannot create file \""_s + path + u'"');
}

void TArventSubmissionReport::PrintBtnClick()
{
    // Held by a shared pointer so the connection below can keep it alive after this method
    // returns.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageOrientation(QPageLayout::Portrait);
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer must outlive the asynchronous print job.
    connect(m_browser, &QWebEngineView::printFinished, this, [printer](bool) {}, Qt::SingleShotConnection);
    // print returns at once; the single-shot printFinished connection keeps the printer until the
    // job ends and then releases it.
    m_browser->print(printer.get());
}

void TArventSubmissionReport::PdfBtnClick()
{
    const QString path = ChooseTarget(u"PDF Document (*.pdf)"_s, u"pdf"_s);
    if (path.isEmpty())
        return;
    // A4 portrait with 10 mm margins on every side.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
    // The callback may arrive after the dialog is gone; the file is still written then, but no
    // signal is sent.
    QPointer<TArventSubmissionReport> self(this);
    m_browser->page()->printToPdf(
        [self, path](const QByteArray& pdf) {
            bool ok = false;
            try {
                // An empty result counts as a failed print.
                if (pdf.isEmpty())
                    throw Error(u"Unable to print the report to \""_s + path + u'"');
                AtomicSave(path, pdf, u"Cannot create file \""_s + path + u'"');
                ok = true;
            } catch (const std::exception& e) {
                // The callback runs outside any guarded button handler, so its error is reported
                // here and the signal carries false.
                ReportHandlerError(QString::fromUtf8(e.what()));
            }
            if (self)
                emit self->pdfSaved(path, ok);
        },
        layout);
}

void TArventSubmissionReport::PdfCreatorLabelClick()
{
    // Opens the PDF printer page named in the endpoint table.
    OpenAddress(Endpoint(QString::fromLatin1(endpoint::PdfPrinterPage)));
}

void TArventSubmissionReport::PdfCreatorLabelMouseEnter()
{
    SetLinkColour(m_pdfCreator, kLinkHoverColour);
}

void TArventSubmissionReport::PdfCreatorLabelMouseLeave()
{
    SetLinkColour(m_pdfCreator, kLinkColour);
}

} // namespace velmora
