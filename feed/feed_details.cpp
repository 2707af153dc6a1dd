// TFeedDetails: the feed details window's handlers and enabling rules, on the shared profile row.
#include "feed/feed_details.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStyle>

#include "common/catalogue.h"
#include "common/guarded.h"
#include "common/version.h"
#include "feed/brisel_program.h"
#include "gui/apply_catalogue.h"
#include "gui/catalogue_text.h"
#include "gui/delete_profile_dialog.h"
#include "gui/profile_row.h"
#include "gui/save_failure_notice.h"
#include "submission/fill_plan.h"
#include "submission/profile_store.h"
#include "ui_feed_details.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

// The catalogue section for this window's texts, its caption parts, its tool tips and the profile
// row's messages.
const QString kSection = u"FeedDetails"_s;
// This fixed caption is used after a deletion and is not read from the catalogue.
const QString kNoFeedCaption = u"Feed details | No Feed used!"_s;

ProfileRowSetup FeedRowSetup()
{
    // The shared ProfileRow receives this setup in FormCreate, along with the feed profile store.
    ProfileRowSetup setup;
    setup.nameEdit = u"FeedName"_s;
    setup.list = u"FeedList"_s;
    setup.existingLabel = u"ExistingLabel"_s;
    setup.openName = u"Feed"_s;
    setup.existingText = u"Saved feeds:"_s;
    setup.updateButton = true;
    setup.minNameLength = 3;
    setup.messageSection = kSection;
    return setup;
}

DeleteDialogSetup DeleteFeedSetup()
{
    DeleteDialogSetup setup;
    setup.windowName = u"TDeleteFeed"_s;
    setup.section = u"DeleteFeed"_s;
    // The constructor later finds this label by the same object name and makes it bold.
    setup.nameLabel = u"FeedLabel"_s;
    setup.question = u"Do you want to remove this feed profile:"_s;
    setup.failedText = u"Your feed profile was not succesfully removed, error = "_s;
    // The designed 346 x 109 is too small for the texts in this toolkit's fonts.
    setup.size = QSize(420, 150);
    return setup;
}

// Copies the item texts from top to bottom, so the newest description comes first because Add
// inserts at row 0. An empty list gives an empty QStringList.
QStringList Entries(const QListWidget* list)
{
    QStringList out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

} // namespace

TFeedDetails::TFeedDetails(QWidget* parent)
    : ProgramDetailsWindow(parent)
    , m_ui(std::make_unique<Ui::TFeedDetails>())
{
    // setupUi must run before anything else here touches m_ui's widgets.
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(742, 378);
    m_ui->NextBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));

    ProfileRow* row = m_ui->FeedsBar;
    // Every handler runs inside a guarded wrapper, as FormCreate, FormShow and FDescListClick do
    // below.
    connect(row, &ProfileRow::createClicked, this, guarded([this] { CreateBtnClick(); }));
    connect(row, &ProfileRow::profileChosen, this, guarded([this] { FeedListChange(); }));
    connect(row, &ProfileRow::loadClicked, this, guarded([this] { LoadBtnClick(); }));
    connect(row, &ProfileRow::updateClicked, this, guarded([this] { UpdateBtnClick(); }));
    connect(row, &ProfileRow::deleteClicked, this, guarded([this] { DeleteBtnClick(); }));
    connect(row, &ProfileRow::profileDeleted, this, guarded([this] { FeedDeleted(); }));
    // The row's name message goes straight to the label, with no handler in between.
    connect(row, &ProfileRow::nameMessageChanged, m_ui->NameMessage, &QLabel::setText);
    connect(
        m_ui->FeedDescription, &QLineEdit::textChanged, this, guarded([this] { FeedDescriptionChange(); }));
    connect(m_ui->AddDescBtn, &QToolButton::clicked, this, guarded([this] { AddDescBtnClick(); }));
    connect(m_ui->DelDescBtn, &QToolButton::clicked, this, guarded([this] { DelDescBtnClick(); }));
    connect(m_ui->NextBtn, &QPushButton::clicked, this, guarded([this] { NextBtnClick(); }));
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, guarded([this] { CloseBtnClick(); }));
    // Filtering the viewport lets a release over empty space reach FDescListClick with a null
    // item.
    m_ui->FDescList->viewport()->installEventFilter(this);

    guarded([this] { FormCreate(); })();
    // The dialog is built from the row only after FormCreate has set the row up.
    m_deleteDialog = new DeleteProfileDialog(row, DeleteFeedSetup(), this);
    // If the dialog has no child named FeedLabel, its fonts are left as they are.
    if (auto* name = m_deleteDialog->findChild<QLabel*>(u"FeedLabel"_s)) {
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
    }
}

TFeedDetails::~TFeedDetails() = default;

bool TFeedDetails::eventFilter(QObject* watched, QEvent* event)
{
    // After the press has updated the selection, as a list's click does.
    if (watched == m_ui->FDescList->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QListWidgetItem* item = m_ui->FDescList->itemAt(at);
        guarded([this, item] { FDescListClick(item); })();
    }
    // The event is never consumed here, so the list still handles the release itself.
    return ProgramDetailsWindow::eventFilter(watched, event);
}

void TFeedDetails::showEvent(QShowEvent* event)
{
    ProgramDetailsWindow::showEvent(event);
    // Only shows that come from the application, not from the window system such as an
    // un-minimise, re-read the catalogue texts and hints.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

// ---------------------------------------------------------------- values

QString TFeedDetails::FeedName() const
{
    // The row sets the open name in LoadFeedProfile through SetOpenName.
    return m_ui->FeedsBar->OpenName();
}

FeedProfile TFeedDetails::Values() const
{
    FeedProfile p;
    p.title = m_ui->FeedTitle->text();
    p.url = m_ui->FeedUrl->text();
    p.websiteUrl = m_ui->WebsiteUrl->text();
    p.keywords = m_ui->FeedKeys->text();
    p.author = m_ui->FeedAuthor->text();
    p.authorEmail = m_ui->AuthorEmail->text();
    p.descriptions = Entries(m_ui->FDescList);
    return p;
}

QStringList TFeedDetails::Descriptions() const
{
    return Entries(m_ui->FDescList);
}

// Seven entries: "Feed" under a plain key, and each field under its FillSource name.
QHash<QString, QString> TFeedDetails::CurrentFillValues() const
{
    return {
        { u"Feed"_s, FeedName() },
        { QString::fromUtf16(FillSource::FeedTitle), m_ui->FeedTitle->text() },
        { QString::fromUtf16(FillSource::FeedUrl), m_ui->FeedUrl->text() },
        { QString::fromUtf16(FillSource::FeedKeys), m_ui->FeedKeys->text() },
        { QString::fromUtf16(FillSource::WebsiteUrl), m_ui->WebsiteUrl->text() },
        { QString::fromUtf16(FillSource::AuthorEmail), m_ui->AuthorEmail->text() },
        { QString::fromUtf16(FillSource::FeedAuthor), m_ui->FeedAuthor->text() },
    };
}

ProfileRow* TFeedDetails::Row() const
{
    return m_ui->FeedsBar;
}

// ---------------------------------------------------------------- routines

void TFeedDetails::SaveFeedProfile()
{
    // A failed save is said in the main window's status bar, as is a done one.
    AnnouncingFailure(SavedData::Profile, [this] { velmora::SaveFeedProfile(FeedName(), Values()); });
}

// Both the Load button and a choice in the list come here, and every field is overwritten from the
// file.
void TFeedDetails::LoadFeedProfile()
{
    ProfileRow* row = m_ui->FeedsBar;
    // Read first: a name from a hand-edited list that cannot be a feed's
    // file name opens nothing.
    const FeedProfile p = velmora::LoadFeedProfile(row->ChosenName());
    // The open name changes only after the read has returned.
    row->SetOpenName(row->ChosenName());
    m_ui->FeedAuthor->setText(p.author);
    m_ui->AuthorEmail->setText(p.authorEmail);
    m_ui->WebsiteUrl->setText(p.websiteUrl);
    m_ui->FeedKeys->setText(p.keywords);
    m_ui->FeedTitle->setText(p.title);
    m_ui->FeedUrl->setText(p.url);
    // The list is cleared first so that descriptions from the previously open feed do not pile up.
    m_ui->FDescList->clear();
    m_ui->FDescList->addItems(p.descriptions);
    SetFeedCaption();
    OpenFeedState();
    ApplyNextRule();
}

void TFeedDetails::ApplyNextRule()
{
    // Next needs at least one description. Deleting the last entry disables it again.
    m_ui->NextBtn->setEnabled(m_ui->FDescList->count() > 0);
}

void TFeedDetails::SetFeedCaption()
{
    QHash<QString, QString> texts;
    // If the catalogue gives Title "Feed details" and Feed "Feed: ", a feed named News is
    // captioned "Feed details | Feed: News". If the section cannot be read, the caption is the
    // bare name.
    if (ReadCatalogueSection(kSection, { u"Title"_s, u"Feed"_s }, &texts))
        setWindowTitle(texts.value(u"Title"_s) + u" | "_s + texts.value(u"Feed"_s) + FeedName());
    else
        setWindowTitle(FeedName());
}

void TFeedDetails::OpenFeedState()
{
    // This is the same enabling that CreateBtnClick does by hand.
    m_ui->FeedsBar->SetProfileCommandsEnabled(true);
    m_ui->FeedInfoBox->setEnabled(true);
}

void TFeedDetails::AlignLabelColumns()
{
    // The row and the group below share their label column, whatever the language.
    int width = m_ui->FeedsBar->LabelColumnHint();
    // The width is the largest of the row's hint and these six labels. For example, a hint of 90
    // with a widest label of 120 sets both columns to 120. DescriptionLabel is not counted.
    for (QLabel* label : { m_ui->TitleLabel, m_ui->UrlLabel, m_ui->NameLabel, m_ui->EmailLabel,
             m_ui->WebsiteUrlLabel, m_ui->KeywordsLabel })
        width = qMax(width, label->sizeHint().width());
    m_ui->FeedsBar->SetLabelColumnWidth(width);
    m_ui->FeedInfoGrid->setColumnMinimumWidth(0, width);
}

// ---------------------------------------------------------------- handlers

void TFeedDetails::FormCreate()
{
    m_ui->FeedsBar->Setup(FeedProfileStore(), FeedRowSetup());
}

void TFeedDetails::FormShow()
{
    // Each entry pairs a catalogue key with the widget's current text. Keys and object names can
    // differ: AuthorLabel maps to NameLabel.
    std::vector<CatalogueEntry> entries = { { u"Title"_s, Caption(this) } };
    const std::vector<CatalogueEntry> row = m_ui->FeedsBar->CatalogueEntries({
        u"Feeds"_s,
        u"CreateNewLabel"_s,
        u"Create"_s,
        u"SavedFeeds"_s,
        u"LoadBtn"_s,
        u"UpdateBtn"_s,
        u"DeleteBtn"_s,
    });
    entries.insert(entries.end(), row.begin(), row.end());
    entries.insert(entries.end(),
        {
            { u"FeedInfo"_s, Text(m_ui->FeedInfoBox) },
            { u"TitleLabel"_s, Text(m_ui->TitleLabel) },
            { u"UrlLabel"_s, Text(m_ui->UrlLabel) },
            { u"AuthorLabel"_s, Text(m_ui->NameLabel) },
            { u"EmailLabel"_s, Text(m_ui->EmailLabel) },
            { u"WebsiteUrlLabel"_s, Text(m_ui->WebsiteUrlLabel) },
            { u"DescriptionLabel"_s, Text(m_ui->DescriptionLabel) },
            { u"KeywordsLabel"_s, Text(m_ui->KeywordsLabel) },
            { u"CloseBtn"_s, Text(m_ui->CloseBtn) },
            { u"NextBtn"_s, Text(m_ui->NextBtn) },
        });
    ApplyCatalogue(this, kSection, entries);
    // This runs after ApplyCatalogue, because the label size hints depend on the translated texts.
    AlignLabelColumns();
    // Tool tips of our own; a catalogue without them keeps the English.
    SetHints(this, kSection,
        {
            { u"FeedName"_s, u"The name of a new feed; press Enter or Create to make it."_s },
            { u"FeedList"_s, u"Your saved feeds; choosing one opens it."_s },
            { u"FeedTitle"_s, u"The feed's title, as the feed directories list it."_s },
            { u"FeedUrl"_s, u"The address of the RSS feed itself, beginning with http:// or https://."_s },
            { u"FeedAuthor"_s, u"Your name, for the forms that ask for the feed's author."_s },
            { u"AuthorEmail"_s,
                u"The e-mail address directories may write to; many send a link to confirm the submission."_s },
            { u"WebsiteUrl"_s, u"The address of the site the feed belongs to."_s },
            { u"FeedKeys"_s, u"Words people search for to find the feed, separated by commas."_s },
            { u"FeedDescription"_s, u"A description of the feed; press + to put it in the list below."_s },
            { u"FDescList"_s,
                u"The descriptions to choose from: each directory gets one of them, picked at random."_s },
        });
}

void TFeedDetails::FeedDescriptionChange()
{
    // At least two characters are needed: "a" leaves Add disabled, and "ab" enables it.
    m_ui->AddDescBtn->setEnabled(m_ui->FeedDescription->text().size() >= 2);
}

void TFeedDetails::FDescListClick(QListWidgetItem* item)
{
    // A release over empty space disables Delete and leaves the edit as it is.
    if (!item) {
        m_ui->DelDescBtn->setEnabled(false);
        return;
    }
    // Copying the text in can enable Add, and Add does not compare against the list, so pressing
    // it inserts a second, equal entry.
    m_ui->FeedDescription->setText(item->text());
    m_ui->DelDescBtn->setEnabled(true);
}

void TFeedDetails::AddDescBtnClick()
{
    // Each added description is saved to the feed's file at once, at the top of the list.
    m_ui->FDescList->insertItem(0, m_ui->FeedDescription->text());
    m_ui->FeedDescription->clear();
    SaveFeedProfile();
    ApplyNextRule();
}

void TFeedDetails::DelDescBtnClick()
{
    const QList<QListWidgetItem*> selected = m_ui->FDescList->selectedItems();
    if (selected.isEmpty())
        return;
    // takeItem hands the item back without freeing it, so it is deleted here. Only the first
    // selected item is removed.
    delete m_ui->FDescList->takeItem(m_ui->FDescList->row(selected.first()));
    m_ui->FDescList->clearSelection();
    // Delete stays enabled after this, so a second press finds no selection and returns at the
    // check above.
    m_ui->FDescList->setCurrentItem(nullptr);
    SaveFeedProfile();
    ApplyNextRule();
    // Clearing the edit fires textChanged, which disables Add.
    m_ui->FeedDescription->clear();
}

void TFeedDetails::CreateBtnClick()
{
    ProfileRow* row = m_ui->FeedsBar;
    const QString name = row->NewName();
    // The name becomes a file name; a refused one writes nothing.
    if (!row->AcceptNewName(name))
        return;
    // The name is added to the row before the fields are cleared and the file is created.
    row->AddProfile(name);
    for (QLineEdit* edit : { m_ui->FeedTitle, m_ui->FeedUrl, m_ui->FeedAuthor, m_ui->AuthorEmail,
             m_ui->WebsiteUrl, m_ui->FeedKeys, m_ui->FeedDescription })
        edit->clear();
    m_ui->FDescList->clear();
    CreateFeedProfileFile(name);
    SetFeedCaption();
    row->SetProfileCommandsEnabled(true);
    row->ClearNewName();
    m_ui->FeedInfoBox->setEnabled(true);
    // A new feed has an empty description list, so Next starts out disabled.
    ApplyNextRule();
}

void TFeedDetails::LoadBtnClick()
{
    LoadFeedProfile();
}

void TFeedDetails::FeedListChange()
{
    // Choosing a feed in the list opens it at once, the same as Load.
    LoadFeedProfile();
}

void TFeedDetails::UpdateBtnClick()
{
    // Saves the fields as they are, without reloading them.
    SaveFeedProfile();
}

void TFeedDetails::DeleteBtnClick()
{
    // The dialog runs modally and returns when it closes.
    m_deleteDialog->exec();
}

void TFeedDetails::FeedDeleted()
{
    // The row has cleared the choice and the open name and disabled Load,
    // Update and Delete; the fields keep their texts.
    m_ui->FeedInfoBox->setEnabled(false);
    // Next is disabled even if descriptions remain in the list, because no feed is open any more.
    m_ui->NextBtn->setEnabled(false);
    setWindowTitle(kNoFeedCaption);
}

void TFeedDetails::NextBtnClick()
{
    // The save comes first, so the windows opened next read the saved file. The caption is the
    // application title, the short version text, then " [ Feed: News ]" for a feed named News.
    SaveFeedProfile();
    emit mainCaptionChanged(
        BriselTraits().applicationTitle + u' ' + ShortVersionText() + u" [ Feed: "_s + FeedName() + u" ]"_s);
    close();
    // The window closes first; only then are the select and report commands enabled and the
    // selection window requested.
    emit mainCommandsEnabled(kSelectCommands | kReportCommands, true);
    emit selectionRequested();
}

void TFeedDetails::CloseBtnClick()
{
    // Close does not save, so unsaved edits stay only in the fields.
    close();
}

} // namespace velmora
