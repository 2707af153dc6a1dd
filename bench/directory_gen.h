// GenerateDirectoryDatabase: a made-up directory database of any size for benchmarks.
#pragma once

// A made-up directory database of any size for benchmarks: realistic field
// lengths (about 200 bytes a record), the distributed header order, Windows-1252
// with CR LF, and a sprinkling of what real files hold: accented letters,
// titles quoted for "|" or quotes, and titles running over two lines.

#include <random>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace velmora::bench {

inline QByteArray GenerateDirectoryDatabase(int records, unsigned seed = 20260101)
{
    static const char* const kWords[]
        = { "web", "link", "free", "best", "site", "seo", "top", "net", "hub", "world", "global", "info",
              "guide", "search", "portal", "index", "list", "online", "business", "local", "directory",
              "resource", "submit", "pages", "smart", "quick", "green", "blue", "city", "media" };
    static const char* const kLanguages[]
        = { "English", "English", "English", "English", "German", "French", "Romanian", "Spanish", "Polish" };
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const auto word = [&] { return QByteArray(kWords[pick(int(std::size(kWords)))]); };

    QByteArray out;
    out.reserve(qsizetype(records) * 210 + 100);
    out += "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";
    for (int i = 0; i < records; ++i) {
        QByteArray title;
        const int words = 8 + pick(12);
        for (int w = 0; w < words; ++w) {
            if (w)
                title += ' ';
            QByteArray next = word();
            if (w == 0)
                next[0] = char(next[0] - 32);
            title += next;
        }
        title += ' ' + QByteArray::number(i);
        const int kind = pick(1000);
        if (kind < 10)
            title = "\"" + title + " | \"\"Pro\"\" edition\""; // quoted: a bar and quotes inside
        else if (kind < 12)
            title = "\"" + title + "\r\nsecond line\""; // one record over two lines
        else if (kind < 40)
            title += " caf\xE9 r\xE9sum\xE9"; // Windows-1252 letters

        const QByteArray host
            = "www." + word() + word() + QByteArray::number(i) + (pick(3) ? ".com" : ".org");
        out += title;
        out += "|https://" + host;
        out += "|https://" + host + "/" + word() + "/submit-" + word()
            + ".php?category=" + QByteArray::number(pick(500));
        out += '|' + QByteArray::number(pick(11));
        out += '|';
        out += kLanguages[pick(int(std::size(kLanguages)))];
        out += pick(4) ? "|free|" : "|paid|";
        out += pick(3) ? "0\r\n" : "1\r\n";
    }
    return out;
}

inline bool WriteDirectoryDatabase(const QString& path, int records, unsigned seed = 20260101)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = GenerateDirectoryDatabase(records, seed);
    return file.write(bytes) == bytes.size();
}

} // namespace velmora::bench
