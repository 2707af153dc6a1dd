// Whether a program shows the errors its handlers drop, in a message box.
#pragma once

namespace velmora {

// How an escaped error ends: dropped (logged only) or also shown in a box.
enum class ErrorPolicy { Log, ShowMessage };
void SetErrorPolicy(ErrorPolicy policy);

} // namespace velmora
