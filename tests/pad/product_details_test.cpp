// Tests of the product windows driven offscreen: adding, loading, saving, deleting, names refused, captions.
#include <functional>
#include <string_view>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "gui/delete_profile_dialog.h"
#include "gui/profile_row.h"
#include "gui/save_failure_notice.h"
#include "pad/new_product.h"
#include "pad/product_details.h"
#include "submission/product_store.h"
#include "submission/submission_record.h"
#include "support/fake_main_window.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"

using namespace velmora;
using namespace Qt::StringLiterals;
using test::FakeMainWindow;

namespace {

class ProductDetailsTest : public ::testing::Test
{
protected:
    ProductDetailsTest() { QDir().mkpath(m_data.file(u"products"_s)); }

    void selectLanguage(const char* language)
    {
        m_data.write(u"options.ini"_s, QByteArray("[Language]\r\nSelected=") + language + "\r\n");
    }
    // Products on disk before the window exists, as an earlier run left them.
    void existingProduct(const QString& name, const ProductProfile& values)
    {
        SaveProductProfile(name, values);
        ProductStore().WriteList(ProductStore().ReadList() << name);
    }

    void open()
    {
        m_window = std::make_unique<TProductDetails>();
        m_main.attach(m_window.get());
        m_window->show();
    }

    template <typename T = QWidget> T* get(const char* name, QWidget* in = nullptr) const
    {
        T* w = (in ? in : m_window.get())->findChild<T*>(QLatin1String(name));
        if (!w)
            ADD_FAILURE() << "no control " << name;
        return w;
    }
    QString text(const char* name) const { return get<QLineEdit>(name)->text(); }
    bool enabled(const char* name) const { return get(name)->isEnabled(); }
    void click(const char* name, QWidget* in = nullptr) { QTest::mouseClick(get(name, in), Qt::LeftButton); }
    void type(const char* name, const QString& typed, QWidget* in = nullptr)
    {
        auto* edit = get<QLineEdit>(name, in);
        edit->setFocus();
        QTest::keyClicks(edit, typed);
    }
    void retype(const char* name, const QString& typed)
    {
        get<QLineEdit>(name)->clear();
        type(name, typed);
    }
    // Chooses an entry of the product list with the keyboard, as a user can.
    void choose(int index)
    {
        auto* list = get<QComboBox>("ProductList");
        list->setFocus();
        while (list->currentIndex() != index)
            QTest::keyClick(list, list->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    // Clicks `opener` and, once `dialog` runs modally, `inside` on it; the
    // dialog must be closed by then.
    void modal(QDialog* dialog, const char* opener, const std::function<void()>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, dialog, [&] {
            EXPECT_TRUE(dialog->isVisible());
            inside();
            ran = true;
        });
        click(opener);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(dialog->isVisible());
    }
    // Create new, the title typed into the dialog, Add.
    void add(const QString& name)
    {
        QDialog* dialog = m_window->NewProductDialog();
        modal(dialog, "CreateBtn", [&] {
            type("ProductName", name, dialog);
            click("AddBtn", dialog);
        });
    }
    QString fileText(const QString& name) const
    {
        return QString::fromLatin1(m_data.read(u"products/"_s + name + u".vlm"_s));
    }

    test::TempDataFolder m_data;
    FakeMainWindow m_main;
    std::unique_ptr<TProductDetails> m_window;
};

// The list file is written directly, so both names are listed though neither has a profile file;
// no entry is chosen at start, and every control that needs an open product is off while Create,
// the list and Close stay usable.
TEST_F(ProductDetailsTest, AtStartOnlyTheListCreateAndCloseWork)
{
    m_data.write(u"products/list.vlm"_s, "\xEF\xBB\xBFTool\r\nKit\r\n");
    open();
    EXPECT_EQ(m_window->windowTitle(), u"Product details"_s);
    EXPECT_EQ(m_window->size(), QSize(440, 306));
    EXPECT_EQ(get<QComboBox>("ProductList")->currentIndex(), -1);
    EXPECT_EQ(get<QComboBox>("ProductList")->count(), 2);
    // Each failing name is streamed into the message so the failing control can be told apart in
    // the loop.
    for (const char* name : { "LoadBtn", "UpdateBtn", "DeleteBtn", "ProductInfoBox", "NextBtn" })
        EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : { "CreateBtn", "ProductList", "CloseBtn" })
        EXPECT_TRUE(enabled(name)) << name;
    // The control named Product is not shown until a product is chosen or added.
    EXPECT_FALSE(get("Product")->isVisible());
}

// Kit is chosen first so the later check proves that adding empties the fields instead of keeping
// Kit's values.
TEST_F(ProductDetailsTest, AddThenNextSavesThreeEmptyValuesAndEnablesTheToolButtonsOnly)
{
    existingProduct(u"Kit"_s, { u"a@kit"_s, u"http://kit/pad.xml"_s, u"http://kit/"_s });
    open();
    choose(0);
    EXPECT_EQ(text("PadUrl"), u"http://kit/pad.xml"_s);

    add(u"Tool"_s);
    EXPECT_EQ(m_window->ProductName(), u"Tool"_s);
    EXPECT_EQ(get<QComboBox>("ProductList")->currentText(), u"Tool"_s);
    // The new name is appended after the existing one, with CRLF after each entry, and becomes the
    // list's current text.
    EXPECT_EQ(m_data.read(u"products/list.vlm"_s), QByteArray("Kit\r\nTool\r\n"));
    EXPECT_EQ(fileText(u"Tool"_s), u"[Product]\r\nEmail=\r\nPadUrl=\r\nBacklink=\r\n"_s);
    for (const char* name : { "PadUrl", "ContactEmail", "LinkBackUrl" })
        EXPECT_TRUE(text(name).isEmpty()) << name;
    for (const char* name : { "LoadBtn", "UpdateBtn", "DeleteBtn", "ProductInfoBox", "NextBtn" })
        EXPECT_TRUE(enabled(name)) << name;
    // A successful Add clears the dialog's name field, so the next Create starts empty.
    EXPECT_TRUE(get<QLineEdit>("ProductName", m_window->NewProductDialog())->text().isEmpty());

    // Something put into the file meanwhile is replaced by the empty fields.
    m_data.write(u"products/Tool.vlm"_s, "[Product]\r\nPadUrl=http://elsewhere/\r\n[Directories]\r\nA=1\r\n");
    // Next rewrites the three keys in place: PadUrl keeps its position ahead of the keys added
    // after it, its value from disk is blanked, and the other section in the file survives
    // untouched.
    click("NextBtn");
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(
        fileText(u"Tool"_s), u"[Product]\r\nPadUrl=\r\nEmail=\r\nBacklink=\r\n[Directories]\r\nA=1\r\n"_s);
    EXPECT_EQ(LoadProductProfile(u"Tool"_s), ProductProfile {});
    // Besides hiding the window, Next asks the main window to enable the select commands plus the
    // report tool and to open the selection once, and sets no caption there.
    EXPECT_EQ(m_main.enabled, kSelectCommands | MainCommand::ReportTool);
    EXPECT_TRUE(m_main.captions.isEmpty());
    EXPECT_EQ(m_main.selectionsOpened, 1);
}

// Each case names a button and the PadUrl that a later Load must show: Close keeps the file as it
// was, while Update and Next store the retyped value.
TEST_F(ProductDetailsTest, OnlyUpdateAndNextWriteTheFields)
{
    existingProduct(u"Tool"_s, { u"me@tool"_s, u"http://old/pad.xml"_s, u"http://tool/"_s });
    const struct
    {
        const char* button;
        const char* kept;
    } cases[] = {
        { "CloseBtn", "http://old/pad.xml" },
        { "UpdateBtn", "http://new/pad.xml" },
        { "NextBtn", "http://new/pad.xml" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The profile is reset on each pass because Update and Next of an earlier case stored the
        // new address; open() also builds a fresh window.
        SaveProductProfile(u"Tool"_s, { u"me@tool"_s, u"http://old/pad.xml"_s, u"http://tool/"_s });
        open();
        choose(0);
        retype("PadUrl", u"http://new/pad.xml"_s);
        click("ContactEmail"); // a click into a field saves nothing
        EXPECT_EQ(LoadProductProfile(u"Tool"_s).padUrl, u"http://old/pad.xml"_s);
        // The spy counts announcements on the shared notice object: one for Update or Next, none
        // for Close.
        QSignalSpy saved(&SaveFailureNotice::Instance(), &SaveFailureNotice::saved);
        click(c.button);
        EXPECT_EQ(saved.size(), c.button == std::string_view("CloseBtn") ? 0 : 1) << "a save is announced";
        // Close and Next hide the window, so it is shown again before Load re-reads the file.
        m_window->show();
        click("LoadBtn");
        EXPECT_EQ(text("PadUrl"), QString::fromLatin1(c.kept));
        // The e-mail is never edited, so it comes back unchanged in every case.
        EXPECT_EQ(text("ContactEmail"), u"me@tool"_s);
    }
}

// Choosing another entry loads it straight away; the edit made to the first product is dropped,
// not written to its file.
TEST_F(ProductDetailsTest, ChoosingAProductLoadsItWithoutSavingTheOneBefore)
{
    existingProduct(u"Tool"_s, { u"me@tool"_s, u"http://tool/pad.xml"_s, u"http://tool/"_s });
    existingProduct(u"Kit"_s, { u"me@kit"_s, u"http://kit/pad.xml"_s, u"http://kit/"_s });
    open();
    choose(0);
    retype("PadUrl", u"edited"_s);
    choose(1);
    EXPECT_EQ(m_window->ProductName(), u"Kit"_s);
    EXPECT_EQ(
        m_window->Values(), (ProductProfile { u"me@kit"_s, u"http://kit/pad.xml"_s, u"http://kit/"_s }));
    EXPECT_EQ(LoadProductProfile(u"Tool"_s).padUrl, u"http://tool/pad.xml"_s);
    EXPECT_TRUE(enabled("NextBtn"));
}

// A hand-edited list may name a file outside the products folder; choosing
// it must not make it the open product, whose file the session would write.
TEST_F(ProductDetailsTest, AListEntryThatLeadsOutOfTheFolderOpensNothing)
{
    existingProduct(u"Tool"_s, { u"me@tool"_s, u"http://tool/pad.xml"_s, u"http://tool/"_s });
    // The second list entry climbs out of the products folder, and a matching file is placed where
    // that name leads.
    m_data.write(u"products/list.vlm"_s, "Tool\r\n../escape\r\n");
    m_data.write(u"escape.vlm"_s, "[Product]\r\nPadUrl=outside\r\n");
    open();
    choose(0);
    // Choosing the escaping entry leaves Tool open with its own fields.
    choose(1);
    EXPECT_EQ(m_window->ProductName(), u"Tool"_s);
    EXPECT_EQ(text("PadUrl"), u"http://tool/pad.xml"_s);
    click("UpdateBtn");
    // Update writes only Tool's file, so the file outside the folder stays byte for byte as
    // written.
    EXPECT_EQ(m_data.read(u"escape.vlm"_s), QByteArray("[Product]\r\nPadUrl=outside\r\n"));
}

TEST_F(ProductDetailsTest, CaptionsWithAndWithoutACatalogue)
{
    existingProduct(u"Tool"_s, {});
    open();
    choose(0);
    // With no language selected, the caption holds only the product name and the fixed separators
    // around it.
    EXPECT_EQ(m_window->windowTitle(), u" : Tool ]"_s);

    selectLanguage("English");
    m_window->hide();
    m_window->show();
    // Showing applies the catalogue's title, even while a product is open.
    EXPECT_EQ(m_window->windowTitle(), u"Product details"_s);
    // Load restores the product part after the title applied on show.
    click("LoadBtn");
    EXPECT_EQ(m_window->windowTitle(), u"Product details | [ Product : Tool ]"_s);

    // Romanian is chosen to check that labels, group titles and button captions all come from the
    // catalogue once the window is shown again.
    selectLanguage("Romanian");
    m_window->hide();
    m_window->show();
    EXPECT_EQ(get<QLabel>("SavedProductsLabel")->text(), u"Produse salvate:"_s);
    EXPECT_EQ(get<QPushButton>("CreateBtn")->text(), u"Produs nou"_s);
    EXPECT_EQ(get<QGroupBox>("ProductsBar")->title(), u"Produse"_s);
    EXPECT_EQ(get<QLabel>("PadFileUrlLabel")->text(), u"Adresa fișierului PAD:"_s);
    // Every input control carries a tooltip from the catalogue.
    for (const char* field : { "ProductList", "PadUrl", "ContactEmail", "LinkBackUrl" })
        EXPECT_FALSE(get<QWidget>(field)->toolTip().isEmpty()) << field;
    EXPECT_EQ(get<QWidget>("ContactEmail")->toolTip(),
        u"Adresa de e-mail la care îți pot scrie site-urile de descărcări despre produs."_s);
}

// Tool is given a submission mark first, so the deletion is checked on a profile that carries one.
TEST_F(ProductDetailsTest, DeleteKeepsTheFieldsAndDisablesTheProductButtons)
{
    existingProduct(u"Kit"_s, {});
    existingProduct(u"Tool"_s, { u"me@tool"_s, u"http://tool/pad.xml"_s, u"http://tool/"_s });
    MarkDirectorySubmitted(ProductStore().ProfileFile(u"Tool"_s), u"Softpedia"_s);
    open();
    // Tool was listed second, so index 1 picks it.
    choose(1);
    QDialog* dialog = m_window->DeleteDialog();
    modal(dialog, "DeleteBtn", [&] {
        EXPECT_EQ(dialog->objectName(), u"TDeleteProduct"_s);
        // The confirmation label shows the product name followed by " ?".
        EXPECT_EQ(get<QLabel>("ProductLabel", dialog)->text(), u"Tool ?"_s);
        click("YesBtn", dialog);
    });
    EXPECT_FALSE(QFile::exists(m_data.file(u"products/Tool.vlm"_s)));
    EXPECT_EQ(ProductStore().ReadList(), QStringList { u"Kit"_s });
    EXPECT_TRUE(m_window->ProductName().isEmpty());
    EXPECT_EQ(get<QComboBox>("ProductList")->currentIndex(), -1);
    // After deletion no product is open, yet the fields still hold the deleted product's values,
    // and the info box stays enabled while the product buttons go off.
    EXPECT_EQ(
        m_window->Values(), (ProductProfile { u"me@tool"_s, u"http://tool/pad.xml"_s, u"http://tool/"_s }));
    for (const char* name : { "LoadBtn", "UpdateBtn", "DeleteBtn", "NextBtn" })
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("ProductInfoBox"));
    EXPECT_EQ(m_window->windowTitle(), u"Product details | No product used!"_s);
}

TEST_F(ProductDetailsTest, DeletingAFileRemovedByHandShowsErrorTwoAndKeepsTheName)
{
    existingProduct(u"Tool"_s, {});
    open();
    choose(0);
    // The profile file is removed behind the window's back so that the deletion fails.
    QFile::remove(m_data.file(u"products/Tool.vlm"_s));
    QDialog* dialog = m_window->DeleteDialog();
    modal(dialog, "DeleteBtn", [&] {
        click("YesBtn", dialog);
        auto* box = dialog->findChild<QMessageBox*>(u"DeleteFailedMessage"_s);
        ASSERT_NE(box, nullptr);
        // The failure box is a child of the dialog and shows the error number in its text.
        EXPECT_EQ(box->text(), u"Your Product profile was not succesfully removed, error = 2"_s);
        // After a failed deletion the dialog stays open; closing the box and pressing No ends it.
        EXPECT_TRUE(dialog->isVisible());
        box->close();
        click("NoBtn", dialog);
    });
    // A failed deletion keeps the list entry, the open product and the Next button as they were.
    EXPECT_EQ(ProductStore().ReadList(), QStringList { u"Tool"_s });
    EXPECT_EQ(m_window->ProductName(), u"Tool"_s);
    EXPECT_TRUE(enabled("NextBtn"));
}

// Every title in the loop is refused: empty, blanks only, an existing name in other letter case,
// separators, a reserved word and a question mark.
TEST_F(ProductDetailsTest, UnusableOrListedTitlesAreRefusedAndCancelKeepsTheText)
{
    existingProduct(u"Tool"_s, {});
    selectLanguage("Romanian"); // the longest messages
    open();
    QDialog* dialog = m_window->NewProductDialog();
    for (const QString& name :
        { QString(), u"   "_s, u"TOOL"_s, u"a/b"_s, u"..\\x"_s, u"CON"_s, u"why?"_s }) {
        SCOPED_TRACE(name.toStdString());
        modal(dialog, "CreateBtn", [&] {
            // setText is used instead of typing so that empty and blank titles are set exactly.
            get<QLineEdit>("ProductName", dialog)->setText(name);
            click("AddBtn", dialog);
            EXPECT_TRUE(dialog->isVisible());
            auto* message = get<QLabel>("NameMessage", dialog);
            EXPECT_FALSE(message->text().isEmpty());
            QCoreApplication::processEvents(); // the pending layout
            // The refusal label must be at least as tall as its wrapped text needs at its current
            // width.
            EXPECT_GE(message->height(), message->heightForWidth(message->width())) << "shown whole";
            if (name == u"a/b"_s)
                test::SaveShot(dialog, u"TNewProduct_refused"_s);
            click("CancelBtn", dialog);
        });
        EXPECT_EQ(ProductStore().ReadList(), QStringList { u"Tool"_s });
        EXPECT_TRUE(m_window->ProductName().isEmpty());
        // Cancel keeps the refused text in the field for the next opening of the dialog.
        EXPECT_EQ(get<QLineEdit>("ProductName", dialog)->text(), name);
    }
    // Only the list file and Tool's profile remain, so no refused title created a file.
    EXPECT_EQ(QDir(m_data.file(u"products"_s)).entryList(QDir::Files).size(), 2);
}

} // namespace

namespace {

// Under every shipped language the fixed-size windows show each caption
// whole: no label or button is squeezed below the size its text needs.
TEST_F(ProductDetailsTest, EveryCaptionFitsItsFixedWindow)
{
    // A long product name stretches the captions that show it.
    existingProduct(u"Shareware Studio Professional"_s,
        { u"support@example.com"_s, u"http://example.com/pad.xml"_s, u"http://example.com/"_s });
    // The empty language selects no catalogue; its screenshots are labelled "design".
    for (const char* language : { "", "English", "Romanian" }) {
        SCOPED_TRACE(language);
        selectLanguage(language);
        open();
        choose(0);
        // The main window and both of its dialogs are checked under each language.
        QDialog* windows[] = { m_window.get(), m_window->NewProductDialog(), m_window->DeleteDialog() };
        for (QDialog* window : windows) {
            window->show();
            // Pending layout events are processed so widget sizes are final before they are
            // compared.
            QCoreApplication::processEvents();
            for (QWidget* w : window->findChildren<QWidget*>()) {
                // Only visible labels and buttons are checked.
                if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
                    continue;
                // A wrapping label is checked by its height for its width; any other label or
                // button is checked by its width against its size hint.
                if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap())
                    EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                        << qPrintable(w->objectName());
                else
                    EXPECT_GE(w->width(), w->sizeHint().width()) << qPrintable(w->objectName());
            }
            test::SaveShot(window,
                window->objectName() + u'_' + (*language ? QString::fromLatin1(language) : u"design"_s));
            // The dialogs are hidden again; the main window is replaced by open() on the next
            // language.
            if (window != m_window.get())
                window->hide();
        }
    }
}

} // namespace
