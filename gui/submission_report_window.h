// SubmissionReportWindow: the submission report window shared by the submission programs.
#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QFileDialog;
class QTemporaryDir;
class QWebEngineView;

namespace Ui {
class SubmissionReportWindow;
}

namespace velmora {

class DirectoryTable;
class SubmissionProgram;

// The submission report window: generates the HTML report of the open
// profile and its submitted directories, shows it, saves it as HTML or PDF
// and prints it. One class serves the three programs; its object name is the
// program's report window name.
class SubmissionReportWindow : public QDialog
{
    Q_OBJECT

public:
    // The directory list the report scans (the selection window's table);
    // may return null when no database is loaded.
    using DirectorySource = std::function<const DirectoryTable*()>;

    SubmissionReportWindow(
        SubmissionProgram& program, DirectorySource directories, QWidget* parent = nullptr);
    ~SubmissionReportWindow() override;

    // The report buffer, one entry per HTML line.
    const QStringList& BrowserSource() const { return m_source; }
    QWebEngineView* ReportBrowser() const { return m_browser; }
    QFileDialog* SaveDialog() const { return m_saveDialog; }

    // Replaceable so tests need not answer modal dialogs. ChooseFile gets the
    // configured save dialog and returns the chosen path, empty on Cancel.
    using ChooseFile = std::function<QString(QFileDialog& dialog)>;
    using AskOverwrite = std::function<QMessageBox::StandardButton(const QString& path)>;
    void SetChooseFile(ChooseFile choose) { m_chooseFile = std::move(choose); }
    void SetAskOverwrite(AskOverwrite ask) { m_askOverwrite = std::move(ask); }

    // Handlers, public so the program and tests can drive them directly.
    void GenerateBtnClick();
    void SaveBtnClick();
    void PrintBtnClick();
    void PdfBtnClick();
    void PdfCreatorLabelClick();
    void PdfCreatorLabelMouseEnter();
    void PdfCreatorLabelMouseLeave();

signals:
    // The browser has finished loading what Generate or closing handed it.
    void reportShown(bool ok);
    // The PDF file of a Save as PDF click is written (or failed).
    void pdfSaved(const QString& path, bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FormShow();
    void FormClose();
    void ShowSource();
    // Save dialog and overwrite question for one kind of file; empty when
    // the user ends the action.
    QString ChooseTarget(const QString& filter, const QString& suffix);

    std::unique_ptr<Ui::SubmissionReportWindow> m_ui;
    SubmissionProgram& m_program;
    DirectorySource m_directories;
    QStringList m_source;
    std::unique_ptr<QTemporaryDir> m_shownDir;
    int m_shownCount = 0;

    ChooseFile m_chooseFile;
    AskOverwrite m_askOverwrite;

    QWebEngineView* m_browser = nullptr;
    QFileDialog* m_saveDialog = nullptr;
};

} // namespace velmora
