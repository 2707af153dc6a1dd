// ProfileRow: the list of saved profiles, the name rule for new ones, and the row's enabling rules.
#include "gui/profile_row.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QStyle>

#include "common/catalogue.h"
#include "common/guarded.h"
#include "ui_profile_row.h"

using namespace Qt::StringLiterals;

namespace velmora {

ProfileRow::ProfileRow(QWidget* parent)
    : QGroupBox(parent)
    , m_ui(std::make_unique<Ui::ProfileRow>())
{
    m_ui->setupUi(this);
    m_ui->LoadBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_ui->UpdateBtn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_ui->DeleteBtn->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    // Hidden until Setup shows it for programs whose setup asks for an Update button.
    m_ui->UpdateBtn->hide();

    // Each edit reruns NameEditChanged, which enables Create by the text's length and clears any
    // shown refusal.
    connect(m_ui->NameEdit, &QLineEdit::textChanged, this, guarded([this] { NameEditChanged(); }));
    // The filter lets Enter in the name edit act as Create (see eventFilter).
    m_ui->NameEdit->installEventFilter(this);
    connect(m_ui->CreateBtn, &QPushButton::clicked, this, &ProfileRow::createClicked);
    // activated: only the user's choice, not the row's own setCurrentIndex.
    connect(m_ui->ProfileList, &QComboBox::activated, this, &ProfileRow::profileChosen);
    connect(m_ui->LoadBtn, &QPushButton::clicked, this, &ProfileRow::loadClicked);
    connect(m_ui->UpdateBtn, &QPushButton::clicked, this, &ProfileRow::updateClicked);
    connect(m_ui->DeleteBtn, &QPushButton::clicked, this, &ProfileRow::deleteClicked);
}

ProfileRow::~ProfileRow() = default;

bool ProfileRow::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the name edit are looked at; everything else goes to the base class.
    if (watched == m_ui->NameEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Consumed either way: the dialog's default button must not act.
            if (m_ui->CreateBtn->isEnabled())
                m_ui->CreateBtn->click();
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

// Renames the controls to the program's names; with an empty nameEdit the edit keeps its design
// name. The store is kept by pointer, so it must outlive the row.
void ProfileRow::Setup(const ProfileStore& store, const ProfileRowSetup& setup)
{
    m_setup = setup;
    m_store = &store;

    if (!setup.nameEdit.isEmpty())
        m_ui->NameEdit->setObjectName(setup.nameEdit);
    m_ui->ProfileList->setObjectName(setup.list);
    m_ui->ExistingLabel->setObjectName(setup.existingLabel);
    m_ui->OpenName->setObjectName(setup.openName);
    m_ui->CreateNewLabel->setText(setup.createNewText);
    m_ui->CreateBtn->setText(setup.createText);
    m_ui->ExistingLabel->setText(setup.existingText);
    m_ui->UpdateBtn->setVisible(setup.updateButton);
    // Without a name edit NameEditChanged never runs, so Create is enabled here once and stays so.
    if (setup.nameEdit.isEmpty()) {
        m_ui->CreateNewLabel->hide();
        m_ui->NameEdit->hide();
        m_ui->CreateBtn->setEnabled(true);
        PlaceCreateInListRow();
    }

    // Clearing first keeps a second Setup from doubling the entries; index -1 leaves nothing
    // chosen.
    m_ui->ProfileList->clear();
    m_ui->ProfileList->addItems(m_store->ReadList());
    m_ui->ProfileList->setCurrentIndex(-1);
}

void ProfileRow::PlaceCreateInListRow()
{
    // Without a name edit the row fits a narrow window: the list on one line,
    // Create, Load, Update and Delete side by side under it.
    QGridLayout* grid = m_ui->barGrid;
    // addLayout below hands this layout to the grid, which then owns it.
    auto* commands = new QHBoxLayout;
    commands->setObjectName(u"commandRow"_s);
    commands->setSpacing(6);
    // The buttons leave their design cells and line up at a minimum width of 80, followed by a
    // stretch that pushes them left.
    for (QPushButton* b : { m_ui->CreateBtn, m_ui->LoadBtn, m_ui->UpdateBtn, m_ui->DeleteBtn }) {
        grid->removeWidget(b);
        b->setMinimumWidth(80);
        commands->addWidget(b);
    }
    commands->addStretch(1);
    grid->removeWidget(m_ui->ProfileList);
    grid->addWidget(m_ui->ProfileList, 1, 1, 1, 4);
    grid->addLayout(commands, 2, 0, 1, 5);
}

QString ProfileRow::OpenName() const
{
    return m_ui->OpenName->text();
}

void ProfileRow::SetOpenName(const QString& name)
{
    m_ui->OpenName->setText(name);
}

QStringList ProfileRow::Names() const
{
    QStringList names;
    for (int i = 0; i < m_ui->ProfileList->count(); ++i)
        names.append(m_ui->ProfileList->itemText(i));
    return names;
}

int ProfileRow::ChosenIndex() const
{
    return m_ui->ProfileList->currentIndex();
}

QString ProfileRow::ChosenName() const
{
    return m_ui->ProfileList->currentText();
}

// The match is exact and case sensitive, so "alpha" does not choose "Alpha". An empty name is
// refused even if the list holds an empty entry. setCurrentIndex does not emit activated, so
// profileChosen is not raised.
bool ProfileRow::Choose(const QString& name)
{
    const int index = m_ui->ProfileList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (name.isEmpty() || index < 0)
        return false;
    m_ui->ProfileList->setCurrentIndex(index);
    return true;
}

void ProfileRow::ClearChoice()
{
    m_ui->ProfileList->setCurrentIndex(-1);
}

QString ProfileRow::NewName() const
{
    return m_ui->NameEdit->text();
}

void ProfileRow::ClearNewName()
{
    m_ui->NameEdit->clear();
}

QString ProfileRow::NameRefusal(const QString& name) const
{
    // The check gets the current list and the list file's name without its directory.
    const ProfileStore::NameProblem problem
        = ProfileStore::CheckName(name, Names(), QFileInfo(m_store->ListFile()).fileName());
    if (problem == ProfileStore::NameProblem::None)
        return {};
    const QString key = ProfileStore::NameProblemKey(problem);
    QHash<QString, QString> texts;
    // Without a message section, or when its key is missing or empty, the store's English text is
    // returned.
    if (!m_setup.messageSection.isEmpty())
        ReadCatalogueSection(m_setup.messageSection, { key }, &texts);
    const QString text = texts.value(key);
    return text.isEmpty() ? ProfileStore::NameProblemText(problem) : text;
}

bool ProfileRow::AcceptNewName(const QString& name)
{
    const QString refusal = NameRefusal(name);
    emit nameMessageChanged(refusal);
    return refusal.isEmpty();
}

void ProfileRow::AddProfile(const QString& name)
{
    QStringList names = Names();
    // The store writes the list before anything on screen changes, so if it throws, the open name
    // and the list stay as they were.
    m_store->AddToList(names, name);
    SetOpenName(name);
    m_ui->ProfileList->addItem(name);
    // Chosen through setCurrentIndex, which does not emit activated, so no profileChosen follows a
    // create.
    m_ui->ProfileList->setCurrentIndex(
        m_ui->ProfileList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ProfileRow::SetProfileCommandsEnabled(bool enabled)
{
    m_ui->LoadBtn->setEnabled(enabled);
    m_ui->UpdateBtn->setEnabled(enabled);
    m_ui->DeleteBtn->setEnabled(enabled);
}

int ProfileRow::DeleteOpenProfile()
{
    QStringList names = Names();
    // The store updates names in place; a nonzero code returns before the screen is touched.
    const int code = m_store->Delete(OpenName(), names, ChosenIndex());
    if (code != 0)
        return code;
    m_ui->ProfileList->clear();
    // The list on screen is rebuilt from the store's updated names rather than by removing one
    // entry.
    m_ui->ProfileList->addItems(names);
    ClearChoice();
    m_ui->OpenName->clear();
    SetProfileCommandsEnabled(false);
    emit profileDeleted();
    return 0;
}

std::vector<CatalogueEntry> ProfileRow::CatalogueEntries(const ProfileRowKeys& keys)
{
    // Each key is bound to its control by reference; only non-empty keys yield an entry. The bar
    // key, when set, comes first and names the group box itself.
    const std::pair<const QString&, QWidget*> targets[] = {
        { keys.createNew, m_ui->CreateNewLabel },
        { keys.create, m_ui->CreateBtn },
        { keys.existing, m_ui->ExistingLabel },
        { keys.load, m_ui->LoadBtn },
        { keys.update, m_ui->UpdateBtn },
        { keys.deleteKey, m_ui->DeleteBtn },
    };
    std::vector<CatalogueEntry> entries;
    if (!keys.bar.isEmpty())
        entries.push_back({ keys.bar, Text(this) });
    for (const auto& [key, widget] : targets) {
        if (!key.isEmpty())
            entries.push_back({ key, Text(widget) });
    }
    return entries;
}

int ProfileRow::LabelColumnHint() const
{
    // A hidden Create-new label counts as 0. With label widths 90 and 70 the hint is 90; with the
    // first label hidden it is 70.
    return qMax(m_ui->CreateNewLabel->isHidden() ? 0 : m_ui->CreateNewLabel->sizeHint().width(),
        m_ui->ExistingLabel->sizeHint().width());
}

void ProfileRow::SetLabelColumnWidth(int width)
{
    m_ui->barGrid->setColumnMinimumWidth(0, width);
}

void ProfileRow::NameEditChanged()
{
    // With minNameLength 3, "ab" disables Create and "abc" enables it. The empty message clears a
    // refusal shown for the previous text.
    m_ui->CreateBtn->setEnabled(m_ui->NameEdit->text().size() >= m_setup.minNameLength);
    emit nameMessageChanged(QString());
}

} // namespace velmora
