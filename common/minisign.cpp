// Checks minisign signatures of downloaded files with libsodium.
#include "minisign.h"

#include <mutex>

#include <QFile>
#include <QList>

#include <sodium.h>

#include "endpoints.h"
#include "error.h"

namespace velmora {

namespace {

// Signatures and public keys both start with a 2-byte algorithm tag and this 8-byte key id, so a
// public key decodes to 2 + 8 + 32 = 42 bytes and a signature line to 2 + 8 + 64 = 74.
constexpr qsizetype kKeyIdBytes = 8;
constexpr qsizetype kPublicKeyBytes = crypto_sign_PUBLICKEYBYTES; // 32
constexpr qsizetype kSignatureBytes = crypto_sign_BYTES; // 64
// A signature file larger than this is refused before it is read into memory.
constexpr qsizetype kMaxSignatureFile = 64 * 1024;
// The global signature covers only the text after this prefix on the third line.
const QByteArray kTrustedPrefix = "trusted comment: ";

// libsodium must be started before any other call; call_once runs it once across threads, and a
// throw leaves the flag unset, so the next call tries again.
void InitSodium()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw Error(QStringLiteral("The signature library could not be started"));
    });
}

// Trims the text and rejects it unless it decodes cleanly to exactly size bytes; a valid line of
// the wrong length fails the same way as a malformed one.
QByteArray Base64(const QByteArray& text, qsizetype size, const QString& what)
{
    const auto decoded
        = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        throw Error(QStringLiteral("The %1 is not in minisign format").arg(what));
    return decoded.decoded;
}

struct PublicKey
{
    QByteArray keyId;
    QByteArray key;
};

// Blank lines and "untrusted comment:" lines are skipped, so the key can be pasted with or without
// its comment line.
PublicKey ReadPublicKey(const QString& text)
{
    // The key line is the last line that is not a comment.
    QByteArray line;
    for (const QByteArray& candidate : text.toUtf8().split('\n'))
        if (!candidate.trimmed().isEmpty() && !candidate.trimmed().startsWith("untrusted comment:"))
            line = candidate.trimmed();
    if (line.isEmpty())
        throw Error(QStringLiteral("No public key for signatures is configured"));
    const QByteArray raw = Base64(line, 2 + kKeyIdBytes + kPublicKeyBytes, QStringLiteral("public key"));
    if (!raw.startsWith("Ed"))
        throw Error(QStringLiteral("The public key is not an Ed25519 minisign key"));
    // Key id is bytes 2 to 9; the 32-byte Ed25519 key follows from byte 10.
    return { raw.mid(2, kKeyIdBytes), raw.mid(2 + kKeyIdBytes) };
}

// True only when libsodium returns 0, meaning the signature matches the message under the key.
bool Verify(const QByteArray& signature, const unsigned char* message, qsizetype size, const QByteArray& key)
{
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()), message,
               static_cast<unsigned long long>(size), reinterpret_cast<const unsigned char*>(key.constData()))
        == 0;
}

// BLAKE2b-512 of the file, read in blocks: installers can be large.
QByteArray HashFile(QFile& file)
{
    crypto_generichash_state state;
    // No key, 64-byte output: the digest that "ED" signatures sign.
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        // A negative count is a read error; zero means end of file and ends the loop.
        if (got < 0)
            throw Error(QStringLiteral("Unable to read %1").arg(file.fileName()));
        if (got == 0)
            break;
        crypto_generichash_update(
            &state, reinterpret_cast<const unsigned char*>(block.constData()), quint64(got));
    }
    QByteArray hash(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(hash.data()), size_t(hash.size()));
    return hash;
}

} // namespace

// Checks, in order, the key, the signature file layout, the key id, the file's signature and then
// the trusted comment; any failure throws Error, so returning means all passed.
void VerifyMinisign(
    const QString& filePath, const QByteArray& signature, const QString& publicKey, qint64 oldStyleLimit)
{
    InitSodium();
    const PublicKey key = ReadPublicKey(publicKey);

    // untrusted comment, signature, trusted comment, global signature
    QList<QByteArray> lines = signature.split('\n');
    // Dropping a trailing CR lets signature files with CR LF line ends parse the same as LF ones.
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // Lines beyond the fourth are ignored.
    if (lines.size() < 4 || !lines.at(0).startsWith("untrusted comment:")
        || !lines.at(2).startsWith(kTrustedPrefix))
        throw Error(QStringLiteral("The signature file is not in minisign format"));
    const QByteArray sig
        = Base64(lines.at(1), 2 + kKeyIdBytes + kSignatureBytes, QStringLiteral("signature"));
    const QByteArray algorithm = sig.left(2);
    // "ED" signs the BLAKE2b-512 hash of the file; "Ed" signs the file's bytes themselves.
    if (algorithm != "Ed" && algorithm != "ED")
        throw Error(QStringLiteral("The signature uses an unknown algorithm"));
    // Compared before any hashing, so a signature from another key fails without reading the file.
    if (sig.mid(2, kKeyIdBytes) != key.keyId)
        throw Error(QStringLiteral("The signature was made with another key"));
    const QByteArray fileSignature = sig.mid(2 + kKeyIdBytes);

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Unable to read %1").arg(filePath));
    bool good = false;
    if (algorithm == "ED") {
        const QByteArray hash = HashFile(file);
        good = Verify(
            fileSignature, reinterpret_cast<const unsigned char*>(hash.constData()), hash.size(), key.key);
    } else {
        // The old style needs the whole file in memory, so files above oldStyleLimit are refused
        // rather than loaded.
        if (file.size() > oldStyleLimit)
            throw Error(QStringLiteral("%1 is larger than %2 bytes, the most an old-style signature is "
                                       "accepted for; it must be signed prehashed")
                            .arg(filePath)
                            .arg(oldStyleLimit));
        const QByteArray whole = file.readAll();
        good = Verify(
            fileSignature, reinterpret_cast<const unsigned char*>(whole.constData()), whole.size(), key.key);
    }
    if (!good)
        throw Error(QStringLiteral("The signature does not match %1").arg(filePath));

    // The trusted comment is signed together with the file's signature.
    const QByteArray global = Base64(lines.at(3), kSignatureBytes, QStringLiteral("signature"));
    // The signed message is the 64-byte file signature followed by the comment text, so the
    // comment cannot be moved to another file's signature.
    const QByteArray signedComment = fileSignature + lines.at(2).mid(kTrustedPrefix.size());
    if (!Verify(global, reinterpret_cast<const unsigned char*>(signedComment.constData()),
            signedComment.size(), key.key))
        throw Error(QStringLiteral("The trusted comment of the signature has been altered"));
}

void VerifyMinisignFile(
    const QString& filePath, const QString& signaturePath, const QString& publicKey, qint64 oldStyleLimit)
{
    QFile file(signaturePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The signature %1 is missing").arg(signaturePath));
    // Checked on the open file so an oversized file is never read whole.
    if (file.size() > kMaxSignatureFile)
        throw Error(QStringLiteral("The signature file is not in minisign format"));
    VerifyMinisign(filePath, file.readAll(), publicKey, oldStyleLimit);
}

QString InstallerPublicKey()
{
    return ProgramEndpoint(QLatin1String(endpoint::InstallerPublicKey));
}

} // namespace velmora
