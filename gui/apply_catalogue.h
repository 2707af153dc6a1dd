// Applying a catalogue section to a window's controls.
#pragma once

#include <functional>
#include <vector>

#include <QString>

class QAction;
class QMenu;
class QObject;
class QTabWidget;
class QAbstractItemView;
class QWidget;

namespace velmora {
// Where one catalogue text goes. Build targets with the helpers below.
using CatalogueTarget = std::function<void(const QString&)>;

struct CatalogueEntry
{
    QString key;
    CatalogueTarget target;
};

// Window caption.
CatalogueTarget Caption(QWidget* window);
// Caption or text of a label, button, check box, radio, group box, tool
// button or line edit (chosen by the widget's kind).
CatalogueTarget Text(QWidget* control);
// Menu item or tool action.
CatalogueTarget Item(QAction* action);
CatalogueTarget MenuTitle(QMenu* menu);
CatalogueTarget Tab(QTabWidget* tabs, int index);
// Column caption of a list, tree or table view.
CatalogueTarget Column(QAbstractItemView* view, int column);
// Hint: tooltip and status tip.
CatalogueTarget Hint(QObject* object);
// A text the window shows later.
CatalogueTarget Store(QString& text);

// Applies the selected language's catalogue section to the targets in list
// order. No catalogue file: nothing changes. A key missing from the section
// empties exactly its target.
void ApplyCatalogue(QWidget* window, const QString& section, const std::vector<CatalogueEntry>& entries);

} // namespace velmora
