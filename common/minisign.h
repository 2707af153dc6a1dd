// Checks minisign signatures of downloaded files with libsodium.
#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// Verifies `filePath` against the minisign signature file `signaturePath`
// with the public key `publicKey` (the base64 line of a minisign public key
// file; an "untrusted comment:" line before it is allowed). Both the file's
// signature (plain or prehashed) and the signature of the trusted comment
// must hold. Throws velmora::Error saying what does not match.
// An old-style (not prehashed) signature covers the whole file at once, so it
// is accepted only for a file of at most `oldStyleLimit` bytes; larger
// files are signed prehashed.
inline constexpr qint64 kMaxOldStyleSignedBytes = 16 * 1024 * 1024;
void VerifyMinisignFile(const QString& filePath, const QString& signaturePath, const QString& publicKey,
    qint64 oldStyleLimit = kMaxOldStyleSignedBytes);

// The same on a signature held in memory.
void VerifyMinisign(const QString& filePath, const QByteArray& signature, const QString& publicKey,
    qint64 oldStyleLimit = kMaxOldStyleSignedBytes);

// The public key that signs the suite's installers: endpoints.ini of the
// program folder or the shipped one, never the user's file, so that a file
// anyone can write cannot choose what the launcher starts.
QString InstallerPublicKey();

} // namespace velmora
