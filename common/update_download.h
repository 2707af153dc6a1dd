// Downloads of the update centre: the description and the signed installer.
#pragma once

#include <functional>

#include <QString>

#include "common/update_description.h"

namespace velmora {

struct DownloadProgress;
using ProgressCallback = std::function<bool(const DownloadProgress&)>;

// The configured update server + "/downloads/" + name.
QString UpdateAddress(const QString& name);

// Downloads "/downloads/update.xml" into `downloadsFolder` and reads it. Only
// a complete answer with status 200 is used (never an earlier copy), and one
// larger than kMaxUpdateDescriptionBytes is abandoned. Throws velmora::Error.
UpdateDescription DownloadUpdateDescription(
    const QString& downloadsFolder, const ProgressCallback& progress = {});

// Downloads the installer at `url` into `downloadsFolder` under the last path
// component of `fileName`, and its signature from `url` + ".minisig", and
// checks it against `publicKey`. Returns the installer's path when the
// signature holds; otherwise removes the download and throws velmora::Error,
// so nothing unchecked is left to start. An installer larger than `maxBytes`
// is abandoned as it arrives.
inline constexpr qint64 kMaxInstallerBytes = 512 * 1024 * 1024;
QString DownloadVerifiedInstaller(const QString& url, const QString& fileName, const QString& downloadsFolder,
    const QString& publicKey, const ProgressCallback& progress = {}, qint64 maxBytes = kMaxInstallerBytes);

} // namespace velmora
