// DeleteProfileDialog: asks before the open profile of a details window is deleted.
#pragma once

#include <memory>

#include <QDialog>
#include <QSize>
#include <QString>

namespace Ui {
class DeleteProfileDialog;
}

namespace velmora {

class ProfileRow;

// How one program names and words its delete dialog.
struct DeleteDialogSetup
{
    QString windowName;
    QString section; // catalogue section, applied once at creation
    QString nameLabel; // shows the open name + " ?"
    QString question; // design text of QuestionLabel
    // Shown with the system's error code when the file cannot be deleted.
    QString failedText;
    QSize size;
};

// The confirmation of a profile's deletion. Yes deletes through the row of
// the details window; when the file cannot be deleted the message (with the
// code) is shown over the dialog, which stays open with nothing changed.
class DeleteProfileDialog final : public QDialog
{
    Q_OBJECT

public:
    DeleteProfileDialog(ProfileRow* row, const DeleteDialogSetup& setup, QWidget* parent);
    ~DeleteProfileDialog() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void YesBtnClick();
    void NoBtnClick();

    std::unique_ptr<Ui::DeleteProfileDialog> m_ui;
    ProfileRow* m_row;
    DeleteDialogSetup m_setup;
};

} // namespace velmora
