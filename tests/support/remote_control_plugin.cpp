// A plugin that lets a test drive a running program of the suite by control name over a local socket.
//
// The programs load it only when QT_QPA_GENERIC_PLUGINS names it
// ("velmoraremote:FOLDER", with its folder on QT_PLUGIN_PATH), so the
// executables carry no test hook of their own. Each program listens on
// FOLDER/<executable name>; a request is one line of tab-separated words, the
// answer one line "ok<TAB>value" or "error<TAB>reason". Controls are named by
// object name, "Parent/Child" when a name is not unique; visible controls of
// the active modal window win.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

// Objects that are not widgets, such as actions, count as shown.
bool Shown(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    return !widget || widget->isVisible();
}

// The shown object called `name` under `roots`, those inside `preferred` first.
QObject* FindIn(const QList<QObject*>& roots, const QString& name, QWidget* preferred)
{
    QList<QObject*> found;
    for (QObject* root : roots) {
        if (root->objectName() == name)
            found << root;
        found << root->findChildren<QObject*>(name);
    }
    QObject* fallback = nullptr;
    for (QObject* object : std::as_const(found)) {
        if (!Shown(object))
            continue;
        if (!preferred)
            return object;
        // Walks up the parents to see whether the object lies inside the preferred window; with
        // two shown "ok" buttons, one in the main window and one in the modal dialog, the dialog's
        // is returned.
        for (QObject* up = object; up; up = up->parent())
            if (up == preferred)
                return object;
        if (!fallback)
            fallback = object;
    }
    // When no shown match is inside the preferred window, this is the first shown match anywhere;
    // it is null when none is shown.
    return fallback;
}

// Each part of the path is searched only under the object the previous part found: for
// "Dialog/ok", "ok" is looked for only beneath the shown "Dialog".
QObject* Find(const QString& path)
{
    QList<QObject*> roots;
    for (QWidget* top : QApplication::topLevelWidgets())
        roots << top;
    QObject* object = nullptr;
    for (const QString& name : path.split(u'/')) {
        // The active modal window is preferred at every step, not only the first.
        object = FindIn(roots, name, QApplication::activeModalWidget());
        if (!object)
            return nullptr;
        roots = { object };
    }
    return object;
}

QString TextOf(QObject* object)
{
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(object))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return button->text();
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return combo->currentText();
    if (auto* action = qobject_cast<QAction*>(object))
        return action->text();
    // Any other widget answers with its window title.
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->windowTitle();
    return {};
}

// Clicks the check box of a row of a list, as the mouse does.
void TickRow(QAbstractItemView* view, int row)
{
    // The check box's place comes from the style, so the click lands where the user would see it,
    // whatever the style.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(view->model()->index(row, 0));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

// Lives on the application's thread and handles each request in the order its lines arrive on a
// socket.
class RemoteControl final : public QObject
{
public:
    explicit RemoteControl(const QString& folder)
    {
        const QString name = folder + u'/' + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // A socket file left by a program that did not exit cleanly would make listen fail.
        QLocalServer::removeServer(name);
        m_server.listen(name);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            // One newConnection signal may stand for several clients, so all pending ones are
            // taken.
            while (QLocalSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
                // deleteLater lets the disconnected signal finish before the socket goes.
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    void Read(QLocalSocket* socket)
    {
        while (socket->canReadLine()) {
            // canReadLine guarantees a whole line, so chopped(1) only drops its newline.
            const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
            Handle(socket, line.split(u'\t'));
        }
    }

    static void Answer(QLocalSocket* socket, bool ok, QString value = {})
    {
        // The client reads one line per answer, so a value with newlines would split it.
        value.replace(u'\n', u' ');
        socket->write((ok ? u"ok\t"_s : u"error\t"_s).toUtf8() + value.toUtf8() + '\n');
        socket->flush();
    }

    // Runs `action` from the event loop, after the answer has gone: a click
    // may open a modal window whose loop then serves the next request.
    static void Later(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

    // Answers once `done` holds, or with a time-out.
    void Poll(QLocalSocket* socket, int ms, std::function<bool()> done)
    {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        auto check = std::make_shared<std::function<void()>>();
        // The check runs again from timers, so it must notice a client that disconnected
        // meanwhile.
        QPointer<QLocalSocket> guard(socket);
        *check = [=] {
            if (!guard)
                return;
            if (done())
                return Answer(guard, true);
            if (timer->elapsed() > ms)
                return Answer(guard, false, u"timed out"_s);
            // Checks every 100 ms; with a limit of 0 (a missing third word gives 0) it checks once
            // now and once more before timing out.
            QTimer::singleShot(100, qApp, *check);
        };
        (*check)();
    }

    void Handle(QLocalSocket* socket, const QStringList& words)
    {
        const QString command = words.value(0);
        const QString path = words.value(1);
        if (command == u"pid")
            return Answer(socket, true, QString::number(QCoreApplication::applicationPid()));
        if (command == u"modal") {
            QWidget* modal = QApplication::activeModalWidget();
            return Answer(socket, true, modal ? modal->objectName() : QString());
        }
        if (command == u"wait")
            return Poll(socket, words.value(2).toInt(), [path] { return Find(path) != nullptr; });
        if (command == u"gone")
            return Poll(socket, words.value(2).toInt(), [path] { return Find(path) == nullptr; });
        if (command == u"save") {
            // The save dialog that is open: the file is chosen as if typed.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return Answer(socket, false, u"no file dialog is open"_s);
            // The answer goes out before the dialog accepts; the QPointer drops the accept if the
            // dialog closed on its own meanwhile.
            dialog->selectFile(path);
            Answer(socket, true);
            return Later([dialog = QPointer<QDialog>(dialog)] {
                if (dialog)
                    dialog->accept();
            });
        }

        QObject* object = Find(path);
        if (!object)
            return Answer(socket, false, u"no shown control "_s + path);
        auto* widget = qobject_cast<QWidget*>(object);
        // The delayed actions below hold this guard, so a control deleted before the event loop
        // runs them is skipped.
        const QPointer<QObject> target(object);

        if (command == u"text")
            return Answer(socket, true, TextOf(object));
        if (command == u"enabled") {
            auto* action = qobject_cast<QAction*>(object);
            return Answer(
                socket, true, (action ? action->isEnabled() : widget->isEnabled()) ? u"1"_s : u"0"_s);
        }
        if (command == u"checked") {
            auto* button = qobject_cast<QAbstractButton*>(object);
            // Anything but a button answers error with "0".
            return Answer(socket, button != nullptr, button && button->isChecked() ? u"1"_s : u"0"_s);
        }
        if (command == u"cell") {
            auto* view = qobject_cast<QAbstractItemView*>(object);
            if (!view)
                return Answer(socket, false, path + u" is no list"_s);
            // The row is the third word and the column the fourth; a missing word reads as 0.
            const QModelIndex index = view->model()->index(words.value(2).toInt(), words.value(3).toInt());
            return Answer(socket, true, index.data().toString());
        }
        if (command == u"type") {
            auto* edit = qobject_cast<QLineEdit*>(object);
            if (!edit)
                return Answer(socket, false, path + u" is no line edit"_s);
            // Focus first, since key clicks go to the widget as real typing would, through any
            // validator or length limit.
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, words.value(2));
            // The answer fails when the edit holds anything but the typed text, and it carries
            // what the edit ended up with.
            return Answer(socket, edit->text() == words.value(2), edit->text());
        }
        if (command == u"click") {
            auto* action = qobject_cast<QAction*>(object);
            if (action ? !action->isEnabled() : !widget->isEnabled())
                return Answer(socket, false, path + u" is disabled"_s);
            // The answer precedes the click, since a click that opens a modal window would not
            // return until that window closes.
            Answer(socket, true);
            return Later([target] {
                if (auto* action = qobject_cast<QAction*>(target))
                    action->trigger();
                else if (auto* button = qobject_cast<QAbstractButton*>(target))
                    button->click();
                else if (auto* widget = qobject_cast<QWidget*>(target))
                    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
            });
        }
        if (command == u"tick") {
            auto* view = qobject_cast<QAbstractItemView*>(object);
            if (!view)
                return Answer(socket, false, path + u" is no list"_s);
            const int row = words.value(2).toInt();
            Answer(socket, true);
            return Later([target, row] {
                if (auto* view = qobject_cast<QAbstractItemView*>(target))
                    TickRow(view, row);
            });
        }
        if (command == u"close") {
            Answer(socket, true);
            return Later([target] {
                if (auto* widget = qobject_cast<QWidget*>(target))
                    widget->window()->close();
            });
        }
        if (command == u"grab") {
            // The window as it is painted, without the window manager's frame.
            const bool saved = widget && widget->window()->grab().save(words.value(2));
            return Answer(socket, saved, saved ? QString() : u"cannot grab "_s + path);
        }
        if (command == u"js") {
            auto* view = qobject_cast<QWebEngineView*>(object);
            if (!view)
                return Answer(socket, false, path + u" is no browser"_s);
            QPointer<QLocalSocket> guard(socket);
            // The answer is held until the page replies; if the client has gone by then, none is
            // written.
            view->page()->runJavaScript(words.value(2), [guard](const QVariant& result) {
                if (guard)
                    Answer(guard, true, result.toString());
            });
            return;
        }
        // Any unmatched command gets here, even after the control was found.
        Answer(socket, false, u"unknown request "_s + command);
    }

    // Stays listening for as long as the plugin's object lives.
    QLocalServer m_server;
};

} // namespace

class RemoteControlPlugin final : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "remote_control_plugin.json")

public:
    // The key is the FOLDER after the colon in QT_QPA_GENERIC_PLUGINS; each program listens there
    // under its executable's name.
    QObject* create(const QString&, const QString& key) override { return new RemoteControl(key); }
};

#include "remote_control_plugin.moc"
