// Catalogue texts applied to every kind of control, and read by key.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/catalogue.h"
#include "common/data_folder.h"
#include "common/ini_file.h"
#include "common/settings.h"
#include "common/text_encoding.h"
#include "gui/apply_catalogue.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// A catalogue of its own in the program folder, removed afterwards; the name
// carries the process id because test programs share that folder.
class CatalogueTest : public ::testing::Test
{
protected:
    // Each test gets its own language whose catalogue is written in UTF-16LE with CRLF line ends.
    // The section is spelled "[wINDOW]" while entries ask for "Window", and keys such as "title"
    // and "Label" are asked for as "TITLE" and "label", so matching has to ignore case. "title"
    // has a trailing blank, "Label" has blanks on both sides, and "Quoted" has blanks inside
    // quotes.
    void SetUp() override
    {
        // Appending the process id keeps two test programs running at once from writing the same
        // language folder.
        m_language = u"ZzTest%1"_s.arg(QCoreApplication::applicationPid());
        const QString file = GetCatalogueFile(m_language);
        // The language folder is made first so that AtomicSave has a directory to write into.
        QDir().mkpath(QFileInfo(file).absolutePath());
        // Long is 3000 'x' characters. The test expects 2047 of them on the label, so this value
        // checks the length cut.
        AtomicSave(file,
            EncodeText(u"[wINDOW]\r\n"
                       "title = Fereastr\u0103 \r\n"
                       "Label=  spaced  \r\n"
                       "Quoted=\"  inner blanks  \"\r\n"
                       "Long=%1\r\n"
                       "Button=B\r\nCheck=C\r\nRadio=R\r\nGroup=G\r\nTool=T\r\nEdit=E\r\n"
                       "Action=A\r\nMenu=M\r\nTab1=Second\r\nCol0=Name\r\nCol1=Rank\r\n"
                       "ListCol=L\r\nHint=Help text\r\nLater=Shown later\r\n"_s.arg(QString(3000, u'x')),
                TextEncoding::Utf16LE));
    }
    // The whole language folder is removed, not only the catalogue file, so the next SetUp starts
    // with nothing left over.
    void TearDown() override
    {
        QDir(QFileInfo(GetCatalogueFile(m_language)).absolutePath()).removeRecursively();
    }

    // Writes options.ini in the temporary data folder, replacing it whole. That file is where
    // GetSelectedLanguage picks the language up.
    void select(const QByteArray& options) const { m_data.write(u"options.ini"_s, options); }

    test::TempDataFolder m_data;
    QString m_language;
};

// One window with every kind of target, all starting with their design texts.
struct Window
{
    // window must stay the first member: every control below is built with &window as its parent
    // during member initialisation, so the window has to exist before them and then owns them.
    QWidget window;
    QLabel* label = new QLabel(u"design"_s, &window);
    QLabel* quoted = new QLabel(u"design"_s, &window);
    QLabel* longText = new QLabel(u"design"_s, &window);
    // Its key, "Absent", is not in the catalogue. This shows what a missing key does to a control.
    QLabel* missing = new QLabel(u"design"_s, &window);
    QPushButton* button = new QPushButton(u"design"_s, &window);
    QCheckBox* check = new QCheckBox(u"design"_s, &window);
    QRadioButton* radio = new QRadioButton(u"design"_s, &window);
    QGroupBox* group = new QGroupBox(u"design"_s, &window);
    // QToolButton takes no text in its constructor, so its design text is set in the Window
    // constructor.
    QToolButton* tool = new QToolButton(&window);
    QLineEdit* edit = new QLineEdit(u"design"_s, &window);
    QAction* action = new QAction(u"design"_s, &window);
    QMenu* menu = new QMenu(u"design"_s, &window);
    // The tab widget gets two tabs so that the entry for index 1 can be checked while tab 0 is
    // shown to stay as it was.
    QTabWidget* tabs = new QTabWidget(&window);
    // The tree gets two header columns. Only column 0 has an entry, so column 1 must keep its
    // design text.
    QTreeWidget* tree = new QTreeWidget(&window);
    QTableWidget* table = new QTableWidget(0, 2, &window);
    QListView* list = new QListView(&window);
    // A model with no rows and one column, used only for the list view's horizontal header.
    QStandardItemModel model { 0, 1 };
    // A plain string rather than a control, filled through Store for text that is shown later.
    QString later = u"design"_s;

    Window()
    {
        window.setWindowTitle(u"design"_s);
        tool->setText(u"design"_s);
        tabs->addTab(new QWidget, u"first"_s);
        tabs->addTab(new QWidget, u"design"_s);
        tree->setHeaderLabels({ u"design"_s, u"design"_s });
        table->setHorizontalHeaderLabels({ u"design"_s, u"design"_s });
        model.setHorizontalHeaderLabels({ u"design"_s });
        list->setModel(&model);
    }

    // Keys are spelled in a different case from the file. "Absent" is missing from the file, and
    // "Hint" appears twice so that one catalogue value reaches both the button and the action.
    std::vector<CatalogueEntry> entries()
    {
        return { { u"TITLE"_s, Caption(&window) }, { u"label"_s, Text(label) }, { u"Quoted"_s, Text(quoted) },
            { u"Long"_s, Text(longText) }, { u"Absent"_s, Text(missing) }, { u"Button"_s, Text(button) },
            { u"Check"_s, Text(check) }, { u"Radio"_s, Text(radio) }, { u"Group"_s, Text(group) },
            { u"Tool"_s, Text(tool) }, { u"Edit"_s, Text(edit) }, { u"Action"_s, Item(action) },
            { u"Menu"_s, MenuTitle(menu) }, { u"Tab1"_s, Tab(tabs, 1) }, { u"Col0"_s, Column(tree, 0) },
            { u"Col1"_s, Column(table, 1) }, { u"ListCol"_s, Column(list, 0) }, { u"Hint"_s, Hint(button) },
            { u"Hint"_s, Hint(action) }, { u"Later"_s, Store(later) } };
    }

    // Checks a sample of the targets. The tool tip must be empty because Window never sets one.
    void expectDesignTexts() const
    {
        EXPECT_EQ(window.windowTitle(), u"design"_s);
        EXPECT_EQ(label->text(), u"design"_s);
        EXPECT_EQ(missing->text(), u"design"_s);
        EXPECT_EQ(tabs->tabText(1), u"design"_s);
        EXPECT_EQ(tree->headerItem()->text(0), u"design"_s);
        EXPECT_EQ(later, u"design"_s);
        EXPECT_TRUE(button->toolTip().isEmpty());
    }
};

} // namespace

TEST_F(CatalogueTest, CatalogueFillsEveryKindOfTarget)
{
    // The section and key are written as "[language]" and "SELECTED", so the choice of language
    // must be read without regard to case.
    select("[language]\r\nSELECTED=" + m_language.toLatin1() + "\r\n");
    ASSERT_EQ(GetSelectedLanguage(), m_language);
    ASSERT_EQ(CurrentCatalogueFile(), GetCatalogueFile(m_language));

    Window w;
    ApplyCatalogue(&w.window, u"Window"_s, w.entries());
    // The trailing blank after the title text is gone, so values are trimmed.
    EXPECT_EQ(w.window.windowTitle(), u"Fereastr\u0103"_s);
    EXPECT_EQ(w.label->text(), u"spaced"_s);
    EXPECT_EQ(w.quoted->text(), u"  inner blanks  "_s);
    // The 3000-character value arrives cut to 2047 characters.
    EXPECT_EQ(w.longText->text(), QString(2047, u'x'));
    EXPECT_EQ(w.missing->text(), QString()) << "a missing key blanks its control";
    EXPECT_EQ(w.button->text(), u"B"_s);
    EXPECT_EQ(w.check->text(), u"C"_s);
    EXPECT_EQ(w.radio->text(), u"R"_s);
    EXPECT_EQ(w.group->title(), u"G"_s);
    EXPECT_EQ(w.tool->text(), u"T"_s);
    EXPECT_EQ(w.edit->text(), u"E"_s);
    EXPECT_EQ(w.action->text(), u"A"_s);
    EXPECT_EQ(w.menu->title(), u"M"_s);
    EXPECT_EQ(w.tabs->tabText(0), u"first"_s);
    EXPECT_EQ(w.tabs->tabText(1), u"Second"_s);
    EXPECT_EQ(w.tree->headerItem()->text(0), u"Name"_s);
    // Column 1 of the tree has no entry and keeps its design text.
    EXPECT_EQ(w.tree->headerItem()->text(1), u"design"_s);
    EXPECT_EQ(w.table->horizontalHeaderItem(1)->text(), u"Rank"_s);
    EXPECT_EQ(w.model.headerData(0, Qt::Horizontal).toString(), u"L"_s);
    EXPECT_EQ(w.button->toolTip(), u"Help text"_s);
    // One Hint entry on a widget sets both its tool tip and its status tip.
    EXPECT_EQ(w.button->statusTip(), u"Help text"_s);
    EXPECT_EQ(w.action->statusTip(), u"Help text"_s);
    EXPECT_EQ(w.later, u"Shown later"_s);

    QHash<QString, QString> values;
    // The section is asked for as "window" and found. A requested key that is missing still gets
    // an entry in the map, with an empty value.
    EXPECT_TRUE(ReadCatalogueSection(u"window"_s, { u"Later"_s, u"Absent"_s }, &values));
    EXPECT_EQ(values.value(u"Later"_s), u"Shown later"_s);
    EXPECT_TRUE(values.contains(u"Absent"_s));
    EXPECT_EQ(values.value(u"Absent"_s), QString());
}

TEST_F(CatalogueTest, WithoutACatalogueEveryTargetKeepsItsDesignText)
{
    const std::pair<const char*, QByteArray> cases[] = {
        { "no settings file", QByteArray() },
        { "empty Selected", "[Language]\r\nSelected=\r\n" },
        { "blank Selected", "[Language]\r\nSelected=   \r\n" },
        { "no such language", "[Language]\r\nSelected=Klingon\r\n" },
        { "other section", "[Options]\r\nSelected=" + m_language.toLatin1() + "\r\n" },
    };
    for (const auto& [what, options] : cases) {
        // Removing the file first stops the previous case's settings from carrying over. The null
        // case then runs with no settings file at all.
        QFile::remove(m_data.file(u"options.ini"_s));
        if (!options.isNull())
            select(options);
        EXPECT_TRUE(CurrentCatalogueFile().isEmpty()) << what;
        Window w;
        ApplyCatalogue(&w.window, u"Window"_s, w.entries());
        // This is placed after the path check, which names the case itself, so the trace covers
        // the design-text checks below it.
        SCOPED_TRACE(what);
        w.expectDesignTexts();
        QHash<QString, QString> values;
        // With no catalogue selected the read fails and adds nothing to the map.
        EXPECT_FALSE(ReadCatalogueSection(u"Window"_s, { u"Later"_s }, &values));
        EXPECT_TRUE(values.isEmpty());
    }
    // An empty name gives the doubled separator and names no file.
    EXPECT_TRUE(GetCatalogueFile(QString()).endsWith(u"language//language.vlml"_s));
    // A language's catalogue is the file language.vlml inside language/<name>/ under the program
    // folder.
    EXPECT_EQ(GetCatalogueFile(u"English"_s), GetProgramFolder() + u"language/English/language.vlml"_s);
}
