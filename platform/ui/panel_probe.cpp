// Read-outs of a loaded panel as the window system shows it: the stacking of
// its controls under a point, where their choices lie, the colours of their
// texts and of what lies behind them.
#include "platform/ui/panel_probe.h"
#include "platform/ui/ui_core.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <unordered_map>

namespace r6tui {
namespace probe {

namespace {

std::string toStd(const QString &s) { return s.toStdString(); }

// Maps a rectangle given in w's own coordinates into client coordinates. Only the top-left corner
// is mapped; the size is kept.
QRect inClient(const QWidget *w, const QRect &r, const QWidget *client) {
    return QRect(w->mapTo(client, r.topLeft()), r.size());
}

// The choice widgets a control shows on the panel (a selector's options).
std::vector<QAbstractButton *> choicesOf(const Control &c) {
    // Only direct, non-hidden button children of the body count. A control without any yields an
    // empty list, and clickPoints then gives just its body centre.
    std::vector<QAbstractButton *> out;
    if (!c.body())
        return out;
    for (QAbstractButton *b : c.body()->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->isHidden())
            out.push_back(b);
    return out;
}

// Drops the alpha byte and keeps 0xRRGGBB.
int rgbOf(const QColor &c) { return static_cast<int>(c.rgb() & 0xFFFFFF); }

// Picks the palette group that matches the widget's present enabled state, so a disabled widget
// reports its disabled text colour.
QColor textColour(const QWidget *w, QPalette::ColorRole role) {
    return w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, role);
}

// The colour most seen over the area, -1 when the area is outside the image.
// Colours are counted in bins of 32 levels a channel, so that the rows of a
// gradient count as one colour against the pixels of the text drawn on it;
// the result is the mean of the winning bin.
int mostSeen(const QImage &image, const QRect &area) {
    // The area is clipped to the image first, so an area partly outside counts only its inside
    // pixels.
    const QRect r = area & image.rect();
    if (r.isEmpty())
        return -1;
    struct Bin {
        int n = 0;
        long long sum[3] = {0, 0, 0};
    };
    std::unordered_map<int, Bin> bins;
    const Bin *best = nullptr;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const int c[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            // The key packs the top 3 bits of each channel into 9 bits: red 200 is bin 6, green 40
            // is bin 1, blue 255 is bin 7, giving 6<<6 | 1<<3 | 7 = 447.
            Bin &b = bins[(c[0] >> 5) << 6 | (c[1] >> 5) << 3 | (c[2] >> 5)];
            ++b.n;
            for (int i = 0; i < 3; ++i)
                b.sum[i] += c[i];
            // On a tie, the bin that reached the count first keeps the lead. best points into the
            // map, whose elements stay in place as it grows.
            if (!best || b.n > best->n)
                best = &b;
        }
    }
    int rgb = 0;
    for (int i = 0; i < 3; ++i)
        rgb = rgb << 8 | static_cast<int>((best->sum[i] + best->n / 2) / best->n);
    return rgb;
}

// Asks the widget's style where a radio button or check box draws its text, so the sampled area is
// the label and not the indicator.
QRect radioText(QAbstractButton *b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const bool radio = qobject_cast<QRadioButton *>(b) != nullptr;
    return b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt,
                                      b);
}

}  // namespace

// Kind names as stored on the controls, in the panel's control order.
int panelControls(int panel, std::vector<ControlInfo> *out) {
    Panel *p = findPanel(panel);
    if (!p)
        return UIE_BadHandle;
    out->clear();
    for (const auto &c : p->controls())
        out->push_back({c->id(), toStd(c->kind())});
    return UIE_NoError;
}

int controlAt(int panel, int x, int y) {
    Panel *p = findPanel(panel);
    if (!p)
        return -1;
    QWidget *client = p->client();
    if (!client->rect().contains(x, y))
        return -1;
    // childAt gives the deepest widget under the point. Walking up through its parents finds the
    // first widget that is one of this panel's control bodies. Widgets of a child panel match no
    // body here, so the result is 0.
    for (QWidget *w = client->childAt(x, y); w && w != client; w = w->parentWidget())
        for (const auto &c : p->controls())
            if (c->body() == w)
                return c->id();
    return 0;
}

int clickPoints(int panel, int control, std::vector<std::pair<int, int>> *points) {
    Control *c = nullptr;
    // A nonzero result from lookupControl is passed back unchanged.
    if (const int r = lookupControl(panel, control, &c))
        return r;
    points->clear();
    QWidget *client = c->panel()->client();
    for (QAbstractButton *b : choicesOf(*c)) {
        const QPoint m = b->mapTo(client, b->rect().center());
        points->emplace_back(m.x(), m.y());
    }
    // The body centre always comes last, also for controls that have choices.
    const QPoint m = c->bodyRect().center();
    points->emplace_back(m.x(), m.y());
    return UIE_NoError;
}

int panelTexts(int panel, std::vector<TextSample> *out) {
    Panel *p = findPanel(panel);
    if (!p)
        return UIE_BadHandle;
    out->clear();
    QWidget *client = p->client();
    // The panel is rendered once, and every sample reads that same image.
    const QImage image = renderPanelImage(p);
    auto add = [&](const Control &c, const std::string &what, const QColor &text, const QRect &area) {
        out->push_back({c.id(), what, rgbOf(text), mostSeen(image, area)});
    };
    for (const auto &cp : p->controls()) {
        const Control &c = *cp;
        QWidget *body = c.body();
        if (!body || !body->isVisibleTo(client))
            continue;
        const QString &kind = c.kind();
        if (kind == QLatin1String("graph") || kind == QLatin1String("stripchart")) {
            // Axis names and tick labels lie along the left and bottom edges,
            // around the plot area.
            Arg colour;
            // Graph kinds take their text colour from the control's text colour attribute, not
            // from a widget palette.
            c.getAttribute(ATTR_TEXT_COLOR, Arg::Int, &colour);
            // A strip 12 pixels wide at the body's left (narrower if the body is): a 300 by 200
            // graph samples 12 by 200.
            const QRect left(0, 0, std::min(12, body->width()), body->height());
            add(c, "axes", toQColor(colour.i), inClient(body, left, client));
        } else if (kind == QLatin1String("selector")) {
            const std::vector<QAbstractButton *> choices = choicesOf(c);
            for (size_t i = 0; i < choices.size(); ++i)
                add(c, "choice " + std::to_string(i), textColour(choices[i], QPalette::WindowText),
                    inClient(choices[i], radioText(choices[i]), client));
        } else if (auto *label = qobject_cast<QLabel *>(body)) {
            // Picture labels are skipped: only other labels produce a body sample.
            if (kind != QLatin1String("picture"))
                add(c, "body", textColour(label, QPalette::WindowText),
                    inClient(label, label->contentsRect(), client));
        } else if (auto *box = qobject_cast<QCheckBox *>(body)) {
            if (!box->text().isEmpty())
                add(c, "body", textColour(box, QPalette::WindowText), inClient(box, radioText(box), client));
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(body)) {
            const QLineEdit *edit = spin->findChild<QLineEdit *>();
            // Without a line-edit child, the spin box minus a 3-pixel border is sampled.
            const QRect field = edit ? edit->geometry() : spin->rect().adjusted(3, 3, -3, -3);
            add(c, "body", textColour(spin, QPalette::Text), inClient(spin, field, client));
        } else if (auto *combo = qobject_cast<QComboBox *>(body)) {
            // In VAL_HOT mode the combo's button-text colour is read, otherwise its text colour.
            add(c, "body",
                textColour(combo, c.mode() == VAL_HOT ? QPalette::ButtonText : QPalette::Text),
                inClient(combo, combo->rect().adjusted(3, 3, -3, -3), client));
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(body)) {
            add(c, "body", textColour(edit, QPalette::Text), inClient(edit, edit->viewport()->geometry(), client));
        } else if (auto *button = qobject_cast<QPushButton *>(body)) {
            // Buttons of the "color" kind produce no body sample.
            if (kind != QLatin1String("color"))
                add(c, "body", textColour(button, QPalette::ButtonText),
                    inClient(button, button->rect().adjusted(4, 4, -4, -4), client));
        }
        // The outside label is sampled for every kind, whichever branch above ran, but only when
        // it is visible and has text.
        if (QLabel *label = c.outsideLabel(); label && label->isVisibleTo(client) && !label->text().isEmpty())
            add(c, "label", textColour(label, QPalette::WindowText),
                inClient(label, label->contentsRect(), client));
    }
    return UIE_NoError;
}

}  // namespace probe
}  // namespace r6tui
