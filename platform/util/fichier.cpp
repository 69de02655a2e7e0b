// Whole files: a reader that never waits and takes regular files only, and a
// writer that replaces a file only once its new content is written whole.
#include "platform/util/util.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file descriptor, closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now: false when the close reports an error (a write that failed late).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

int openError(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR: return FILE_ERR_MISSING;
    case EISDIR: return FILE_ERR_DIRECTORY;
    case ENXIO: return FILE_ERR_NOT_REGULAR;   // a pipe without a reader, a socket
    case EACCES:
    case EPERM: return FILE_ERR_DENIED;
    case EROFS: return FILE_ERR_READ_ONLY;
    default: return FILE_ERR_OPEN;
    }
}

// The code for a file of a kind that is not taken.
int kindError(mode_t mode) { return S_ISDIR(mode) ? FILE_ERR_DIRECTORY : FILE_ERR_NOT_REGULAR; }

bool neverOpenedForWriting(mode_t mode) { return S_ISDIR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

bool writeAll(int fd, const uint8_t *p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Over the file itself: a device, or a regular file that cannot be replaced.
int writeInPlace(const std::string &target, const uint8_t *data, size_t size) {
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        return openError(errno);
    struct stat st;
    if (fstat(fd.get(), &st) != 0)
        return FILE_ERR_OPEN;
    if (neverOpenedForWriting(st.st_mode))   // put there since it was looked at
        return kindError(st.st_mode);
    const bool regular = S_ISREG(st.st_mode);
    if (regular && ftruncate(fd.get(), 0) != 0)
        return FILE_ERR_WRITE;
    bool ok = writeAll(fd.get(), data, size);
    if (ok && regular && fsync(fd.get()) != 0)
        ok = false;
    if (!fd.close())
        ok = false;
    return ok ? 0 : FILE_ERR_WRITE_IN_PLACE;
}

// Creates a new file beside target, named after it; -1 with errno on failure.
int createBeside(const std::string &target, mode_t mode, std::string *name) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    const std::string::size_type slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1);
    if (base.size() > 200)
        base.resize(200);   // room for the suffix within a name's limit
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(8, '\0');
        for (char &c : suffix)
            c = letters[pick(random)];
        *name = folder + "." + base + "." + suffix;
        const int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The name an open for writing reaches: path with its symbolic links followed
// to the last one's target, kept even when it does not exist. A relative
// target is read from the link's folder. false with errno for a loop, or a
// link that cannot be read.
bool followLinks(const std::string &path, std::string *target) {
    std::string name = path;
    for (int links = 0;; ++links) {
        struct stat st;
        if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = name;
            return true;
        }
        if (links == 40) {   // the system's own limit
            errno = ELOOP;
            return false;
        }
        char to[PATH_MAX];
        const ssize_t n = readlink(name.c_str(), to, sizeof to);
        if (n < 0)
            return false;
        if (size_t(n) == sizeof to) {
            errno = ENAMETOOLONG;
            return false;
        }
        // Joined as text: the system then resolves ".." from where the link lies.
        const std::string::size_type slash = name.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
        name = to[0] == '/' ? std::string(to, size_t(n)) : folder + std::string(to, size_t(n));
    }
}

}  // namespace

long ReadFileStart(const char *path, void *buffer, size_t size) {
    if (path == nullptr || *path == '\0' || (buffer == nullptr && size != 0))
        return FILE_ERR_ARG;
    // Looked at before it is opened: opening a device can act on it.
    struct stat st;
    if (stat(path, &st) != 0)
        return openError(errno);
    if (!S_ISREG(st.st_mode))
        return kindError(st.st_mode);
    FileDescriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        return openError(errno);
    if (fstat(fd.get(), &st) != 0)
        return FILE_ERR_OPEN;
    if (!S_ISREG(st.st_mode))
        return kindError(st.st_mode);
    uint8_t *p = static_cast<uint8_t *>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t r = ::read(fd.get(), p + done, size - done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        done += size_t(r);
    }
    return long(done);
}

int WriteFileWhole(const char *path, const void *data, size_t size) {
    if (path == nullptr || *path == '\0' || (data == nullptr && size != 0))
        return FILE_ERR_ARG;
    const uint8_t *bytes = static_cast<const uint8_t *>(data);

    // Links are followed, as an open for writing would: the file replaced or
    // made is the last link's target, the links stay.
    std::string target;
    if (!followLinks(path, &target))
        return openError(errno);
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists) {
        if (neverOpenedForWriting(st.st_mode))
            return kindError(st.st_mode);
        if (!S_ISREG(st.st_mode))
            return writeInPlace(target, bytes, size);
        if (access(target.c_str(), W_OK) != 0)
            return openError(errno);
        // Root may write any file: one that nobody may write stays read-only.
        if ((st.st_mode & 0222) == 0)
            return FILE_ERR_DENIED;
    } else if (target.back() == '/') {
        return FILE_ERR_DIRECTORY;
    }

    std::string temporary;
    FileDescriptor fd(createBeside(target, exists ? 0600 : 0666, &temporary));
    if (!fd.valid()) {
        const int err = errno;
        // A folder that takes no new file can still hold a writable file.
        if (exists && (err == EACCES || err == EPERM))
            return writeInPlace(target, bytes, size);
        return openError(err);
    }
    if (exists) {
        // The new file takes the old one's owner and mode. When the owner
        // cannot be kept (another user's file), the file is written in place
        // instead, so that it stays its owner's.
        if (fchown(fd.get(), st.st_uid, st.st_gid) != 0 && fchown(fd.get(), st.st_uid, getegid()) != 0) {
            fd.close();
            unlink(temporary.c_str());
            return writeInPlace(target, bytes, size);
        }
        (void)fchmod(fd.get(), st.st_mode & 07777);
    }
    bool ok = writeAll(fd.get(), bytes, size) && fsync(fd.get()) == 0;
    if (!fd.close())
        ok = false;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0)
        return 0;
    unlink(temporary.c_str());
    return FILE_ERR_WRITE;
}
