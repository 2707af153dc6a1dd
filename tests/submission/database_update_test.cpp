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

TEST(DatabaseUpdate, OnlyAFreshDatabaseWithRecordsReplacesTheLocalOne)
{
    const QByteArray header = "TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n";
    const QByteArray fresh = header + "New|http://n.example/|http://n.example/add|3|English|free|0\r\n";
    test::TestServer server;
    int status = 200;
    std::string body;
    server.server().Get("/downloads/Arvent.csv", [&](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, "text/csv");
    });
    server.start();
    OverrideEndpoint(QLatin1String(endpoint::UpdateServer), server.url(QString()));

    QTemporaryDir dir;
    const QString downloads = dir.filePath(u"Downloads"_s);
    QDir().mkpath(downloads);
    const QString local = dir.filePath(u"Arvent.csv"_s);
    const QByteArray old = header + "Old|http://o.example/|http://o.example/add|1|English|free|1\r\n";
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
    for (const auto& r : refused) {
        status = r.status;
        body = r.body;
        EXPECT_THROW(UpdateDatabase(u"Arvent.csv"_s, downloads, local), Error) << r.why;
        EXPECT_EQ(ReadWholeFile(local), old) << r.why;
    }

    // A good copy from an earlier run lies in the folder; a failed transfer must not take it.
    AtomicSave(downloads + u"/Arvent.csv"_s, fresh);
    status = 500;
    EXPECT_THROW(UpdateDatabase(u"Arvent.csv"_s, downloads, local), Error);
    EXPECT_EQ(ReadWholeFile(local), old);

    status = 200;
    body = fresh.toStdString();
    UpdateDatabase(u"Arvent.csv"_s, downloads, local);
    EXPECT_EQ(ReadWholeFile(local), fresh);
    ClearEndpointOverrides();
}
