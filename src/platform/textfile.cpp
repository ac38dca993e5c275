#include "textfile.h"

#include "errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = 26;
constexpr qsizetype kBlockSize = 1 << 20;
constexpr int kFileNotOpen = 103;

// errno to the old code: missing 2; bad name 3; no handles 4; refused 5;
// disk full 101; a device fault 30 (read fault) and a busy file 32 (sharing
// violation). Any other errno is passed on as it is, unless it would read as
// one of the named old codes; then 31 (general failure).
int oldCodeFor(int error) {
    switch (error) {
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case ELOOP:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return 5;
        case ENOSPC:
        case EDQUOT:
            return 101;
        case EIO:
            return 30;
        case EBUSY:
        case ETXTBSY:
            return 32;
        default:
            break;
    }
    switch (error) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 100:
        case 101:
        case 106:
            return 31;
        default:
            return error;
    }
}

}  // namespace

struct TextFileReader::Impl {
    int fd = -1;
    QByteArray block;
    qsizetype pos = 0;
    bool atEnd = false;  // the file's last byte, or a Ctrl-Z, is in block

    // Makes sure a character is waiting; false when the file has none left.
    bool fill() {
        if (pos < block.size()) return true;
        if (atEnd) return false;
        block.resize(kBlockSize);
        ssize_t got;
        do {
            got = ::read(fd, block.data(), static_cast<size_t>(kBlockSize));
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            const int error = errno;
            block.clear();
            pos = 0;
            throw EInOutError(oldCodeFor(error));
        }
        block.resize(got);
        pos = 0;
        if (got == 0) atEnd = true;
        // Nothing after a Ctrl-Z is read, so the block ends there.
        if (const void* z = std::memchr(block.constData(), kCtrlZ, static_cast<size_t>(block.size()))) {
            block.resize(static_cast<const char*>(z) - block.constData());
            atEnd = true;
        }
        return pos < block.size();
    }
};

TextFileReader::TextFileReader(const QString& fileName) : impl_(std::make_unique<Impl>()) {
    if (fileName.contains(QChar(0))) throw EInOutError(3);
    const QByteArray name = QFile::encodeName(fileName);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw EInOutError(oldCodeFor(errno));
    // Linux opens a folder for reading; the old platform refused it.
    struct stat info;
    const bool known = ::fstat(fd, &info) == 0;
    if (known && S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw EInOutError(5);
    }
    impl_->fd = fd;
    if (known && S_ISREG(info.st_mode)) size_ = info.st_size;
}

TextFileReader::~TextFileReader() {
    if (impl_->fd >= 0) ::close(impl_->fd);
}

bool TextFileReader::eof() {
    if (failCode_ != 0) throw EInOutError(failCode_);
    if (impl_->fd < 0) throw EInOutError(kFileNotOpen);
    return !impl_->fill();
}

QByteArray TextFileReader::readLine() {
    if (failCode_ != 0) throw EInOutError(failCode_);
    if (impl_->fd < 0) throw EInOutError(kFileNotOpen);
    if (++linesRead_ == failLine_) throw EInOutError(failLineCode_);
    Impl& f = *impl_;
    QByteArray line;
    while (f.fill()) {
        const char* start = f.block.constData() + f.pos;
        const qsizetype left = f.block.size() - f.pos;
        const void* cr = std::memchr(start, kCR, static_cast<size_t>(left));
        if (!cr) {
            line.append(start, left);
            f.pos = f.block.size();
            continue;
        }
        const qsizetype length = static_cast<const char*>(cr) - start;
        line.append(start, length);
        f.pos += length + 1;
        if (f.fill() && f.block.at(f.pos) == kLF) ++f.pos;
        return line;
    }
    return line;
}

void TextFileReader::close() {
    if (impl_->fd < 0) return;
    const int fd = impl_->fd;
    impl_->fd = -1;
    if (::close(fd) != 0 && errno != EINTR) throw EInOutError(oldCodeFor(errno));
}

bool fileExists(const QString& fileName) {
    if (fileName.isEmpty() || fileName.contains(QChar(0))) return false;
    struct stat info;
    return ::stat(QFile::encodeName(fileName).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace platform
