#pragma once

#include "MediaBackend.h"

// The backend this library implements: the module hands it out through its
// entry point; tests and benches that link the library use it directly.
MediaBackend* soundModule();
