// Runs a long computation on a worker thread while the caller's event loop keeps turning.
#pragma once

#include <functional>

namespace velmora {

// Returns when the job has ended. Windows keep painting meanwhile; without
// an application object the job simply runs on this thread. The job must
// not touch objects of the calling thread that events may change.
void RunInBackground(const std::function<void()>& job);

} // namespace velmora
