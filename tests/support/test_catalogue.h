// TestCatalogue: a language catalogue of a test's own in the program folder, selected in options.ini.
#pragma once

#include <QString>

namespace velmora::test {

class TempDataFolder;

// The language is named after the process, since test programs share the
// program folder; its folder is removed when the object goes.
class TestCatalogue final
{
public:
    // `text` is the catalogue's INI text; it is stored as UTF-16LE.
    explicit TestCatalogue(const QString& text);
    ~TestCatalogue();
    TestCatalogue(const TestCatalogue&) = delete;
    TestCatalogue& operator=(const TestCatalogue&) = delete;

    const QString& language() const { return m_language; }
    // Writes options.ini of the data folder naming this language.
    void select(const TempDataFolder& data) const;

private:
    QString m_language;
};

} // namespace velmora::test
