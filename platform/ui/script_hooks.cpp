// The hooks a test harness installs to drive the layer; no-ops without one.
#include "platform/ui/ui_core.h"

namespace r6tui {
namespace scripted {

namespace {
// The one hook table shared by every call below, null until install is called. Each call checks
// both the table and its own entry, so a harness may leave any entry null.
const Hooks *g_hooks = nullptr;
}  // namespace

// Only the pointer is stored, so the table must stay alive while it is installed. Passing null
// turns every hook back into a no-op.
void install(const Hooks *hooks) { g_hooks = hooks; }

bool poll() { return g_hooks && g_hooks->poll ? g_hooks->poll() : false; }

bool pending() { return g_hooks && g_hooks->pending ? g_hooks->pending() : false; }

void messagePopupOpening(QWidget *box, QWidget *okButton, const QString &title, const QString &text) {
    if (g_hooks && g_hooks->messagePopupOpening)
        g_hooks->messagePopupOpening(box, okButton, title, text);
}

// Without a hook the result is false, meaning no scripted choice, and *path is not touched.
bool takeFileChoice(QString *path) {
    return g_hooks && g_hooks->takeFileChoice ? g_hooks->takeFileChoice(path) : false;
}

void answerDialog(QWidget *dialog, bool accept) {
    if (g_hooks && g_hooks->answerDialog)
        g_hooks->answerDialog(dialog, accept);
}

void fileDialogOpening(QWidget *dialog, QWidget *nameField) {
    if (g_hooks && g_hooks->fileDialogOpening)
        g_hooks->fileDialogOpening(dialog, nameField);
}

}  // namespace scripted
}  // namespace r6tui
