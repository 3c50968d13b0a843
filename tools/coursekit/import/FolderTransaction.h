#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes several files into a folder so that either all of them take their
// place or none does: every file is first written aside (a temporary file
// beside its target, flushed to disk), and only when all are written do they
// replace their targets, one rename each. Should a rename fail, the files
// already moved get their old bytes back, new files and the folders made for
// them are removed: the folder is left as it was.
class FolderTransaction {
public:
    void add(const QString& path, const QByteArray& bytes);
    // False with a message when anything failed; the folder is then unchanged.
    bool commit(QString* error);

    // Tests make the n-th step fail (steps: each folder made, each file
    // written aside, each rename, counted from 1); 0 turns it off.
    static void failAtStepForTesting(int step);

private:
    struct Entry {
        QString path;
        QByteArray bytes;
        QString temp;
        bool existed = false;
        QByteArray oldBytes;
        bool moved = false;
    };
    bool step();
    void rollBack();
    QList<Entry> entries_;
    QStringList madeFolders_;
    int steps_ = 0;
};
