// Toolbox utilities: documents in the desktop's default application, angles.
#include "platform/toolbox/toolbox.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char **environ;

namespace {

enum {
    TB_ERR_ARG = -1,         // null or empty path
    TB_ERR_NOT_FOUND = -2,   // the path does not exist
    TB_ERR_NO_VIEWER = -3,   // nothing could be started to open it
};

// Without an application object (no window system) the desktop opener is run
// directly, detached through an intermediate child so that no zombie is left.
int openWithoutApplication(const QString &path) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return TB_ERR_NO_VIEWER;
    const QByteArray exe = QFile::encodeName(opener);
    const QByteArray arg = QFile::encodeName(path);
    pid_t mid = fork();
    if (mid < 0)
        return TB_ERR_NO_VIEWER;
    if (mid == 0) {
        char *argv[] = {const_cast<char *>(exe.constData()), const_cast<char *>(arg.constData()), nullptr};
        pid_t pid = -1;
        int rc = posix_spawn(&pid, exe.constData(), nullptr, nullptr, argv, environ);
        _exit(rc == 0 ? 0 : 127);
    }
    int status = 0;
    while (waitpid(mid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : TB_ERR_NO_VIEWER;
}

}  // namespace

int OpenDocumentInDefaultViewer(const char *path, int displayState) {
    (void)displayState;   // the viewer chooses its own window
    if (path == nullptr || path[0] == '\0')
        return TB_ERR_ARG;
    // A desktop opener may report success for a missing file: look first.
    struct stat st;
    if (stat(path, &st) != 0)
        return TB_ERR_NOT_FOUND;
    const QString name = QFile::decodeName(path);
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return openWithoutApplication(name);
    const QUrl url = QUrl::fromLocalFile(QFileInfo(name).absoluteFilePath());
    return QDesktopServices::openUrl(url) ? 0 : TB_ERR_NO_VIEWER;
}

double RadToDeg(double radians) { return radians * (180.0 / 3.14159265358979323846); }
