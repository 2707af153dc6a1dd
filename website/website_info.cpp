// TWebsiteInfo: the website details window's handlers, its saving rules and its catalogue.
#include "website/website_info.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

#include "common/catalogue.h"
#include "common/guarded.h"
#include "common/settings.h"
#include "common/version.h"
#include "gui/apply_catalogue.h"
#include "gui/catalogue_text.h"
#include "gui/delete_profile_dialog.h"
#include "gui/profile_row.h"
#include "gui/save_failure_notice.h"
#include "submission/fill_plan.h"
#include "submission/profile_store.h"
#include "ui_website_info.h"
#include "website/arvent_program.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

// Catalogue section for this window's texts and hints, also given to the profile row as the
// section for its messages.
const QString kSection = u"WebsiteInfo"_s;
// Caption set after a deletion, when no profile is open.
const QString kNoProfileCaption = u"Website Info | No profile used!"_s;

// Copies the item texts in list order, top row first; an empty list gives an empty QStringList.
QStringList Entries(const QListWidget* list)
{
    QStringList out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Object names and texts handed to ProfileRow::Setup by FormCreate, so the row finds its name
// edit, list and label in this window's form.
ProfileRowSetup RowSetup()
{
    ProfileRowSetup setup;
    setup.nameEdit = u"arventName"_s;
    setup.list = u"ProfileList"_s;
    setup.existingLabel = u"ExistingLabel"_s;
    setup.openName = u"Project"_s;
    setup.existingText = u"Existing profiles:"_s;
    setup.messageSection = kSection;
    return setup;
}

// Names, catalogue section, texts and the fixed 420 by 150 size for the DeleteProfileDialog made
// in the constructor.
DeleteDialogSetup DeleteSetup()
{
    DeleteDialogSetup setup;
    setup.windowName = u"TDeleteProfileInfo"_s;
    setup.section = u"DeleteProfileDialog"_s;
    setup.nameLabel = u"ProfileLabel"_s;
    setup.question = u"Do you want to remove this website profile:"_s;
    setup.failedText = u"Your website profile was not succesfully removed, error = "_s;
    setup.size = QSize(420, 150);
    return setup;
}

// Removes the selected entry and leaves the list without a selection.
bool RemoveSelected(QListWidget* list)
{
    // Returns false when nothing is selected, so the callers skip their save.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return false;
    // takeItem only detaches the item, so the delete frees it; with several items selected, only
    // the first is removed.
    delete list->takeItem(list->row(selected.first()));
    list->clearSelection();
    list->setCurrentItem(nullptr);
    return true;
}

} // namespace

TWebsiteInfo::TWebsiteInfo(QWidget* parent)
    : ProgramDetailsWindow(parent)
    , m_ui(std::make_unique<Ui::TWebsiteInfo>())
{
    // The generated form must exist before m_row and the event filters can refer to its widgets.
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(719, 487);
    m_row = m_ui->ProfileBar;
    m_ui->NextBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    // A mouse press into any of these edits saves the profile, through eventFilter and
    // ProfileEditClick.
    m_savingEdits = { m_ui->AuthorName, m_ui->AuthorPhone, m_ui->WebsiteUrl, m_ui->WebsiteKeywords,
        m_ui->AuthorEmail, m_ui->AuthorCity, m_ui->WebsiteTitle, m_ui->WebsiteDescription,
        m_ui->ExtraThumbnail, m_ui->ExtraRssTitle, m_ui->ExtraRSSAdress };
    for (QLineEdit* edit : std::as_const(m_savingEdits))
        edit->installEventFilter(this);
    // A list widget receives its mouse events on its viewport, so the filter is installed there
    // and not on the list.
    m_ui->TitleList->viewport()->installEventFilter(this);
    m_ui->DescriptionList->viewport()->installEventFilter(this);
    ConnectHandlers();
    guarded([this] { FormCreate(); })();
    // Made after FormCreate, so the row it is given has already been set up.
    m_deleteDialog = new DeleteProfileDialog(m_row, DeleteSetup(), this);
}

TWebsiteInfo::~TWebsiteInfo() = default;

void TWebsiteInfo::ConnectHandlers()
{
    connect(m_row, &ProfileRow::nameMessageChanged, m_ui->NameMessage, &QLabel::setText);
    // Each handler is connected with this as context, so the connection ends when the window is
    // destroyed.
    connect(m_row, &ProfileRow::createClicked, this, guarded([this] { CreateBtnClick(); }));
    // A choice in the list is first a click, then a change: the open profile
    // is saved before the chosen one is loaded.
    connect(m_row, &ProfileRow::profileChosen, this, guarded([this] { ProfileListClick(); }));
    // Qt calls the slots of one signal in the order they were connected, which keeps the save in
    // ProfileListClick ahead of this load.
    connect(m_row, &ProfileRow::profileChosen, this, guarded([this] { ProfileListChange(); }));
    connect(m_row, &ProfileRow::loadClicked, this, guarded([this] { LoadBtnClick(); }));
    connect(m_row, &ProfileRow::deleteClicked, this, guarded([this] { DeleteBtnClick(); }));
    connect(m_row, &ProfileRow::profileDeleted, this, guarded([this] { ProfileDeleted(); }));
    // Each keystroke re-checks the length rule that enables the matching add button.
    connect(m_ui->WebsiteTitle, &QLineEdit::textChanged, this, guarded([this] { WebsiteTitleChange(); }));
    connect(m_ui->WebsiteDescription, &QLineEdit::textChanged, this,
        guarded([this] { WebsiteDescriptionChange(); }));
    connect(m_ui->AddTitleBtn, &QToolButton::clicked, this, guarded([this] { AddTitleBtnClick(); }));
    connect(m_ui->AddDescBtn, &QToolButton::clicked, this, guarded([this] { AddDescBtnClick(); }));
    connect(m_ui->DelTitleBtn, &QToolButton::clicked, this, guarded([this] { DelTitleBtnClick(); }));
    connect(m_ui->DelDescBtn, &QToolButton::clicked, this, guarded([this] { DelDescBtnClick(); }));
    connect(m_ui->NextBtn, &QPushButton::clicked, this, guarded([this] { NextBtnClick(); }));
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    // Every way of closing ends in finished().
    connect(this, &QDialog::finished, this, guarded([this] { FormClose(); }));
}

bool TWebsiteInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Enter in the title or description box adds it, as its button does.
        const int key = static_cast<QKeyEvent*>(event)->key();
        const std::pair<QLineEdit*, QToolButton*> adders[] = {
            { m_ui->WebsiteTitle, m_ui->AddTitleBtn },
            { m_ui->WebsiteDescription, m_ui->AddDescBtn },
        };
        for (const auto& [edit, button] : adders) {
            // Returning true consumes Enter even when the add button is disabled, so the key goes
            // no further.
            if (watched == edit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                if (button->isEnabled())
                    button->click();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // The press is not consumed: the edit still gets focus and the cursor, but only after the
        // profile has been saved.
        for (QLineEdit* edit : std::as_const(m_savingEdits)) {
            if (watched == edit && edit->isEnabled())
                guarded([this] { ProfileEditClick(); })();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // After the press has updated the selection, as a list's click does.
        if (watched == m_ui->TitleList->viewport())
            guarded([this] { TitleListClick(); })();
        else if (watched == m_ui->DescriptionList->viewport())
            guarded([this] { DescriptionListClick(); })();
    }
    return ProgramDetailsWindow::eventFilter(watched, event);
}

void TWebsiteInfo::showEvent(QShowEvent* event)
{
    ProgramDetailsWindow::showEvent(event);
    // A spontaneous show from the window system, such as restoring a minimized window, does not
    // run FormShow.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

// ---------------------------------------------------------------- values

QString TWebsiteInfo::ProjectName() const
{
    return m_row->OpenName();
}

QString TWebsiteInfo::ProfileFile() const
{
    return WebsiteProfileFile(ProjectName());
}

// The title and description edits are not read; only the entries already added to the two lists
// become the profile's titles and descriptions.
WebsiteProfile TWebsiteInfo::Values() const
{
    WebsiteProfile p;
    p.authorName = m_ui->AuthorName->text();
    p.authorPhone = m_ui->AuthorPhone->text();
    p.authorCity = m_ui->AuthorCity->text();
    p.authorEmail = m_ui->AuthorEmail->text();
    p.websiteUrl = m_ui->WebsiteUrl->text();
    p.websiteKeywords = m_ui->WebsiteKeywords->text();
    p.titles = Entries(m_ui->TitleList);
    p.descriptions = Entries(m_ui->DescriptionList);
    p.extraThumbnail = m_ui->ExtraThumbnail->text();
    p.extraRssTitle = m_ui->ExtraRssTitle->text();
    p.extraRssAdress = m_ui->ExtraRSSAdress->text();
    return p;
}

// Keys are the fill plan's FillSource names plus "Project"; titles and descriptions are left out
// and are given by Titles and Descriptions.
QHash<QString, QString> TWebsiteInfo::CurrentFillValues() const
{
    const WebsiteProfile p = Values();
    return {
        { u"Project"_s, ProjectName() },
        { QString::fromUtf16(FillSource::AuthorName), p.authorName },
        { QString::fromUtf16(FillSource::AuthorPhone), p.authorPhone },
        { QString::fromUtf16(FillSource::AuthorCity), p.authorCity },
        { QString::fromUtf16(FillSource::AuthorEmail), p.authorEmail },
        { QString::fromUtf16(FillSource::WebsiteUrl), p.websiteUrl },
        { QString::fromUtf16(FillSource::WebsiteKeywords), p.websiteKeywords },
        { QString::fromUtf16(FillSource::ExtraThumbnail), p.extraThumbnail },
        { QString::fromUtf16(FillSource::ExtraRssTitle), p.extraRssTitle },
        { QString::fromUtf16(FillSource::ExtraRSSAdress), p.extraRssAdress },
    };
}

QStringList TWebsiteInfo::Titles() const
{
    return Entries(m_ui->TitleList);
}

QStringList TWebsiteInfo::Descriptions() const
{
    return Entries(m_ui->DescriptionList);
}

// ---------------------------------------------------------------- helpers

void TWebsiteInfo::Save()
{
    // Writes the values on screen under the open name through SaveWebsiteProfile, with
    // AnnouncingFailure told that the data is SavedData::Profile. Unlike SaveOpenProfile, it does
    // not check that a name is open.
    AnnouncingFailure(SavedData::Profile, [this] { SaveWebsiteProfile(ProjectName(), Values()); });
}

bool TWebsiteInfo::OpenProfile(const QString& name)
{
    // Returns false when the row cannot choose the name, and then nothing on screen changes.
    if (!m_row->Choose(name))
        return false;
    // Loads the chosen profile the same way a choice in the list does, but without the save in
    // ProfileListClick.
    ProfileListChange();
    // The main window as after closing this window with the profile open.
    emit mainCaptionChanged(ArventTraits().applicationTitle + u" [ "_s + ProjectName() + u" ]"_s);
    emit mainCommandsEnabled(kSelectCommands | kReportCommands, true);
    return true;
}

void TWebsiteInfo::SaveOpenProfile()
{
    // The checked form of Save: with no profile open, nothing is written.
    if (!ProjectName().isEmpty())
        Save();
}

// The lists are replaced whole; the title and description edits keep what they held.
void TWebsiteInfo::ShowValues(const WebsiteProfile& p)
{
    m_ui->AuthorName->setText(p.authorName);
    m_ui->AuthorPhone->setText(p.authorPhone);
    m_ui->AuthorCity->setText(p.authorCity);
    m_ui->AuthorEmail->setText(p.authorEmail);
    m_ui->WebsiteUrl->setText(p.websiteUrl);
    m_ui->WebsiteKeywords->setText(p.websiteKeywords);
    m_ui->TitleList->clear();
    m_ui->TitleList->addItems(p.titles);
    m_ui->DescriptionList->clear();
    m_ui->DescriptionList->addItems(p.descriptions);
    m_ui->ExtraThumbnail->setText(p.extraThumbnail);
    m_ui->ExtraRssTitle->setText(p.extraRssTitle);
    m_ui->ExtraRSSAdress->setText(p.extraRssAdress);
}

// For example, an open profile with two titles and no description leaves Next disabled until a
// description is added.
void TWebsiteInfo::ApplyNextRule()
{
    // A session records into the open profile: no Next without one.
    m_ui->NextBtn->setEnabled(
        !ProjectName().isEmpty() && m_ui->TitleList->count() > 0 && m_ui->DescriptionList->count() > 0);
}

// With catalogue texts Title "Website Info" and Profile "Profile: " and the open name shop, the
// caption is "Website Info | Profile: shop", because the name follows the Profile text directly.
// When the section cannot be read, the caption is just the name.
void TWebsiteInfo::SetProfileCaption()
{
    QHash<QString, QString> texts;
    if (ReadCatalogueSection(kSection, { u"Title"_s, u"Profile"_s }, &texts))
        setWindowTitle(texts.value(u"Title"_s) + u" | "_s + texts.value(u"Profile"_s) + ProjectName());
    else
        setWindowTitle(ProjectName());
}

void TWebsiteInfo::SetGroupsEnabled(bool enabled)
{
    // Turned off by CloseProfile, by ProfileDeleted and by a change of choice that leaves no
    // profile chosen.
    m_ui->MainGroup->setEnabled(enabled);
    m_ui->ExtraGroup->setEnabled(enabled);
}

void TWebsiteInfo::AlignLabelColumns()
{
    // The row and the two groups share their label columns, whatever the language.
    auto widest = [](std::initializer_list<QLabel*> labels) {
        int w = 0;
        for (QLabel* l : labels)
            w = qMax(w, l->sizeHint().width());
        return w;
    };
    // Column 0 of both grids holds the left labels and column 3 the right ones. For example, a row
    // hint of 90 and a widest left label of 110 give 110 to column 0 of both grids and to the
    // row's label column.
    const int left = qMax(m_row->LabelColumnHint(),
        widest({ m_ui->OwnerNameLabel, m_ui->OwnerPhoneLabel, m_ui->WebsiteUrlLabel, m_ui->WebsiteTitleLabel,
            m_ui->ThumbUrlLabel }));
    const int right = widest({ m_ui->OwnerMailLabel, m_ui->OwnerLocationLabel, m_ui->WebsiteKeywordsLabel,
        m_ui->WebsiteDescriptionLabel, m_ui->FeedTitleLabel, m_ui->FeedUrlLabel });
    for (QGridLayout* grid : { m_ui->MainGroupGrid, m_ui->ExtraGroupGrid }) {
        grid->setColumnMinimumWidth(0, left);
        grid->setColumnMinimumWidth(3, right);
    }
    m_row->SetLabelColumnWidth(left);
}

// ---------------------------------------------------------------- handlers

void TWebsiteInfo::FormCreate()
{
    // The row gets the profile store and the names from RowSetup once, when the window is built.
    m_row->Setup(WebsiteProfileStore(), RowSetup());
}

void TWebsiteInfo::FormShow()
{
    QString title;
    QString noProfile;
    // The row supplies the catalogue entries for its own widgets under these keys, and this
    // window's entries are appended after them.
    std::vector<CatalogueEntry> entries = m_row->CatalogueEntries({ .bar = u"ProfileBar"_s,
        .createNew = u"CreateNewLabel"_s,
        .create = u"CreateBtn"_s,
        .existing = u"ExistingLabel"_s,
        .load = u"LoadBtn"_s,
        .deleteKey = u"DeleteBtn"_s });
    entries.insert(entries.end(),
        {
            { u"Title"_s, Store(title) },
            { u"NoProfile"_s, Store(noProfile) },
            { u"MainGroup"_s, Text(m_ui->MainGroup) },
            { u"OwnerNameLabel"_s, Text(m_ui->OwnerNameLabel) },
            { u"OwnerPhoneLabel"_s, Text(m_ui->OwnerPhoneLabel) },
            { u"WebsiteUrlLabel"_s, Text(m_ui->WebsiteUrlLabel) },
            { u"WebsiteKeywordsLabel"_s, Text(m_ui->WebsiteKeywordsLabel) },
            { u"OwnerMailLabel"_s, Text(m_ui->OwnerMailLabel) },
            { u"OwnerLocationLabel"_s, Text(m_ui->OwnerLocationLabel) },
            { u"WebsiteTitleLabel"_s, Text(m_ui->WebsiteTitleLabel) },
            { u"WebsiteDescriptionLabel"_s, Text(m_ui->WebsiteDescriptionLabel) },
            { u"ExtraGroup"_s, Text(m_ui->ExtraGroup) },
            { u"ThumbUrlLabel"_s, Text(m_ui->ThumbUrlLabel) },
            { u"FeedTitleLabel"_s, Text(m_ui->FeedTitleLabel) },
            { u"FeedUrlLabel"_s, Text(m_ui->FeedUrlLabel) },
            { u"CloseBtn"_s, Text(m_ui->CloseBtn) },
            { u"NextBtn"_s, Text(m_ui->NextBtn) },
        });
    ApplyCatalogue(this, kSection, entries);
    // Runs after the texts are applied, because the label widths depend on the translated texts.
    AlignLabelColumns();
    // Tool tips of our own; a catalogue without them keeps the English.
    SetHints(this, kSection,
        {
            { u"arventName"_s, u"The name of a new profile; press Enter or Create to make it."_s },
            { u"ProfileList"_s, u"Your saved profiles; choosing one opens it."_s },
            { u"AuthorName"_s,
                u"Your name, for the forms that ask for the site's owner or a contact person."_s },
            { u"AuthorEmail"_s,
                u"The e-mail address directories may write to; many send a link to confirm the submission."_s },
            { u"AuthorPhone"_s, u"A telephone number, for the forms that ask for one."_s },
            { u"AuthorCity"_s, u"Your town or city, for the forms that ask where you are."_s },
            { u"WebsiteUrl"_s, u"The address of the site to submit, beginning with http:// or https://."_s },
            { u"WebsiteKeywords"_s, u"Words people search for to find the site, separated by commas."_s },
            { u"WebsiteTitle"_s, u"A title for the site; press Enter or + to put it in the list below."_s },
            { u"WebsiteDescription"_s,
                u"A description of the site; press Enter or + to put it in the list below."_s },
            { u"TitleList"_s,
                u"The titles to choose from: each directory gets one of them, picked at random."_s },
            { u"DescriptionList"_s,
                u"The descriptions to choose from: each directory gets one of them, picked at random."_s },
            { u"ExtraThumbnail"_s,
                u"The address of a small picture of the site, for the directories that show one."_s },
            { u"ExtraRssTitle"_s, u"The title of the site's RSS feed, if it has one."_s },
            { u"ExtraRSSAdress"_s, u"The address of the site's RSS feed, if it has one."_s },
        });
    // Without a catalogue the caption keeps its last text.
    if (!CurrentCatalogueFile().isEmpty())
        setWindowTitle(title + u" | "_s + noProfile);
}

// Runs for every close of the window; with no profile chosen, it returns before saving or
// signalling.
void TWebsiteInfo::FormClose()
{
    if (m_row->ChosenIndex() < 0)
        return;
    Save();
    // With the profile shop open, the main caption becomes the application title followed by " [
    // shop ]", and both command groups are turned on.
    emit mainCaptionChanged(ArventTraits().applicationTitle + u" [ "_s + ProjectName() + u" ]"_s);
    emit mainCommandsEnabled(kSelectCommands | kReportCommands, true);
}

void TWebsiteInfo::CreateBtnClick()
{
    const QString name = m_row->NewName();
    // The name becomes a file name; a refused one writes nothing.
    if (!m_row->AcceptNewName(name))
        return;
    // The edits of the open profile are written before its fields are emptied.
    SaveOpenProfile();
    // The new name is added to the row's list before the fields are emptied for it.
    m_row->AddProfile(name);

    for (QLineEdit* edit : { m_ui->AuthorName, m_ui->AuthorPhone, m_ui->AuthorCity, m_ui->AuthorEmail,
             m_ui->WebsiteUrl, m_ui->WebsiteKeywords, m_ui->WebsiteTitle, m_ui->WebsiteDescription,
             m_ui->ExtraThumbnail, m_ui->ExtraRssTitle, m_ui->ExtraRSSAdress })
        edit->clear();
    m_ui->TitleList->clear();
    m_ui->DescriptionList->clear();

    // The new profile's file is made while its fields are empty.
    CreateWebsiteProfileFile(name);

    SetProfileCaption();
    m_row->SetProfileCommandsEnabled(true);
    m_row->ClearNewName();
    SetGroupsEnabled(true);
    // A new profile has no titles or descriptions, so Next stays disabled here.
    ApplyNextRule();
}

void TWebsiteInfo::ProfileListClick()
{
    // Writes the values still on screen under the name still open, before ProfileListChange
    // switches to the chosen profile.
    Save();
    // With no profile chosen, only the report commands are turned on.
    if (m_row->ChosenIndex() < 0)
        emit mainCommandsEnabled(kReportCommands, true);
}

void TWebsiteInfo::ProfileListChange()
{
    // The chosen name becomes the open name first, because LoadWebsiteProfile and the caption both
    // go through ProjectName.
    m_row->SetOpenName(m_row->ChosenName());
    ShowValues(LoadWebsiteProfile(ProjectName()));
    SetProfileCaption();
    const bool selected = m_row->ChosenIndex() >= 0;
    m_row->SetProfileCommandsEnabled(selected);
    // Next first follows the choice alone; ApplyNextRule below then also requires at least one
    // title and one description.
    m_ui->NextBtn->setEnabled(selected);
    SetGroupsEnabled(selected);
    // The select commands follow the choice, and the report commands are turned on either way.
    emit mainCommandsEnabled(kSelectCommands, selected);
    emit mainCommandsEnabled(kReportCommands, true);
    ApplyNextRule();
}

void TWebsiteInfo::LoadBtnClick()
{
    // Like ProfileListChange, but with no save first and no signal to the main window, and it
    // always enables the profile controls.
    m_row->SetOpenName(m_row->ChosenName());
    ShowValues(LoadWebsiteProfile(ProjectName()));
    SetProfileCaption();
    m_row->SetProfileCommandsEnabled(true);
    SetGroupsEnabled(true);
    ApplyNextRule();
}

void TWebsiteInfo::DeleteBtnClick()
{
    // Modal. The deletion itself belongs to the dialog and the row, and ProfileDeleted runs when
    // the row emits profileDeleted.
    m_deleteDialog->exec();
}

void TWebsiteInfo::ProfileDeleted()
{
    // The report commands are left as they were; only the select commands are turned off.
    SetGroupsEnabled(false);
    m_ui->NextBtn->setEnabled(false);
    setWindowTitle(kNoProfileCaption);
    emit mainCommandsEnabled(kSelectCommands, false);
}

void TWebsiteInfo::WebsiteTitleChange()
{
    // At least two characters are needed: "a" leaves the add button disabled and "ab" enables it.
    // The length counts UTF-16 code units.
    m_ui->AddTitleBtn->setEnabled(m_ui->WebsiteTitle->text().size() >= 2);
}

void TWebsiteInfo::WebsiteDescriptionChange()
{
    m_ui->AddDescBtn->setEnabled(m_ui->WebsiteDescription->text().size() >= 2);
}

void TWebsiteInfo::TitleListClick()
{
    // Runs on any mouse release over the list, whether or not an item was hit; an empty selection
    // disables Del.
    const QList<QListWidgetItem*> selected = m_ui->TitleList->selectedItems();
    if (selected.isEmpty()) {
        m_ui->DelTitleBtn->setEnabled(false);
        return;
    }
    // The selected title is copied into the edit, where it can be changed and added again.
    m_ui->WebsiteTitle->setText(selected.first()->text());
    m_ui->DelTitleBtn->setEnabled(true);
}

void TWebsiteInfo::DescriptionListClick()
{
    const QList<QListWidgetItem*> selected = m_ui->DescriptionList->selectedItems();
    if (selected.isEmpty()) {
        m_ui->DelDescBtn->setEnabled(false);
        return;
    }
    m_ui->WebsiteDescription->setText(selected.first()->text());
    m_ui->DelDescBtn->setEnabled(true);
}

void TWebsiteInfo::AddTitleBtnClick()
{
    // The newest entry goes on top; clearing the edit then disables the add button through
    // WebsiteTitleChange, because the text is now empty.
    m_ui->TitleList->insertItem(0, m_ui->WebsiteTitle->text());
    m_ui->WebsiteTitle->clear();
    // Each change to the lists is written at once.
    Save();
    ApplyNextRule();
}

void TWebsiteInfo::AddDescBtnClick()
{
    // Works as for titles: newest on top, edit cleared, profile saved and Next re-checked.
    m_ui->DescriptionList->insertItem(0, m_ui->WebsiteDescription->text());
    m_ui->WebsiteDescription->clear();
    Save();
    ApplyNextRule();
}

void TWebsiteInfo::DelTitleBtnClick()
{
    // With nothing selected, nothing is removed and nothing is saved.
    if (!RemoveSelected(m_ui->TitleList))
        return;
    Save();
    ApplyNextRule();
}

void TWebsiteInfo::DelDescBtnClick()
{
    if (!RemoveSelected(m_ui->DescriptionList))
        return;
    Save();
    ApplyNextRule();
}

void TWebsiteInfo::NextBtnClick()
{
    // With no profile open, nothing is saved or signalled.
    if (ProjectName().isEmpty())
        return;
    Save();
    const ProgramTraits& traits = ArventTraits();
    // This caption adds the short version text between the application title and the profile name.
    emit mainCaptionChanged(
        traits.applicationTitle + u' ' + ShortVersionText() + u" [ "_s + ProjectName() + u" ]"_s);
    emit mainCommandsEnabled(kSelectCommands | kReportCommands, true);
    // This window closes once the selection window has been dealt with.
    QPointer<TWebsiteInfo> self(this);
    emit selectionRequested();
    if (self)
        close();
}

void TWebsiteInfo::Button2Click()
{
    // Closing ends in finished, so FormClose saves the open profile.
    close();
}

void TWebsiteInfo::ProfileEditClick()
{
    // A press into another edit writes what was typed into the edit just left.
    Save();
}

// ---------------------------------------------------------------- outside callers

void TWebsiteInfo::CloseProfile()
{
    // The edits are written first; a failed write is said and logged, and
    // the profile closes all the same, as the user asked.
    guarded([this] { SaveOpenProfile(); })();
    // The open name is cleared only after the save, because Save writes under ProjectName.
    m_row->SetOpenName(QString());
    for (QLineEdit* edit : { m_ui->AuthorName, m_ui->AuthorPhone, m_ui->WebsiteUrl, m_ui->WebsiteKeywords,
             m_ui->AuthorEmail, m_ui->AuthorCity, m_ui->ExtraThumbnail, m_ui->ExtraRssTitle,
             m_ui->ExtraRSSAdress, m_ui->WebsiteTitle, m_ui->WebsiteDescription })
        edit->clear();
    m_ui->TitleList->clear();
    m_ui->DescriptionList->clear();
    m_row->ClearChoice();
    m_row->SetProfileCommandsEnabled(false);
    // The Del buttons change only on a click in their list, so all four list buttons are switched
    // off here.
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_ui->AddTitleBtn, m_ui->AddDescBtn, m_ui->DelTitleBtn, m_ui->DelDescBtn })
        w->setEnabled(false);
    // Nothing to edit and no Next until a profile is opened again.
    SetGroupsEnabled(false);
    m_ui->NextBtn->setEnabled(false);
    // A fixed English caption, not taken from the catalogue.
    setWindowTitle(u"Website Info | No profile Used"_s);
}

} // namespace velmora
