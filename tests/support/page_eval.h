// Asking a page in the browser for a value from a test: a script's result or the page's text.
#pragma once

#include <memory>

#include <QString>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <gtest/gtest.h>

namespace velmora::test {

namespace detail {

// The answer lands in state the callback shares, not in the caller's frame:
// on a busy machine it can come after the caller gave up and returned.
template <typename T, typename Ask> T AskPage(Ask ask, const QString& what, int timeoutMs)
{
    struct Answer
    {
        bool done = false;
        T value;
    };
    auto answer = std::make_shared<Answer>();
    ask([answer](const T& value) {
        answer->value = value;
        answer->done = true;
    });
    if (!QTest::qWaitFor([&] { return answer->done; }, timeoutMs))
        ADD_FAILURE() << "the page did not answer " << what.toStdString();
    return answer->value;
}

} // namespace detail

// The result of `script` run in the page's own world; an invalid value (and a
// failure) when no answer came in time.
inline QVariant PageEval(QWebEnginePage* page, const QString& script, int timeoutMs = 10000)
{
    return detail::AskPage<QVariant>(
        [&](auto done) { page->runJavaScript(script, done); }, script, timeoutMs);
}

// The page's text as the browser renders it.
inline QString PageText(QWebEnginePage* page, int timeoutMs = 10000)
{
    return detail::AskPage<QString>(
        [&](auto done) { page->toPlainText(done); }, QStringLiteral("for its text"), timeoutMs);
}

} // namespace velmora::test
