// Tests of putting a downloaded directory database in place, against a local server.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/endpoints.h"
#include "common/error.h"
#include "submission/database_update.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

// Server answers that are error pages, empty, without records, over the line limit, or not status
// 200 must all throw and leave the local database untouched. Only a proper table replaces it.
TEST(DatabaseUpdate, OnlyAFreshDatabaseWithRecordsReplacesTheLocalOne)
{
    // The header shared by the old and the fresh database. The columns are bar-separated and lines
    // end in CR LF.
    const QByteArray header = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";
    const QByteArray fresh = header + "New|http://n.example/|http://n.example/add|3|English|free|0\r\n";
    test::TestServer server;
    int status = 200;
    std::string body;
    // The handler reads `status` and `body` by reference, so each loop pass changes the answer
    // without restarting the server.
    server.server().Get("/downloads/Arvent.csv", [&](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, "text/csv");
    });
    server.start();
    // Points the update endpoint at the local server. ClearEndpointOverrides at the end of the
    // test undoes this.
    OverrideEndpoint(QLatin1String(endpoint::UpdateServer), server.url(QString()));

    QTemporaryDir dir;
    const QString downloads = dir.filePath(u"Downloads"_s);
    QDir().mkpath(downloads);
    const QString local = dir.filePath(u"Arvent.csv"_s);
    const QByteArray old = header + "Old|http://o.example/|http://o.example/add|1|English|free|1\r\n";
    // The local database holds one record that must never be replaced by a refused answer.
    AtomicSave(local, old);

    const struct
    {
        int status;
        std::string body;
        const char* why;
    } refused[] = {
        { 200, "<!DOCTYPE html>\r\n<html><body>Service unavailable</body></html>\r\n", "an HTML error page" },
        { 200, header.toStdString(), "no records" },
        { 200, "", "an empty file" },
        { 200, header.toStdString() + std::string(20000, 'x') + "\r\n", "a line over the limit" },
        { 404, fresh.toStdString(), "status 404" },
    };
    // Each refused answer must throw, and must leave the local file byte for byte as it was.
    for (const auto& r : refused) {
        status = r.status;
        body = r.body;
        EXPECT_THROW(UpdateDatabase(u"Arvent.csv"_s, downloads, local), Error) << r.why;
        EXPECT_EQ(ReadWholeFile(local), old) << r.why;
    }

    // A good copy from an earlier run lies in the folder; a failed transfer must not take it.
    AtomicSave(downloads + u"/Arvent.csv"_s, fresh);
    status = 500;
    // `body` still holds the fresh table from the 404 case, so only the 500 status causes this
    // refusal. The valid copy already in the downloads folder must not be used instead.
    EXPECT_THROW(UpdateDatabase(u"Arvent.csv"_s, downloads, local), Error);
    EXPECT_EQ(ReadWholeFile(local), old);

    status = 200;
    body = fresh.toStdString();
    // With status 200 and a table that has a record, the local file must take the downloaded bytes
    // exactly.
    UpdateDatabase(u"Arvent.csv"_s, downloads, local);
    EXPECT_EQ(ReadWholeFile(local), fresh);
    ClearEndpointOverrides();
}

TEST(DatabaseUpdate, ADownloadCutShortIsRefused)
{
    // The shipped table, served without a length and closed part way through:
    // the client sees a whole answer, so only the table itself can tell.
    bool exists = false;
    // The exists flag tells a missing shipped file apart from an empty one, so the assertion below
    // fails clearly when the path is wrong.
    const QByteArray shipped
        = ReadWholeFile(QStringLiteral(VELMORA_FIXTURES) + u"/../../data/db/Arvent.csv"_s, &exists);
    ASSERT_TRUE(exists);
    // Newlines minus the header line. This equals the record count only when each record takes one
    // line and ends in a newline.
    const int shippedRecords = int(shipped.count('\n')) - 1;
    test::TestServer server;
    QByteArray body;
    server.server().Get("/downloads/Arvent.csv", [&](const httplib::Request&, httplib::Response& res) {
        const std::string bytes = body.toStdString();
        // The provider writes everything from `offset` to the end in one call and signals done on
        // the next call. A truncated body therefore still ends cleanly, just as a whole one would.
        res.set_content_provider("text/csv", [bytes](size_t offset, httplib::DataSink& sink) {
            if (offset < bytes.size())
                sink.write(bytes.data() + offset, bytes.size() - offset);
            else
                sink.done();
            return true;
        });
    });
    server.start();
    OverrideEndpoint(QLatin1String(endpoint::UpdateServer), server.url(QString()));
    QTemporaryDir dir;
    const QString downloads = dir.path();
    const QString local = dir.filePath(u"local.csv"_s);
    const QByteArray header = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";
    const QByteArray old = header + "Old|http://o.example/|http://o.example/add|1|English|free|1\r\n";
    AtomicSave(local, old);

    // Cuts at the last newline at or before byte 15000, so the body ends on a whole record. Only
    // the promised count can then reveal that records are missing.
    const QByteArray cutAtRecordEnd = shipped.left(shipped.lastIndexOf('\n', 15000) + 1);
    const struct
    {
        QByteArray body;
        QString promised;
        const char* why;
    } refused[] = {
        { shipped.left(15000), {}, "cut in the middle of a record" },
        { cutAtRecordEnd, QString::number(shippedRecords), "fewer records than announced" },
        { shipped, u"99999999999999999999"_s, "far fewer than announced" },
        { shipped, u"many"_s, "an announcement that is no number" },
    };
    // The fifth argument is the announced record count. It is empty in the first case, so that cut
    // must be caught from the broken last record alone. "99999999999999999999" is beyond the range
    // of a 64-bit integer.
    for (const auto& r : refused) {
        body = r.body;
        EXPECT_THROW(UpdateDatabase(u"Arvent.csv"_s, downloads, local, {}, r.promised), Error) << r.why;
        EXPECT_EQ(ReadWholeFile(local), old) << r.why;
    }

    body = shipped;
    // The complete table with the exact announced count is accepted and copied in unchanged.
    UpdateDatabase(u"Arvent.csv"_s, downloads, local, {}, QString::number(shippedRecords));
    EXPECT_EQ(ReadWholeFile(local), shipped);
    ClearEndpointOverrides();
}
