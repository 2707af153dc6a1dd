// DeleteRecordDialog: the confirmation before the current record of one database is deleted.
#include "delete_record_dialog.h"

#include "common/guarded.h"
#include "gui/apply_catalogue.h"
#include "launcher/db_manager.h"
#include "launcher/db_table_page.h"
#include "launcher/launcher_pictures.h"
#include "ui_delete_record_dialog.h"

namespace velmora {

namespace {

// The texts for one kind of database: the Qt object name, the built-in window caption, and the
// catalogue key that translates that caption.
struct DialogTexts
{
    const char* name;
    const char* caption;
    const char* captionKey;
};

const DialogTexts& TextsOf(DatabaseKind kind)
{
    static const DialogTexts texts[] = {
        { "TArvent_Delete", "Atention!", "DeleteWebsiteDirectory" },
        { "TBrisel_Delete", "Delete Feed Directory", "DeleteFeedDirectory" },
        { "TCastrel_Delete", "Delete Download site", "DeleteDownloadSite" },
    };
    // The array is indexed by the enumerator's integer value, so its rows must stay in
    // DatabaseKind order and cover every kind that is passed in.
    return texts[int(kind)];
}

} // namespace

DeleteRecordDialog::DeleteRecordDialog(DatabaseKind kind, TDbManager* manager, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::DeleteRecordDialog>())
    , m_kind(kind)
    , m_manager(manager)
{
    LoadLauncherPictures();
    m_ui->setupUi(this);
    // Removes the help button from the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setObjectName(QLatin1String(TextsOf(kind).name));
    // The built-in caption shows until ApplyCatalogue replaces it when the dialog is shown.
    setWindowTitle(QLatin1String(TextsOf(kind).caption));
    connect(m_ui->YesBtn, &QPushButton::clicked, this, guarded([this] { YesBtnClick(); }));
    connect(m_ui->NoBtn, &QPushButton::clicked, this, guarded([this] { NoBtnClick(); }));
}

DeleteRecordDialog::~DeleteRecordDialog() = default;

void DeleteRecordDialog::ApplyCatalogue()
{
    // Reads the "Delete" section: the caption key depends on the kind, and the other three keys
    // are shared by all kinds.
    velmora::ApplyCatalogue(this, QStringLiteral("Delete"),
        {
            { QLatin1String(TextsOf(m_kind).captionKey), Caption(this) },
            { QStringLiteral("AreYouSure"), Text(m_ui->AreYouSure) },
            { QStringLiteral("No"), Text(m_ui->NoBtn) },
            { QStringLiteral("Yes"), Text(m_ui->YesBtn) },
        });
}

void DeleteRecordDialog::YesBtnClick()
{
    // The dialog closes whatever happens; a failure reaches the handler.
    struct Closer
    {
        QDialog* dialog;
        // accept() runs in the destructor, so it happens both after a normal delete and while an
        // exception from DeleteCurrent is leaving this method.
        ~Closer() { dialog->accept(); }
    } closer { this };
    m_manager->Page(m_kind)->DeleteCurrent();
}

void DeleteRecordDialog::NoBtnClick()
{
    reject();
}

void DeleteRecordDialog::showEvent(QShowEvent* event)
{
    // The texts are applied on every show, not once at construction.
    guarded([this] { ApplyCatalogue(); })();
    QDialog::showEvent(event);
}

} // namespace velmora
