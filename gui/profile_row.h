// ProfileRow: the profile row of the details windows (create, choose, load, update, delete, open name).
#pragma once

#include <memory>
#include <vector>

#include <QGroupBox>
#include <QString>
#include <QStringList>

#include "gui/apply_catalogue.h"
#include "submission/profile_store.h"

namespace Ui {
class ProfileRow;
}

namespace velmora {

// How one program names and labels its profile row. The group box's own name
// and title ("ProfileBar", "Profiles") are set where the row sits in the
// details window's form.
struct ProfileRowSetup
{
    // Control names.
    QString nameEdit; // empty: no name edit (Create opens a dialog of the program's)
    QString list;
    QString existingLabel;
    QString openName; // the hidden field with the open profile's name
    // Design texts.
    QString createNewText = QStringLiteral("Create new:");
    QString createText = QStringLiteral("Create");
    QString existingText;
    bool updateButton = false;
    // Create is enabled while the name edit holds at least this many characters.
    int minNameLength = 3;
    // Catalogue section whose "NameEmpty", "NameInvalid", ... keys translate
    // the message for a refused name (English when the key is missing).
    QString messageSection;
};

// Catalogue keys of the row's controls in one program; an empty key leaves
// its control alone.
struct ProfileRowKeys
{
    QString bar;
    QString createNew;
    QString create;
    QString existing;
    QString load;
    QString update;
    QString deleteKey;
};

// The row at the top of a details window: a name edit with Create, the list
// of saved profiles with Load, Update and Delete, and the hidden field that
// holds the open profile's name. It owns the profile list (list file and
// list on screen) and the enabling rules of its own buttons; everything a
// program does with the profile's values is the details window's, which
// connects the signals below to its handlers.
class ProfileRow final : public QGroupBox
{
    Q_OBJECT

public:
    explicit ProfileRow(QWidget* parent = nullptr);
    ~ProfileRow() override;

    // The program's store, names and texts; reads the list file into the
    // list (a missing file leaves it empty), with nothing chosen. The store
    // must outlive the row.
    void Setup(const ProfileStore& store, const ProfileRowSetup& setup);
    const ProfileStore& Store() const { return *m_store; }

    // The open profile (the hidden field); empty when none is open.
    QString OpenName() const;
    void SetOpenName(const QString& name);

    QStringList Names() const;
    int ChosenIndex() const; // -1: nothing chosen
    QString ChosenName() const;
    void ClearChoice();
    // Selects the list entry of that name, as the program does at start to
    // reopen the last profile; false when the list has none.
    bool Choose(const QString& name);

    QString NewName() const; // text of the name edit
    void ClearNewName();

    // The message for a name that cannot be used for a new profile, from the
    // program's catalogue when it has one; empty when the name is fine.
    QString NameRefusal(const QString& name) const;
    // Announces the refusal (nameMessageChanged); false when there was one.
    bool AcceptNewName(const QString& name);

    // Create, steps up to the choice: the name becomes the open one, joins
    // the list and the list file, and is chosen (without a choice signal).
    // A list that cannot be written throws and leaves row and list as before.
    void AddProfile(const QString& name);

    // Load, Update and Delete together.
    void SetProfileCommandsEnabled(bool enabled);

    // The delete dialog's Yes: deletes the open profile's file and list
    // entry. Returns 0, or the system's error code when the file could not
    // be deleted (nothing has changed then). On success nothing is chosen,
    // no profile is open, Load, Update and Delete are disabled, and
    // profileDeleted() has been emitted.
    int DeleteOpenProfile();

    std::vector<CatalogueEntry> CatalogueEntries(const ProfileRowKeys& keys);

    // The label column, so a window can line it up with its groups below.
    int LabelColumnHint() const;
    void SetLabelColumnWidth(int width);

signals:
    void createClicked();
    // The user chose a name in the list (mouse or keyboard).
    void profileChosen();
    void loadClicked();
    void updateClicked();
    void deleteClicked();
    void profileDeleted();
    // The refusal of a typed name, and an empty text once the name is edited.
    void nameMessageChanged(const QString& message);

protected:
    // Enter in the name edit creates the profile, as the Create button does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NameEditChanged();
    void PlaceCreateInListRow();

    std::unique_ptr<Ui::ProfileRow> m_ui;
    ProfileRowSetup m_setup;
    const ProfileStore* m_store = nullptr;
};

} // namespace velmora
