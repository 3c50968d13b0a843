#pragma once

#include <QString>

#include <functional>

class MediaBackend;
class QObject;

// The sound module (see MediaBackend.h): found beside the executable, loaded
// once per process on a thread of its own, so the GUI thread never waits for
// the dynamic loader. What needs it before it is there waits in whenReady().
// Without the module (missing, broken, or built for another version) the
// program goes on without sound, speech and import, as without a device.
namespace MediaLibrary {

// "spoken-media.so" in the executable's folder.
QString defaultModulePath();
// Where the module is looked for; before the first load().
void setModulePath(const QString& path);
// The backend linked into this executable (tests, benches): known at once,
// nothing is loaded.
void useLinked(MediaBackend* backend);

// Starts loading on a background thread; does nothing after the first call.
void load();
// GUI thread: the backend once known, null before or when it failed.
MediaBackend* backend();
// GUI thread: loading has ended without a backend.
bool unavailable();
// Why loading failed (the loader's message), once it has.
QString failure();

// GUI thread: calls `ready` with the backend, or with null when it cannot be
// loaded, as soon as that is known: at once when it already is, otherwise
// from the event loop (and never after `context` is gone). Does not start
// loading by itself.
void whenReady(QObject* context, std::function<void(MediaBackend*)> ready);

// Any thread but the GUI's: starts loading if needed and waits for the
// result; null when the module cannot be loaded.
MediaBackend* waitForBackend();

// GUI thread: waits for a load under way and delivers its result now
// (tests, shutdown). The program calls it once more as the application
// object goes, so a loader still running at quit is waited for, not left
// behind.
void finishLoading();

} // namespace MediaLibrary
