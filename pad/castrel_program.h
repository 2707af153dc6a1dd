// The PAD program Castrel: its names, texts and behaviour as the shared windows read them.
#pragma once

#include "submission/program_traits.h"

namespace velmora {

const ProgramTraits& CastrelTraits();

} // namespace velmora
