// The target check: many status probes at once over one libcurl multi handle, politely.
#include "target_check.h"

#include <deque>
#include <queue>

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QUrl>

#include <curl/curl.h>

namespace velmora {

// Unchecked has no name and gives an empty string; the other names are what TargetStateFromName
// reads back.
QString TargetStateName(TargetState state)
{
    switch (state) {
    case TargetState::Unchecked:
        break;
    case TargetState::Answers:
        return QStringLiteral("answers");
    case TargetState::Moved:
        return QStringLiteral("moved");
    case TargetState::Refuses:
        return QStringLiteral("refuses");
    case TargetState::Gone:
        return QStringLiteral("gone");
    case TargetState::Error:
        return QStringLiteral("error");
    case TargetState::NoAnswer:
        return QStringLiteral("no answer");
    }
    return {};
}

TargetState TargetStateFromName(const QString& name)
{
    // The inverse of TargetStateName by exact, case-sensitive match; any other text, including an
    // empty one, gives Unchecked.
    for (TargetState state : { TargetState::Answers, TargetState::Moved, TargetState::Refuses,
             TargetState::Gone, TargetState::Error, TargetState::NoAnswer })
        if (TargetStateName(state) == name)
            return state;
    return TargetState::Unchecked;
}

// Only Gone and NoAnswer count as dead; Refuses, Moved and Error do not.
bool IsDeadState(TargetState state)
{
    return state == TargetState::Gone || state == TargetState::NoAnswer;
}

namespace {

// A redirect from "example.com" to "www.example.com" is the same site.
QString SiteHost(const QString& host)
{
    QString h = host.toLower();
    if (h.startsWith(u"www."))
        h.remove(0, 4);
    return h;
}

// One request under way.
struct Probe
{
    // Position in the jobs vector, used to find the probe's Job when its transfer ends.
    int index = 0;
    QString host;
    QByteArray url;
    long headerStatus = 0;
    // Reset by every status line, so it reflects only the current response of a redirect chain.
    bool headerLocation = false;
    QByteArray location; // of the last redirect seen
    bool stopped = false; // ended on purpose once the final status was in
    // libcurl writes its error message here; the probe is deleted only after its easy handle is
    // cleaned up.
    char errorText[CURL_ERROR_SIZE] = {};
    // libcurl follows a response only when it has one of these statuses and a Location header; a
    // 302 without Location is the final answer.
    bool followed() const
    {
        return headerLocation
            && (headerStatus == 301 || headerStatus == 302 || headerStatus == 303 || headerStatus == 307
                || headerStatus == 308);
    }

    // Called once per header line, including the status line of each response in a redirect chain.
    static size_t writeHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* p = static_cast<Probe*>(self);
        const size_t bytes = size * count;
        const QByteArray line = QByteArray(data, qsizetype(bytes)).trimmed();
        if (line.startsWith("HTTP/")) {
            // The status is the second space-separated field: "HTTP/1.1 301 Moved" gives 301; a
            // missing field gives 0.
            p->headerStatus = line.split(' ').value(1).toLong();
            p->headerLocation = false;
            return bytes;
        }
        // The blank line ends a header block; for a final answer (status 200 or above, not
        // followed) returning 0 makes libcurl abort with CURLE_WRITE_ERROR, and stopped marks that
        // abort as intended, while interim 1xx blocks and redirects continue.
        if (line.isEmpty()) {
            // Only the status is wanted: the body of the final answer is never read.
            if (p->headerStatus >= 200 && !p->followed()) {
                p->stopped = true;
                return 0;
            }
            return bytes;
        }
        const qsizetype colon = line.indexOf(':');
        // With several redirects only the last Location is kept.
        if (colon > 0 && line.left(colon).trimmed().compare("Location", Qt::CaseInsensitive) == 0) {
            p->headerLocation = true;
            p->location = line.mid(colon + 1).trimmed();
        }
        return bytes;
    }
    // Any body byte ends the transfer the same way; stopped lets Classify treat that write error
    // as an answer.
    static size_t writeBody(char*, size_t, size_t, void* self)
    {
        static_cast<Probe*>(self)->stopped = true;
        return 0;
    }
};

TargetCheckResult Classify(const QString& address, CURLcode code, const Probe& probe, long status,
    const QString& finalUrl, int timeoutSeconds)
{
    TargetCheckResult r;
    r.checkedAt = QDateTime::currentDateTimeUtc();
    // An answer is a clean finish or the write error the probe caused itself; anything else is
    // classified by its curl code.
    const bool answered = code == CURLE_OK || (probe.stopped && code == CURLE_WRITE_ERROR);
    if (answered) {
        r.status = int(status);
        const QString statusText = QString::number(status);
        const QString from = QUrl(address.trimmed()).host();
        const QString to = QUrl(finalUrl).host();
        if (status >= 200 && status < 300) {
            if (SiteHost(from) == SiteHost(to)) {
                r.state = TargetState::Answers;
                r.answer = statusText;
            } else {
                r.state = TargetState::Moved;
                r.answer = QStringLiteral("%1, redirected to %2").arg(statusText, finalUrl);
            }
        } else if (status == 401 || status == 403) {
            r.state = TargetState::Refuses;
            r.answer = statusText;
        } else if (status == 404 || status == 410) {
            r.state = TargetState::Gone;
            r.answer = statusText;
        } else {
            r.state = TargetState::Error;
            r.answer = statusText;
        }
        return r;
    }
    // libcurl's detailed message from the error buffer is preferred to its generic text for the
    // code.
    const QString detail = QString::fromUtf8(probe.errorText[0] ? probe.errorText : curl_easy_strerror(code));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        r.state = TargetState::Gone;
        r.answer = QStringLiteral("no such host (%1)").arg(detail);
        break;
    case CURLE_COULDNT_CONNECT:
        r.state = TargetState::NoAnswer;
        r.answer = QStringLiteral("no connection (%1)").arg(detail);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        r.state = TargetState::NoAnswer;
        r.answer = QStringLiteral("no answer within %1 s").arg(timeoutSeconds);
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Only a redirect can get here: the addresses themselves are checked first.
        r.state = TargetState::Moved;
        // Status and target come from the last header block, since the transfer ended before the
        // redirect was followed.
        r.status = int(probe.headerStatus);
        r.answer = QStringLiteral("%1, redirected to %2")
                       .arg(QString::number(probe.headerStatus), QString::fromUtf8(probe.location));
        break;
    // 20 is the CURLOPT_MAXREDIRS value set on each handle.
    case CURLE_TOO_MANY_REDIRECTS:
        r.state = TargetState::Error;
        r.status = int(probe.headerStatus);
        r.answer = QStringLiteral("redirect loop (more than 20 redirects)");
        break;
    default:
        r.state = TargetState::Error;
        r.answer = detail;
        break;
    }
    return r;
}

} // namespace

// Held by shared_ptr both by the TargetCheck and by the worker and queued calls, so a worker or
// drain outliving a restart still has valid state; the multi handle is cleaned up with the last
// holder.
struct TargetCheck::Shared
{
    std::atomic<bool> cancel { false };
    // workerDone is set once Work returns; drainQueued keeps at most one drain call queued at a
    // time.
    std::atomic<bool> workerDone { false };
    std::atomic<bool> drainQueued { false };
    std::mutex mutex;
    // The worker appends under the mutex; drain swaps the vector out on the object's thread.
    std::vector<std::pair<int, TargetCheckResult>> results; // not yet handed over
    CURLM* multi = nullptr;

    ~Shared()
    {
        if (multi)
            curl_multi_cleanup(multi);
    }
};

namespace {

struct Job
{
    int index = 0;
    QString address;
    QString host;
};

// The worker: keeps up to maxTotal probes running, one host at most
// maxPerHost times, until every job has its answer or the check is cancelled.
template <typename SharedT>
void Work(SharedT& shared, const TargetCheck::Limits& limits, const std::vector<Job>& jobs,
    const std::function<void()>& notify)
{
    CURLM* multi = shared.multi;
    // Jobs are grouped per lower-case host in input order; firstSeen numbers hosts by first
    // appearance to break ties.
    QHash<QString, std::deque<const Job*>> queues;
    QHash<QString, int> firstSeen;
    for (const Job& job : jobs) {
        queues[job.host].push_back(&job);
        if (!firstSeen.contains(job.host))
            firstSeen.insert(job.host, int(firstSeen.size()));
    }
    // The host with the most work left goes first: with one request per host,
    // a host of many slow targets started last would make the whole check wait.
    // A host's queue only shrinks when it is taken from here, so its key holds.
    using Ready = std::pair<std::pair<qsizetype, int>, QString>;
    // Key is (jobs left, minus first-seen number); the queue gives the largest, so the host with
    // most jobs first and, on a tie, the earlier host: A seen first with 3 jobs has -0 and beats B
    // with -1.
    std::priority_queue<Ready> ready;
    auto offer = [&](const QString& host) {
        ready.push({ { qsizetype(queues[host].size()), -firstSeen.value(host) }, host });
    };
    // Each host starts with one entry per allowed parallel request, up to its job count; an entry
    // is a slot, offered again when a probe of that host ends.
    for (auto it = queues.cbegin(); it != queues.cend(); ++it)
        for (int slot = 0; slot < limits.maxPerHost && slot < it.value().size(); ++slot)
            offer(it.key());
    const QByteArray agent = QCoreApplication::applicationName().toUtf8();
    std::vector<CURL*> handles;
    int active = 0;

    while (!shared.cancel) {
        // Probes start while under maxTotal; an entry whose host queue is already empty is
        // dropped.
        while (active < limits.maxTotal && !ready.empty()) {
            const QString host = ready.top().second;
            ready.pop();
            auto& queue = queues[host];
            if (queue.empty())
                continue;
            const Job* job = queue.front();
            queue.pop_front();
            auto* probe = new Probe;
            // Pointer difference gives the job's position in jobs, which differs from its address
            // index when bad addresses were skipped.
            probe->index = int(job - jobs.data());
            probe->host = host;
            // Converting through QUrl in tolerant mode percent-encodes spaces and non-ASCII
            // characters before libcurl sees the address.
            probe->url = QUrl(job->address, QUrl::TolerantMode).toEncoded();
            CURL* curl = curl_easy_init();
            curl_easy_setopt(curl, CURLOPT_URL, probe->url.constData());
            curl_easy_setopt(curl, CURLOPT_PRIVATE, probe);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, probe->errorText);
            // Only http and https are allowed, for the request and for redirects; a redirect
            // elsewhere ends with CURLE_UNSUPPORTED_PROTOCOL, which Classify reports as Moved.
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
            // One limit bounds both connecting and the whole transfer; Classify repeats it in the
            // no-answer text.
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(limits.timeoutSeconds));
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(limits.timeoutSeconds));
            if (!agent.isEmpty())
                curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());
            // Headers of a proxy CONNECT are kept from writeHeader, so their status line is not
            // taken for the target's.
            curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
            curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Probe::writeHeader);
            curl_easy_setopt(curl, CURLOPT_HEADERDATA, probe);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Probe::writeBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, probe);
            // No connection is kept for later: each host is asked once per check.
            curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
            curl_multi_add_handle(multi, curl);
            handles.push_back(curl);
            ++active;
        }
        // Nothing running and nothing startable means every job has its result.
        if (active == 0)
            break;
        int running = 0;
        // Drives all transfers without blocking; finished ones are collected just below.
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            CURL* curl = msg->easy_handle;
            const CURLcode code = msg->data.result;
            Probe* probe = nullptr;
            curl_easy_getinfo(curl, CURLINFO_PRIVATE, &probe);
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            // When libcurl reports no response code, the status from the last header line is used.
            if (!status)
                status = probe->headerStatus;
            char* effective = nullptr;
            QString finalUrl;
            if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
                finalUrl = QString::fromUtf8(effective);
            // The handle is cleaned up before classifying, but the probe lives until the end of
            // this block, so its error text is still readable.
            curl_multi_remove_handle(multi, curl);
            curl_easy_cleanup(curl);
            std::erase(handles, curl);
            --active;
            const Job& job = jobs[size_t(probe->index)];
            TargetCheckResult result
                = Classify(job.address, code, *probe, status, finalUrl, limits.timeoutSeconds);
            {
                // Results are published under the mutex; notify then asks the object's thread to
                // drain them.
                std::lock_guard lock(shared.mutex);
                shared.results.emplace_back(job.index, std::move(result));
            }
            notify();
            // The freed slot returns to the host only if it has jobs left; otherwise another
            // host's entry can fill the free place.
            if (!queues[probe->host].empty())
                offer(probe->host);
            delete probe;
        }
        // Waits up to 200 ms for activity; curl_multi_wakeup from stopWorker ends the wait early.
        if (!shared.cancel && active > 0)
            curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }

    // Cancelled: drop what is under way.
    for (CURL* curl : handles) {
        // Transfers still under way after a cancel are removed and their probes freed; their
        // results are never published.
        Probe* probe = nullptr;
        curl_easy_getinfo(curl, CURLINFO_PRIVATE, &probe);
        curl_multi_remove_handle(multi, curl);
        curl_easy_cleanup(curl);
        delete probe;
    }
}

} // namespace

TargetCheck::TargetCheck(QObject* parent)
    : QObject(parent)
{
    // Registered once per process so results can travel through queued signal connections.
    static const int registered = qRegisterMetaType<TargetCheckResult>();
    (void)registered;
}

TargetCheck::~TargetCheck()
{
    stopWorker();
}

// Setting cancel and waking the poll lets the worker leave its loop at once; the join comes before
// the shared state is released, and the destructor runs this too, so no worker outlives the
// object.
void TargetCheck::stopWorker()
{
    if (m_shared) {
        m_shared->cancel = true;
        if (m_shared->multi)
            curl_multi_wakeup(m_shared->multi);
    }
    if (m_worker.joinable())
        m_worker.join();
    m_shared.reset();
}

void TargetCheck::start(const QStringList& addresses)
{
    // A running check is cancelled first, emitting finished(true), before the new one begins.
    if (m_running)
        cancel();
    static std::once_flag once;
    // libcurl's global setup runs once per process, before the first handle is made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    m_shared = std::make_shared<Shared>();
    m_shared->multi = curl_multi_init();
    m_total = int(addresses.size());
    m_done = 0;
    m_running = true;

    std::vector<Job> jobs;
    jobs.reserve(size_t(addresses.size()));
    // Empty or non-http(s) addresses get an Error result at once, without a probe, under their
    // index in addresses.
    for (int i = 0; i < addresses.size(); ++i) {
        const QString address = addresses[i].trimmed();
        const QUrl url(address, QUrl::TolerantMode);
        const QString scheme = url.scheme().toLower();
        TargetCheckResult early;
        if (address.isEmpty())
            early.answer = QStringLiteral("no submission address");
        else if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty())
            early.answer = QStringLiteral("not an http or https address");
        if (!early.answer.isEmpty()) {
            early.state = TargetState::Error;
            early.checkedAt = QDateTime::currentDateTimeUtc();
            m_shared->results.emplace_back(i, early);
            continue;
        }
        // The host is lower-cased so hosts differing only in case share one queue and one per-host
        // limit.
        jobs.push_back({ i, address, url.host().toLower() });
    }

    const std::shared_ptr<Shared> shared = m_shared;
    QPointer<TargetCheck> self(this);
    // notify may run on the worker; exchange lets only the first call since the last drain queue
    // one, and the queued call drains only if the object still exists and still holds this Shared.
    auto notify = [shared, self] {
        if (shared->drainQueued.exchange(true))
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, shared] {
                if (self && shared == self->m_shared)
                    self->drain();
            },
            Qt::QueuedConnection);
    };
    // The thread takes its own copies of the limits and jobs, so later changes to m_limits do not
    // reach a running check.
    m_worker = std::thread([shared, limits = m_limits, jobs = std::move(jobs), notify] {
        Work(*shared, limits, jobs, notify);
        // Set after Work returns and followed by notify, so a drain sees the end only after every
        // result was published.
        shared->workerDone = true;
        notify();
    });
    // Notifies at once so results of rejected addresses are delivered even before any probe
    // finishes.
    notify();
}

void TargetCheck::drain()
{
    const std::shared_ptr<Shared> shared = m_shared;
    // Cleared before the batch is taken, so results published after this point queue another
    // drain.
    shared->drainQueued = false;
    // Read before the batch: results published before the end flag are in it.
    const bool ended = shared->workerDone;
    std::vector<std::pair<int, TargetCheckResult>> batch;
    {
        std::lock_guard lock(shared->mutex);
        batch.swap(shared->results);
    }
    for (const auto& [index, result] : batch) {
        if (shared != m_shared)
            return; // a handler cancelled or restarted the check
        // m_done counts results handed out through checked.
        ++m_done;
        emit checked(index, result);
    }
    // Finishes only after the worker ended and this drain handed out everything published before
    // it; the worker is joined and finished(false) emitted.
    if (ended && shared == m_shared && m_running) {
        stopWorker();
        m_running = false;
        emit finished(false);
    }
}

void TargetCheck::cancel()
{
    // A check that is not running emits nothing, so cancelling after the end is harmless.
    if (!m_running)
        return;
    stopWorker();
    m_running = false;
    emit finished(true);
}

// Blocking form: runs a check inside a local event loop and returns results in address order.
std::vector<TargetCheckResult> TargetCheck::CheckAll(const QStringList& addresses, const Limits& limits)
{
    std::vector<TargetCheckResult> results(size_t(addresses.size()));
    // With no addresses an empty vector returns without starting a check.
    if (addresses.isEmpty())
        return results;
    TargetCheck check;
    check.setLimits(limits);
    QEventLoop loop;
    QObject::connect(&check, &TargetCheck::checked, &check,
        [&](int index, const TargetCheckResult& result) { results[size_t(index)] = result; });
    QObject::connect(&check, &TargetCheck::finished, &loop, &QEventLoop::quit);
    check.start(addresses);
    // finished reaches the object through a queued drain, so it cannot be emitted before exec
    // starts.
    if (check.isRunning())
        loop.exec();
    return results;
}

} // namespace velmora
