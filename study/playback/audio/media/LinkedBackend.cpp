// Linked into tests and benches: the process uses the backend built into it,
// known from the start, instead of loading the module file.
#include "MediaLibrary.h"
#include "SoundModule.h"

namespace {
[[maybe_unused]] const bool linked = (MediaLibrary::useLinked(soundModule()), true);
} // namespace
