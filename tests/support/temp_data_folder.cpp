// TempDataFolder: a fresh data folder per test through XDG_DATA_HOME.
#include "temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/data_folder.h"

namespace velmora::test {

TempDataFolder::TempDataFolder()
{
    // Set-but-empty is told apart from unset, so the destructor leaves the variable exactly as it
    // found it.
    m_hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    m_oldXdg = qgetenv("XDG_DATA_HOME");
    // m_dir already exists here, since members are made before the constructor's body runs.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    // path() is asked only after XDG_DATA_HOME names the temporary folder, so the folder it
    // creates lies under it.
    QDir().mkpath(path());
}

TempDataFolder::~TempDataFolder()
{
    if (m_hadXdg)
        qputenv("XDG_DATA_HOME", m_oldXdg);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString TempDataFolder::path() const
{
    return velmora::GetDataFolder();
}

QString TempDataFolder::file(const QString& relative) const
{
    // Plain concatenation, since path() ends with '/': "options.ini" becomes the data folder plus
    // "options.ini".
    return path() + relative;
}

void TempDataFolder::write(const QString& relative, const QByteArray& bytes) const
{
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture %s", qPrintable(target));
    f.write(bytes);
}

QByteArray TempDataFolder::read(const QString& relative) const
{
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace velmora::test
