// The control calls of ui.h: values, attributes and lists.
#include "platform/ui/ui_core.h"

using namespace r6tui;

namespace {

// Finds the control, or gives the result for a bad handle or id.
int lookup(int panel, int control, Control **out) {
    if (!initialized())
        return UIE_NotInitialized;
    Panel *p = findPanel(panel);
    if (!p)
        return UIE_BadHandle;
    *out = p->control(control);
    return *out ? UIE_NoError : UIE_BadControl;
}

}  // namespace

int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    return r ? r : c->setAttribute(attribute, Arg::ofInt(value));
}

int SetCtrlAttribute(int panel, int control, int attribute, double value) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    return r ? r : c->setAttribute(attribute, Arg::ofDouble(value));
}

int SetCtrlAttribute(int panel, int control, int attribute, const char *value) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!value)
        return UIE_BadValue;
    return c->setAttribute(attribute, Arg::ofText(fromLatin1(value)));
}

int GetCtrlAttribute(int panel, int control, int attribute, int *value) {
    Control *c = nullptr;
    int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!value)
        return UIE_BadValue;
    Arg out;
    r = c->getAttribute(attribute, Arg::Int, &out);
    if (r == UIE_NoError)
        *value = out.i;
    return r;
}

int GetCtrlAttribute(int panel, int control, int attribute, double *value) {
    Control *c = nullptr;
    int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!value)
        return UIE_BadValue;
    Arg out;
    r = c->getAttribute(attribute, Arg::Double, &out);
    if (r == UIE_NoError)
        *value = out.d;
    return r;
}

int GetCtrlAttribute(int panel, int control, int attribute, char *value, size_t size) {
    Control *c = nullptr;
    int r = lookup(panel, control, &c);
    if (r)
        return r;
    Arg out;
    r = c->getAttribute(attribute, Arg::Text, &out);
    return r == UIE_NoError ? copyOut(out.text, value, size) : r;
}

int SetCtrlVal(int panel, int control, int value) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    return r ? r : c->setInt(value);
}

int SetCtrlVal(int panel, int control, double value) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    return r ? r : c->setDouble(value);
}

int SetCtrlVal(int panel, int control, const char *value) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!value)
        return UIE_BadValue;
    return c->setText(fromLatin1(value));
}

int GetCtrlVal(int panel, int control, int *value) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!value)
        return UIE_BadValue;
    int v = 0;
    const int g = c->getInt(&v);
    if (g == UIE_NoError)
        *value = v;
    return g;
}

int GetCtrlVal(int panel, int control, unsigned char *value) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!value)
        return UIE_BadValue;
    int v = 0;
    const int g = c->getInt(&v);
    if (g == UIE_NoError)
        *value = static_cast<unsigned char>(v);
    return g;
}

int GetCtrlVal(int panel, int control, double *value) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!value)
        return UIE_BadValue;
    double v = 0;
    const int g = c->getDouble(&v);
    if (g == UIE_NoError)
        *value = v;
    return g;
}

int GetCtrlVal(int panel, int control, char *value, size_t size) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    if (r)
        return r;
    QString text;
    const int g = c->getText(&text);
    return g == UIE_NoError ? copyOut(text, value, size) : g;
}

int ResetTextBox(int panel, int control, const char *text) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!text)
        return UIE_BadValue;
    return c->resetText(fromLatin1(text));
}

int InsertListItem(int panel, int control, int index, const char *label, int value) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!label)
        return UIE_BadValue;
    return c->insertItem(index, fromLatin1(label), value);
}

int DeleteListItem(int panel, int control, int index, int count) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    return r ? r : c->deleteItems(index, count);
}

int GetNumListItems(int panel, int control, int *count) {
    Control *c = nullptr;
    const int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!count)
        return UIE_BadValue;
    return c->itemCount(count);
}

int GetLabelFromIndex(int panel, int control, int index, char *label, size_t size) {
    Control *c = nullptr;
    int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!label || size == 0)
        return UIE_BadValue;
    QString text;
    int value = 0;
    r = c->itemAt(index, &text, &value);
    return r == UIE_NoError ? copyOut(text, label, size) : r;
}

int GetValueFromIndex(int panel, int control, int index, int *value) {
    Control *c = nullptr;
    int r = lookup(panel, control, &c);
    if (r)
        return r;
    if (!value)
        return UIE_BadValue;
    QString text;
    return c->itemAt(index, &text, value);
}
