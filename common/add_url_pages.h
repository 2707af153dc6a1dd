// The search engines' add-URL pages that Dunmere opens.
#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The page of the entry (compared exactly, in the order Google, Bing, Yahoo,
// WhatUSeek, Okidoki): host from endpoints.ini, fixed path, and for Google
// the address as typed in "q=http://" + address + "&dq=". Empty for an
// unknown entry.
QString AddUrlPageAddress(const QString& entry, const QString& address);

} // namespace velmora
