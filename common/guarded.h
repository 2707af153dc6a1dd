#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include <QString>

namespace velmora {

// Appends a line to standard error and to velmora.log in the data folder.
void LogError(const QString& message);

// How an escaped error ends: dropped (logged only) or also shown in a box.
enum class ErrorPolicy { Log, ShowMessage };
void SetErrorPolicy(ErrorPolicy policy);
// Logs the error and, under ShowMessage, shows it.
void ReportHandlerError(const QString& message);

// Wraps an event handler so that no exception crosses the Qt event loop: the
// error ends the handler, is logged, and the program carries on.
template<typename F>
auto guarded(F&& handler)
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
