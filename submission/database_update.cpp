// Puts a downloaded directory database in place of the local one, once it has been checked.
#include "database_update.h"

#include <QFile>

#include "common/atomic_save.h"
#include "common/error.h"
#include "common/http_client.h"
#include "common/update_description.h"
#include "common/update_download.h"
#include "submission/directory_table.h"

namespace velmora {

void InstallDownloadedDatabase(
    const QString& downloaded, const QString& target, const QString& promisedRecords)
{
    // The checks run in order: the file exists, it loads as a table, it has records, it meets the
    // promised count, and it ends with a line end. The target is written only after all of them
    // pass.
    if (!QFile::exists(downloaded))
        throw Error(QStringLiteral("The downloaded database %1 is missing").arg(downloaded));
    DirectoryTable table;
    try {
        table.Open(downloaded);
    } catch (const Error& e) {
        // The loader's own message follows the prefix, so the reason the file was refused stays
        // visible.
        throw Error(QStringLiteral("The downloaded database is not a directory database: ") + e.message());
    }
    if (table.RecordCount() < 1)
        throw Error(QStringLiteral("The downloaded database %1 holds no records").arg(downloaded));
    // The count is turned into text and compared with the promised value; a negative result means
    // fewer records than announced, such as 950 against "1000".
    if (!promisedRecords.isEmpty()
        && CompareWholeNumbers(
               QString::number(table.RecordCount()), promisedRecords, QStringLiteral("promised record count"))
            < 0)
        throw Error(QStringLiteral("The downloaded database holds %1 records, fewer than the %2 announced; "
                                   "the download was probably cut short")
                        .arg(table.RecordCount())
                        .arg(promisedRecords));
    bool exists = false;
    // The file is read again as raw bytes, and those bytes, not the parsed table, are what gets
    // saved over the target.
    const QByteArray bytes = ReadWholeFile(downloaded, &exists);
    if (!exists)
        throw Error(QStringLiteral("Unable to read %1").arg(downloaded));
    // Every shipped table ends its last record with a line end; without one
    // the answer stopped in the middle of a record.
    if (!bytes.endsWith('\n'))
        throw Error(QStringLiteral("The downloaded database ends in the middle of a record; "
                                   "the download was cut short"));
    AtomicSave(target, bytes);
}

void UpdateDatabase(const QString& name, const QString& downloadsFolder, const QString& target,
    const std::function<bool(const DownloadProgress&)>& progress, const QString& promisedRecords)
{
    HttpClient client;
    QString saved;
    const QString url = UpdateAddress(name);
    const HttpResponse response = client.download(url, downloadsFolder, progress, &saved, name);
    // A transport failure reports the client's error text, while an answer with another status
    // reports only the status.
    if (!response.ok)
        throw Error(QStringLiteral("%1 could not be downloaded: %2").arg(url, response.error));
    // Even a 200 answer is refused when the download reported no saved path.
    if (response.status != 200 || saved.isEmpty())
        throw Error(QStringLiteral("%1 could not be downloaded: status %2").arg(url).arg(response.status));
    InstallDownloadedDatabase(saved, target, promisedRecords);
}

} // namespace velmora
