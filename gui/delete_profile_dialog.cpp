// DeleteProfileDialog: the catalogue, the open name, and Yes deleting through the profile row.
#include "gui/delete_profile_dialog.h"

#include <QMessageBox>
#include <QPalette>
#include <QShowEvent>
#include <QStyle>

#include "common/guarded.h"
#include "gui/apply_catalogue.h"
#include "gui/profile_row.h"
#include "ui_delete_profile_dialog.h"

using namespace Qt::StringLiterals;

namespace velmora {

DeleteProfileDialog::DeleteProfileDialog(ProfileRow* row, const DeleteDialogSetup& setup, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::DeleteProfileDialog>())
    , m_row(row)
    , m_setup(setup)
{
    // setupUi has to come first, because the lines below rename, retext and resize the widgets it
    // creates.
    m_ui->setupUi(this);
    setObjectName(setup.windowName);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_ui->NameLabel->setObjectName(setup.nameLabel);
    m_ui->QuestionLabel->setText(setup.question);
    m_ui->LogoImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    setFixedSize(setup.size);
    // The confirmation is designed on white, unlike the details window beneath it.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // Each handler goes through guarded, so an error escaping the handler ends there, by the
    // program's error policy, instead of leaving the slot.
    connect(m_ui->YesBtn, &QPushButton::clicked, this, guarded([this] { YesBtnClick(); }));
    connect(m_ui->NoBtn, &QPushButton::clicked, this, guarded([this] { NoBtnClick(); }));
    // The catalogue is applied once, here at creation, so its texts replace the design texts for
    // the whole life of the dialog.
    guarded([this] { FormCreate(); })();
}

DeleteProfileDialog::~DeleteProfileDialog() = default;

void DeleteProfileDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows the program makes, not those the window system makes spontaneously, refresh the
    // name, so each opening shows the profile that is open at that moment.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void DeleteProfileDialog::FormCreate()
{
    ApplyCatalogue(this, m_setup.section,
        {
            { u"Title"_s, Caption(this) },
            { u"QuestionLabel"_s, Text(m_ui->QuestionLabel) },
            { u"LooseLabel"_s, Text(m_ui->LooseLabel) },
            { u"YesBtn"_s, Text(m_ui->YesBtn) },
            { u"NoBtn"_s, Text(m_ui->NoBtn) },
        });
}

void DeleteProfileDialog::FormShow()
{
    m_ui->NameLabel->setText(m_row->OpenName() + u" ?"_s);
}

void DeleteProfileDialog::YesBtnClick()
{
    // A nonzero code means the file was not deleted. The code is appended to the failure text, so
    // a failedText of "Cannot delete: " with code 5 shows "Cannot delete: 5".
    const int code = m_row->DeleteOpenProfile();
    if (code != 0) {
        // Not exec(): the handler ends and the dialog stays open beneath it.
        const QString title = parentWidget() ? parentWidget()->windowTitle() : windowTitle();
        auto* box = new QMessageBox(
            QMessageBox::Warning, title, m_setup.failedText + QString::number(code), QMessageBox::Ok, this);
        box->setObjectName(u"DeleteFailedMessage"_s);
        // The box is a child of the dialog and deletes itself on closing, so no pointer to it
        // needs to be kept.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    // The dialog is accepted only after a successful delete; on failure it stays open with nothing
    // changed.
    accept();
}

void DeleteProfileDialog::NoBtnClick()
{
    reject();
}

} // namespace velmora
