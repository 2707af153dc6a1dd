// Tests of the launcher window: caption, catalogue texts, hover, hints, entries and menu.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "launcher/launcher_window.h"
#include "launcher/picture_button.h"
#include "support/save_shot.h"
#include "support/temp_data_folder.h"
#include "support/test_catalogue.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Each program has three controls named program + "Icon", "Name" and "Description", which the
// tests build by name.
const QStringList kPrograms = { u"Arvent"_s, u"Brisel"_s, u"Castrel"_s, u"Elvane"_s };

// Every key of section "Velmora" but "MoreHint".
const QString kVelmoraSection = uR"([Velmora]
ArventDescription=Trimite site-ul în directoare web.
ArventHint=Trimite site-ul
BriselHint=Trimite fluxul
BriselDescription=Trimite fluxul RSS.
CastrelHint=Promovează programul
CastrelDescription=Trimite fișierul PAD.
ElvaneHint=Anunță harta site-ului
QuitHint=Ieșire|Închide lansatorul
ElvaneDescription=Anunță harta site-ului motoarelor de căutare.
FacebookHint=Prieteni
TwitterHint=Urmăritori
More=Mai mult
Options=Limba
OptionsHint=Alege limba
DatabaseManagement=Baze de date
DatabasemanagementHint=Gestionează bazele
Suggest=Sugerează
SuggestHint=Sugerează unelte
Homepage=Pagina principală
HomepageHint=Vizitează pagina
About=Despre
AboutHint=Despre noi
)"_s;

class LauncherWindowTest : public ::testing::Test
{
protected:
    // A missing object is reported as a non-fatal failure carrying its name, and null is returned.
    template <typename T = QWidget> T* child(const char* name) const
    {
        T* w = m_window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Waiting for exposure makes sure mouse moves and hovers reach a mapped window.
    void show()
    {
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    // Unlike child, a missing label is not reported as a failure.
    QLabel* label(const QString& name) const { return m_window.findChild<QLabel*>(name); }

    // Declared before the window, so it is built first and destroyed after the window.
    test::TempDataFolder m_data;
    Tvlm m_window;
};

} // namespace

TEST_F(LauncherWindowTest, WithoutCatalogueTheCaptionCarriesTheVersionAndTheBuiltInTextsStay)
{
    show();
    // With no catalogue, the caption is the name, two spaces, then major.minor.
    EXPECT_EQ(
        m_window.windowTitle(), u"Velmora  %1.%2"_s.arg(VELMORA_VERSION_MAJOR).arg(VELMORA_VERSION_MINOR));
    EXPECT_EQ(label(u"ArventDescription"_s)->text(), u"Submit website in web directories."_s);
    // The trailing space is part of the built-in tooltip and must match exactly.
    EXPECT_EQ(label(u"CastrelName"_s)->toolTip(), u"Promote your software "_s);
    EXPECT_EQ(child<QToolButton>("MoreBtn")->text(), u"More"_s);
    EXPECT_EQ(child<QToolButton>("MoreBtn")->toolTip(), u"Tools"_s);
    EXPECT_EQ(child<QAction>("Options")->text(), u"Language"_s);
    test::SaveShot(&m_window, u"launcher"_s);

    QLabel* elvane = label(u"ElvaneName"_s);
    QTest::mouseMove(elvane, elvane->rect().center());
    // Hovering a program's name shows its long description in the status label. Hover is handled
    // through events, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return label(u"StatusLabel"_s)->text() == u"Ping sitemap to search engines"_s; }, 2000));
    test::SaveShot(&m_window, u"launcher_hover"_s);
}

TEST_F(LauncherWindowTest, CatalogueTextsReplaceTheBuiltInOnesAndAMissingKeyEmptiesItsTarget)
{
    test::TestCatalogue catalogue(kVelmoraSection);
    catalogue.select(m_data);
    show();
    EXPECT_EQ(child<QToolButton>("MoreBtn")->text(), u"Mai mult"_s);
    // A key missing from the catalogue empties its target rather than keeping the built-in text.
    EXPECT_EQ(child<QToolButton>("MoreBtn")->toolTip(), QString()) << "no MoreHint in the catalogue";
    // A program's icon, name and description share one hint as their tooltip.
    for (const char* control : { "BriselIcon", "BriselName", "BriselDescription" })
        EXPECT_EQ(child(control)->toolTip(), u"Trimite fluxul"_s) << control;
    EXPECT_EQ(label(u"BriselDescription"_s)->text(), u"Trimite fluxul RSS."_s);
    EXPECT_EQ(label(u"BriselName"_s)->text(), u"Brisel"_s) << "program names are not translated";
    EXPECT_EQ(child<QAction>("DatabaseManagement")->toolTip(), u"Gestionează bazele"_s);
    EXPECT_EQ(child<PictureButton>("TwitterBtn")->toolTip(), u"Urmăritori"_s);
}

TEST_F(LauncherWindowTest, HoveringEitherLabelUnderlinesBothLabelsOfThatProgramOnly)
{
    show();
    // A control that belongs to no program, used to move the mouse away.
    QWidget* outside = child("SloganLabel");
    for (const QString& program : kPrograms) {
        for (const QString& hovered : QStringList { program + u"Name"_s, program + u"Description"_s }) {
            QTest::mouseMove(label(hovered), label(hovered)->rect().center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return label(program + u"Name"_s)->font().underline(); }, 2000))
                << qPrintable(hovered);
            EXPECT_TRUE(label(program + u"Description"_s)->font().underline()) << qPrintable(hovered);
            // The underline marks only the hovered program; every other program's name stays
            // plain.
            for (const QString& other : kPrograms)
                if (other != program)
                    EXPECT_FALSE(label(other + u"Name"_s)->font().underline()) << qPrintable(hovered);

            // Moving away must remove the underline from both labels again.
            QTest::mouseMove(outside, outside->rect().center());
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !label(program + u"Name"_s)->font().underline(); }, 2000))
                << qPrintable(hovered);
            EXPECT_FALSE(label(program + u"Description"_s)->font().underline()) << qPrintable(hovered);
        }
    }
}

TEST_F(LauncherWindowTest, StatusStripShowsTheLongPartOfTheCurrentHint)
{
    test::TestCatalogue catalogue(kVelmoraSection);
    catalogue.select(m_data);
    show();
    QLabel* text = label(u"StatusLabel"_s);
    QWidget* picture = child("StatusImage");
    // Before any hover, both parts of the status strip are hidden.
    EXPECT_FALSE(text->isVisible());
    EXPECT_FALSE(picture->isVisible());

    QWidget* quit = child("QuitBtn");
    QTest::mouseMove(quit, quit->rect().center());
    // QuitHint holds "short|long", and the strip shows the part after the separator.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->text() == u"Închide lansatorul"_s; }, 2000))
        << qPrintable(text->text());
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(picture->isVisible());

    // Leaving a control with a hint clears it: the text stays, empty, and
    // the strip's picture goes.
    QWidget* slogan = child("SloganLabel");
    QTest::mouseMove(slogan, slogan->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->text().isEmpty(); }, 2000)) << qPrintable(text->text());
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(picture->isVisible());

    QWidget* elvane = child("ElvaneIcon");
    // An icon shows its program's hint, and the strip's picture comes back.
    QTest::mouseMove(elvane, elvane->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->text() == u"Anunță harta site-ului"_s; }, 2000))
        << qPrintable(text->text());
    EXPECT_TRUE(picture->isVisible());
}

TEST_F(LauncherWindowTest, ClickingTheIconNameOrDescriptionStartsThatProgramAndClosesTheWindow)
{
    QSignalSpy started(&m_window, &Tvlm::ProgramRequested);
    for (const QString& program : kPrograms) {
        for (const QString& control : { u"Icon"_s, u"Name"_s, u"Description"_s }) {
            // Each click hides the window, so it is shown again before every attempt.
            show();
            QWidget* target = m_window.findChild<QWidget*>(program + control);
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
            ASSERT_EQ(started.size(), 1) << qPrintable(program + control);
            // takeFirst empties the spy, so each click must produce exactly one request of its
            // own.
            EXPECT_EQ(started.takeFirst().at(0).toString(), program);
            EXPECT_FALSE(m_window.isVisible()) << qPrintable(program + control);
        }
    }
    show();
    QWidget* description = label(u"ArventDescription"_s);
    // The right-click comes after the last left-click emptied the spy, so any request would show
    // up here.
    QTest::mouseClick(description, Qt::RightButton, {}, description->rect().center());
    EXPECT_EQ(started.size(), 0) << "only the left button starts a program";
}

TEST_F(LauncherWindowTest, MoreMenuHoldsItsEntriesInOrderAndOffersOnlyToolsThatAreBuilt)
{
    // Connecting a receiver is what enables Options; DatabaseManagement, with none connected,
    // stays disabled below.
    QObject::connect(&m_window, &Tvlm::OptionsRequested, &m_window, [] {});
    show();
    QStringList entries;
    for (const QAction* action : m_window.MoreMenu()->actions())
        entries << (action->isSeparator() ? u"-"_s : action->text());
    // Separators appear as "-", so this checks the entries' order and the places of the
    // separators.
    EXPECT_EQ(entries,
        QStringList({ u"Language"_s, u"Database management"_s, u"-"_s, u"Suggest"_s, u"-"_s, u"Homepage"_s,
            u"About"_s }));
    EXPECT_TRUE(child<QAction>("Options")->isEnabled());
    EXPECT_FALSE(child<QAction>("DatabaseManagement")->isEnabled()) << "nothing answers it in this test";
    EXPECT_TRUE(child<QAction>("Homepage")->isEnabled());

    QMenu* menu = m_window.MoreMenu();
    QToolButton* more = child<QToolButton>("MoreBtn");
    // Pops the menu up under the More button, where a user would see it.
    menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    test::SaveShot(menu, u"launcher_menu"_s);
    menu->hide();

    // The spy is created only now, so the menu shown above counts no request.
    QSignalSpy options(&m_window, &Tvlm::OptionsRequested);
    child<QAction>("Options")->trigger();
    EXPECT_EQ(options.size(), 1);
}
