#include "website/website_info.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/catalogue.h"
#include "gui/apply_catalogue.h"
#include "common/guarded.h"
#include "common/settings.h"
#include "website/delete_profile_info.h"
#include "submission/fill_plan.h"
#include "gui/main_window_commands.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

// A handler that ignores the signal's arguments, wrapped so no error escapes.
template <typename F> auto Handler(F f)
{
    return guarded([f](auto&&...) { f(); });
}

const QString kSection = u"WebsiteInfo"_s;
const QString kNoProfileCaption = u"Website Info | No profile used!"_s;

template <typename T> T* Named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel* NewLabel(const QString& name, const QString& text, QWidget* buddy = nullptr)
{
    auto* label = Named(new QLabel(text), name);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QToolButton* SmallButton(const QString& name, const QString& text)
{
    auto* button = Named(new QToolButton, name);
    button->setText(text);
    button->setFixedSize(24, 24);
    button->setEnabled(false);
    return button;
}

QStringList Entries(const QListWidget* list)
{
    QStringList out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

} // namespace

TWebsiteInfo::TWebsiteInfo(MainWindowCommands* commands, QWidget* parent)
    : QDialog(parent)
    , m_commands(commands)
{
    setObjectName(u"TWebsiteInfo"_s);
    setWindowTitle(kNoProfileCaption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    BuildControls();
    setFixedSize(719, 487);
    m_deleteDialog = new TDeleteProfileInfo(this);
    ConnectHandlers();
    guarded([this] { FormCreate(); })();
}

TWebsiteInfo::~TWebsiteInfo() = default;

void TWebsiteInfo::BuildControls()
{
    // Profile row.
    m_profileBar = Named(new QGroupBox(u"Profiles"_s), u"ProfileBar"_s);
    m_arventName = Named(new QLineEdit, u"arventName"_s);
    m_createNewLabel = NewLabel(u"CreateNewLabel"_s, u"Create new:"_s, m_arventName);
    m_createBtn = Named(new QPushButton(u"Create"_s), u"CreateBtn"_s);
    m_createBtn->setEnabled(false);
    m_profileList = Named(new QComboBox, u"ProfileList"_s);
    m_profileList->setEditable(false);
    m_profileList->setMinimumWidth(130);
    m_arventName->setMinimumWidth(130);
    m_existingLabel = NewLabel(u"ExistingLabel"_s, u"Existing profiles:"_s, m_profileList);
    m_loadBtn = Named(new QPushButton(u"    Load"_s), u"LoadBtn"_s);
    m_loadBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_loadBtn->setEnabled(false);
    m_deleteBtn = Named(new QPushButton(u"  Delete"_s), u"DeleteBtn"_s);
    m_deleteBtn->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_deleteBtn->setEnabled(false);

    auto* barLayout = new QGridLayout(m_profileBar);
    barLayout->setVerticalSpacing(4);
    barLayout->addWidget(m_createNewLabel, 0, 0);
    barLayout->addWidget(m_arventName, 0, 1);
    barLayout->addWidget(m_createBtn, 0, 2);
    barLayout->addWidget(m_existingLabel, 1, 0);
    barLayout->addWidget(m_profileList, 1, 1);
    barLayout->addWidget(m_loadBtn, 1, 2);
    barLayout->addWidget(m_deleteBtn, 1, 3);
    barLayout->setColumnStretch(1, 1);
    for (QPushButton* b : { m_createBtn, m_loadBtn, m_deleteBtn })
        b->setMinimumWidth(100);

    // Website and owner.
    m_mainGroup = Named(new QGroupBox(u"Website and owner informations:"_s), u"MainGroup"_s);
    m_mainGroup->setEnabled(false);
    m_authorName = Named(new QLineEdit, u"AuthorName"_s);
    m_authorPhone = Named(new QLineEdit, u"AuthorPhone"_s);
    m_websiteUrl = Named(new QLineEdit(u"http://"_s), u"WebsiteUrl"_s);
    m_websiteKeywords = Named(new QLineEdit, u"WebsiteKeywords"_s);
    m_authorEmail = Named(new QLineEdit, u"AuthorEmail"_s);
    m_authorCity = Named(new QLineEdit, u"AuthorCity"_s);
    m_websiteTitle = Named(new QLineEdit, u"WebsiteTitle"_s);
    m_websiteDescription = Named(new QLineEdit, u"WebsiteDescription"_s);
    m_ownerNameLabel = NewLabel(u"OwnerNameLabel"_s, u"Owner Name:"_s, m_authorName);
    m_ownerPhoneLabel = NewLabel(u"OwnerPhoneLabel"_s, u"Owner Phone no.:"_s, m_authorPhone);
    m_websiteUrlLabel = NewLabel(u"WebsiteUrlLabel"_s, u"Website URL:"_s, m_websiteUrl);
    m_websiteKeywordsLabel = NewLabel(u"WebsiteKeywordsLabel"_s, u"Website Keywords:"_s, m_websiteKeywords);
    m_ownerMailLabel = NewLabel(u"OwnerMailLabel"_s, u"Owner E-mail adress:"_s, m_authorEmail);
    m_ownerLocationLabel = NewLabel(u"OwnerLocationLabel"_s, u"Owner Location:"_s, m_authorCity);
    m_websiteTitleLabel = NewLabel(u"WebsiteTitleLabel"_s, u"Website Title:"_s, m_websiteTitle);
    m_websiteDescriptionLabel
        = NewLabel(u"WebsiteDescriptionLabel"_s, u"Website Description:"_s, m_websiteDescription);
    m_addTitleBtn = SmallButton(u"AddTitleBtn"_s, u"+"_s);
    m_delTitleBtn = SmallButton(u"DelTitleBtn"_s, QString(QChar(0x2212)));
    m_addDescBtn = SmallButton(u"AddDescBtn"_s, u"+"_s);
    m_delDescBtn = SmallButton(u"DelDescBtn"_s, QString(QChar(0x2212)));
    m_titleList = Named(new QListWidget, u"TitleList"_s);
    m_descriptionList = Named(new QListWidget, u"DescriptionList"_s);

    auto* mainLayout = new QGridLayout(m_mainGroup);
    mainLayout->setHorizontalSpacing(8);
    mainLayout->addWidget(m_ownerNameLabel, 0, 0);
    mainLayout->addWidget(m_authorName, 0, 1);
    mainLayout->addWidget(m_ownerMailLabel, 0, 3);
    mainLayout->addWidget(m_authorEmail, 0, 4);
    mainLayout->addWidget(m_ownerPhoneLabel, 1, 0);
    mainLayout->addWidget(m_authorPhone, 1, 1);
    mainLayout->addWidget(m_ownerLocationLabel, 1, 3);
    mainLayout->addWidget(m_authorCity, 1, 4);
    mainLayout->addWidget(m_websiteUrlLabel, 2, 0);
    mainLayout->addWidget(m_websiteUrl, 2, 1);
    mainLayout->addWidget(m_websiteKeywordsLabel, 2, 3);
    mainLayout->addWidget(m_websiteKeywords, 2, 4);

    auto inputRow = [](QLineEdit* edit, QToolButton* add, QToolButton* del) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(edit, 1);
        row->addWidget(add);
        row->addWidget(del);
        return row;
    };
    mainLayout->addWidget(m_websiteTitleLabel, 3, 0);
    mainLayout->addLayout(inputRow(m_websiteTitle, m_addTitleBtn, m_delTitleBtn), 3, 1);
    mainLayout->addWidget(m_websiteDescriptionLabel, 3, 3);
    mainLayout->addLayout(inputRow(m_websiteDescription, m_addDescBtn, m_delDescBtn), 3, 4);
    mainLayout->addWidget(m_titleList, 4, 0, 1, 2);
    mainLayout->addWidget(m_descriptionList, 4, 3, 1, 2);
    mainLayout->setColumnMinimumWidth(2, 12);
    mainLayout->setColumnStretch(1, 1);
    mainLayout->setColumnStretch(4, 1);
    mainLayout->setRowStretch(4, 1);

    // Extra.
    m_extraGroup = Named(new QGroupBox(u"Extra Info:"_s), u"ExtraGroup"_s);
    m_extraGroup->setEnabled(false);
    m_extraThumbnail = Named(new QLineEdit(u"http://"_s), u"ExtraThumbnail"_s);
    m_extraRssTitle = Named(new QLineEdit, u"ExtraRssTitle"_s);
    m_extraRssAdress = Named(new QLineEdit(u"http://"_s), u"ExtraRSSAdress"_s);
    m_thumbUrlLabel = NewLabel(u"ThumbUrlLabel"_s, u"Thumbnail URL:"_s, m_extraThumbnail);
    m_thumbNote = NewLabel(u"ThumbNoteLabel"_s, u"Max. 120x90 px."_s);
    m_thumbNote->setEnabled(false);
    m_feedTitleLabel = NewLabel(u"FeedTitleLabel"_s, u"RSS Feed title:"_s, m_extraRssTitle);
    m_feedUrlLabel = NewLabel(u"FeedUrlLabel"_s, u"RSS Feed URL:"_s, m_extraRssAdress);

    auto* extraLayout = new QGridLayout(m_extraGroup);
    extraLayout->setHorizontalSpacing(8);
    auto* thumbRow = new QHBoxLayout;
    thumbRow->addWidget(m_extraThumbnail, 1);
    thumbRow->addWidget(m_thumbNote);
    extraLayout->addWidget(m_thumbUrlLabel, 0, 0);
    extraLayout->addLayout(thumbRow, 0, 1);
    extraLayout->addWidget(m_feedTitleLabel, 0, 3);
    extraLayout->addWidget(m_extraRssTitle, 0, 4);
    extraLayout->addWidget(m_feedUrlLabel, 1, 3);
    extraLayout->addWidget(m_extraRssAdress, 1, 4);
    extraLayout->setColumnMinimumWidth(2, 12);
    extraLayout->setColumnStretch(1, 1);
    extraLayout->setColumnStretch(4, 1);

    m_barGrid = barLayout;
    m_mainGrid = mainLayout;
    m_extraGrid = extraLayout;

    // Bottom row.
    m_project = Named(new QLineEdit, u"Project"_s);
    m_project->setVisible(false);
    m_nameMessage = Named(new QLabel, u"NameMessage"_s);
    m_nameMessage->setStyleSheet(u"color: #b00020;"_s);
    m_nameMessage->setWordWrap(true);
    m_closeBtn = Named(new QPushButton(u"Close"_s), u"CloseBtn"_s);
    m_closeBtn->setAutoDefault(false);
    m_nextBtn = Named(new QPushButton(u"Next"_s), u"NextBtn"_s);
    m_nextBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    // Puts the picture to the right of the text.
    m_nextBtn->setLayoutDirection(Qt::RightToLeft);
    m_nextBtn->setAutoDefault(false);
    m_nextBtn->setEnabled(false);
    for (QPushButton* b : { m_createBtn, m_loadBtn, m_deleteBtn })
        b->setAutoDefault(false);
    m_closeBtn->setMinimumWidth(90);
    m_nextBtn->setMinimumWidth(90);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_project);
    bottom->addWidget(m_nameMessage, 1);
    bottom->addWidget(m_closeBtn);
    bottom->addWidget(m_nextBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_profileBar);
    layout->addWidget(m_mainGroup, 1);
    layout->addWidget(m_extraGroup);
    layout->addLayout(bottom);

    m_savingEdits
        = { m_authorName, m_authorPhone, m_websiteUrl, m_websiteKeywords, m_authorEmail, m_authorCity,
              m_websiteTitle, m_websiteDescription, m_extraThumbnail, m_extraRssTitle, m_extraRssAdress };
    for (QLineEdit* edit : std::as_const(m_savingEdits))
        edit->installEventFilter(this);
    m_titleList->viewport()->installEventFilter(this);
    m_descriptionList->viewport()->installEventFilter(this);
}

void TWebsiteInfo::ConnectHandlers()
{
    connect(m_arventName, &QLineEdit::textChanged, this, Handler([this] { arventNameChange(); }));
    connect(m_createBtn, &QPushButton::clicked, this, Handler([this] { CreateBtnClick(); }));
    // A choice in the list is first a click, then a change: the open profile
    // is saved before the chosen one is loaded.
    connect(m_profileList, &QComboBox::activated, this, Handler([this] { ProfileListClick(); }));
    connect(m_profileList, &QComboBox::activated, this, Handler([this] { ProfileListChange(); }));
    connect(m_loadBtn, &QPushButton::clicked, this, Handler([this] { LoadBtnClick(); }));
    connect(m_deleteBtn, &QPushButton::clicked, this, Handler([this] { DeleteBtnClick(); }));
    connect(m_websiteTitle, &QLineEdit::textChanged, this, Handler([this] { WebsiteTitleChange(); }));
    connect(
        m_websiteDescription, &QLineEdit::textChanged, this, Handler([this] { WebsiteDescriptionChange(); }));
    connect(m_addTitleBtn, &QToolButton::clicked, this, Handler([this] { AddTitleBtnClick(); }));
    connect(m_addDescBtn, &QToolButton::clicked, this, Handler([this] { AddDescBtnClick(); }));
    connect(m_delTitleBtn, &QToolButton::clicked, this, Handler([this] { DelTitleBtnClick(); }));
    connect(m_delDescBtn, &QToolButton::clicked, this, Handler([this] { DelDescBtnClick(); }));
    connect(m_nextBtn, &QPushButton::clicked, this, Handler([this] { NextBtnClick(); }));
    connect(m_closeBtn, &QPushButton::clicked, this, Handler([this] { Button2Click(); }));
    // Every way of closing ends in finished().
    connect(this, &QDialog::finished, this, Handler([this] { FormClose(); }));
}

bool TWebsiteInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (QLineEdit* edit : std::as_const(m_savingEdits)) {
            if (watched == edit && edit->isEnabled())
                guarded([this] { ProfileEditClick(); })();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // After the press has updated the selection, as a list's click does.
        if (watched == m_titleList->viewport())
            guarded([this] { TitleListClick(); })();
        else if (watched == m_descriptionList->viewport())
            guarded([this] { DescriptionListClick(); })();
    }
    return QDialog::eventFilter(watched, event);
}

void TWebsiteInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

// ---------------------------------------------------------------- values

QString TWebsiteInfo::ProjectName() const
{
    return m_project->text();
}

QString TWebsiteInfo::ProfileFile() const
{
    return WebsiteProfileFile(m_project->text());
}

WebsiteProfile TWebsiteInfo::Values() const
{
    WebsiteProfile p;
    p.authorName = m_authorName->text();
    p.authorPhone = m_authorPhone->text();
    p.authorCity = m_authorCity->text();
    p.authorEmail = m_authorEmail->text();
    p.websiteUrl = m_websiteUrl->text();
    p.websiteKeywords = m_websiteKeywords->text();
    p.titles = Entries(m_titleList);
    p.descriptions = Entries(m_descriptionList);
    p.extraThumbnail = m_extraThumbnail->text();
    p.extraRssTitle = m_extraRssTitle->text();
    p.extraRssAdress = m_extraRssAdress->text();
    return p;
}

QHash<QString, QString> TWebsiteInfo::CurrentFillValues() const
{
    const WebsiteProfile p = Values();
    return {
        { u"Project"_s, m_project->text() },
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
    return Entries(m_titleList);
}

QStringList TWebsiteInfo::Descriptions() const
{
    return Entries(m_descriptionList);
}

// ---------------------------------------------------------------- helpers

void TWebsiteInfo::Save()
{
    SaveWebsiteProfile(m_project->text(), Values());
}

void TWebsiteInfo::ShowValues(const WebsiteProfile& p)
{
    m_authorName->setText(p.authorName);
    m_authorPhone->setText(p.authorPhone);
    m_authorCity->setText(p.authorCity);
    m_authorEmail->setText(p.authorEmail);
    m_websiteUrl->setText(p.websiteUrl);
    m_websiteKeywords->setText(p.websiteKeywords);
    m_titleList->clear();
    m_titleList->addItems(p.titles);
    m_descriptionList->clear();
    m_descriptionList->addItems(p.descriptions);
    m_extraThumbnail->setText(p.extraThumbnail);
    m_extraRssTitle->setText(p.extraRssTitle);
    m_extraRssAdress->setText(p.extraRssAdress);
}

void TWebsiteInfo::ApplyNextRule()
{
    m_nextBtn->setEnabled(m_titleList->count() > 0 && m_descriptionList->count() > 0);
}

void TWebsiteInfo::SetProfileCaption()
{
    QHash<QString, QString> texts;
    if (ReadCatalogueSection(kSection, { u"Title"_s, u"Profile"_s }, &texts))
        setWindowTitle(texts.value(u"Title"_s) + u" | "_s + texts.value(u"Profile"_s) + m_project->text());
    else
        setWindowTitle(m_project->text());
}

void TWebsiteInfo::SetGroupsEnabled(bool enabled)
{
    m_mainGroup->setEnabled(enabled);
    m_extraGroup->setEnabled(enabled);
}

QStringList TWebsiteInfo::ProfileNames() const
{
    QStringList names;
    for (int i = 0; i < m_profileList->count(); ++i)
        names.append(m_profileList->itemText(i));
    return names;
}

void TWebsiteInfo::AlignLabelColumns()
{
    // The two groups share their label columns, whatever the language.
    auto widest = [](std::initializer_list<QLabel*> labels) {
        int w = 0;
        for (QLabel* l : labels)
            w = qMax(w, l->sizeHint().width());
        return w;
    };
    const int left = widest({ m_createNewLabel, m_existingLabel, m_ownerNameLabel, m_ownerPhoneLabel,
        m_websiteUrlLabel, m_websiteTitleLabel, m_thumbUrlLabel });
    const int right = widest({ m_ownerMailLabel, m_ownerLocationLabel, m_websiteKeywordsLabel,
        m_websiteDescriptionLabel, m_feedTitleLabel, m_feedUrlLabel });
    for (QGridLayout* grid : { m_mainGrid, m_extraGrid }) {
        grid->setColumnMinimumWidth(0, left);
        grid->setColumnMinimumWidth(3, right);
    }
    m_barGrid->setColumnMinimumWidth(0, left);
}

void TWebsiteInfo::ShowNameMessage(const QString& text)
{
    m_nameMessage->setText(text);
}

// ---------------------------------------------------------------- handlers

void TWebsiteInfo::FormCreate()
{
    m_profileList->addItems(ReadProfileList());
    m_profileList->setCurrentIndex(-1);
}

void TWebsiteInfo::FormShow()
{
    QString title;
    QString noProfile;
    ApplyCatalogue(this, kSection,
        {
            { u"Title"_s, Store(title) },
            { u"NoProfile"_s, Store(noProfile) },
            { u"ProfileBar"_s, Text(m_profileBar) },
            { u"CreateNewLabel"_s, Text(m_createNewLabel) },
            { u"CreateBtn"_s, Text(m_createBtn) },
            { u"ExistingLabel"_s, Text(m_existingLabel) },
            { u"LoadBtn"_s, Text(m_loadBtn) },
            { u"DeleteBtn"_s, Text(m_deleteBtn) },
            { u"MainGroup"_s, Text(m_mainGroup) },
            { u"OwnerNameLabel"_s, Text(m_ownerNameLabel) },
            { u"OwnerPhoneLabel"_s, Text(m_ownerPhoneLabel) },
            { u"WebsiteUrlLabel"_s, Text(m_websiteUrlLabel) },
            { u"WebsiteKeywordsLabel"_s, Text(m_websiteKeywordsLabel) },
            { u"OwnerMailLabel"_s, Text(m_ownerMailLabel) },
            { u"OwnerLocationLabel"_s, Text(m_ownerLocationLabel) },
            { u"WebsiteTitleLabel"_s, Text(m_websiteTitleLabel) },
            { u"WebsiteDescriptionLabel"_s, Text(m_websiteDescriptionLabel) },
            { u"ExtraGroup"_s, Text(m_extraGroup) },
            { u"ThumbUrlLabel"_s, Text(m_thumbUrlLabel) },
            { u"FeedTitleLabel"_s, Text(m_feedTitleLabel) },
            { u"FeedUrlLabel"_s, Text(m_feedUrlLabel) },
            { u"CloseBtn"_s, Text(m_closeBtn) },
            { u"NextBtn"_s, Text(m_nextBtn) },
        });
    AlignLabelColumns();
    // Without a catalogue the caption keeps its last text.
    if (!CurrentCatalogueFile().isEmpty())
        setWindowTitle(title + u" | "_s + noProfile);
}

void TWebsiteInfo::FormClose()
{
    if (m_profileList->currentIndex() < 0)
        return;
    Save();
    if (m_commands) {
        m_commands->setMainCaption(m_commands->applicationTitle() + u" [ "_s + m_project->text() + u" ]"_s);
        m_commands->setSelectEnabled(true);
        m_commands->setReportEnabled(true);
    }
}

void TWebsiteInfo::arventNameChange()
{
    m_createBtn->setEnabled(m_arventName->text().size() >= 3);
    m_nameMessage->clear();
}

void TWebsiteInfo::CreateBtnClick()
{
    const QString name = m_arventName->text();
    // The name becomes a file name; a refused one writes nothing.
    const ProfileNameProblem problem = CheckProfileName(name, ProfileNames());
    if (problem != ProfileNameProblem::None) {
        static const char16_t* const keys[]
            = { u"", u"NameEmpty", u"NameInvalid", u"NameReserved", u"NameExists" };
        const QString key = QString::fromUtf16(keys[int(problem)]);
        QHash<QString, QString> texts;
        ReadCatalogueSection(kSection, { key }, &texts);
        const QString text = texts.value(key);
        ShowNameMessage(text.isEmpty() ? ProfileNameProblemText(problem) : text);
        return;
    }

    const QString previousProject = m_project->text();
    m_project->setText(name);
    m_profileList->addItem(name);
    try {
        WriteProfileList(ProfileNames());
    } catch (...) {
        // Nothing was stored: the list on screen stays what the file holds.
        m_profileList->removeItem(m_profileList->count() - 1);
        m_project->setText(previousProject);
        throw;
    }
    m_profileList->setCurrentIndex(m_profileList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));

    for (QLineEdit* edit :
        { m_authorName, m_authorPhone, m_authorCity, m_authorEmail, m_websiteUrl, m_websiteKeywords,
            m_websiteTitle, m_websiteDescription, m_extraThumbnail, m_extraRssTitle, m_extraRssAdress })
        edit->clear();
    m_titleList->clear();
    m_descriptionList->clear();

    CreateWebsiteProfileFile(name);

    SetProfileCaption();
    m_loadBtn->setEnabled(true);
    m_deleteBtn->setEnabled(true);
    m_arventName->clear();
    SetGroupsEnabled(true);
    ApplyNextRule();
}

void TWebsiteInfo::ProfileListClick()
{
    Save();
    if (m_profileList->currentIndex() < 0 && m_commands)
        m_commands->setReportEnabled(true);
}

void TWebsiteInfo::ProfileListChange()
{
    m_project->setText(m_profileList->currentText());
    ShowValues(LoadWebsiteProfile(m_project->text()));
    SetProfileCaption();
    const bool selected = m_profileList->currentIndex() >= 0;
    m_loadBtn->setEnabled(selected);
    m_deleteBtn->setEnabled(selected);
    m_nextBtn->setEnabled(selected);
    SetGroupsEnabled(selected);
    if (m_commands) {
        m_commands->setSelectEnabled(selected);
        m_commands->setReportEnabled(true);
    }
    ApplyNextRule();
}

void TWebsiteInfo::LoadBtnClick()
{
    m_project->setText(m_profileList->currentText());
    ShowValues(LoadWebsiteProfile(m_project->text()));
    SetProfileCaption();
    m_loadBtn->setEnabled(true);
    m_deleteBtn->setEnabled(true);
    SetGroupsEnabled(true);
    ApplyNextRule();
}

void TWebsiteInfo::DeleteBtnClick()
{
    m_deleteDialog->exec();
}

void TWebsiteInfo::WebsiteTitleChange()
{
    m_addTitleBtn->setEnabled(m_websiteTitle->text().size() >= 2);
}

void TWebsiteInfo::WebsiteDescriptionChange()
{
    m_addDescBtn->setEnabled(m_websiteDescription->text().size() >= 2);
}

void TWebsiteInfo::TitleListClick()
{
    const QList<QListWidgetItem*> selected = m_titleList->selectedItems();
    if (selected.isEmpty()) {
        m_delTitleBtn->setEnabled(false);
        return;
    }
    m_websiteTitle->setText(selected.first()->text());
    m_delTitleBtn->setEnabled(true);
}

void TWebsiteInfo::DescriptionListClick()
{
    const QList<QListWidgetItem*> selected = m_descriptionList->selectedItems();
    if (selected.isEmpty()) {
        m_delDescBtn->setEnabled(false);
        return;
    }
    m_websiteDescription->setText(selected.first()->text());
    m_delDescBtn->setEnabled(true);
}

void TWebsiteInfo::AddTitleBtnClick()
{
    m_titleList->insertItem(0, m_websiteTitle->text());
    m_websiteTitle->clear();
    Save();
    ApplyNextRule();
}

void TWebsiteInfo::AddDescBtnClick()
{
    m_descriptionList->insertItem(0, m_websiteDescription->text());
    m_websiteDescription->clear();
    Save();
    ApplyNextRule();
}

namespace {
// Removes the selected entry and leaves the list without a selection.
bool RemoveSelected(QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return false;
    delete list->takeItem(list->row(selected.first()));
    list->clearSelection();
    list->setCurrentItem(nullptr);
    return true;
}
} // namespace

void TWebsiteInfo::DelTitleBtnClick()
{
    if (!RemoveSelected(m_titleList))
        return;
    Save();
    ApplyNextRule();
}

void TWebsiteInfo::DelDescBtnClick()
{
    if (!RemoveSelected(m_descriptionList))
        return;
    Save();
    ApplyNextRule();
}

void TWebsiteInfo::NextBtnClick()
{
    Save();
    if (m_commands) {
        m_commands->setMainCaption(m_commands->applicationTitle() + u' ' + m_commands->versionText()
            + u" [ "_s + m_project->text() + u" ]"_s);
        m_commands->setSelectEnabled(true);
        m_commands->setReportEnabled(true);
    }
    // This window closes once the selection window has been dealt with.
    QPointer<TWebsiteInfo> self(this);
    if (m_commands)
        m_commands->openSelection();
    if (self)
        close();
}

void TWebsiteInfo::Button2Click()
{
    close();
}

void TWebsiteInfo::ProfileEditClick()
{
    Save();
}

// ---------------------------------------------------------------- outside callers

void TWebsiteInfo::CloseProfile()
{
    m_project->clear();
    for (QLineEdit* edit :
        { m_authorName, m_authorPhone, m_websiteUrl, m_websiteKeywords, m_authorEmail, m_authorCity,
            m_extraThumbnail, m_extraRssTitle, m_extraRssAdress, m_websiteTitle, m_websiteDescription })
        edit->clear();
    m_titleList->clear();
    m_descriptionList->clear();
    m_profileList->setCurrentIndex(-1);
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_loadBtn, m_deleteBtn, m_addTitleBtn, m_addDescBtn, m_delTitleBtn, m_delDescBtn })
        w->setEnabled(false);
    setWindowTitle(u"Website Info | No profile Used"_s);
}

QString TWebsiteInfo::DeleteOpenProfile()
{
    QStringList names = ProfileNames();
    const QString message = DeleteWebsiteProfile(m_project->text(), names, m_profileList->currentIndex());
    if (!message.isEmpty())
        return message;
    m_profileList->clear();
    m_profileList->addItems(names);
    m_profileList->setCurrentIndex(-1);
    m_project->clear();
    m_loadBtn->setEnabled(false);
    m_deleteBtn->setEnabled(false);
    SetGroupsEnabled(false);
    m_nextBtn->setEnabled(false);
    setWindowTitle(kNoProfileCaption);
    return {};
}

} // namespace velmora
