// OpenGL control: a drawing surface inside the body of a picture control,
// with the control's attributes, the camera and lights they give, and the
// refresh event raised with the control's context current.
#include "platform/ogl/ogl.h"

#include "platform/ui/ui_core.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QPointer>
#include <QSurfaceFormat>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using r6tui::Control;


// ---- attributes -----------------------------------------------------------------
struct AttrDef {
    int number;
    bool isDouble;
    bool light;       // addresses the selected light
    double initial;   // value of a new control
};

constexpr AttrDef kAttrs[] = {
    {OGLATTR_DRAWING_VISIBLE, false, false, 1},
    {OGLATTR_10005, false, false, 0},
    {OGLATTR_10030, false, false, 1},
    {OGLATTR_10031, false, false, -3},
    {OGLATTR_VIEW_ANGLE_2, true, false, 45.0},
    {OGLATTR_VIEW_ANGLE_1, true, false, 35.0},
    {OGLATTR_VIEW_DISTANCE, true, false, 3.0},
    {OGLATTR_10035, false, false, 0},
    {OGLATTR_VIEW_CENTER_X, true, false, 0.0},
    {OGLATTR_VIEW_CENTER_Y, true, false, 0.0},
    {OGLATTR_VIEW_CENTER_Z, true, false, 0.0},
    {OGLATTR_BG_COLOR, false, false, 0x000000},
    {OGLATTR_10046, false, false, 1},
    {OGLATTR_10047, false, false, 1},
    {OGLATTR_10048, false, false, 0},
    {OGLATTR_VIEW_COLOR, false, false, 0xFFFFFF},
    {OGLATTR_10051, false, false, 1},
    {OGLATTR_LIGHT_SELECT, false, false, 1},
    {OGLATTR_LIGHT_ENABLE, false, true, 0},   // light 1 starts on (below)
    {OGLATTR_LIGHT_COLOR, false, true, 0xFFFFFF},
    {OGLATTR_LIGHT_ANGLE_2, true, true, 0.0},
    {OGLATTR_LIGHT_ANGLE_1, true, true, 0.0},
    {OGLATTR_10057, true, true, 100.0},
    {OGLATTR_10058, false, true, 1},
    {OGLATTR_LIGHT_AMBIENT, true, true, 0.15},
    {OGLATTR_LIGHT_DIFFUSE, true, true, 0.65},
    {OGLATTR_LIGHT_SPECULAR, true, true, 0.0},
    {OGLATTR_10062, false, true, 0},
    {OGLATTR_10063, true, true, 45.0},
    {OGLATTR_10064, false, true, 0},
};

const AttrDef *findAttr(int number) {
    for (const AttrDef &a : kAttrs)
        if (a.number == number)
            return &a;
    return nullptr;
}

// One stored value: an int attribute keeps its int, a double one its double.
struct Value {
    int i = 0;
    double d = 0.0;
};

using Block = std::map<int, Value>;

struct Attributes {
    Block view;
    std::array<Block, OGL_MAX_LIGHTS> lights;
    int selected = 1;

    Attributes() {
        for (const AttrDef &a : kAttrs) {
            Value v;
            v.i = static_cast<int>(a.initial);
            v.d = a.initial;
            if (!a.light) {
                view[a.number] = v;
                continue;
            }
            for (Block &l : lights)
                l[a.number] = v;
        }
        lights[0][OGLATTR_LIGHT_ENABLE].i = 1;
    }
    int viewInt(int n) const { return view.at(n).i; }
    double viewDouble(int n) const { return view.at(n).d; }
};

// ---- camera and lights ----------------------------------------------------------
constexpr double kDeg = 3.14159265358979323846 / 180.0;
// Tangent of half the field of view in the smaller dimension: the scene shows
// 0.7 x the distance around the centre.
constexpr double kHalfView = 0.7;

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

double clampAbs(double v, double lo, double hi) {
    const double s = v < 0 ? -1.0 : 1.0;
    const double a = std::fabs(v);
    return s * (a < lo ? lo : a > hi ? hi : a);
}

// Unit direction given by the two angles (degrees).
void direction(double first, double second, double out[3]) {
    const double a = std::fmod(finiteOr(first, 0.0), 360.0) * kDeg;
    const double b = std::fmod(finiteOr(second, 0.0), 360.0) * kDeg;
    out[0] = std::cos(a);
    out[1] = std::sin(a) * std::sin(b);
    out[2] = std::sin(a) * std::cos(b);
}

void prepareFrame(const Attributes &at, int width, int height) {
    const int bg = at.viewInt(OGLATTR_BG_COLOR);
    glClearColor(((bg >> 16) & 0xFF) / 255.0f, ((bg >> 8) & 0xFF) / 255.0f, (bg & 0xFF) / 255.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Any stored value gives a camera: angles that are not finite count as
    // 0, distances and centres are bounded.
    double dir[3];
    direction(at.viewDouble(OGLATTR_VIEW_ANGLE_1), at.viewDouble(OGLATTR_VIEW_ANGLE_2), dir);
    const double dist = clampAbs(finiteOr(at.viewDouble(OGLATTR_VIEW_DISTANCE), 3.0), 0.01, 1.0e5);
    double centre[3];
    const int centreAttr[3] = {OGLATTR_VIEW_CENTER_X, OGLATTR_VIEW_CENTER_Y, OGLATTR_VIEW_CENTER_Z};
    for (int k = 0; k < 3; ++k) {
        const double c = finiteOr(at.viewDouble(centreAttr[k]), 0.0);
        centre[k] = c > 1.0e5 ? 1.0e5 : c < -1.0e5 ? -1.0e5 : c;
    }
    // Up: +x of the frame, made square to the line of sight; looking along x,
    // the second angle's direction.
    double up[3] = {1.0 - dir[0] * dir[0], -dir[0] * dir[1], -dir[0] * dir[2]};
    if (std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]) < 1.0e-6) {
        const double b = std::fmod(finiteOr(at.viewDouble(OGLATTR_VIEW_ANGLE_2), 0.0), 360.0) * kDeg;
        up[0] = 0.0;
        up[1] = std::sin(b);
        up[2] = std::cos(b);
    }

    const double aspect = height > 0 && width > 0 ? double(width) / height : 1.0;
    const double halfTan = aspect >= 1.0 ? kHalfView : kHalfView / aspect;
    const double fovy = 2.0 * std::atan(halfTan) / kDeg;
    const double range = std::fabs(dist);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovy, aspect, 0.02 * range, 20.0 * range + 50.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(centre[0] + dist * dir[0], centre[1] + dist * dir[1], centre[2] + dist * dir[2], centre[0],
              centre[1], centre[2], up[0], up[1], up[2]);

    // Directional lights fixed in the frame, placed like the eye.
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    const GLfloat modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    GLint maxLights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    for (int n = 0; n < OGL_MAX_LIGHTS && n < maxLights; ++n) {
        const Block &l = at.lights[n];
        const GLenum light = GL_LIGHT0 + n;
        if (l.at(OGLATTR_LIGHT_ENABLE).i == 0) {
            glDisable(light);
            continue;
        }
        double ld[3];
        direction(l.at(OGLATTR_LIGHT_ANGLE_1).d, l.at(OGLATTR_LIGHT_ANGLE_2).d, ld);
        const GLfloat pos[4] = {GLfloat(ld[0]), GLfloat(ld[1]), GLfloat(ld[2]), 0.0f};
        const int c = l.at(OGLATTR_LIGHT_COLOR).i;
        const double rgb[3] = {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
        auto part = [&](int attr, GLfloat out[4]) {
            double f = finiteOr(l.at(attr).d, 0.0);
            f = f < 0.0 ? 0.0 : f > 10.0 ? 10.0 : f;
            for (int k = 0; k < 3; ++k)
                out[k] = GLfloat(rgb[k] * f);
            out[3] = 1.0f;
        };
        GLfloat ambient[4], diffuse[4], specular[4];
        part(OGLATTR_LIGHT_AMBIENT, ambient);
        part(OGLATTR_LIGHT_DIFFUSE, diffuse);
        part(OGLATTR_LIGHT_SPECULAR, specular);
        glLightfv(light, GL_POSITION, pos);
        glLightfv(light, GL_AMBIENT, ambient);
        glLightfv(light, GL_DIFFUSE, diffuse);
        glLightfv(light, GL_SPECULAR, specular);
        glEnable(light);
    }
}

// ---- the control ------------------------------------------------------------------
class GlView;

struct OglCtrl {
    int panel = 0;
    int control = 0;
    QPointer<QWidget> body;
    QPointer<GlView> view;
    Attributes attrs;
    bool inCallback = false;
};

// The drawing surface: fills the picture body inside its frame and follows
// its size. Frames are drawn by the control's own context into a frame
// buffer object on an off-screen surface and shown as an image by this plain
// widget: child panels of the panel stack above the body and so above it, the
// window stays a raster window (no composition of the whole window per
// frame), and the context with its display lists lives as long as the control.
class GlView : public QWidget {
public:
    GlView(OglCtrl *owner, QWidget *body, std::unique_ptr<QOpenGLContext> ctx,
           std::unique_ptr<QOffscreenSurface> surface)
        : QWidget(body), owner_(owner), ctx_(std::move(ctx)), surface_(std::move(surface)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        body->installEventFilter(this);
        follow();
    }
    ~GlView() override {
        if (ctx_->makeCurrent(surface_.get())) {
            fbo_.reset();
            ctx_->doneCurrent();
        }
    }
    QOpenGLContext *context() const { return ctx_.get(); }

    void follow() {
        auto *frame = qobject_cast<QFrame *>(parentWidget());
        setGeometry(frame ? frame->contentsRect() : parentWidget()->rect());
    }

    // Draws a frame: the context current with the frame buffer bound, the
    // frame prepared, the event raised; then the pixels become the image.
    void render() {
        OglCtrl *c = owner_;
        if (c->inCallback)
            return;
        // Nothing else in the program draws with OpenGL: the context stays
        // current between frames.
        if (QOpenGLContext::currentContext() != ctx_.get() && !ctx_->makeCurrent(surface_.get()))
            return;
        const qreal dpr = devicePixelRatioF();
        const QSize size(std::max(1, int(width() * dpr)), std::max(1, int(height() * dpr)));
        if (!fbo_ || fbo_->size() != size) {
            fbo_ = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
            image_ = QImage(size, QImage::Format_RGBX8888);
            image_.setDevicePixelRatio(dpr);
            pixels_.resize(size_t(size.width()) * size.height() * 4);
        }
        fbo_->bind();
        glViewport(0, 0, size.width(), size.height());
        prepareFrame(c->attrs, size.width(), size.height());
        Control *ctl = nullptr;
        if (r6tui::lookupControl(c->panel, c->control, &ctl) == UIE_NoError) {
            if (CtrlCallbackPtr cb = ctl->callback()) {
                c->inCallback = true;
                cb(c->panel, c->control, EVENT_OGL_REFRESH, nullptr, 0, 0);
                c->inCallback = false;
            }
        }
        // Rows bottom first into the image top first; RGBX: the drawing is
        // opaque whatever the blending left in the alpha channel.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        const size_t ligne = size_t(size.width()) * 4;
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(image_.scanLine(size.height() - 1 - y), pixels_.data() + ligne * y, ligne);
        fbo_->release();
        stale_ = false;
    }
    bool stale() const { return stale_; }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (watched == parentWidget() && e->type() == QEvent::Resize)
            follow();
        return false;
    }
    // Refreshes asked for while it was hidden were not drawn; a new size
    // needs a new frame.
    void showEvent(QShowEvent *) override { stale_ = true; }
    void resizeEvent(QResizeEvent *) override { stale_ = true; }
    void paintEvent(QPaintEvent *) override {
        if (stale_)
            render();
        QPainter painter(this);
        if (image_.isNull())
            painter.fillRect(rect(), Qt::black);
        else
            painter.drawImage(0, 0, image_);
    }

private:
    OglCtrl *owner_;
    std::unique_ptr<QOpenGLContext> ctx_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    std::vector<uint8_t> pixels_;
    QImage image_;
    bool stale_ = true;
};

// A compatibility context (fixed function, display lists) and its surface,
// or nulls where none can be made.
bool makeContext(std::unique_ptr<QOpenGLContext> *ctx, std::unique_ptr<QOffscreenSurface> *surface) {
    QSurfaceFormat fmt;
    fmt.setRenderableType(QSurfaceFormat::OpenGL);
    fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
    fmt.setDepthBufferSize(24);
    auto c = std::make_unique<QOpenGLContext>();
    c->setFormat(fmt);
    if (!c->create())
        return false;
    auto s = std::make_unique<QOffscreenSurface>();
    s->setFormat(c->format());
    s->create();
    if (!s->isValid() || !c->makeCurrent(s.get()))
        return false;
    const bool ok = glGetString(GL_VERSION) != nullptr && QOpenGLFramebufferObject::hasOpenGLFramebufferObjects();
    c->doneCurrent();
    if (!ok)
        return false;
    *ctx = std::move(c);
    *surface = std::move(s);
    return true;
}

std::map<std::pair<int, int>, std::unique_ptr<OglCtrl>> &controls() {
    static std::map<std::pair<int, int>, std::unique_ptr<OglCtrl>> m;
    return m;
}

int fromUi(int rc) {
    switch (rc) {
    case UIE_NoError: return OGLE_NoError;
    case UIE_BadControl: return OGLE_BadControl;
    default: return OGLE_BadHandle;
    }
}

// The converted control (panel, id), or null with *rc set. Entries whose
// panel or control went away are dropped here.
OglCtrl *findCtrl(int panel, int id, int *rc) {
    auto &m = controls();
    auto it = m.find({panel, id});
    Control *c = nullptr;
    const int look = r6tui::lookupControl(panel, id, &c);
    if (it != m.end() && (look != UIE_NoError || c->body() != it->second->body.data() || !it->second->body)) {
        if (it->second->view)
            delete it->second->view.data();
        m.erase(it);
        it = m.end();
    }
    if (it == m.end()) {
        *rc = look != UIE_NoError ? fromUi(look) : OGLE_BadControl;
        return nullptr;
    }
    *rc = OGLE_NoError;
    return it->second.get();
}

// Shown again, the drawing gets a new frame when it is painted.
void applyVisible(OglCtrl *c) {
    if (c->view)
        c->view->setVisible(c->attrs.viewInt(OGLATTR_DRAWING_VISIBLE) != 0);
}

// The converted control and the definition of one of its attributes;
// OGLE_NoError, or the code of a bad control or attribute.
int findCtrlAttr(int panel, int id, int attribute, OglCtrl **c, const AttrDef **def) {
    int rc = 0;
    *c = findCtrl(panel, id, &rc);
    if (!*c)
        return rc;
    *def = findAttr(attribute);
    return *def ? OGLE_NoError : OGLE_BadAttribute;
}

int setAttr(int panel, int id, int attribute, bool isDouble, int i, double d) {
    OglCtrl *c = nullptr;
    const AttrDef *def = nullptr;
    if (const int rc = findCtrlAttr(panel, id, attribute, &c, &def))
        return rc;
    Value v;
    if (def->isDouble) {
        v.d = isDouble ? d : double(i);
    } else if (isDouble) {
        if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0)
            return OGLE_BadValue;
        v.i = static_cast<int>(std::lround(d));
    } else {
        v.i = i;
    }
    if (attribute == OGLATTR_LIGHT_SELECT) {
        if (v.i < 1 || v.i > OGL_MAX_LIGHTS)
            return OGLE_BadValue;
        c->attrs.selected = v.i;
        c->attrs.view[attribute] = v;
        return OGLE_NoError;
    }
    if (def->light)
        c->attrs.lights[c->attrs.selected - 1][attribute] = v;
    else
        c->attrs.view[attribute] = v;
    if (attribute == OGLATTR_DRAWING_VISIBLE)
        applyVisible(c);
    return OGLE_NoError;
}

int getAttr(int panel, int id, int attribute, int *iv, double *dv) {
    OglCtrl *c = nullptr;
    const AttrDef *def = nullptr;
    if (const int rc = findCtrlAttr(panel, id, attribute, &c, &def))
        return rc;
    if (!iv && !dv)
        return OGLE_BadValue;
    const Value &v = def->light ? c->attrs.lights[c->attrs.selected - 1].at(attribute)
                                : c->attrs.view.at(attribute);
    if (dv) {
        *dv = def->isDouble ? v.d : double(v.i);
        return OGLE_NoError;
    }
    if (def->isDouble) {
        if (!std::isfinite(v.d) || v.d > 2147483647.0 || v.d < -2147483648.0)
            return OGLE_BadValue;
        *iv = static_cast<int>(std::lround(v.d));
    } else {
        *iv = v.i;
    }
    return OGLE_NoError;
}

}  // namespace

int OGLAvailable(void) {
    static int known = -1;
    if (known >= 0)
        return known;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    std::unique_ptr<QOpenGLContext> ctx;
    std::unique_ptr<QOffscreenSurface> surface;
    known = makeContext(&ctx, &surface) ? 1 : 0;
    return known;
}

int OGLConvertCtrl(int panel, int control) {
    Control *c = nullptr;
    const int look = r6tui::lookupControl(panel, control, &c);
    if (look != UIE_NoError)
        return fromUi(look);
    int rc = 0;
    if (findCtrl(panel, control, &rc))
        return control;
    if (c->kind() != QLatin1String("picture") || !c->body())
        return OGLE_NotPicture;
    auto entry = std::make_unique<OglCtrl>();
    entry->panel = panel;
    entry->control = control;
    entry->body = c->body();
    std::unique_ptr<QOpenGLContext> ctx;
    std::unique_ptr<QOffscreenSurface> surface;
    if (OGLAvailable() && makeContext(&ctx, &surface)) {
        entry->view = new GlView(entry.get(), c->body(), std::move(ctx), std::move(surface));
        applyVisible(entry.get());
    } else {
        static bool told = false;
        if (!told) {
            told = true;
            std::fprintf(stderr, "OGLConvertCtrl: no OpenGL context can be made on this display; "
                                 "the three-dimensional view stays empty\n");
        }
    }
    controls()[{panel, control}] = std::move(entry);
    return control;
}

int OGLDiscardCtrl(int panel, int id) {
    int rc = 0;
    if (!findCtrl(panel, id, &rc))
        return rc;
    auto it = controls().find({panel, id});
    if (it->second->view)
        delete it->second->view.data();
    controls().erase(it);
    return OGLE_NoError;
}

int OGLSetCtrlAttribute(int panel, int id, int attribute, int value) {
    return setAttr(panel, id, attribute, false, value, 0.0);
}

int OGLSetCtrlAttribute(int panel, int id, int attribute, double value) {
    return setAttr(panel, id, attribute, true, 0, value);
}

int OGLGetCtrlAttribute(int panel, int id, int attribute, int *value) {
    return getAttr(panel, id, attribute, value, nullptr);
}

int OGLGetCtrlAttribute(int panel, int id, int attribute, double *value) {
    return getAttr(panel, id, attribute, nullptr, value);
}

int OGLRefreshGraph(int panel, int id) {
    int rc = 0;
    OglCtrl *c = findCtrl(panel, id, &rc);
    if (!c)
        return rc;
    GlView *v = c->view;
    if (!v || c->inCallback || !v->isVisible())
        return OGLE_NoError;
    // The frame is drawn now and put on the screen before returning.
    v->render();
    v->repaint();
    return OGLE_NoError;
}
