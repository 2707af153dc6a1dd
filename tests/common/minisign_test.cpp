// Tests of the minisign check against keys and signatures the minisign tool makes at test time.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/atomic_save.h"
#include "common/endpoints.h"
#include "common/error.h"
#include "common/minisign.h"
#include "common/update_download.h"
#include "support/temp_data_folder.h"
#include "support/test_server.h"

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// A key pair without a password, made by the minisign tool.
class MinisignTest : public ::testing::Test
{
protected:
    // Every test in the fixture is skipped when the tool is absent. Two key pairs are made so that
    // one can sign and the other can fail to verify. The file of 200000 bytes plus a short tail is
    // larger than the 100000-byte limit used below.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"minisign"_s).isEmpty())
            GTEST_SKIP() << "the minisign tool is not installed (scripts/install-deps)";
        m_key = makeKey(u"k"_s);
        m_otherKey = makeKey(u"other"_s);
        m_file = path(u"setup.bin"_s);
        AtomicSave(m_file, QByteArray(200000, 'v') + "end");
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // -G makes a key pair and -W leaves it without a password. The return value is the whole
    // public key file, comment line included.
    QString makeKey(const QString& name)
    {
        run({ u"-G"_s, u"-W"_s, u"-p"_s, path(name + u".pub"_s), u"-s"_s, path(name + u".sec"_s) });
        return QString::fromLatin1(ReadWholeFile(path(name + u".pub"_s)));
    }
    // Signs `file` into `file`.minisig; `legacy` signs the file itself rather than its hash.
    void sign(const QString& file, const QString& key = u"k"_s, bool legacy = false)
    {
        // -t sets the trusted comment to "release 5.5.1", which the altered-signature case below
        // rewrites.
        QStringList args { u"-S"_s, u"-s"_s, path(key + u".sec"_s), u"-m"_s, file, u"-t"_s,
            u"release 5.5.1"_s };
        if (legacy)
            args << u"-l"_s;
        run(args);
    }
    void run(const QStringList& args)
    {
        QProcess p;
        p.start(u"minisign"_s, args);
        // Closing the write channel gives the tool end of input at once, so a read from standard
        // input cannot hang until the 30-second timeout.
        p.closeWriteChannel();
        // ASSERT in a void helper returns only from this helper. The calling test keeps running
        // after a failure here.
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }
    // Returns an empty string when verification passes and the Error text otherwise, so the cases
    // below can be compared by message.
    QString verifyError(const QString& file, const QString& signature, const QString& key)
    {
        try {
            VerifyMinisignFile(file, signature, key);
            return {};
        } catch (const Error& e) {
            return e.message();
        }
    }

    QTemporaryDir m_dir;
    QString m_key;
    QString m_otherKey;
    QString m_file;
};

} // namespace

TEST_F(MinisignTest, GoodSignaturesHoldAndEveryFaultIsNamed)
{
    const QString sig = m_file + u".minisig"_s;
    sign(m_file);
    EXPECT_EQ(verifyError(m_file, sig, m_key), QString());
    // The key line alone, as endpoints.ini holds it.
    EXPECT_EQ(verifyError(m_file, sig, m_key.split(u'\n').at(1)), QString());

    const QString legacy = path(u"legacy.bin"_s);
    AtomicSave(legacy, "small installer");
    // Passing true adds -l, so the signature covers the file bytes themselves rather than a
    // prehash.
    sign(legacy, u"k"_s, true);
    EXPECT_EQ(verifyError(legacy, legacy + u".minisig"_s, m_key), QString());

    const QByteArray good = ReadWholeFile(sig);
    QByteArray altered = good;
    // Only the trusted comment text changes and the signature bytes stay as they were, so the
    // check over the comment is what must fail.
    altered.replace("release 5.5.1", "release 9.9.9");
    const QString alteredSig = path(u"altered.minisig"_s);
    AtomicSave(alteredSig, altered);
    const QString other = path(u"other.bin"_s);
    AtomicSave(other, "another file");
    const QString garbage = path(u"garbage.minisig"_s);
    // HTML text, as a server error page would give, must be reported as not in minisign format.
    AtomicSave(garbage, "<html>404 Not Found</html>");

    const struct
    {
        QString file;
        QString signature;
        QString key;
        const char* error;
    } cases[] = {
        { other, sig, m_key, "does not match" }, // a signature for another file
        { m_file, sig, m_otherKey, "another key" },
        { m_file, alteredSig, m_key, "trusted comment" },
        { m_file, path(u"missing.minisig"_s), m_key, "is missing" },
        { m_file, garbage, m_key, "not in minisign format" },
        { m_file, sig, QString(), "No public key" },
        { m_file, sig, u"RWQnotakey"_s, "not in minisign format" },
    };
    // Each case checks only that the message contains the expected fragment.
    for (const auto& c : cases) {
        const QString error = verifyError(c.file, c.signature, c.key);
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.error << " -> " << qPrintable(error);
    }
}

TEST_F(MinisignTest, AnOldStyleSignatureIsRefusedForALargeFile)
{
    // The file itself (200 KB) is over a small limit: an old-style signature
    // would need it whole in memory, a prehashed one reads it in blocks.
    const qint64 limit = 100000;
    // The copy has the same 200 KB as m_file. One is signed old-style and the other prehashed, so
    // only the kind of signature differs between them.
    const QString legacy = path(u"legacy.bin"_s);
    AtomicSave(legacy, ReadWholeFile(m_file));
    sign(legacy, u"k"_s, true);
    sign(m_file);
    try {
        VerifyMinisignFile(legacy, legacy + u".minisig"_s, m_key, limit);
        ADD_FAILURE() << "an old-style signature of a large file was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(u"old-style"_s)) << qPrintable(e.message());
    }
    EXPECT_NO_THROW(VerifyMinisignFile(m_file, m_file + u".minisig"_s, m_key, limit));
    // Without the fourth argument the default limit applies, and the 200 KB file is under it.
    EXPECT_NO_THROW(VerifyMinisignFile(legacy, legacy + u".minisig"_s, m_key)) << "under the shipped limit";
}

TEST_F(MinisignTest, AnInstallerLargerThanTheCapIsAbandoned)
{
    test::TestServer server;
    // The mount serves the temporary folder, so setup.bin and its .minisig are both reachable
    // under /files.
    server.server().set_mount_point("/files", m_dir.path().toStdString());
    // The same installer without a length, so only the bytes tell.
    const std::string body = ReadWholeFile(m_file).toStdString();
    // The chunked provider sends the body in pieces of at most 4096 bytes with no Content-Length.
    // Returning true after done() ends the stream.
    server.server().Get("/stream/setup.bin", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
                // The comma expression calls sink.done() and then returns true.
                if (offset >= body.size())
                    return sink.done(), true;
                return sink.write(body.data() + offset, std::min<size_t>(4096, body.size() - offset));
            });
    });
    server.start();
    sign(m_file);
    QTemporaryDir downloads;
    // Both routes must fail. The first carries its length, while the second can only be caught by
    // counting bytes as they arrive.
    for (const QString& address : { server.url(u"/files/setup.bin"_s), server.url(u"/stream/setup.bin"_s) }) {
        try {
            DownloadVerifiedInstaller(address, u"setup.exe"_s, downloads.path(), m_key, {}, 100000);
            ADD_FAILURE() << "an installer over the cap was kept: " << qPrintable(address);
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(u"larger than 100000 bytes"_s)) << qPrintable(e.message());
        }
        // No file, not even a partial one, may remain under the target name after the refusal.
        EXPECT_FALSE(QFile::exists(downloads.filePath(u"setup.exe"_s))) << qPrintable(address);
    }
    // Without the cap argument the same download succeeds, so the failures above come from the cap
    // alone.
    EXPECT_FALSE(
        DownloadVerifiedInstaller(server.url(u"/files/setup.bin"_s), u"setup.exe"_s, downloads.path(), m_key)
            .isEmpty());
}

TEST_F(MinisignTest, InstallerIsKeptOnlyWhenItsSignatureHolds)
{
    test::TestServer server;
    server.server().set_mount_point("/files", m_dir.path().toStdString());
    server.start();
    AtomicSave(path(u"unsigned.bin"_s), "no signature for me");
    sign(m_file);
    QTemporaryDir downloads;

    const QString got = DownloadVerifiedInstaller(
        server.url(u"/files/setup.bin"_s), u"Velmora Setup.exe"_s, downloads.path(), m_key);
    EXPECT_EQ(got, downloads.filePath(u"Velmora Setup.exe"_s));
    EXPECT_EQ(ReadWholeFile(got), ReadWholeFile(m_file));

    for (const QString& name : { u"unsigned.bin"_s, u"setup.bin"_s }) {
        // unsigned.bin has no .minisig on the server. setup.bin is signed but is checked against
        // the other key. Each download therefore fails for a different reason.
        const QString key = name == u"setup.bin" ? m_otherKey : m_key;
        EXPECT_THROW(
            DownloadVerifiedInstaller(server.url(u"/files/"_s + name), name, downloads.path(), key), Error);
        EXPECT_FALSE(QFile::exists(downloads.filePath(name))) << qPrintable(name);
    }
}

TEST(InstallerKey, ComesFromTheProgramFolderOnly)
{
    test::TempDataFolder data;
    const QString key = QLatin1String(endpoint::InstallerPublicKey);
    // The user override changes what Endpoint returns, yet InstallerPublicKey still equals the
    // shipped value. A user's file therefore cannot change the key installers are checked against.
    WriteUserEndpoint(key, u"RWQuserchosen"_s);
    EXPECT_EQ(Endpoint(key), u"RWQuserchosen"_s);
    EXPECT_EQ(InstallerPublicKey(), ShippedEndpoint(key));
}
