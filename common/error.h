#pragma once

#include <stdexcept>

#include <QString>

namespace velmora {

// Every failure of the suite is one of these, carrying the text a user or the
// log should see.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace velmora
