#include "file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>

namespace platform {

namespace {

int g_faults[int(SaveStep::Truncate) + 1] = {};

// True when a fault was set for the step; errno is then its code.
bool faulted(SaveStep step) {
    int& fault = g_faults[int(step)];
    if (fault == 0) return false;
    errno = fault;
    fault = 0;
    return true;
}

// Where the bytes go: a symbolic link's final target, so that the link stays.
QByteArray target(const QString& fileName) {
    QByteArray path = QFile::encodeName(fileName);
    for (int hops = 0; hops < 40; ++hops) {
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer);
        if (n < 0 || n == ssize_t(sizeof buffer)) break;
        QByteArray next(buffer, n);
        const qsizetype slash = path.lastIndexOf('/');
        if (!next.startsWith('/') && slash >= 0) next.prepend(path.left(slash + 1));
        path = next;
    }
    return path;
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// Every byte reaches the kernel, or false: a short write is carried on, never taken as done.
bool writeAll(int fd, QByteArrayView bytes, bool positioned) {
    const bool fault = faulted(SaveStep::Write);
    const int faultCode = errno;
    const qsizetype limit = fault ? bytes.size() / 2 : bytes.size();
    qsizetype done = 0;
    while (done < limit) {
        const char* from = bytes.data() + done;
        const auto left = size_t(limit - done);
        const ssize_t n = positioned ? ::pwrite(fd, from, left, off_t(done)) : ::write(fd, from, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += n;
    }
    if (fault) errno = faultCode;
    return !fault;
}

bool syncFile(int fd) {
    if (faulted(SaveStep::Sync)) return false;
    // A file system that cannot sync (EINVAL) has nothing more to report.
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// Some file systems report a failed write only when the file is closed.
bool closeFile(int fd) {
    const bool fault = faulted(SaveStep::Close);
    const int faultCode = errno;
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (fault) errno = faultCode;
    return closed && !fault;
}

void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Keeps errno across the clean-up of a failure.
bool failed(int fd, const QByteArray& remove) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!remove.isEmpty()) ::unlink(remove.constData());
    errno = error;
    return false;
}

int createTemporary(const QByteArray& path, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (faulted(SaveStep::CreateTemporary)) return -1;
        name = path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool replaceThroughTemporary(int fd, const QByteArray& temporary, const QByteArray& path,
                             const struct stat* old, QByteArrayView bytes) {
    if (old) {
        // Owner first: a change of owner clears the set-id bits that the mode then restores.
        [[maybe_unused]] const int owned = ::fchown(fd, old->st_uid, old->st_gid);
        ::fchmod(fd, old->st_mode & 07777);
    }
    if (!writeAll(fd, bytes, false) || !syncFile(fd)) return failed(fd, temporary);
    if (!closeFile(fd)) return failed(-1, temporary);
    if (faulted(SaveStep::Rename) || ::rename(temporary.constData(), path.constData()) != 0)
        return failed(-1, temporary);
    syncFolder(folderOf(path));
    return true;
}

bool readAll(int fd, QByteArray& bytes) {
    if (faulted(SaveStep::ReadInPlace)) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return false;
    }
    bytes.resize(info.st_size);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += n;
    }
    bytes.truncate(done);
    return true;
}

bool truncateFile(int fd, qsizetype size) {
    if (faulted(SaveStep::Truncate)) return false;
    return ::ftruncate(fd, off_t(size)) == 0;
}

// The old program's way, where no file can be made beside this one.
bool replaceInPlace(const QByteArray& path, bool existed, QByteArrayView bytes) {
    if (faulted(SaveStep::OpenInPlace)) return false;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    QByteArray old;
    if (!readAll(fd, old)) return failed(fd, existed ? QByteArray() : path);
    if (writeAll(fd, bytes, true) && truncateFile(fd, bytes.size()) && syncFile(fd)) {
        const int closing = fd;
        fd = -1;
        if (closeFile(closing)) return true;
    }
    const int error = errno;
    if (!existed) {
        if (fd >= 0) ::close(fd);
        ::unlink(path.constData());
    } else {
        if (fd < 0) fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            // Putting back bytes that were there needs no space beyond what the file holds.
            writeAll(fd, old, true);
            ::ftruncate(fd, off_t(old.size()));
            ::fsync(fd);
            ::close(fd);
        }
    }
    errno = error;
    return false;
}

}  // namespace

bool replaceFileContents(const QString& fileName, QByteArrayView bytes) {
    if (fileName.isEmpty() || fileName.contains(QChar(0))) {
        errno = EINVAL;
        return false;
    }
    const QByteArray path = target(fileName);
    struct stat old;
    const bool exists = ::stat(path.constData(), &old) == 0;
    if (exists && ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0) return false;
    QByteArray temporary;
    const int fd = createTemporary(path, temporary);
    if (fd < 0) return replaceInPlace(path, exists, bytes);
    return replaceThroughTemporary(fd, temporary, path, exists ? &old : nullptr, bytes);
}

void failSaveStepOnce(SaveStep step, int error) { g_faults[int(step)] = error; }

}  // namespace platform
