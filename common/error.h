// The error every service throws, with a message for the user.
#pragma once

#include <stdexcept>

#include <QString>

#include "printable_text.h"

namespace velmora {

// Every failure of the suite is one of these, carrying the text a user or the
// log should see. Messages quote names, paths and answers from outside, so
// their control characters are shown escaped.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message)
        : Error(PrintableText(message), 0)
    {
    }
    const QString& message() const noexcept { return m_message; }

private:
    Error(const QString& printable, int)
        : std::runtime_error(printable.toStdString())
        , m_message(printable)
    {
    }
    QString m_message;
};

} // namespace velmora
