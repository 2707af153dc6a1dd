// TempDataFolder: the suite's data folder pointed at a temporary folder for a test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

// Points the suite's data folder at a fresh temporary folder for the lifetime
// of the object, so tests never touch the user's files.
class TempDataFolder final
{
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // The data folder itself (ends with '/'); created with its subfolders.
    QString path() const;
    // Path of a file relative to the data folder.
    QString file(const QString& relative) const;
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldXdg;
    bool m_hadXdg = false;
};

} // namespace velmora::test
