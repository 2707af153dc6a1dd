// Handlers that never let an exception reach the event loop, and the error log.
#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include <QString>

namespace velmora {

// Appends a line to standard error and to velmora.log in the data folder.
void LogError(const QString& message);

// Where an escaped error is shown besides the log; null shows nothing. The
// widget layer installs a message box for the programs that show errors.
using ErrorDisplay = void (*)(const QString& message);
void SetErrorDisplay(ErrorDisplay display);
// Logs the error and shows it on the installed display, if any.
void ReportHandlerError(const QString& message);

// Wraps an event handler so that no exception crosses the Qt event loop: the
// error ends the handler, is logged, and the program carries on.
template <typename F> auto guarded(F&& handler)
{
    return [h = std::decay_t<F>(std::forward<F>(handler))](auto&&... args) {
        try {
            // Qt passes signal arguments a handler may not want (clicked(bool)).
            if constexpr (std::is_invocable_v<const std::decay_t<F>&, decltype(args)...>)
                std::invoke(h, std::forward<decltype(args)>(args)...);
            else
                std::invoke(h);
        } catch (const std::exception& e) {
            ReportHandlerError(QString::fromUtf8(e.what()));
        } catch (...) {
            ReportHandlerError(QStringLiteral("Unknown error"));
        }
    };
}

} // namespace velmora
