// The control calls of ui.h: values, attributes and lists.
#include "platform/ui/ui_core.h"

using namespace r6tui;

// Checks run in a fixed order: initialisation, then the panel, then the control. *out is written
// as soon as the panel is found, and it is null when the id is unknown.
int r6tui::lookupControl(int panel, int control, Control **out) {
    if (!initialized())
        return UIE_NotInitialized;
    Panel *p = findPanel(panel);
    if (!p)
        return UIE_BadHandle;
    *out = p->control(control);
    return *out ? UIE_NoError : UIE_BadControl;
}

namespace {

// Runs f on the control, or gives the result for a bad handle, id or a null
// pointer argument.
template <class F>
int withControl(int panel, int control, const void *arg, F f) {
    // The handle is checked before the argument, so a bad panel or control is reported even when
    // arg is null.
    Control *c = nullptr;
    const int r = lookupControl(panel, control, &c);
    if (r)
        return r;
    // The value overloads pass the address of their own parameter, which is never null, so only
    // the pointer and text forms can fail here.
    if (!arg)
        return UIE_BadValue;
    return f(*c);
}

// Reads a value through get(control, &v) and stores it, converted, only on success.
template <class T, class Out, class Get>
int readInto(int panel, int control, Out *value, Get get) {
    // The value is read into a temporary of type T and copied only on success. A narrowing Out
    // truncates it, so an int 300 read into an unsigned char gives 44.
    return withControl(panel, control, value, [&](Control &c) {
        T v{};
        const int r = get(c, &v);
        if (r == UIE_NoError)
            *value = static_cast<Out>(v);
        return r;
    });
}

}  // namespace

int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    return withControl(panel, control, &value,
                       [&](Control &c) { return c.setAttribute(attribute, Arg::ofInt(value)); });
}

int SetCtrlAttribute(int panel, int control, int attribute, double value) {
    return withControl(panel, control, &value,
                       [&](Control &c) { return c.setAttribute(attribute, Arg::ofDouble(value)); });
}

int SetCtrlAttribute(int panel, int control, int attribute, const char *value) {
    return withControl(panel, control, value, [&](Control &c) {
        return c.setAttribute(attribute, Arg::ofText(fromLatin1(value)));
    });
}

int GetCtrlAttribute(int panel, int control, int attribute, int *value) {
    // out.i is copied even when the call fails, but readInto discards it then.
    return readInto<int>(panel, control, value, [&](Control &c, int *v) {
        Arg out;
        const int r = c.getAttribute(attribute, Arg::Int, &out);
        *v = out.i;
        return r;
    });
}

int GetCtrlAttribute(int panel, int control, int attribute, double *value) {
    return readInto<double>(panel, control, value, [&](Control &c, double *v) {
        Arg out;
        const int r = c.getAttribute(attribute, Arg::Double, &out);
        *v = out.d;
        return r;
    });
}

// Text attributes go through copyOut, so long text is truncated to size - 1 bytes.
int GetCtrlAttribute(int panel, int control, int attribute, char *value, size_t size) {
    return withControl(panel, control, value, [&](Control &c) {
        Arg out;
        const int r = c.getAttribute(attribute, Arg::Text, &out);
        return r == UIE_NoError ? copyOut(out.text, value, size) : r;
    });
}

int SetCtrlVal(int panel, int control, int value) {
    return withControl(panel, control, &value, [&](Control &c) { return c.setInt(value); });
}

int SetCtrlVal(int panel, int control, double value) {
    return withControl(panel, control, &value, [&](Control &c) { return c.setDouble(value); });
}

int SetCtrlVal(int panel, int control, const char *value) {
    return withControl(panel, control, value,
                       [&](Control &c) { return c.setText(fromLatin1(value)); });
}

int GetCtrlVal(int panel, int control, int *value) {
    return readInto<int>(panel, control, value, [](Control &c, int *v) { return c.getInt(v); });
}

// The value is read as an int, then narrowed to unsigned char.
int GetCtrlVal(int panel, int control, unsigned char *value) {
    return readInto<int>(panel, control, value, [](Control &c, int *v) { return c.getInt(v); });
}

int GetCtrlVal(int panel, int control, double *value) {
    return readInto<double>(panel, control, value,
                            [](Control &c, double *v) { return c.getDouble(v); });
}

// A failed getText leaves the caller's buffer untouched.
int GetCtrlVal(int panel, int control, char *value, size_t size) {
    return withControl(panel, control, value, [&](Control &c) {
        QString text;
        const int r = c.getText(&text);
        return r == UIE_NoError ? copyOut(text, value, size) : r;
    });
}

int ResetTextBox(int panel, int control, const char *text) {
    return withControl(panel, control, text,
                       [&](Control &c) { return c.resetText(fromLatin1(text)); });
}

int InsertListItem(int panel, int control, int index, const char *label, int value) {
    return withControl(panel, control, label,
                       [&](Control &c) { return c.insertItem(index, fromLatin1(label), value); });
}

int DeleteListItem(int panel, int control, int index, int count) {
    // count is passed by address only to satisfy the null-argument check.
    return withControl(panel, control, &count,
                       [&](Control &c) { return c.deleteItems(index, count); });
}

int GetNumListItems(int panel, int control, int *count) {
    return withControl(panel, control, count, [&](Control &c) { return c.itemCount(count); });
}

int GetLabelFromIndex(int panel, int control, int index, char *label, size_t size) {
    return withControl(panel, control, label, [&](Control &c) {
        // A zero size is refused before itemAt runs, so the list is not queried.
        if (size == 0)
            return static_cast<int>(UIE_BadValue);
        QString text;
        int value = 0;
        const int r = c.itemAt(index, &text, &value);
        return r == UIE_NoError ? copyOut(text, label, size) : r;
    });
}

// itemAt writes straight into *value, so a failed lookup may still leave that variable changed.
int GetValueFromIndex(int panel, int control, int index, int *value) {
    return withControl(panel, control, value, [&](Control &c) {
        QString text;
        return c.itemAt(index, &text, value);
    });
}
