// Start-up and close of the run-time: the application object, created only
// once the window system is known to answer.
#include "platform/util/util.h"

#include "platform/ui/ui_core.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// The application keeps references to these for its whole life.
int g_argc = 0;
std::vector<std::string> g_args;
std::vector<char *> g_argv;
QApplication *g_app = nullptr;

// The X client library the window-system plugin uses itself, opened by hand:
// creating the application without a server would end the process.
struct XcbCalls {
    void *lib = nullptr;
    void *(*connect)(const char *, int *) = nullptr;
    int (*hasError)(void *) = nullptr;
    void (*disconnect)(void *) = nullptr;
    bool load() {
        if (lib)
            return true;
        lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return false;
        connect = reinterpret_cast<void *(*)(const char *, int *)>(dlsym(lib, "xcb_connect"));
        hasError = reinterpret_cast<int (*)(void *)>(dlsym(lib, "xcb_connection_has_error"));
        disconnect = reinterpret_cast<void (*)(void *)>(dlsym(lib, "xcb_disconnect"));
        return connect && hasError && disconnect;
    }
};

XcbCalls g_xcb;

// Socket of a local display (":N", "unix:N", ":N.S"), empty for a remote one.
std::string localSocket(const std::string &display) {
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return std::string();
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return std::string();
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    return "/tmp/.X11-unix/X" + number;
}

// Opens a connection to the X server named by DISPLAY and returns it; it is
// kept open until the application has its own, since a virtual server resets
// when its last client leaves. A local server that exists but refuses (while
// it resets) is asked again for a few seconds.
void *openProbe(std::string *why) {
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) {
        *why = "DISPLAY is not set";
        return nullptr;
    }
    if (!g_xcb.load()) {
        *why = "the X client library cannot be loaded";
        return nullptr;
    }
    const std::string socket = localSocket(display);
    for (int attempt = 0;; ++attempt) {
        int screen = 0;
        void *c = g_xcb.connect(nullptr, &screen);
        if (c && g_xcb.hasError(c) == 0)
            return c;
        if (c)
            g_xcb.disconnect(c);
        const bool serverThere = !socket.empty() && access(socket.c_str(), F_OK) == 0;
        if (!serverThere || attempt >= 40) {
            *why = std::string("the X server of DISPLAY=") + display + " does not answer";
            return nullptr;
        }
        usleep(100000);
    }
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
    void *probe = nullptr;
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const bool x11 = !platform || !*platform || std::strncmp(platform, "xcb", 3) == 0;
    if (x11 && !(probe = openProbe(&why))) {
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

    // The window system's glib event source dispatches only when new X events
    // arrive: a click held back by a drawing flush (which excludes user input)
    // would wait for the next pointer motion. The plain Unix dispatcher hands
    // held-back input to the next poll.
    qputenv("QT_NO_GLIB", QByteArrayLiteral("1"));
    g_app = new QApplication(g_argc, g_argv.data());
    if (probe)
        g_xcb.disconnect(probe);
    // The application took the locale from the environment; numbers in the
    // program's texts and files always use '.'.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    // Qt's own dialogs (files, colours, printing) in French, as the rest of
    // the program, whatever the desktop's language; without the catalogue
    // they stay in English.
    auto *french = new QTranslator(g_app);
    if (french->load(QStringLiteral("qtbase_fr"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(french);
    else
        delete french;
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
