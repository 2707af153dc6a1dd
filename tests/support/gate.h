// A gate a server's handler waits at until the test has seen what it wanted and opens it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace velmora::test {

// Share it with the handler through a std::shared_ptr, so a handler still
// waiting when the test ends holds it alive.
class Gate final
{
public:
    // On the server's thread: the request has arrived; waits until the test
    // opens the gate, or gives up after `limit` so a failed test cannot hang.
    void Pass(std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        std::unique_lock lock(m_mutex);
        m_arrived = true;
        m_changed.wait_for(lock, limit, [this] { return m_open; });
    }
    bool Arrived() const
    {
        std::lock_guard lock(m_mutex);
        return m_arrived;
    }
    void Open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_arrived = false;
    bool m_open = false;
};

} // namespace velmora::test
