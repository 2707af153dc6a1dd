// The directory table on arbitrary files: loading never crashes or hangs, and
// a file that loads survives an edit, an append and a save: it loads again
// with every other value unchanged.
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELMORA_FUZZ=ON
//   cmake --build build-fuzz --target directory_table_fuzz
//   TMPDIR=/dev/shm build-fuzz/bin/directory_table_fuzz fuzz/corpus/directory_table -max_total_time=600
//   -max_len=40000

#include <cstdlib>

#include <QFile>
#include <QTemporaryDir>

#include "common/error.h"
#include "common/text_encoding.h"
// The table is compiled in here, instrumented, so the fuzzer sees its branches.
#include "submission/directory_table.cpp"

using velmora::DirectoryRecord;
using velmora::DirectoryTable;

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        fprintf(stderr, "directory table fuzz: %s\n", what);
        abort();
    }
}

std::vector<QString> AllTexts(const DirectoryTable& table)
{
    std::vector<QString> texts;
    for (int row = 0; row < table.RecordCount(); ++row)
        for (int field = 0; field < table.FieldCount(); ++field) {
            texts.push_back(table.AsText(row, field));
            (void)table.AsInteger(row, field);
            (void)table.AsBoolean(row, field);
        }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.csv"));
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the input");
        file.write(input);
    }

    DirectoryTable table;
    try {
        table.Open(path);
    } catch (const velmora::Error&) {
        Check(!table.IsOpen() && table.RecordCount() == 0, "a refused file left rows");
        table.Close();
        QFile file(path);
        Check(file.open(QIODevice::ReadOnly) && file.readAll() == input, "a refused file was touched");
        return 0;
    }
    std::vector<QString> before = AllTexts(table);

    // A title that needs quotes and, in an Windows-1252 file, a move to UTF-8.
    const QString title = QStringLiteral("Fuzz | \"quoted\"\r\nline \u021A");
    if (table.RecordCount() > 0) {
        try {
            table.SetField(0, DirectoryTable::Title, title);
            before[DirectoryTable::Title] = title;
        } catch (const velmora::Error&) {
            // a record at the length limit refuses more text
        }
    }
    const DirectoryRecord added { QStringLiteral("Added \"one\""), QStringLiteral("http://a|b"), 4,
        QStringLiteral("English"), true, QStringLiteral("http://a/add"), QStringLiteral("free") };
    bool appended = true;
    try {
        table.AppendRecord(added);
    } catch (const velmora::Error&) {
        appended = false; // an open quote at the limit leaves no room for its closing quote
    }
    table.Flush();
    Check(!table.Changed(), "still changed after a save");

    DirectoryTable again;
    try {
        again.Open(path);
    } catch (const velmora::Error& e) {
        fprintf(stderr, "%s\n", qPrintable(e.message()));
        Check(false, "a saved file no longer loads");
    }
    Check(again.RecordCount() == table.RecordCount(), "record count changed by a save");
    if (appended)
        Check(again.Record(again.RecordCount() - 1) == added, "the appended record changed");

    // An unclosed quote runs to the end of the file and takes what a save
    // appends, so the values are compared only when every quote is closed.
    if (velmora::DecodeText(input).count(u'"') % 2 == 0) {
        std::vector<QString> after = AllTexts(again);
        after.resize(before.size());
        Check(after == before, "a value changed by a save");
    }
    return 0;
}
