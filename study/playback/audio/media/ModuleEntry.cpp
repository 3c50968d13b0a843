// The one symbol the sound module exports.
#include "SoundModule.h"

extern "C" __attribute__((visibility("default"))) MediaBackend* spoken_media_backend(int version) {
    return version == MediaBackend::kVersion ? soundModule() : nullptr;
}

// The entry point has the type the loader expects.
static_assert(std::is_same_v<decltype(&spoken_media_backend), MediaBackendEntry>);
