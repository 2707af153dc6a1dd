// The feed program Brisel: its names, texts and behaviour as the shared windows read them.
#pragma once

#include "submission/program_traits.h"

namespace velmora {

const ProgramTraits& BriselTraits();

} // namespace velmora
