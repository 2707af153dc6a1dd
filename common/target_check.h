// Whether the targets' submission pages still answer: the states and the polite check of many at once.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

namespace velmora {

// What a target's submission address answered when it was last checked.
enum class TargetState {
    Unchecked,
    Answers, // 2xx, or redirected on the same host
    Moved, // redirected to another host (or to an address that is not http)
    Refuses, // 401, 403
    Gone, // 404, 410, or no such host
    Error, // 5xx, other 4xx, a redirect loop, a broken answer
    NoAnswer, // connection refused or timed out
};

// "answers", "moved", "refuses", "gone", "error", "no answer"; empty when unchecked.
QString TargetStateName(TargetState state);
// The state of a name above; Unchecked for anything else.
TargetState TargetStateFromName(const QString& name);
// The states a user may want rid of: gone, no answer.
bool IsDeadState(TargetState state);

struct TargetCheckResult
{
    TargetState state = TargetState::Unchecked;
    int status = 0; // the final HTTP status; 0 when nothing answered
    QString answer; // in words: "404", "redirected to http://...", "no connection (...)"
    QDateTime checkedAt; // UTC
};

// Probes many submission addresses, status only, on a worker thread: at most
// `maxTotal` requests at once, at most one per host, each cut off after
// `timeoutSeconds` (shorter than the client's usual time-outs, so a check does
// not wait on the dead). Results arrive in the thread that started the check,
// in batches, as `checked` signals; `finished` ends every started check, also
// a cancelled one.
class TargetCheck final : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        int maxTotal = 8;
        int maxPerHost = 1;
        int timeoutSeconds = 5;
    };

    explicit TargetCheck(QObject* parent = nullptr);
    ~TargetCheck() override;

    void setLimits(const Limits& limits) { m_limits = limits; }
    // Starts checking; a check already running is cancelled first.
    void start(const QStringList& addresses);
    // Stops at once: requests under way are dropped and nothing more is reported.
    void cancel();
    bool isRunning() const { return m_running; }
    int total() const { return m_total; }
    int doneCount() const { return m_done; }

    // Checks the addresses and waits for the last answer, keeping the event loop
    // turning; results in the order of the addresses.
    static std::vector<TargetCheckResult> CheckAll(const QStringList& addresses, const Limits& limits);
    static std::vector<TargetCheckResult> CheckAll(const QStringList& addresses)
    {
        return CheckAll(addresses, {});
    }

signals:
    void checked(int index, const velmora::TargetCheckResult& result);
    void finished(bool cancelled);

private:
    struct Shared;
    void drain();
    void stopWorker();

    Limits m_limits;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
    bool m_running = false;
    int m_total = 0;
    int m_done = 0;
};

} // namespace velmora

Q_DECLARE_METATYPE(velmora::TargetCheckResult)
