#include "MediaLibrary.h"

#include "MediaBackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Waiter {
    QPointer<QObject> context;
    std::function<void(MediaBackend*)> ready;
};

struct Loader {
    std::mutex mutex;
    std::condition_variable done;
    // Guarded by the mutex.
    QString path;
    bool started = false;
    bool finished = false;
    MediaBackend* loaded = nullptr;
    QString error;
    QObject* publisher = nullptr; // lives on the GUI thread
    std::thread thread;

    // The GUI thread's view: what has been delivered there.
    bool published = false;
    MediaBackend* backend = nullptr;
    std::vector<Waiter> waiting;

    ~Loader() {
        // No application object was there to wait for it (or it never went).
        if (thread.joinable()) thread.join();
    }
};

Loader& loader() {
    static Loader l;
    return l;
}

void publish() {
    Loader& l = loader();
    MediaBackend* backend = nullptr;
    {
        std::lock_guard lock(l.mutex);
        if (!l.finished || l.published) return;
        backend = l.loaded;
    }
    l.published = true;
    l.backend = backend;
    std::vector<Waiter> waiting = std::move(l.waiting);
    l.waiting.clear();
    for (Waiter& w : waiting)
        if (w.context) w.ready(backend);
}

void run(const QString& path) {
    MediaBackend* backend = nullptr;
    QString error;
    // Every symbol is bound now, here, rather than at a first call on the
    // GUI thread.
    if (void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {
        auto entry = reinterpret_cast<MediaBackendEntry>(dlsym(handle, SPOKEN_MEDIA_ENTRY));
        if (!entry)
            error = path + QStringLiteral(": no entry point");
        else if (!(backend = entry(MediaBackend::kVersion)))
            error = path + QStringLiteral(": built for another version of the program");
        // A good module stays for the whole run: its threads and objects
        // live as long as the program's.
        if (!backend) dlclose(handle);
    } else {
        error = QString::fromLocal8Bit(dlerror());
    }
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    l.loaded = backend;
    l.error = error;
    l.finished = true;
    l.done.notify_all();
    if (l.publisher) QMetaObject::invokeMethod(l.publisher, &publish, Qt::QueuedConnection);
}

std::thread takeThread() {
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    return std::move(l.thread);
}

// As the application object goes: a load still under way is waited for
// (the dynamic loader cannot be interrupted), and nothing is delivered.
void atQuit() {
    if (std::thread t = takeThread(); t.joinable()) t.join();
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    delete l.publisher;
    l.publisher = nullptr;
}

} // namespace

namespace MediaLibrary {

QString defaultModulePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/spoken-media.so");
}

void setModulePath(const QString& path) {
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    if (!l.started) l.path = path;
}

void useLinked(MediaBackend* backend) {
    Loader& l = loader();
    {
        std::lock_guard lock(l.mutex);
        if (l.started) return;
        l.started = l.finished = true;
        l.loaded = backend;
    }
    publish();
}

void load() {
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    if (l.started) return;
    l.started = true;
    if (l.path.isEmpty()) l.path = defaultModulePath();
    if (QCoreApplication* app = QCoreApplication::instance()) {
        l.publisher = new QObject;
        if (l.publisher->thread() != app->thread()) l.publisher->moveToThread(app->thread());
        qAddPostRoutine(&atQuit);
    }
    l.thread = std::thread(run, l.path);
}

MediaBackend* backend() {
    const Loader& l = loader();
    return l.published ? l.backend : nullptr;
}

bool unavailable() {
    const Loader& l = loader();
    return l.published && !l.backend;
}

QString failure() {
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    return l.error;
}

void whenReady(QObject* context, std::function<void(MediaBackend*)> ready) {
    Loader& l = loader();
    if (l.published)
        ready(l.backend);
    else
        l.waiting.push_back({context, std::move(ready)});
}

MediaBackend* waitForBackend() {
    load();
    Loader& l = loader();
    std::unique_lock lock(l.mutex);
    l.done.wait(lock, [&] { return l.finished; });
    return l.loaded;
}

void finishLoading() {
    if (std::thread t = takeThread(); t.joinable()) t.join();
    publish();
}

} // namespace MediaLibrary
