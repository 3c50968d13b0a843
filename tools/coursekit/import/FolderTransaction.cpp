/*
 * Commits a set of file writes in three passes: make the missing folders, write each new content
 * to a synced temporary file beside its target while keeping the old bytes, then rename each
 * temporary over its target. Any failure calls rollBack, which removes temporaries, restores or
 * deletes targets already replaced, and removes the folders this commit made, innermost first.
 * step() counts the folder, write and rename operations so tests can make a chosen one fail
 * through a process-wide setting.
 */
#include "FolderTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {
// Shared by every transaction in the process; 0 means no forced failure.
int g_failAt = 0;

bool writeSynced(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    if (f.write(bytes) != bytes.size() || !f.flush()) return false;
    // fsync puts the bytes on the disk before any rename moves the file into place.
    return ::fsync(f.handle()) == 0;
}
} // namespace

void FolderTransaction::failAtStepForTesting(int step) {
    g_failAt = step;
}

bool FolderTransaction::step() {
    ++steps_;
    // False exactly on the step equal to g_failAt; commit resets steps_ at its start.
    return g_failAt == 0 || steps_ != g_failAt;
}

void FolderTransaction::add(const QString& path, const QByteArray& bytes) {
    entries_.append({path, bytes, QString(), false, QByteArray(), false});
}

bool FolderTransaction::commit(QString* error) {
    steps_ = 0;
    madeFolders_.clear();
    // Folders on the way, outermost first, so they can go again innermost first.
    for (Entry& e : entries_) {
        QStringList missing;
        QString dir = QFileInfo(e.path).absolutePath();
        // Walks up from the file's folder until a folder exists or was already made for an earlier
        // entry; prepend leaves the list outermost first, and the parent == dir test stops at the
        // root.
        while (!QFileInfo(dir).exists() && !madeFolders_.contains(dir)) {
            missing.prepend(dir);
            const QString parent = QFileInfo(dir).absolutePath();
            if (parent == dir) break;
            dir = parent;
        }
        for (const QString& folder : missing) {
            if (!step() || !QDir().mkdir(folder)) {
                *error = QStringLiteral("cannot create the folder %1").arg(folder);
                rollBack();
                return false;
            }
            madeFolders_.append(folder);
        }
    }
    for (Entry& e : entries_) {
        QFile old(e.path);
        // The old content is kept in memory so rollBack can write it back after the rename has
        // replaced the file.
        e.existed = old.exists();
        if (e.existed) {
            if (!old.open(QIODevice::ReadOnly)) {
                *error = QStringLiteral("cannot read %1").arg(e.path);
                rollBack();
                return false;
            }
            e.oldBytes = old.readAll();
        }
        // The process id makes the temporary name differ between processes writing the same
        // target.
        e.temp = e.path + QStringLiteral(".import-%1").arg(::getpid());
        if (!step() || !writeSynced(e.temp, e.bytes)) {
            *error = QStringLiteral("cannot write %1").arg(e.temp);
            QFile::remove(e.temp);
            e.temp.clear();
            rollBack();
            return false;
        }
    }
    for (Entry& e : entries_) {
        if (!step() || std::rename(QFile::encodeName(e.temp).constData(),
                                   QFile::encodeName(e.path).constData()) != 0) {
            *error = QStringLiteral("cannot move %1 into place").arg(e.path);
            rollBack();
            return false;
        }
        // temp is cleared because the file now lives under the target name.
        e.moved = true;
        e.temp.clear();
    }
    // The renames are made durable with their folders.
    for (const Entry& e : entries_) {
        QFile dir(QFileInfo(e.path).absolutePath());
        // Syncing the folder records the renames themselves; a folder that cannot be opened is
        // passed over and commit still succeeds.
        if (dir.open(QIODevice::ReadOnly)) ::fsync(dir.handle());
    }
    return true;
}

void FolderTransaction::rollBack() {
    for (Entry& e : entries_) {
        // Temporaries still on disk are removed; only entries already renamed need their target
        // put back or deleted.
        if (!e.temp.isEmpty()) QFile::remove(e.temp);
        if (!e.moved) continue;
        if (e.existed) {
            // The old bytes go back the same way: aside, then into place.
            const QString back = e.path + QStringLiteral(".restore");
            if (writeSynced(back, e.oldBytes))
                std::rename(QFile::encodeName(back).constData(),
                            QFile::encodeName(e.path).constData());
        } else {
            QFile::remove(e.path);
        }
        e.moved = false;
    }
    // Reverse order of making, so inner folders go before the folders holding them; rmdir leaves
    // any folder that still holds files.
    for (qsizetype i = madeFolders_.size(); i-- > 0;)
        QDir().rmdir(madeFolders_[i]);
    madeFolders_.clear();
}
