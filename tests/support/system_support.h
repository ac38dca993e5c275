// Test helpers for what only root can set up: a small tmpfs mounted for one
// test (a disk that can really fill up), and running the current test again as
// the user nobody (permission bits do not stop root).
#pragma once

#include <QString>
#include <QTemporaryDir>

// A tmpfs of the given size on a fresh temporary folder, unmounted with the object.
class ScopedTmpfs {
public:
    explicit ScopedTmpfs(qint64 bytes);
    ~ScopedTmpfs();
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    // Empty when mounted; else why not, for the skip message.
    const QString& whyNot() const { return whyNot_; }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString whyNot_;
};

// Fills the file system holding the folder until `leave` bytes are free (whole
// pages), with a file named "filler" there; false when that fails.
bool fillFileSystem(const QString& folder, qint64 leave);

// At the top of a test that must run as an ordinary user: as root, runs this
// test again in a child process as nobody and returns with its result (skipped
// only when no way to drop privileges works).
#define RUN_AS_ORDINARY_USER()            \
    do {                                  \
        if (runningAsRoot()) {            \
            expectPassesAsOrdinaryUser(); \
            return;                       \
        }                                 \
    } while (false)

bool runningAsRoot();
void expectPassesAsOrdinaryUser();
