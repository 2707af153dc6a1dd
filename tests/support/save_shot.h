// SaveShot: a grab of a window for a person to look at, saved only on request.
#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace velmora::test {

// Saves the widget as NAME.png into $VELMORA_SHOTS_DIR when that is set;
// tests never write pictures otherwise.
inline void SaveShot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("VELMORA_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace velmora::test
