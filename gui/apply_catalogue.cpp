// Catalogue targets for the kinds of controls, and applying a section to them.
#include "gui/apply_catalogue.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "common/ini_file.h"
#include "common/settings.h"

namespace velmora {

// Targets hold guarded pointers: a control deleted before the catalogue is
// applied is skipped rather than written through a dangling pointer.

CatalogueTarget Caption(QWidget* window)
{
    return [w = QPointer<QWidget>(window)](const QString& text) {
        if (w)
            w->setWindowTitle(text);
    };
}

// Picks the setter from the control's class each time a text arrives, in this order; check boxes,
// radio buttons and tool buttons all land in the QAbstractButton branch. A class that matches none
// of the casts gets its declared "text" property, else its "title" property, else its window
// title.
CatalogueTarget Text(QWidget* control)
{
    return [w = QPointer<QWidget>(control)](const QString& text) {
        if (!w)
            return;
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            group->setTitle(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(text);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            plain->setPlainText(text);
        else if (auto* rich = qobject_cast<QTextEdit*>(w))
            rich->setPlainText(text);
        else if (auto* menu = qobject_cast<QMenu*>(w))
            menu->setTitle(text);
        else if (auto* dock = qobject_cast<QDockWidget*>(w))
            dock->setWindowTitle(text);
        else if (w->metaObject()->indexOfProperty("text") >= 0)
            w->setProperty("text", text);
        else if (w->metaObject()->indexOfProperty("title") >= 0)
            w->setProperty("title", text);
        else
            w->setWindowTitle(text);
    };
}

CatalogueTarget Item(QAction* action)
{
    return [a = QPointer<QAction>(action)](const QString& text) {
        if (a)
            a->setText(text);
    };
}

CatalogueTarget MenuTitle(QMenu* menu)
{
    return [m = QPointer<QMenu>(menu)](const QString& text) {
        if (m)
            m->setTitle(text);
    };
}

CatalogueTarget Tab(QTabWidget* tabs, int index)
{
    // The index is checked against the tab count when the text arrives, not when the target is
    // built, so a tab removed in between is skipped.
    return [t = QPointer<QTabWidget>(tabs), index](const QString& text) {
        if (t && index >= 0 && index < t->count())
            t->setTabText(index, text);
    };
}

CatalogueTarget Column(QAbstractItemView* view, int column)
{
    return [v = QPointer<QAbstractItemView>(view), column](const QString& text) {
        if (!v || column < 0)
            return;
        // Tree and table widgets grow to hold the column: column 3 of a two-column tree makes it
        // four columns before the header text is set.
        if (auto* tree = qobject_cast<QTreeWidget*>(v)) {
            if (tree->columnCount() <= column)
                tree->setColumnCount(column + 1);
            tree->headerItem()->setText(column, text);
        } else if (auto* table = qobject_cast<QTableWidget*>(v)) {
            if (table->columnCount() <= column)
                table->setColumnCount(column + 1);
            // A table has no header item for a column until one is set, so one is made and handed
            // to the table.
            QTableWidgetItem* item = table->horizontalHeaderItem(column);
            if (!item) {
                item = new QTableWidgetItem;
                table->setHorizontalHeaderItem(column, item);
            }
            item->setText(text);
        } else if (v->model() && column < v->model()->columnCount()) {
            v->model()->setHeaderData(column, Qt::Horizontal, text);
        }
    };
}

CatalogueTarget Hint(QObject* object)
{
    // A deleted object casts to null in both branches and fails the last test, so nothing is
    // written. Widgets and actions get both tips; other objects get properties of those names.
    return [o = QPointer<QObject>(object)](const QString& text) {
        if (auto* widget = qobject_cast<QWidget*>(o)) {
            widget->setToolTip(text);
            widget->setStatusTip(text);
        } else if (auto* action = qobject_cast<QAction*>(o)) {
            action->setToolTip(text);
            action->setStatusTip(text);
        } else if (o) {
            o->setProperty("toolTip", text);
            o->setProperty("statusTip", text);
        }
    };
}

CatalogueTarget Store(QString& text)
{
    // The target refers to the caller's string, which must outlive every call of the target.
    return [&text](const QString& value) { text = value; };
}

void ApplyCatalogue(QWidget* window, const QString& section, const std::vector<CatalogueEntry>& entries)
{
    Q_UNUSED(window);
    const QString file = CurrentCatalogueFile();
    if (file.isEmpty())
        return;
    const IniFile catalogue(file); // read once; each key is then a lookup
    // Entries whose target is empty are skipped rather than called.
    for (const CatalogueEntry& entry : entries)
        if (entry.target)
            entry.target(catalogue.ReadString(section, entry.key, QString()));
}

} // namespace velmora
