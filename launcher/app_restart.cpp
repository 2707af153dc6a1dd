// TAppRestart: the dialog that offers to restart the launcher after a change that needs it.
#include "app_restart.h"

#include "common/guarded.h"
#include "gui/apply_catalogue.h"
#include "launcher/launcher_pictures.h"
#include "ui_app_restart.h"

namespace velmora {

TAppRestart::TAppRestart(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TAppRestart>())
{
    // Runs before setupUi, so whatever it loads is in place when the form is built.
    LoadLauncherPictures();
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The handlers run through guarded, as the catalogue pass in showEvent does.
    connect(m_ui->RestartBtn, &QPushButton::clicked, this, guarded([this] { RestartBtnClick(); }));
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, guarded([this] { CancelBtnClick(); }));
    ApplyCatalogue();
}

TAppRestart::~TAppRestart() = default;

void TAppRestart::ApplyCatalogue()
{
    velmora::ApplyCatalogue(this, QStringLiteral("AppRestart"),
        {
            { QStringLiteral("Title"), Caption(this) },
            { QStringLiteral("MustRestartLabel"), Text(m_ui->MustRestartLabel) },
            { QStringLiteral("NowLaterLabel"), Text(m_ui->NowLaterLabel) },
            { QStringLiteral("RestartBtn"), Text(m_ui->RestartBtn) },
            { QStringLiteral("CancelBtn"), Text(m_ui->CancelBtn) },
        });
}

void TAppRestart::RestartBtnClick()
{
    // Only emits the signal: the dialog is not closed here, so the receiver decides what happens
    // next.
    emit RestartRequested();
}

void TAppRestart::CancelBtnClick()
{
    // Closing with reject makes exec return QDialog::Rejected.
    reject();
}

void TAppRestart::showEvent(QShowEvent* event)
{
    // Texts are applied again at each show, so a catalogue changed since creation is in effect by
    // the time the dialog appears.
    guarded([this] { ApplyCatalogue(); })();
    QDialog::showEvent(event);
}

} // namespace velmora
