// Tests of SubmissionSelectionWindow driven through its controls.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include "browser/fill_engine.h"
#include "common/data_folder.h"
#include "gui/submission_selection_window.h"
#include "submission/directory_selection.h"
#include "submission/fill_plan.h"
#include "submission/submission_record.h"
#include "support/controls.h"
#include "support/directory_csv.h"
#include "support/fake_program.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"
#include "support/widget_actions.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The main window as the selection window tells it, in order.
class FakeHost final
{
public:
    // Each count that directoriesTicked carried, oldest first; the tests read last() as the count
    // after the most recent tick.
    QList<int> ticks;
    // One entry per sessionStarted, holding the database rows the window handed over.
    QList<QList<int>> sessions;
    QStringList events; // "session" and "closed", in the order they came

    // The lambdas capture this. The fixture declares host before window, so the window is
    // destroyed first and can never emit into a destroyed host.
    void attach(SubmissionSelectionWindow& window)
    {
        QObject::connect(
            &window, &SubmissionSelectionWindow::directoriesTicked, [this](int count) { ticks << count; });
        QObject::connect(&window, &SubmissionSelectionWindow::sessionStarted, [this](const QList<int>& rows) {
            sessions << rows;
            events << QStringLiteral("session");
        });
        QObject::connect(&window, &SubmissionSelectionWindow::selectionClosed,
            [this] { events << QStringLiteral("closed"); });
    }
};

// Field order differs from the stored column order: Database writes title, addresses, page rank,
// language, type, then registration.
struct Row
{
    const char* title;
    const char* language;
    const char* pageRank;
    const char* type;
    const char* registration;
};

// Registration is stored as "1"/"0" and shown as "True"/"False".
QByteArray StoredBoolean(const char* shown)
{
    // Only the exact captions "True" and "False" are translated. Anything else, including an empty
    // string, is stored unchanged, so a row with "" keeps an empty registration column.
    const QByteArray s(shown);
    return s == "True" ? "1" : s == "False" ? "0" : s;
}

QByteArray Database(const std::vector<Row>& rows)
{
    QByteArray csv = test::kDirectoryHeader;
    int i = 0;
    for (const Row& r : rows) {
        csv += QByteArray(r.title) + "|http://d" + QByteArray::number(i) + ".example/|http://d"
            + QByteArray::number(i) + ".example/submit|" + r.pageRank + "|" + r.language + "|" + r.type + "|"
            + StoredBoolean(r.registration) + "\r\n";
        ++i;
    }
    return csv;
}

class SelectionTest : public ::testing::Test
{
protected:
    // Starts with no profile name, so nothing counts as submitted until Submitted sets one.
    SelectionTest() { program.profileName.clear(); }

    test::TempDataFolder data;
    test::FakeProgram program;
    FakeHost host;
    std::unique_ptr<SubmissionSelectionWindow> window;

    // The database file is written before the window is built and shown, so the window finds it.
    // processEvents lets the pending show and layout events run before any check reads the
    // controls.
    void Open(const std::vector<Row>& rows)
    {
        data.write(QStringLiteral("db/Arvent.csv"), Database(rows));
        window = std::make_unique<SubmissionSelectionWindow>(program);
        host.attach(*window);
        window->show();
        QCoreApplication::processEvents();
    }
    template <typename T> T* Find(const char* name) { return test::Find<T>(window.get(), name); }
    QString Text(const char* label) { return Find<QLabel>(label)->text(); }
    bool NextEnabled() { return Find<QPushButton>("NextBtn")->isEnabled(); }
    // On the indicator: a click beyond a short caption misses the button.
    void Click(const char* radio)
    {
        QRadioButton* r = Find<QRadioButton>(radio);
        // Point (8, half the height) lands inside the indicator whatever the caption's width; for
        // a 20-pixel-tall button that is (8, 10).
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
    }
    void Choose(const char* combo, const QString& text)
    {
        QComboBox* c = Find<QComboBox>(combo);
        // findText gives -1 for a missing entry. The ASSERT then returns from this helper only,
        // leaving the combo unchanged, and the test goes on with a recorded failure.
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << combo << " has no " << text.toStdString();
        c->setCurrentIndex(i);
    }
    // Ticks a row's check box with the mouse, as the user does.
    void Tick(int row) { test::ClickCheckBox(Find<QTableView>("DirectoryList"), row); }
    // The data folder must exist and the profile name must be set before ProfileFile is called,
    // since that file is named from the profile. Each title is then marked in that profile's
    // record.
    void Submitted(const QStringList& titles)
    {
        EnsureDataFolder();
        program.profileName = QStringLiteral("site");
        for (const QString& t : titles)
            MarkDirectorySubmitted(program.ProfileFile(), t);
    }
    // Rows come back as database indexes, whatever order or filter the view applies.
    QList<int> Checked() { return window->CheckedRows(); }
};

} // namespace

TEST_F(SelectionTest, LargeDatabaseCountsAndSelectAll)
{
    // 1200 identical rows: the totals depend on the row count alone, not on distinct titles.
    std::vector<Row> rows(1200, Row { "Dir", "English", "2", "free", "False" });
    Open(rows);
    EXPECT_EQ(Text("Total"), QStringLiteral("1200"));
    EXPECT_EQ(Text("Selected"), QStringLiteral("0"));
    EXPECT_FALSE(NextEnabled());
    Click("SelectAllDirectoriesRadio");
    EXPECT_EQ(Text("Selected"), QStringLiteral("1200"));
    EXPECT_TRUE(NextEnabled());
    Click("SelectNoneRadio");
    EXPECT_EQ(Text("Selected"), QStringLiteral("0"));
    EXPECT_FALSE(NextEnabled());
}

TEST_F(SelectionTest, HandTickingCountsAndTellsTheMainWindow)
{
    // The list is unsorted, so view rows 1 and 2 are database rows 1 and 2.
    Open({ { "A", "English", "1", "free", "True" }, { "B", "English", "2", "free", "True" },
        { "C", "English", "3", "free", "True" } });
    Tick(1);
    EXPECT_EQ(Text("Selected"), QStringLiteral("1"));
    // One ticked row is not enough to enable Next; two are.
    EXPECT_FALSE(NextEnabled()) << "one directory is no session";
    EXPECT_EQ(host.ticks.last(), 1);
    Tick(2);
    EXPECT_EQ(Text("Selected"), QStringLiteral("2"));
    EXPECT_TRUE(NextEnabled());
    // Ticking an already ticked row unticks it, so these two clicks bring the count back to 0, and
    // the host is told 0.
    Tick(1);
    Tick(2);
    EXPECT_EQ(Text("Selected"), QStringLiteral("0"));
    EXPECT_EQ(host.ticks.last(), 0);
}

TEST_F(SelectionTest, SubmittedRecordDrivesQuickSelections)
{
    Open({ { "Alpha", "English", "1", "free", "True" }, { "Beta", "English", "1", "free", "True" },
        { "Gamma", "English", "1", "free", "True" }, { "Delta", "English", "1", "free", "True" } });
    // No open profile: nothing counts as submitted.
    Click("SelectDirNotSubRadio");
    // Without a profile all four rows count as not submitted, and "all submitted" ticks none.
    EXPECT_EQ(Checked(), (QList<int> { 0, 1, 2, 3 }));
    Click("SelectAllSubmitted");
    EXPECT_TRUE(Checked().isEmpty());

    Submitted({ QStringLiteral("Beta"), QStringLiteral("delta") }); // record keys match without case
    Click("SelectDirNotSubRadio");
    // Beta is row 1 and "delta" matches Delta at row 3, so the rows not submitted are 0 and 2.
    EXPECT_EQ(Checked(), (QList<int> { 0, 2 }));
    Click("SelectAllSubmitted");
    EXPECT_EQ(Checked(), (QList<int> { 1, 3 }));
    EXPECT_EQ(Text("Selected"), QStringLiteral("2"));
}

TEST_F(SelectionTest, FilteredSelectionsAmongNotSubmittedAndAll)
{
    // Each row differs from A in one respect: B in type case, C in language case, D with an empty
    // registration, E to be marked as submitted, F in page rank. Each filter can then be seen
    // excluding exactly one row.
    Open({ { "A", "English", "3", "paid", "True" }, { "B", "English", "3", "Paid", "True" },
        { "C", "english", "3", "paid", "True" }, { "D", "English", "3", "paid", "" },
        { "E", "English", "3", "paid", "True" }, { "F", "English", "4", "paid", "True" } });
    // Case variants of a language are separate entries.
    QComboBox* languages = Find<QComboBox>("LanguageCombo");
    ASSERT_EQ(languages->count(), 2);
    EXPECT_EQ(Find<QComboBox>("LangAllCombo")->count(), 2);
    // The advanced combos stay disabled until the advanced radio is chosen.
    EXPECT_FALSE(languages->isEnabled());

    Submitted({ QStringLiteral("E") });
    Click("AdvancedSelectionRadio");
    EXPECT_TRUE(languages->isEnabled());
    EXPECT_FALSE(Find<QComboBox>("LangAllCombo")->isEnabled());
    Choose("LanguageCombo", QStringLiteral("English"));
    Choose("PageRankCombo", QStringLiteral("3"));
    Choose("SubmissionTypeCombo", QStringLiteral("Paid"));
    // "True" must match the stored "1", so D with an empty registration is excluded.
    Choose("RegistrationRequiredCombo", QStringLiteral("True"));
    EXPECT_EQ(Checked(), (QList<int> { 0 })) << "E is submitted, B's type is not lower case";

    Click("SelectAllRadio");
    EXPECT_FALSE(languages->isEnabled());
    Choose("LangAllCombo", QStringLiteral("English"));
    Choose("PrAllCombo", QStringLiteral("3"));
    Choose("TypeAllCombo", QStringLiteral("Paid"));
    Choose("RegAllCombo", QStringLiteral("True"));
    // Filtering among all rows brings back E, the submitted row. Dropping E from the advanced
    // result shows that the advanced filter works only among rows not submitted.
    EXPECT_EQ(Checked(), (QList<int> { 0, 4 })) << "submitted or not";
    Choose("LangAllCombo", QStringLiteral("english"));
    // The lower-case language entry selects only C, the row stored with that spelling.
    EXPECT_EQ(Checked(), (QList<int> { 2 }));

    Click("SelectAllDirectoriesRadio");
    EXPECT_FALSE(Find<QComboBox>("LangAllCombo")->isEnabled());
    EXPECT_FALSE(languages->isEnabled());

    test::SaveShot(window.get(), QStringLiteral("select_directories"));
}

TEST_F(SelectionTest, NextHandsCheckedRowsAndClosingFollowsTheSession)
{
    // Row B has an empty page rank, so Cell must return an empty string for it.
    Open({ { "A", "English", "1", "free", "True" }, { "B", "English", "", "free", "True" },
        { "C", "English", "3", "free", "True" } });
    Tick(0);
    // Closing without Next emits selectionClosed alone. Row 0 stays ticked, and it shows up in the
    // session after the window is shown again.
    window->reject();
    EXPECT_EQ(host.events, QStringList { QStringLiteral("closed") });
    EXPECT_TRUE(host.sessions.isEmpty());

    window->show();
    Tick(2);
    QTest::mouseClick(Find<QPushButton>("NextBtn"), Qt::LeftButton);
    ASSERT_EQ(host.sessions.size(), 1);
    EXPECT_EQ(host.sessions.last(), (QList<int> { 0, 2 }));
    // The session starts before the closing, which then shows it.
    EXPECT_EQ(host.events.mid(1), (QStringList { QStringLiteral("session"), QStringLiteral("closed") }));
    EXPECT_FALSE(window->isVisible());
    // Cell still reads database values after the window has closed.
    EXPECT_EQ(window->Cell(2, ListSubmitForm), QStringLiteral("http://d2.example/submit"));
    EXPECT_EQ(window->Cell(1, ListPageRank), QString());
}

TEST_F(SelectionTest, MissingOrEmptyDatabaseChecksNothing)
{
    // No database file is written, so the window loads with zero rows.
    window = std::make_unique<SubmissionSelectionWindow>(program);
    host.attach(*window);
    window->show();
    EXPECT_EQ(Text("Total"), QStringLiteral("0"));
    Click("SelectAllDirectoriesRadio");
    Click("SelectDirNotSubRadio");
    EXPECT_EQ(Text("Selected"), QStringLiteral("0"));
    EXPECT_FALSE(NextEnabled());
}

// Sorting and the search change only what the list shows: the checks, the
// count and the session keep database order and cover hidden rows too.
TEST_F(SelectionTest, SortingAndSearchChangeOnlyTheView)
{
    // Ranks 3, 10 and 2. Sorted as text, "10" would come first; sorted as numbers, the order is 2,
    // 3, 10.
    Open({ { "Zeta Links", "English", "3", "free", "False" },
        { "Alpha Web", "English", "10", "free", "False" }, { "Mid Index", "German", "2", "paid", "True" } });
    auto* view = Find<QTableView>("DirectoryList");
    const auto shownTitles = [view] {
        QStringList titles;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            titles << view->model()->index(r, ListTitle).data().toString();
        return titles;
    };
    EXPECT_EQ(shownTitles(), (QStringList { u"Zeta Links"_s, u"Alpha Web"_s, u"Mid Index"_s }))
        << "database order";
    EXPECT_FALSE(Text("NextReason").isEmpty()) << "Next is off and says why";

    view->sortByColumn(ListPageRank, Qt::AscendingOrder);
    EXPECT_EQ(shownTitles(), (QStringList { u"Mid Index"_s, u"Zeta Links"_s, u"Alpha Web"_s }))
        << "ranks as numbers";
    view->sortByColumn(ListTitle, Qt::AscendingOrder);
    EXPECT_EQ(shownTitles(), (QStringList { u"Alpha Web"_s, u"Mid Index"_s, u"Zeta Links"_s }));

    // Under the title sort, view row 0 is Alpha Web (database row 1) and view row 2 is Zeta Links
    // (database row 0). CheckedRows therefore reports {0, 1} in database order.
    Tick(0); // Alpha Web, database row 1
    Tick(2); // Zeta Links, database row 0
    EXPECT_EQ(window->CheckedRows(), (QList<int> { 0, 1 }));
    EXPECT_EQ(Text("Selected"), u"2"_s);
    EXPECT_TRUE(NextEnabled());
    EXPECT_TRUE(Text("NextReason").isEmpty());

    // The search matches the title or the address, in any case.
    QTest::keyClicks(Find<QLineEdit>("SearchEdit"), u"MID"_s);
    EXPECT_EQ(shownTitles(), QStringList { u"Mid Index"_s });
    // Only Zeta Links, database row 0, has the address d0.example.
    Find<QLineEdit>("SearchEdit")->setText(u"d0.example"_s);
    EXPECT_EQ(shownTitles(), QStringList { u"Zeta Links"_s });
    EXPECT_EQ(Text("Selected"), u"2"_s) << "hidden ticks still count";
    Click("SelectAllDirectoriesRadio");
    EXPECT_EQ(Text("Selected"), u"3"_s) << "quick selections tick hidden rows too";

    // The window can be made larger, and the list takes the room.
    const int listWidth = view->width();
    window->resize(1100, 640);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(1100, 640));
    EXPECT_GT(view->width(), listWidth);
    test::SaveShot(window.get(), u"select_directories_resized_filtered"_s);

    Find<QPushButton>("NextBtn")->click();
    // value(0) yields an empty list if no session came, so a missing session fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(host.sessions.value(0), (QList<int> { 0, 1, 2 }));
}

namespace {

// The model tester's findings, collected instead of printed.
QStringList g_modelFailures;

void CollectModelFailures(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Keeps only non-debug messages of the tester's category. Every other message is dropped, not
    // passed on to the earlier handler.
    if (qstrcmp(context.category, "qt.modeltest") == 0 && type != QtDebugMsg)
        g_modelFailures.append(message);
}

} // namespace

TEST_F(SelectionTest, TheListModelKeepsTheItemModelContract)
{
    Open({ { "A", "English", "1", "free", "True" }, { "B", "German", "2", "paid", "False" },
        { "C", "English", "", "free", "True" } });
    // The list is global and outlives each test, so it is emptied before use.
    g_modelFailures.clear();
    // The earlier handler is restored only after the tester's scope ends, so messages from its
    // destruction are collected too.
    const QtMessageHandler previous = qInstallMessageHandler(CollectModelFailures);
    {
        // Warning mode makes the tester log its findings in the qt.modeltest category instead of
        // failing at once, so the handler can gather them all.
        QAbstractItemModelTester tester(Find<QTableView>("DirectoryList")->model(),
            QAbstractItemModelTester::FailureReportingMode::Warning);
        // Every way the rows change: by hand, quick and filtered selections.
        Tick(0);
        Click("SelectAllDirectoriesRadio");
        Click("SelectNoneRadio");
        Click("SelectAllRadio");
        Choose("LangAllCombo", QStringLiteral("German"));
        Tick(1);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_modelFailures.isEmpty()) << g_modelFailures.join(u'\n').toStdString();
}
