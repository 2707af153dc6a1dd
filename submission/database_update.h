// Puts a downloaded directory database in place of the local one, once it has been checked.
#pragma once

#include <functional>

#include <QString>

namespace velmora {

struct DownloadProgress;

// Replaces `target` at once with `downloaded` when that file loads as a
// directory table holding at least one record, ends with a line end (a
// transfer cut short ends in the middle of a record) and holds at least
// `promisedRecords` records (a whole number as the update description gives
// it; empty to skip that check). Otherwise throws velmora::Error and leaves
// `target` as it was.
void InstallDownloadedDatabase(
    const QString& downloaded, const QString& target, const QString& promisedRecords = {});

// Downloads `name` ("Arvent.csv") from the update server into
// `downloadsFolder` and installs it over `target` as above. A transfer that
// does not end with status 200 is not used, nor is an earlier copy.
void UpdateDatabase(const QString& name, const QString& downloadsFolder, const QString& target,
    const std::function<bool(const DownloadProgress&)>& progress = {}, const QString& promisedRecords = {});

} // namespace velmora
