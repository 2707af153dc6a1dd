// TestCatalogue: a language catalogue of a test's own in the program folder, selected in options.ini.
#include "test_catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "common/atomic_save.h"
#include "common/settings.h"
#include "common/text_encoding.h"
#include "temp_data_folder.h"

namespace velmora::test {

TestCatalogue::TestCatalogue(const QString& text)
    : m_language(QStringLiteral("ZzCatalogue%1").arg(QCoreApplication::applicationPid()))
{
    const QString file = GetCatalogueFile(m_language);
    QDir().mkpath(QFileInfo(file).absolutePath());
    AtomicSave(file, EncodeText(text, TextEncoding::Utf16LE));
}

TestCatalogue::~TestCatalogue()
{
    // The whole folder holding the catalogue file is removed, not just the file.
    QDir(QFileInfo(GetCatalogueFile(m_language)).absolutePath()).removeRecursively();
}

void TestCatalogue::select(const TempDataFolder& data) const
{
    // options.ini is overwritten whole, with CRLF lines, naming only this language.
    data.write(QStringLiteral("options.ini"), "[Language]\r\nSelected=" + m_language.toLatin1() + "\r\n");
}

} // namespace velmora::test
