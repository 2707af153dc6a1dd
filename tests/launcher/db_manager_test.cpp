// Tests of the database manager and its add and delete dialogs, driven as the user drives them.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "launcher/add_directory_dialog.h"
#include "launcher/db_grid.h"
#include "launcher/db_manager.h"
#include "launcher/db_table_page.h"
#include "launcher/delete_record_dialog.h"
#include "launcher/directory_table_model.h"
#include "launcher/launcher_window.h"
#include "launcher/launcher_windows.h"
#include "submission/directory_table.h"
#include "submission/target_states.h"
#include "support/modal_answerer.h"
#include "support/raw_server.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"
#include "support/test_catalogue.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Header row that every fixture table starts with. The tests compare written files byte for byte
// against these constants, so the '|' separators and CRLF line ends must match what the table
// writes back.
const QByteArray kHeader = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";
// Three web-directory records. The tests rely on their count (three rows, a slider maximum of 3)
// and on their order (row 1 is Beta, row 2 is Gamma).
const QByteArray kArvent = kHeader
    + "Alpha Links|http://alpha.example/|http://alpha.example/add|4|English|free|0\r\n"
      "Beta Index|http://beta.example/|http://beta.example/submit|6|German|paid|1\r\n"
      "Gamma Web|http://gamma.example/|http://gamma.example/new|2|French|free|0\r\n";
// A single record, so deleting the current record leaves a file holding only kHeader.
const QByteArray kBrisel
    = kHeader + "Feed One|http://feeds.example/|http://feeds.example/add|3|English|free|0\r\n";
// Download-site table. One test makes this file read-only, so any rewrite of it would fail.
const QByteArray kCastrel
    = kHeader + "Soft Place|http://soft.example/|http://soft.example/pad|5|English|free|1\r\n";

// A missing object is reported as a non-fatal failure that carries its name, and null is returned,
// so the test goes on.
template <typename T> T* child(const QObject* window, const char* name)
{
    T* w = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Left-clicks the named button under window, at the button's centre (QTest's default position).
// The lookup goes through child, so a wrong name is reported by name.
void click(const QWidget* window, const char* button)
{
    QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
}

// What the user does in the save dialog: folder, name and type.
void chooseFile(QFileDialog* dialog, const QString& path, int type)
{
    // The filter picks the export format, not the suffix typed below. In these tests, index 0
    // writes HTML, 1 writes XML and 2 writes CSV, so "grid.html" with type 1 gives XML.
    dialog->selectNameFilter(TDbManager::ExportFileTypes().at(type));
    // Folder and name are set separately, as a user would set them. "fileNameEdit" is the name
    // edit inside Qt's widget-based file dialog, so the dialog must not be a native one for this
    // lookup to succeed.
    dialog->setDirectory(QFileInfo(path).absolutePath());
    child<QLineEdit>(dialog, "fileNameEdit")->setText(QFileInfo(path).fileName());
}

// Fixture for the manager tests. Each test body builds its own manager after SetUp has written the
// tables, and the tests read the results back from the same db/ folder.
class DbManagerTest : public ::testing::Test
{
protected:
    // SetUp runs before every test, so each test body starts from the three fixture tables exactly
    // as written above.
    void SetUp() override
    {
        m_data.write(u"db/Arvent.csv"_s, kArvent);
        m_data.write(u"db/Brisel.csv"_s, kBrisel);
        m_data.write(u"db/Castrel.csv"_s, kCastrel);
    }
    // Raw bytes, not parsed records, so a change in quoting or line ends shows up as a failure.
    QByteArray file(const char* name) const { return m_data.read(u"db/"_s + QLatin1String(name)); }
    // Types into the cell's always-open editor.
    static void typeInto(DbGrid* grid, int row, int column, const QString& text)
    {
        grid->setCurrentIndex(grid->model()->index(row, column));
        grid->setFocus();
        if (!grid->indexWidget(grid->currentIndex()))
            grid->edit(grid->currentIndex());
        QWidget* editor = grid->indexWidget(grid->currentIndex());
        // An ASSERT inside a void helper returns from this helper only; the calling test keeps
        // running.
        ASSERT_NE(editor, nullptr);
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit)
            edit = editor->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // Selecting everything first makes the typed text replace the cell's value instead of
        // being inserted at the cursor.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void pressEnter(DbGrid* grid)
    {
        QTest::keyClick(grid->indexWidget(grid->currentIndex()), Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate posts on a queued call
        // The second pass runs events that were posted while the first pass was being handled, so
        // the record is posted before the test checks it.
        QCoreApplication::processEvents();
    }

    // Declared in the fixture, so it outlives any manager built inside a test body. Managers
    // destroyed at the end of an inner block can still write here.
    test::TempDataFolder m_data;
};

} // namespace

TEST_F(DbManagerTest, OnlyPostedEditsAreSavedAndSaveWritesTheWholeTable)
{
    TDbManager manager;
    manager.show();
    DbTablePage* page = manager.Page(DatabaseKind::WebDirectories);
    DbGrid* grid = page->Grid();
    // Three data rows: the header line is not a row.
    ASSERT_EQ(grid->model()->rowCount(), 3);

    // An edit still in its cell is not posted: Save writes nothing.
    typeInto(grid, 1, 0, u"Beta | \"Quoted\" Index"_s);
    // Only an unposted edit exists, so Save leaves the file's bytes unchanged.
    click(page, "SaveBtn");
    EXPECT_EQ(file("Arvent.csv"), kArvent);
    // Another cell of the same record keeps it unposted.
    typeInto(grid, 1, 3, u"7"_s);
    click(page, "SaveBtn");
    EXPECT_EQ(file("Arvent.csv"), kArvent);

    // Enter posts both values; Save writes them, the separator and quotes quoted.
    pressEnter(grid);
    // Editing() false means the record, with both its edited cells, has been posted.
    EXPECT_FALSE(page->Model()->Editing());
    click(page, "SaveBtn");
    // Only Beta's line changes, and its rank goes from 6 to 7. The title holds the separator and
    // quotes, so it is wrapped in quotes with inner quotes doubled: Beta | "Quoted" Index becomes
    // "Beta | ""Quoted"" Index".
    EXPECT_EQ(file("Arvent.csv"),
        kHeader
            + "Alpha Links|http://alpha.example/|http://alpha.example/add|4|English|free|0\r\n"
              "\"Beta | \"\"Quoted\"\" "
              "Index\"|http://beta.example/|http://beta.example/submit|7|German|paid|1\r\n"
              "Gamma Web|http://gamma.example/|http://gamma.example/new|2|French|free|0\r\n");

    // Leaving the row posts too; 10,000 characters stop at the field's 300.
    typeInto(grid, 2, 1, QString(10000, u'u'));
    // Moving to another row posts row 2. The 10,000-character URL is cut to the field's 300
    // characters.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_FALSE(page->Model()->Editing());
    // This checks the in-memory table; nothing has been saved to the file yet.
    EXPECT_EQ(page->Table().AsText(2, DirectoryTable::Url), QString(300, u'u'));
    // The registration column offers True and False.
    grid->setCurrentIndex(grid->model()->index(0, 6));
    // The registration column's editor is a combo box with two items, True first.
    auto* choice = qobject_cast<QComboBox*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->count(), 2);
    EXPECT_EQ(choice->itemText(0), u"True"_s);
    // Choosing True leaves row 0 edited but unposted, since row 0 stays current. The Save below
    // must post it before writing.
    choice->setCurrentIndex(0);
    test::SaveShot(&manager, u"db-manager-editing"_s);
    // With posted changes waiting, Save posts the record being edited first.
    click(page, "SaveBtn");
    // Reloading through DirectoryTable checks both the value posted by leaving the row and the
    // value posted by Save, without spelling out a 300-character line.
    DirectoryTable saved;
    saved.Open(m_data.file(u"db/Arvent.csv"_s));
    EXPECT_EQ(saved.AsText(2, DirectoryTable::Url), QString(300, u'u'));
    EXPECT_EQ(saved.AsText(0, DirectoryTable::RequiresRegistration), u"True"_s);
    // Changed() false means no posted change is left waiting for a write.
    EXPECT_FALSE(page->Table().Changed());
}

TEST_F(DbManagerTest, ClosingWritesTheChangedTablesOnly)
{
    const QString castrel = m_data.file(u"db/Castrel.csv"_s);
    // Unchanged bytes would hide a rewrite; a read-only file refuses one.
    QFile::setPermissions(castrel, QFileDevice::ReadOwner);
    {
        TDbManager manager;
        manager.show();
        DbGrid* arvent = manager.Page(DatabaseKind::WebDirectories)->Grid();
        typeInto(arvent, 0, 0, u"Alpha Changed"_s);
        // A posted change in the web directories.
        pressEnter(arvent);
        DbGrid* brisel = manager.Page(DatabaseKind::FeedDirectories)->Grid();
        // Deleting Brisel's only record is a posted change too, which leaves the table empty.
        manager.Page(DatabaseKind::FeedDirectories)->DeleteCurrent();
        // An unposted edit of the download sites is dropped, not written.
        typeInto(manager.Page(DatabaseKind::DownloadSites)->Grid(), 0, 0, u"Never"_s);
        (void)brisel;
        // Close hides the manager and writes each changed table. Arvent gets the new title, Brisel
        // becomes header-only, and Castrel, whose only edit was never posted, is left alone.
        click(&manager, "CloseBtn");
        EXPECT_FALSE(manager.isVisible());
        EXPECT_TRUE(file("Arvent.csv").contains("Alpha Changed|"));
        EXPECT_EQ(file("Brisel.csv"), kHeader);
        EXPECT_EQ(file("Castrel.csv"), kCastrel);
    }
    // The manager is destroyed at the end of the block above; its unposted edit was dropped, not
    // written during destruction.
    EXPECT_EQ(file("Castrel.csv"), kCastrel) << "nothing posted: nothing written as the launcher ends";
}

TEST_F(DbManagerTest, PostedChangesAreWrittenWhenTheLauncherEnds)
{
    {
        TDbManager manager;
        manager.show();
        DbGrid* grid = manager.Page(DatabaseKind::DownloadSites)->Grid();
        // Column 4 is LANGUAGE: TITLE 0, URL 1, SUBMIT_FORM 2, PAGE_RANK 3, LANGUAGE 4. So English
        // becomes Dutch.
        typeInto(grid, 0, 4, u"Dutch"_s);
        pressEnter(grid);
        manager.hide(); // hidden without closing: nothing saved yet
        EXPECT_EQ(file("Castrel.csv"), kCastrel);
    }
    // The manager was never closed, yet its destruction at the end of the block wrote the posted
    // edit. The separators on both sides make the match hit the language field only.
    EXPECT_TRUE(file("Castrel.csv").contains("|Dutch|"));
}

TEST_F(DbManagerTest, ExportsThroughTheSharedDialogInTheChosenType)
{
    // Export target folder, removed together with its files when the test ends.
    QTemporaryDir out;
    TDbManager manager;
    manager.show();
    DbTablePage* page = manager.Page(DatabaseKind::WebDirectories);
    // A single save dialog that every page's Export uses.
    QFileDialog* dialog = manager.SaveDialog();
    EXPECT_EQ(dialog->nameFilters(), TDbManager::ExportFileTypes());
    // Before any export, the name field offers "DB".
    EXPECT_EQ(child<QLineEdit>(dialog, "fileNameEdit")->text(), u"DB"_s) << "the first name offered";

    // Builds a step for the answerer. name and type are captured by value because this outer
    // lambda's parameters end when it returns. dialog and out are captured by reference, since
    // they live for the whole test.
    auto save = [&](const QString& name, int type) {
        return [&, name, type](QWidget*) {
            chooseFile(dialog, out.filePath(name), type);
            // QFileDialog declares accept() protected; calling it through QDialog, where it is
            // public, still reaches the file dialog's override.
            static_cast<QDialog*>(dialog)->accept();
        };
    };
    // Checks the overwrite question's text, then presses the given button.
    auto answer = [](QMessageBox::StandardButton button) {
        return [button](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->text(), u"Ok to overwrite?"_s);
            message->button(button)->click();
        };
    };

    // The XML type with an ".html" name writes XML.
    {
        // Each step given to then() handles the next modal window the click opens, in order.
        // done() is checked after the click has returned.
        test::ModalAnswerer modal;
        // Type 1 with an ".html" name; the file must still come out as XML.
        modal.then(save(u"grid.html"_s, 1));
        click(page, "ExportBtn");
        EXPECT_TRUE(modal.done());
    }
    const QByteArray xml = ReadWholeFile(out.filePath(u"grid.html"_s));
    // The XML declares windows-1252, not UTF-8.
    EXPECT_TRUE(xml.startsWith(R"(<?xml version="1.0" encoding="windows-1252" standalone="no"?>)"))
        << xml.left(80).constData();
    EXPECT_TRUE(xml.contains(R"(<FIELD ATTRNAME="Submit_Form" FIELDTYPE="String" WIDTH=")"));
    EXPECT_TRUE(xml.contains(R"(Submit_Form="http://beta.example/submit")"));
    // The dialog remembers the type chosen last.
    EXPECT_EQ(dialog->selectedNameFilter(), TDbManager::ExportFileTypes().at(1));

    // No and Cancel leave an existing file alone; Yes replaces it.
    for (auto button : { QMessageBox::No, QMessageBox::Cancel }) {
        // grid.html now exists, so after the file dialog comes the overwrite question, which the
        // second step answers.
        test::ModalAnswerer modal;
        modal.then(save(u"grid.html"_s, 0)).then(answer(button));
        click(page, "ExportBtn");
        EXPECT_TRUE(modal.done());
        // After No or Cancel, the file still holds the exact XML bytes.
        EXPECT_EQ(ReadWholeFile(out.filePath(u"grid.html"_s)), xml);
    }
    {
        test::ModalAnswerer modal;
        // Type 0 with Yes replaces the XML with HTML under the same name.
        modal.then(save(u"grid.html"_s, 0)).then(answer(QMessageBox::Yes));
        click(page, "ExportBtn");
        EXPECT_TRUE(modal.done());
    }
    const QByteArray html = ReadWholeFile(out.filePath(u"grid.html"_s));
    EXPECT_TRUE(html.startsWith("<html><head><title>Grid to HTML Export</title>\r\n"));
    // The style rules name the font the grid really draws with.
    const QString family = QFontInfo(page->Grid()->font()).family();
    EXPECT_TRUE(
        html.contains(QByteArray(".Column0 {FONT-FAMILY: " + family.toLatin1() + "; FONT-SIZE: 8pt;")))
        << html.left(300).constData();

    // CSV: the table file's own bytes.
    {
        // grid.csv is new, so no overwrite question follows the file dialog.
        test::ModalAnswerer modal;
        modal.then(save(u"grid.csv"_s, 2));
        click(page, "ExportBtn");
    }
    // Exporting an unsaved, unchanged table as CSV yields the fixture's exact bytes.
    EXPECT_EQ(ReadWholeFile(out.filePath(u"grid.csv"_s)), kArvent);
}

TEST_F(DbManagerTest, AnExportThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    // A folder that is a file cannot be written, whatever the user's rights.
    QTemporaryDir dir;
    // A regular file named "plain"; the export path below then has a file where its folder should
    // be.
    AtomicSave(dir.filePath(u"plain"_s), "not a folder");
    const QDir out(dir.filePath(u"plain"_s));
    TDbManager manager;
    manager.show();
    QString message;
    test::ModalAnswerer modal;
    modal
        .then([&](QWidget*) {
            chooseFile(manager.SaveDialog(), out.filePath(u"db.html"_s), 0);
            static_cast<QDialog*>(manager.SaveDialog())->accept();
        })
        .then([&](QWidget* box) {
            // The text is kept for the check made after the message box has closed.
            message = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->accept();
        });
    click(manager.Page(DatabaseKind::WebDirectories), "ExportBtn");
    EXPECT_TRUE(modal.done());
    // Either separator form is accepted, since the message may show the path with native
    // separators.
    EXPECT_TRUE(message.contains(out.filePath(u"db.html"_s))
        || message.contains(QDir::toNativeSeparators(out.filePath(u"db.html"_s))))
        << qPrintable(message);
    // The failed export leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(out.filePath(u"db.html"_s)));
}

TEST_F(DbManagerTest, CataloguesNameTheColumnsOfAllThreeGrids)
{
    // The catalogue has no Type key, so column 5's header must end up empty rather than keep its
    // built-in text.
    test::TestCatalogue catalogue(uR"([DatabaseManager]
WindowTitle=Administrare baze de date
Close=Închide
Title=Titlu
URL=Adresă
SubmitForm=Formular
PageRank=PR
Language=Limbă
Registration=Înregistrare
)"_s);
    catalogue.select(m_data);
    TDbManager manager;
    manager.show();
    EXPECT_EQ(manager.windowTitle(), u"Administrare baze de date"_s);
    // All three grids take their column titles from the same catalogue keys.
    for (DatabaseKind kind : kDatabaseKinds) {
        const QAbstractItemModel* model = manager.Page(kind)->Grid()->model();
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), u"Titlu"_s);
        // Column 5 is DIRTYPE.
        EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), QString()) << "no Type key";
        EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), u"Înregistrare"_s);
    }
}

TEST_F(DbManagerTest, DeleteAsksFirstAndTheSliderKeepsItsStartRange)
{
    // This object owns the manager and the delete dialogs used below.
    LauncherWindows windows;
    TDbManager* manager = windows.DbManager();
    manager->show();
    DbTablePage* page = manager->Page(DatabaseKind::WebDirectories);
    auto* slider = child<QScrollBar>(page, "RecordSlider");
    // The slider counts from 1 and records count from 0: with three records its maximum is 3, and
    // value 2 selects record 1 (Beta).
    EXPECT_EQ(slider->maximum(), 3);
    slider->setValue(2);
    EXPECT_EQ(page->Grid()->CurrentRecord(), 1);

    // Clicks Delete, checks that the dialog is the web directories' own, and answers with the
    // named button.
    auto reply = [&](const char* button) {
        test::ModalAnswerer modal;
        modal.then([&, button](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), u"TArvent_Delete"_s);
            EXPECT_EQ(dialog->windowTitle(), u"Atention!"_s);
            test::SaveShot(dialog, u"delete-record"_s);
            click(dialog, button);
        });
        click(page, "DeleteBtn");
        EXPECT_TRUE(modal.done());
    };
    reply("NoBtn");
    EXPECT_EQ(page->Table().RecordCount(), 3);
    // Yes deletes Beta. Gamma moves up to index 1 and becomes the current record.
    reply("YesBtn");
    EXPECT_EQ(page->Table().RecordCount(), 2);
    EXPECT_EQ(page->Table().AsText(1, DirectoryTable::Title), u"Gamma Web"_s);
    EXPECT_EQ(page->Grid()->CurrentRecord(), 1) << "the record that took its place";
    // The deletion is only in memory until a save.
    EXPECT_EQ(file("Arvent.csv"), kArvent) << "the file changes when the manager saves";
    // The slider keeps the maximum it had at start, 3, although two records remain.
    EXPECT_EQ(slider->maximum(), 3);

    // The other tabs have their own dialogs.
    EXPECT_EQ(windows.DeleteWindow(DatabaseKind::FeedDirectories)->objectName(), u"TBrisel_Delete"_s);
    // The download-site dialog is told apart by its title.
    EXPECT_EQ(windows.DeleteWindow(DatabaseKind::DownloadSites)->windowTitle(), u"Delete Download site"_s);
}

TEST_F(DbManagerTest, CheckTargetsShowsProgressKeepsTheStatesAndDeletesTheDeadAtOnce)
{
    // Only /add is routed. A request for /closed gets the library's default not-found answer,
    // which the check records as Gone.
    test::TestServer server;
    server.server().Get(
        "/add", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/html"); });
    server.start();
    test::RawServer silent({});
    // Four targets: Alive answers, Closed is not found, Refused points at a closed port, and Slow
    // points at a server that never replies.
    const QByteArray table = kHeader + "Alive|http://a/|" + server.url(u"/add"_s).toUtf8()
        + "|1|English|free|0\r\n"
          "Closed|http://b/|"
        + server.url(u"/closed"_s).toUtf8()
        + "|1|English|free|0\r\n"
          "Refused|http://c/|http://127.0.0.1:"
        + QByteArray::number(test::ClosedPort())
        + "/|1|English|free|0\r\n"
          "Slow|http://d/|"
        + silent.url().toUtf8() + "|1|English|free|0\r\n";
    m_data.write(u"db/Arvent.csv"_s, table);

    LauncherWindows windows;
    TDbManager* manager = windows.DbManager();
    manager->resize(820, 425);
    manager->show();
    auto* progress = child<QProgressBar>(manager, "CheckProgress");
    auto* status = child<QLabel>(manager, "CheckStatus");
    // The progress bar stays hidden until a check starts.
    EXPECT_FALSE(progress->isVisible());

    click(manager, "CheckTargetsBtn");
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(child<QPushButton>(manager, "CancelCheckBtn")->isVisible());
    // The check button is disabled while a check runs, so a second check cannot start on top of
    // it.
    EXPECT_FALSE(child<QPushButton>(manager, "CheckTargetsBtn")->isEnabled());
    // Three targets finish: the answering, missing and refused ones. The silent one stays pending.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->Check()->doneCount() == 3; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress->value() == 3; }, 1000));
    // The maximum is one step per record: four.
    EXPECT_EQ(progress->maximum(), 4);
    test::SaveShot(manager, u"db-manager-check"_s);

    // The silent one would take its whole time-out: Cancel stops at once.
    click(manager, "CancelCheckBtn");
    // Cancel stops the check before the click returns; no wait is needed.
    EXPECT_FALSE(manager->Check()->isRunning());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(status->text().startsWith(u"Cancelled after 3 of 4"_s)) << qPrintable(status->text());
    EXPECT_EQ(file("Arvent.csv"), table) << "a check never writes the table";
    // Target states are loaded by the table's path but stored apart from it. Only the three
    // finished targets are recorded, and the silent one reads as Unchecked.
    const TargetStates states = TargetStates::Load(m_data.file(u"db/Arvent.csv"_s));
    EXPECT_EQ(states.Count(), 3);
    EXPECT_EQ(states.Of(server.url(u"/closed"_s)).state, TargetState::Gone);
    EXPECT_EQ(states.Of(silent.url()).state, TargetState::Unchecked);

    // The gone and the silent are selected and go with one question.
    DbTablePage* page = manager->Page(DatabaseKind::WebDirectories);
    click(manager, "SelectDeadBtn");
    // Rows 1 and 2 are the Closed and Refused records. Alive and the unchecked Slow stay
    // unselected.
    EXPECT_EQ(manager->SelectedRows(DatabaseKind::WebDirectories), (QList<int> { 1, 2 }));
    test::SaveShot(manager, u"db-manager-dead-selected"_s);
    // With several rows selected, Delete asks through a message box that gives the count, not
    // through the single-record dialog.
    auto reply = [&](QMessageBox::StandardButton button) {
        test::ModalAnswerer modal;
        modal.then([&, button](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr) << qPrintable(dialog->objectName());
            EXPECT_EQ(box->text(), u"Delete 2 records?"_s);
            box->button(button)->click();
        });
        click(page, "DeleteBtn");
        EXPECT_TRUE(modal.done());
    };
    reply(QMessageBox::No);
    EXPECT_EQ(page->Table().RecordCount(), 4);
    // Yes deletes both rows. Alive and Slow move to indexes 0 and 1.
    reply(QMessageBox::Yes);
    ASSERT_EQ(page->Table().RecordCount(), 2);
    EXPECT_EQ(page->Table().AsText(0, DirectoryTable::Title), u"Alive"_s);
    EXPECT_EQ(page->Table().AsText(1, DirectoryTable::Title), u"Slow"_s);
    EXPECT_EQ(file("Arvent.csv"), table) << "the file changes when the manager saves";
    click(page, "SaveBtn");
    EXPECT_FALSE(file("Arvent.csv").contains("Closed|"));
    EXPECT_TRUE(file("Arvent.csv").contains("Slow|"));
}

TEST_F(DbManagerTest, AddEnablesOnFilledFieldsAndAppendsToTheChosenDatabase)
{
    LauncherWindows windows;
    TDbManager* manager = windows.DbManager();
    manager->show();
    // The add dialog comes from the same LauncherWindows object as the manager, so its appends
    // reach the manager's grids.
    TArvent_AddDir* add = windows.AddDirWindow();
    // A posted edit of the feed directories is written as the table closes.
    DbGrid* feeds = manager->Page(DatabaseKind::FeedDirectories)->Grid();
    typeInto(feeds, 0, 0, u"Feed Renamed"_s);
    pressEnter(feeds);

    add->show();
    auto* title = child<QLineEdit>(add, "TitleEdit");
    auto* url = child<QLineEdit>(add, "UrlEdit");
    auto* form = child<QLineEdit>(add, "SubmitFormEdit");
    auto* language = child<QLineEdit>(add, "LanguageEdit");
    auto* addBtn = child<QPushButton>(add, "AddBtn");
    auto* rankBtn = child<QPushButton>(add, "GetLiveRankBtn");
    // Add stays disabled while any of the four fields is still empty. It is checked before each
    // field gets "ab", and it is enabled only after the fourth.
    for (QLineEdit* edit : { title, url, form, language }) {
        EXPECT_FALSE(addBtn->isEnabled());
        QTest::keyClicks(edit, u"ab"_s);
    }
    EXPECT_TRUE(addBtn->isEnabled());
    // A single character is not enough: each field cut from "ab" to "a" disables Add again, and
    // "ab" enables it.
    for (QLineEdit* edit : { title, url, form, language }) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_FALSE(addBtn->isEnabled());
        QTest::keyClicks(edit, u"b"_s);
        EXPECT_TRUE(addBtn->isEnabled());
    }
    // The two URLs differ by one character, and only the longer one enables the live-rank button.
    for (const auto& [text, enabled] : { std::pair { u"http://a.b"_s, false }, { u"http://a.bc"_s, true } }) {
        url->setText(text);
        EXPECT_EQ(rankBtn->isEnabled(), enabled) << qPrintable(text);
    }

    auto* languages = child<QComboBox>(add, "LanguagesList");
    EXPECT_EQ(languages->itemText(0), u"Afrikaans"_s);
    EXPECT_EQ(languages->count(), 91);
    EXPECT_EQ(languages->findText(u"Southern Quechua"_s), 73);
    // Choosing a name copies it into the language field.
    languages->setCurrentIndex(languages->findText(u"Romanian"_s));
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand.
    emit languages->activated(languages->currentIndex());
    EXPECT_EQ(language->text(), u"Romanian"_s);

    // Index 1 is the feed directories, as the Brisel file checked below shows.
    child<QComboBox>(add, "DbList")->setCurrentIndex(1);
    title->setText(u"New | \"Feed\" Place"_s);
    url->setText(u"http://new.example/"_s);
    form->setText(u"http://new.example/add"_s);
    child<QComboBox>(add, "PageRankList")->setCurrentText(u"3"_s);
    child<QComboBox>(add, "TypeList")->setCurrentText(u"paid"_s);
    // The lists' texts are stored as field values: rank 3, type paid, and registration true
    // written as 1.
    child<QComboBox>(add, "RegistrationList")->setCurrentText(u"true"_s);
    test::SaveShot(add, u"add-directory"_s);
    QTest::mouseClick(addBtn, Qt::LeftButton);

    // The append writes the file at once. The file holds the posted rename, then the new record
    // with its title quoted and inner quotes doubled, and Romanian taken from the list.
    EXPECT_EQ(file("Brisel.csv"),
        kHeader
            + "Feed Renamed|http://feeds.example/|http://feeds.example/add|3|English|free|0\r\n"
              "\"New | \"\"Feed\"\" "
              "Place\"|http://new.example/|http://new.example/add|3|Romanian|paid|1\r\n");
    const QAbstractItemModel* grid = feeds->model();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->index(1, 0).data().toString(), u"New | \"Feed\" Place"_s);
    // The appended record becomes the current one in the feed grid.
    EXPECT_EQ(feeds->CurrentRecord(), 1);
    // A partial reset: texts and rank cleared, the lists kept.
    EXPECT_TRUE(title->text().isEmpty() && language->text().isEmpty());
    EXPECT_FALSE(addBtn->isEnabled());
    // The page-rank list returns to 0, while the type, registration and database lists keep their
    // choices.
    EXPECT_EQ(child<QComboBox>(add, "PageRankList")->currentText(), u"0"_s);
    EXPECT_EQ(child<QComboBox>(add, "TypeList")->currentText(), u"paid"_s);
    EXPECT_EQ(child<QComboBox>(add, "RegistrationList")->currentText(), u"true"_s);
    EXPECT_EQ(child<QComboBox>(add, "DbList")->currentIndex(), 1);

    // Close resets the lists as well.
    click(add, "CloseBtn");
    add->show();
    EXPECT_EQ(child<QComboBox>(add, "TypeList")->currentText(), u"free"_s);
    EXPECT_EQ(child<QComboBox>(add, "RegistrationList")->currentText(), u"false"_s);
    EXPECT_EQ(child<QLabel>(add, "LiveRankValue")->text(), u"-/10"_s);
}

TEST_F(DbManagerTest, TheLauncherMenuOpensTheManager)
{
    LauncherWindows windows;
    windows.MainWindow()->show();
    auto* entry = child<QAction>(windows.MainWindow(), "DatabaseManagement");
    // Enabled here because LauncherWindows answers the entry, unlike the bare window in the
    // launcher tests, where it stays disabled.
    EXPECT_TRUE(entry->isEnabled());
    test::ModalAnswerer modal;
    // The manager opens as a modal window from the menu; closing it lets trigger() return.
    modal.then([](QWidget* window) {
        EXPECT_EQ(window->objectName(), u"TDbManager"_s);
        click(window, "CloseBtn");
    });
    entry->trigger();
    EXPECT_TRUE(modal.done());
}
