// Start-up and close of the run-time: the application object, created only
// once the window system is known to answer.
#include "platform/util/util.h"

#include "platform/ui/ui_core.h"

#include <QApplication>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace {

// The application keeps references to these for its whole life.
int g_argc = 0;
std::vector<std::string> g_args;
std::vector<char *> g_argv;
QApplication *g_app = nullptr;

// Opens and closes one connection to the X server named by DISPLAY, through
// the X client library the window system plugin uses itself. Creating the
// application without a server would end the process.
bool xServerAnswers(std::string *why) {
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) {
        *why = "DISPLAY is not set";
        return false;
    }
    void *lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        *why = "the X client library cannot be loaded";
        return false;
    }
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    auto connect = reinterpret_cast<Connect>(dlsym(lib, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(lib, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(lib, "xcb_disconnect"));
    bool ok = false;
    if (connect && hasError && disconnect) {
        int screen = 0;
        void *c = connect(nullptr, &screen);
        ok = c && hasError(c) == 0;
        if (c)
            disconnect(c);
        if (!ok)
            *why = std::string("the X server of DISPLAY=") + display + " does not answer";
    } else {
        *why = "the X client library lacks its connection calls";
    }
    dlclose(lib);
    return ok;
}

bool windowSystemAvailable(std::string *why) {
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return true;   // another platform plugin (offscreen...) opens without X
    return xServerAnswers(why);
}

}  // namespace

int InitRunTime(int argc, char *argv[]) {
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return 1;
    if (QCoreApplication::instance()) {
        std::fprintf(stderr, "InitRunTime: a non-GUI application object exists already\n");
        return 0;
    }
    std::string why;
    if (!windowSystemAvailable(&why)) {
        std::fprintf(stderr, "InitRunTime: cannot open the window system: %s\n", why.c_str());
        return 0;
    }
    g_args.clear();
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        g_args.emplace_back(argv[i]);
    if (g_args.empty())
        g_args.emplace_back("r6t");
    g_argv.clear();
    for (auto &a : g_args)
        g_argv.push_back(&a[0]);
    g_argv.push_back(nullptr);
    g_argc = static_cast<int>(g_args.size());

    g_app = new QApplication(g_argc, g_argv.data());
    // The application took the locale from the environment; numbers in the
    // program's texts and files always use '.'.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QApplication::setQuitOnLastWindowClosed(false);
    r6tui::registerBuiltinKinds();
    r6tui::installInputFilter();
    return 1;
}

void CloseRunTime(void) {
    if (!QCoreApplication::instance())
        return;
    r6tui::shutdown();
    if (g_app) {
        delete g_app;
        g_app = nullptr;
    }
}
