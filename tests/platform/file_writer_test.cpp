// Whole files: the writer that replaces a file only once its new content is
// written whole, and the reader that never waits; each case checked on disk.
#include "common/deadline.h"
#include "platform/util/util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t NOBODY = 65534;
constexpr int KILLED = 1000;    // the child had to be killed: the call waited
constexpr int NO_CHILD = 1001;  // no child, or it could not take the user

// Runs f in a child process, as an unprivileged user when asked (the tests
// may run as root, who may write anything), and waits at most 20 s: f's
// result (-128 to 127), or KILLED when the child had to be killed.
int inChild(bool unprivileged, const std::function<int()> &f) {
    const pid_t child = fork();
    if (child < 0)
        return NO_CHILD;
    if (child == 0) {
        if (unprivileged && getuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(255);
        _exit((f() + 128) & 0xFF);
    }
    int status = 0;
    if (testwait::sleepUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, "the child's end",
                             std::chrono::seconds(20))) {
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
            return NO_CHILD;
        return WEXITSTATUS(status) - 128;
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return KILLED;
}

std::string content(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int writeWhole(const std::string &path, const std::string &data) {
    return WriteFileWhole(path.c_str(), data.data(), data.size());
}

struct stat statOf(const std::string &path) {
    struct stat st;
    std::memset(&st, 0, sizeof st);
    lstat(path.c_str(), &st);
    return st;
}

const std::string OLD = "old content, that must survive";
const std::string NEW(5000, 'n');

// What lies under root, sorted, as the link test lays it out: "a/" for a
// folder ("a/ (locked)" when its owner may not write it), "a/l -> t" for a
// link (root shown as '@'), "a/f = old" or "= new" for a file holding OLD or
// NEW, else its content.
std::vector<std::string> layout(const std::string &root, const std::string &sub = "") {
    std::vector<std::string> r;
    DIR *d = opendir((root + "/" + sub).c_str());
    if (d == nullptr)
        return r;
    while (dirent *e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        const std::string name = sub + e->d_name;
        const std::string full = root + "/" + name;
        const struct stat st = statOf(full);
        if (S_ISDIR(st.st_mode)) {
            r.push_back(name + ((st.st_mode & S_IWUSR) != 0 ? "/" : "/ (locked)"));
            const std::vector<std::string> inner = layout(root, name + "/");
            r.insert(r.end(), inner.begin(), inner.end());
        } else if (S_ISLNK(st.st_mode)) {
            char to[4096];
            const ssize_t n = readlink(full.c_str(), to, sizeof to);
            std::string t(to, size_t(std::max<ssize_t>(n, 0)));
            if (t.compare(0, root.size(), root) == 0)
                t = "@" + t.substr(root.size());
            r.push_back(name + " -> " + t);
        } else {
            const std::string data = content(full);
            r.push_back(name + " = " + (data == OLD ? "old" : data == NEW ? "new" : data));
        }
    }
    closedir(d);
    std::sort(r.begin(), r.end());
    return r;
}

// A scratch directory of the test's own, removed with what it holds.
class WholeFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/r6t-file-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);   // the unprivileged children work here too
    }
    void TearDown() override {
        if (std::system(("chmod -R u+rwx '" + dir_ + "' && rm -rf '" + dir_ + "'").c_str()) != 0)
            ADD_FAILURE() << "cannot remove " << dir_;
    }
    std::string path(const std::string &name) const { return dir_ + "/" + name; }
    void put(const std::string &name, const std::string &data, mode_t mode) {
        std::ofstream(path(name), std::ios::binary) << data;
        ASSERT_EQ(chmod(path(name).c_str(), mode), 0);
    }
    // Names in the directory, sorted: a temporary file left behind shows here.
    std::vector<std::string> names(const std::string &sub = "") const {
        std::vector<std::string> r;
        if (DIR *d = opendir(sub.empty() ? dir_.c_str() : path(sub).c_str())) {
            while (dirent *e = readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    r.push_back(e->d_name);
            closedir(d);
        }
        std::sort(r.begin(), r.end());
        return r;
    }
    using Names = std::vector<std::string>;
    std::string dir_;
};

// ---- writer ------------------------------------------------------------------------------

TEST_F(WholeFile, NewFileTakesTheUsualModeOfANewFile) {
    const mode_t before = umask(027);
    const int r = writeWhole(path("f"), NEW);
    umask(before);
    ASSERT_EQ(r, 0);
    EXPECT_EQ(content(path("f")), NEW);
    EXPECT_EQ(statOf(path("f")).st_mode & 07777, 0640u);
    EXPECT_EQ(names(), Names{"f"});
    // Empty content makes an empty file.
    ASSERT_EQ(WriteFileWhole(path("e").c_str(), nullptr, 0), 0);
    EXPECT_EQ(statOf(path("e")).st_size, 0);
}

// The new content goes to another file renamed over the old one: whoever
// holds the old file open still reads the old content.
TEST_F(WholeFile, ReplacesTheFileAndKeepsItsMode) {
    put("f", OLD, 0604);
    const ino_t inode = statOf(path("f")).st_ino;
    const int held = open(path("f").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(writeWhole(path("f"), NEW), 0);
    EXPECT_EQ(content(path("f")), NEW);
    EXPECT_EQ(statOf(path("f")).st_mode & 07777, 0604u);
    EXPECT_NE(statOf(path("f")).st_ino, inode);
    char buf[64] = "";
    EXPECT_EQ(pread(held, buf, sizeof buf, 0), ssize_t(OLD.size()));
    EXPECT_EQ(std::string(buf, OLD.size()), OLD);
    close(held);
    EXPECT_EQ(names(), Names{"f"});
}

// A write that fails part-way (the file-size limit stops it, whoever runs
// the test) leaves the old file whole, and no temporary file behind.
TEST_F(WholeFile, FailedWriteLeavesTheOldFileWhole) {
    put("f", OLD, 0644);
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit lim{}, limBefore{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limBefore), 0);
    lim.rlim_cur = 1000;
    lim.rlim_max = limBefore.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    const int replaced = writeWhole(path("f"), NEW);
    const int made = writeWhole(path("g"), NEW);
    setrlimit(RLIMIT_FSIZE, &limBefore);
    sigaction(SIGXFSZ, &before, nullptr);

    EXPECT_EQ(replaced, FILE_ERR_WRITE);
    EXPECT_EQ(made, FILE_ERR_WRITE);
    EXPECT_EQ(content(path("f")), OLD);
    EXPECT_EQ(names(), Names{"f"});
}

// A real full disk and a read-only file system: a small file system of the
// child's own, in a mount namespace of its own (skipped where the system
// does not allow one).
TEST_F(WholeFile, FullDiskAndReadOnlyFileSystem) {
    const std::string mnt = path("mnt");
    ASSERT_EQ(mkdir(mnt.c_str(), 0755), 0);
    const std::string f = mnt + "/f", g = mnt + "/g";
    const std::string big(40 * 1024, 'o'), bigNew(40 * 1024, 'n');
    // 0 when every step holds, else the number of the first that failed;
    // 77 when no file system could be mounted.
    const int r = inChild(false, [&]() -> int {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
            return 77;
        if (writeWhole(f, big) != 0)
            return 1;
        if (writeWhole(f, bigNew) != FILE_ERR_WRITE)   // no room for the new file beside the old
            return 2;
        if (content(f) != big)
            return 3;
        if (names("mnt") != Names{"f"})
            return 4;
        if (mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return 77;
        if (writeWhole(f, "x") != FILE_ERR_READ_ONLY || writeWhole(g, "x") != FILE_ERR_READ_ONLY)
            return 5;
        if (content(f) != big || names("mnt") != Names{"f"})
            return 6;
        return 0;
    });
    if (r == 77)
        GTEST_SKIP() << "no file system of the test's own can be mounted here";
    EXPECT_EQ(r, 0) << "step that failed";
}

// A device is written in place and stays a device; a write that fails there
// says so.
TEST_F(WholeFile, DeviceIsWrittenInPlace) {
    EXPECT_EQ(writeWhole("/dev/full", NEW), FILE_ERR_WRITE_IN_PLACE);
    EXPECT_EQ(writeWhole("/dev/null", NEW), 0);
    ASSERT_EQ(symlink("/dev/full", path("full-link").c_str()), 0);
    EXPECT_EQ(writeWhole(path("full-link"), NEW), FILE_ERR_WRITE_IN_PLACE);
    EXPECT_TRUE(S_ISCHR(statOf("/dev/full").st_mode));
    EXPECT_TRUE(S_ISCHR(statOf("/dev/null").st_mode));
    EXPECT_TRUE(S_ISLNK(statOf(path("full-link")).st_mode));
    EXPECT_EQ(names(), Names{"full-link"});
}

// A pipe (read or not), a socket and a directory are never opened, nothing
// waits, and each stays what it was.
TEST_F(WholeFile, PipeSocketAndDirectoryAreLeftAlone) {
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0666), 0);
    ASSERT_EQ(mkfifo(path("pipe-read").c_str(), 0666), 0);
    const int reader = open(path("pipe-read").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(symlink(path("pipe").c_str(), path("pipe-link").c_str()), 0);
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path("socket").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(s, 1), 0);
    ASSERT_EQ(mkdir(path("dir").c_str(), 0755), 0);

    struct Case {
        const char *name;
        int result;
        bool (*kind)(mode_t);
    };
    const Case cases[] = {
        {"pipe", FILE_ERR_NOT_REGULAR, [](mode_t m) { return S_ISFIFO(m); }},
        {"pipe-read", FILE_ERR_NOT_REGULAR, [](mode_t m) { return S_ISFIFO(m); }},
        {"pipe-link", FILE_ERR_NOT_REGULAR, [](mode_t m) { return S_ISLNK(m); }},
        {"socket", FILE_ERR_NOT_REGULAR, [](mode_t m) { return S_ISSOCK(m); }},
        {"dir", FILE_ERR_DIRECTORY, [](mode_t m) { return S_ISDIR(m); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string p = path(c.name);
        EXPECT_EQ(inChild(false, [&] { return writeWhole(p, NEW); }), c.result);
        EXPECT_TRUE(c.kind(statOf(p).st_mode));
    }
    char buf[16];
    EXPECT_EQ(read(reader, buf, sizeof buf), 0) << "the pipe's reader got data";
    close(reader);
    close(s);
    EXPECT_TRUE(names("dir").empty());
    EXPECT_EQ(names(), (Names{"dir", "pipe", "pipe-link", "pipe-read", "socket"}));
}

// Links are followed as an open for writing follows them: each relative
// target read from its own link's folder, the file written or made where the
// last link points (its temporary file beside it, not beside the link), the
// links left as they were. Each case in a folder of its own, laid out as
// listed ("a/" a folder, "a/ (locked)" one that takes no new file, "a/f = old"
// a file, "a/l -> t" a link, '@' the case's folder), then listed again after
// the write.
TEST_F(WholeFile, LinkIsFollowedAndStaysALink) {
    struct Case {
        const char *name;
        std::vector<std::string> layout;
        const char *written;   // the path given to the writer
        int result;
        const char *holdsNew;   // the file that then holds the new content, if any
    };
    const Case cases[] = {
        {"relative link in the same folder", {"link -> real", "real = old"}, "link", 0, "real"},
        {"absolute link to another folder", {"a/", "a/link -> @/b/real", "b/", "b/real = old"}, "a/link", 0,
         "b/real"},
        {"relative link to another folder", {"a/", "a/link -> ../b/real", "b/", "b/real = old"}, "a/link", 0,
         "b/real"},
        {"dangling link: its target is made", {"link -> new"}, "link", 0, "new"},
        {"dangling link to another folder", {"a/", "a/link -> ../b/new", "b/"}, "a/link", 0, "b/new"},
        {"dangling absolute link", {"a/", "a/link -> @/b/new", "b/"}, "a/link", 0, "b/new"},
        {"chain of links", {"a/", "a/first -> ../b/second", "b/", "b/real = old", "b/second -> real"},
         "a/first", 0, "b/real"},
        {"chain ending in a dangling link", {"a/", "a/first -> ../b/second", "b/", "b/second -> new"},
         "a/first", 0, "b/new"},
        {"relative link reached through a folder link",
         {"a/", "a/deep/", "a/deep/link -> ../new", "via -> a/deep"}, "via/link", 0, "a/new"},
        {"dangling link in a folder that takes no new file", {"a/ (locked)", "a/link -> ../b/new", "b/"},
         "a/link", 0, "b/new"},
        {"link into a folder that does not exist", {"link -> absent/new"}, "link", FILE_ERR_MISSING, nullptr},
        {"link to a folder", {"a/", "link -> a"}, "link", FILE_ERR_DIRECTORY, nullptr},
        {"loop of two links", {"one -> two", "two -> one"}, "one", FILE_ERR_OPEN, nullptr},
        {"link to itself", {"self -> self"}, "self", FILE_ERR_OPEN, nullptr},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = path("case" + std::to_string(++n));
        ASSERT_EQ(mkdir(root.c_str(), 0777), 0);
        ASSERT_EQ(chmod(root.c_str(), 0777), 0);
        std::vector<std::string> locked;
        for (const std::string &entry : c.layout) {
            const std::string::size_type arrow = entry.find(" -> "), equals = entry.find(" = "),
                                         lock = entry.find(" (locked)");
            if (arrow != std::string::npos) {
                std::string to = entry.substr(arrow + 4);
                if (to[0] == '@')
                    to = root + to.substr(1);
                ASSERT_EQ(symlink(to.c_str(), (root + "/" + entry.substr(0, arrow)).c_str()), 0) << entry;
            } else if (equals != std::string::npos) {
                const std::string f = root + "/" + entry.substr(0, equals);
                std::ofstream(f, std::ios::binary) << OLD;
                ASSERT_EQ(chmod(f.c_str(), 0666), 0) << entry;
            } else {
                const std::string d = root + "/" + entry.substr(0, lock);
                ASSERT_EQ(mkdir(d.c_str(), 0777), 0) << entry;
                ASSERT_EQ(chmod(d.c_str(), 0777), 0) << entry;
                if (lock != std::string::npos)
                    locked.push_back(d);
            }
        }
        // A folder that takes no new file, even from its owner; then root
        // would still write there, so the write is an unprivileged user's.
        for (const std::string &d : locked)
            ASSERT_EQ(chmod(d.c_str(), 0555), 0);
        std::vector<std::string> expected = c.layout;
        if (c.holdsNew != nullptr) {
            const std::string old = std::string(c.holdsNew) + " = old";
            expected.erase(std::remove(expected.begin(), expected.end(), old), expected.end());
            expected.push_back(std::string(c.holdsNew) + " = new");
            std::sort(expected.begin(), expected.end());
        }
        const std::string written = root + "/" + c.written;
        EXPECT_EQ(locked.empty() ? writeWhole(written, NEW) : inChild(true, [&] { return writeWhole(written, NEW); }),
                  c.result);
        EXPECT_EQ(layout(root), expected);
    }
}

// The replacing file takes the old one's owner and group; when the owner
// cannot be kept (an unprivileged user writes another's file), the file is
// written in place and stays its owner's.
TEST_F(WholeFile, OwnerIsKept) {
    if (getuid() != 0)
        GTEST_SKIP() << "giving a file to another user takes root";
    put("theirs", OLD, 0644);
    ASSERT_EQ(chown(path("theirs").c_str(), NOBODY, NOBODY), 0);
    const ino_t inode = statOf(path("theirs")).st_ino;
    ASSERT_EQ(writeWhole(path("theirs"), NEW), 0);
    struct stat st = statOf(path("theirs"));
    EXPECT_EQ(st.st_uid, NOBODY);
    EXPECT_EQ(st.st_gid, NOBODY);
    EXPECT_NE(st.st_ino, inode) << "replaced";
    EXPECT_EQ(content(path("theirs")), NEW);

    put("roots", OLD, 0666);
    const ino_t rootsInode = statOf(path("roots")).st_ino;
    EXPECT_EQ(inChild(true, [&] { return writeWhole(path("roots"), NEW); }), 0);
    st = statOf(path("roots"));
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_ino, rootsInode) << "written in place";
    EXPECT_EQ(content(path("roots")), NEW);
    EXPECT_EQ(names(), (Names{"roots", "theirs"}));
}

// Run as an unprivileged user: a writable file in a folder that takes no new
// file is written in place; a new file there, or a read-only file anywhere,
// is refused and nothing changes.
TEST_F(WholeFile, LockedFolderAndReadOnlyFile) {
    ASSERT_EQ(mkdir(path("locked").c_str(), 0777), 0);
    put("locked/f", OLD, 0666);
    const ino_t inode = statOf(path("locked/f")).st_ino;
    ASSERT_EQ(chmod(path("locked").c_str(), 0555), 0);
    put("ro", OLD, 0444);

    EXPECT_EQ(inChild(true, [&] { return writeWhole(path("locked/f"), NEW); }), 0);
    EXPECT_EQ(content(path("locked/f")), NEW);
    EXPECT_EQ(statOf(path("locked/f")).st_ino, inode);
    EXPECT_EQ(inChild(true, [&] { return writeWhole(path("locked/g"), NEW); }), FILE_ERR_DENIED);
    EXPECT_EQ(names("locked"), Names{"f"});
    EXPECT_EQ(inChild(true, [&] { return writeWhole(path("ro"), NEW); }), FILE_ERR_DENIED);
    EXPECT_EQ(content(path("ro")), OLD);
    EXPECT_EQ(names(), (Names{"locked", "ro"}));
}

// A read-only file of the user's own, in a folder the user may write, is
// refused (root too, who could write it) and stays as it was; so is one of
// an unprivileged user's own.
TEST_F(WholeFile, ReadOnlyFileOfTheUsersOwnIsRefused) {
    const std::string refused = "new content";
    put("mine", OLD, 0444);
    const ino_t inode = statOf(path("mine")).st_ino;
    EXPECT_EQ(writeWhole(path("mine"), refused), FILE_ERR_DENIED);
    EXPECT_EQ(content(path("mine")), OLD);
    EXPECT_EQ(statOf(path("mine")).st_ino, inode);
    EXPECT_EQ(statOf(path("mine")).st_mode & 07777, 0444u);
    if (getuid() == 0) {
        put("theirs", OLD, 0444);
        ASSERT_EQ(chown(path("theirs").c_str(), NOBODY, NOBODY), 0);
        EXPECT_EQ(inChild(true, [&] { return writeWhole(path("theirs"), refused); }), FILE_ERR_DENIED);
        EXPECT_EQ(content(path("theirs")), OLD);
    }
    EXPECT_EQ(names(), getuid() == 0 ? (Names{"mine", "theirs"}) : Names{"mine"});
}

// Written in place, the file holds the new content and nothing of the old
// beyond it: shorter content and no content alike. In a folder that takes no
// new file, and (as root) another user's file written by an unprivileged one.
TEST_F(WholeFile, InPlaceWriteLeavesExactlyTheNewContent) {
    ASSERT_EQ(mkdir(path("locked").c_str(), 0777), 0);
    const std::string longOld(100, 'o');
    put("locked/short", longOld, 0666);
    put("locked/empty", longOld, 0666);
    ASSERT_EQ(chmod(path("locked").c_str(), 0555), 0);
    put("roots", longOld, 0666);

    struct Case {
        const char *name;
        bool root;   // needs a file of another owner: run as root only
        const char *data;
    };
    const Case cases[] = {
        {"locked/short", false, "short"},
        {"locked/empty", false, ""},
        {"roots", true, "short"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.root && getuid() != 0)
            continue;
        const std::string p = path(c.name), data = c.data;
        const ino_t inode = statOf(p).st_ino;
        EXPECT_EQ(inChild(true, [&] { return writeWhole(p, data); }), 0);
        EXPECT_EQ(statOf(p).st_ino, inode) << "not written in place";
        EXPECT_EQ(statOf(p).st_size, off_t(data.size()));
        EXPECT_EQ(content(p), data);
    }
}

TEST_F(WholeFile, MissingFolderAndNoPath) {
    EXPECT_EQ(writeWhole(path("absent/f"), NEW), FILE_ERR_MISSING);
    EXPECT_EQ(writeWhole(path("absent/"), NEW), FILE_ERR_DIRECTORY);
    EXPECT_EQ(WriteFileWhole("", NEW.data(), NEW.size()), FILE_ERR_ARG);
    EXPECT_EQ(WriteFileWhole(nullptr, NEW.data(), NEW.size()), FILE_ERR_ARG);
    EXPECT_EQ(WriteFileWhole(path("f").c_str(), nullptr, 10), FILE_ERR_ARG);
    EXPECT_TRUE(names().empty());
}

// ---- reader ------------------------------------------------------------------------------

TEST_F(WholeFile, ReadsAtMostTheSizeFromTheStart) {
    put("f", "abcdef", 0644);
    char buf[12];
    std::memset(buf, '.', sizeof buf);
    EXPECT_EQ(ReadFileStart(path("f").c_str(), buf, 4), 4);
    EXPECT_EQ(std::string(buf, 6), "abcd..");
    EXPECT_EQ(ReadFileStart(path("f").c_str(), buf, sizeof buf), 6);
    EXPECT_EQ(std::string(buf, 7), "abcdef.");
    put("empty", "", 0644);
    EXPECT_EQ(ReadFileStart(path("empty").c_str(), buf, sizeof buf), 0);
    ASSERT_EQ(symlink("f", path("link").c_str()), 0);
    EXPECT_EQ(ReadFileStart(path("link").c_str(), buf, sizeof buf), 6);
}

// Only a regular file is read: a pipe (with a writer or not), a device or a
// directory is refused without waiting, and a pipe's data stays in it.
TEST_F(WholeFile, ReaderTakesRegularFilesOnlyAndNeverWaits) {
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0666), 0);
    ASSERT_EQ(mkfifo(path("pipe-written").c_str(), 0666), 0);
    const int writer = open(path("pipe-written").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "data", 4), 4);
    ASSERT_EQ(mkdir(path("dir").c_str(), 0755), 0);
    put("secret", OLD, 0600);

    struct Case {
        std::string path;
        bool unprivileged;
        int result;
    };
    const Case cases[] = {
        {path("pipe"), false, FILE_ERR_NOT_REGULAR},  {path("pipe-written"), false, FILE_ERR_NOT_REGULAR},
        {"/dev/zero", false, FILE_ERR_NOT_REGULAR},   {path("dir"), false, FILE_ERR_DIRECTORY},
        {path("absent"), false, FILE_ERR_MISSING},    {path("absent/f"), false, FILE_ERR_MISSING},
        {path("secret"), true, FILE_ERR_DENIED},      {"", false, FILE_ERR_ARG},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        if (c.unprivileged && getuid() != 0)
            continue;   // the file is the user's own
        EXPECT_EQ(inChild(c.unprivileged,
                          [&] {
                              char buf[16];
                              return int(ReadFileStart(c.path.c_str(), buf, sizeof buf));
                          }),
                  c.result);
    }
    char buf[8] = "";
    EXPECT_EQ(read(writer, buf, sizeof buf), 4);
    close(writer);
}

// The number of a system call that opens a file.
bool isOpen(long number) {
#ifdef SYS_open
    if (number == SYS_open)
        return true;
#endif
    return number == SYS_openat;
}

// A pipe's writer waits in its open until a reader opens the pipe: the reader
// must leave it waiting. The writer is a child blocked in that open; once the
// reader has refused the pipe, a signal ends the wait, and the child tells
// whether its open was still waiting (interrupted) or had been let through.
TEST_F(WholeFile, ReaderNeverOpensAPipeAWriterWaitsOn) {
    const std::string fifo = path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    enum { LET_THROUGH = 0, STILL_WAITING = 1, OTHER = 2 };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct sigaction wake {};
        wake.sa_handler = [](int) {};   // no SA_RESTART: the open is interrupted
        sigaction(SIGUSR1, &wake, nullptr);
        const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        _exit(fd >= 0 ? LET_THROUGH : errno == EINTR ? STILL_WAITING : OTHER);
    }
    // The child is asleep in its open of the pipe.
    const auto waitingInOpen = [&] {
        std::ifstream syscall("/proc/" + std::to_string(child) + "/syscall");
        long number = -1;
        if (!(syscall >> number) || !isOpen(number))
            return false;
        std::ifstream state("/proc/" + std::to_string(child) + "/stat");
        std::string line;
        std::getline(state, line);
        const std::string::size_type end = line.rfind(')');
        return end != std::string::npos && line.compare(end, 3, ") S") == 0;
    };
    const auto tick = std::chrono::milliseconds(1);
    const ::testing::AssertionResult waiting =
        testwait::sleepUntil(waitingInOpen, "the writer asleep in its open", std::chrono::seconds(20), tick);

    char buf[16];
    const long result = waiting ? ReadFileStart(fifo.c_str(), buf, sizeof buf) : 0;
    if (waiting)
        kill(child, SIGUSR1);
    int status = 0;
    const ::testing::AssertionResult ended = testwait::sleepUntil(
        [&] { return waitpid(child, &status, WNOHANG) == child; }, "the writer's end", std::chrono::seconds(20), tick);
    if (!ended) {   // let the child through and end it
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        if (reader >= 0)
            close(reader);
    }
    ASSERT_TRUE(waiting) << "the writer never came to wait on the pipe";
    EXPECT_EQ(result, FILE_ERR_NOT_REGULAR);
    ASSERT_TRUE(ended) << "the writer did not end on the signal";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), STILL_WAITING)
        << (WEXITSTATUS(status) == LET_THROUGH ? "the reader opened the pipe: its writer was let through"
                                                : "the writer's open failed");
}

}  // namespace
