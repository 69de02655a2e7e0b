// Kind "stripchart": a chart that scrolls the points appended to it, drawn
// with QCustomPlot. The points live in a fixed ring of `points per screen`
// slots per trace, so appending one costs the same whatever the ring's size;
// the plot's data is rebuilt from the ring once per repaint, which Qt
// coalesces (a posted request, not a repaint per point).
#include "platform/ui/json_keys.h"
#include "platform/ui/plot_style.h"
#include "platform/ui/ui_core.h"
#include "platform/ui/ui_probe.h"

#include <qcustomplot.h>

#include <QEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace r6tui {

namespace {

// Bounds for the points per screen, checked both when the panel file is loaded and by
// ATTR_POINTS_PER_SCREEN; the ring holds pps × traces doubles.
constexpr int kMinPointsPerScreen = 1;
constexpr int kMaxPointsPerScreen = 10000;
constexpr int kMaxTraces = 16;
// Values of scroll_; the code relies on them being contiguous, checking a mode by the range
// SCROLL_SWEEP..SCROLL_BLOCK.
enum { SCROLL_SWEEP = 0, SCROLL_CONTINUOUS = 1, SCROLL_BLOCK = 2 };

// QCustomPlot that hands enable changes and shows to the control through two hooks, which create()
// sets.
class StripPlot : public QCustomPlot {
public:
    explicit StripPlot(QWidget *parent) : QCustomPlot(parent) {}
    std::function<void()> enabledChanged, shown;

protected:
    // The base handler runs first, so isEnabled() already holds the new state when applyLook()
    // reads it through the hook.
    void changeEvent(QEvent *e) override {
        QCustomPlot::changeEvent(e);
        if (e->type() == QEvent::EnabledChange && enabledChanged)
            enabledChanged();
    }
    // A chart squeezed to nothing by a splitter is not drawn at all.
    void resizeEvent(QResizeEvent *e) override {
        // An empty size skips QCustomPlot's handling, and so its relayout and replot at zero size.
        if (e->size().isEmpty())
            QWidget::resizeEvent(e);
        else
            QCustomPlot::resizeEvent(e);
    }
    // A flush skipped while the chart was hidden left dirty_ set; this hook lets the control
    // request a new one once the chart shows.
    void showEvent(QShowEvent *e) override {
        QCustomPlot::showEvent(e);
        if (shown)
            shown();
    }
};

// The greyed look of a dimmed chart: the colour's brightness, paled.
QColor greyed(const QColor &c) {
    // qGray weighs r, g, b as 11, 16, 5 over 32, and halving plus 128 keeps the grey in 128..255;
    // pure red gives qGray 87 and v = 128 + 43 = 171.
    const int v = 128 + qGray(c.rgb()) / 2;
    return QColor(v, v, v);
}

// One trace: its graph plus the look set by the panel file or SetTraceAttribute; applyLook() turns
// colour, plotStyle and lineStyle into the graph's pen.
struct Trace {
    QCPGraph *graph = nullptr;
    int colour = 0xFF0000;
    int plotStyle = VAL_THIN_LINE;
    int lineStyle = 0;
};

}  // namespace

class StripChartControl : public Control {
public:
    using Control::Control;

    // Must run before configure(), which adds graphs to plot_.
    void create(QWidget *parent) override {
        plot_ = new StripPlot(parent);
        // No antialiasing and fast polylines keep a replot of up to 10000 points per trace cheap.
        plot_->setNotAntialiasedElements(QCP::aeAll);
        plot_->setPlottingHint(QCP::phFastPolylines, true);
        plot_->xAxis->ticker()->setTickCount(5);
        plot_->yAxis->ticker()->setTickCount(5);
        plot_->enabledChanged = [this] { applyLook(); };
        // flush() returns early while the chart is hidden and leaves dirty_ set; this re-requests
        // it on show.
        plot_->shown = [this] {
            if (dirty_)
                requestFlush();
        };
        // Every replot (ours, a resize's) draws the ring's points as they are now.
        QObject::connect(plot_, &QCustomPlot::beforeReplot, [this] { syncIfDirty(); });
        // Counted for the probe, which measures how many repaints the coalescing leaves.
        QObject::connect(plot_, &QCustomPlot::afterReplot, [this] { ++replots_; });
        // Sweep-mode marker; sync() shows it and places it at the newest slot.
        marker_ = new QCPItemStraightLine(plot_);
        marker_->setVisible(false);
        setBody(plot_);
    }
    QStringList ownKeys() const override {
        return {QStringLiteral("pointsPerScreen"), QStringLiteral("scrollMode"), QStringLiteral("traces"),
                QStringLiteral("yMin"),           QStringLiteral("yMax"),       QStringLiteral("yAutoscale"),
                QStringLiteral("gridColor"),      QStringLiteral("plotBackground"),
                QStringLiteral("traceColor"),     QStringLiteral("plotStyle"),  QStringLiteral("lineStyle"),
                QStringLiteral("xName"),          QStringLiteral("yName"),      QStringLiteral("xTickLabels"),
                QStringLiteral("yAxisWidth")};
    }
    int defaultMode() const override { return VAL_INDICATOR; }

    // Any reader that returns false ends the load with false. The values are then range-checked,
    // and graphs are added only after every check passes, so a refused file adds none. The number
    // of traces is fixed here; nothing later changes it.
    bool configure(const QJsonObject &json, LoadContext &ctx) override {
        int traces = 1;
        Trace look;
        QString xName, yName;
        bool xTickLabels = true;
        int yAxisWidth = 0;
        if (!json::optInt(json, "pointsPerScreen", &pps_, ctx) || !json::optInt(json, "scrollMode", &scroll_, ctx) ||
            !json::optInt(json, "traces", &traces, ctx) || !json::optDouble(json, "yMin", &yMin_, ctx) ||
            !json::optDouble(json, "yMax", &yMax_, ctx) || !json::optBool(json, "yAutoscale", &yAuto_, ctx) ||
            !json::optColour(json, "gridColor", &grid_, ctx) ||
            !json::optColour(json, "plotBackground", &plotBg_, ctx) ||
            !json::optColour(json, "traceColor", &look.colour, ctx) ||
            !json::optInt(json, "plotStyle", &look.plotStyle, ctx) ||
            !json::optInt(json, "lineStyle", &look.lineStyle, ctx) || !json::optString(json, "xName", &xName, ctx) ||
            !json::optString(json, "yName", &yName, ctx) || !json::optBool(json, "xTickLabels", &xTickLabels, ctx) ||
            !json::optIntIn(json, "yAxisWidth", &yAxisWidth, 0, 1000, ctx))
            return false;
        if (pps_ < kMinPointsPerScreen || pps_ > kMaxPointsPerScreen) {
            ctx.error = QStringLiteral("\"pointsPerScreen\" outside %1 to %2").arg(kMinPointsPerScreen).arg(kMaxPointsPerScreen);
            return false;
        }
        if (scroll_ < SCROLL_SWEEP || scroll_ > SCROLL_BLOCK) {
            ctx.error = QStringLiteral("\"scrollMode\" must be 0 (sweep), 1 (continuous) or 2 (block)");
            return false;
        }
        if (traces < 1 || traces > kMaxTraces) {
            ctx.error = QStringLiteral("\"traces\" outside 1 to %1").arg(kMaxTraces);
            return false;
        }
        // isfinite also refuses a NaN limit, which would slip past a bare yMin_ < yMax_
        // comparison.
        if (!(std::isfinite(yMin_) && std::isfinite(yMax_) && yMin_ < yMax_)) {
            ctx.error = QStringLiteral("\"yMin\" must be below \"yMax\"");
            return false;
        }
        if (look.lineStyle < 0 || look.lineStyle > 4) {
            ctx.error = QStringLiteral("\"lineStyle\" outside 0 to 4");
            return false;
        }
        if (!validColour(look.colour)) {
            ctx.error = QStringLiteral("\"traceColor\" is not a colour");
            return false;
        }
        // Every trace starts with the same look; per-trace looks come later through
        // setTraceAttribute.
        for (int t = 0; t < traces; ++t) {
            Trace tr = look;
            tr.graph = plot_->addGraph();
            tr.graph->setLineStyle(QCPGraph::lsLine);
            // Auto-squeeze off keeps the container's storage when resize() shrinks it, matching
            // resize()'s aim of keeping storage.
            tr.graph->data()->setAutoSqueeze(false);
            traces_.push_back(tr);
        }
        // Zeros here are never drawn: sync() reads only slots of indices below total_, which is 0.
        ring_.assign(static_cast<size_t>(pps_) * traces_.size(), 0.0);
        plot_->xAxis->setLabel(xName);
        // A fixed room for the Y axis lines up the plot areas of charts
        // stacked one above the other, whatever their tick labels.
        if (yAxisWidth > 0)
            yName_ = fixYAxisRoom(plot_, yAxisWidth, yName);
        else
            plot_->yAxis->setLabel(yName);
        plot_->xAxis->setTickLabels(xTickLabels);
        plot_->yAxis->setRange(yMin_, yMax_);
        return true;
    }
    // applyLook() colours the graphs and sync() builds the empty data and X range, so the first
    // repaint is complete.
    void finishLoad() override {
        Control::finishLoad();
        applyLook();
        sync();
    }

    // ---- points -------------------------------------------------------------
    int plot(const double *values, int count, int skip) {
        const int n = static_cast<int>(traces_.size());
        const size_t stride = static_cast<size_t>(n) + static_cast<size_t>(skip);
        for (int k = 0; k < count; ++k) {
            const double *point = values + static_cast<size_t>(k) * stride;
            double *slot = &ring_[static_cast<size_t>(total_ % pps_) * n];
            for (int t = 0; t < n; ++t)
                slot[t] = std::isfinite(point[t]) ? point[t] : std::numeric_limits<double>::quiet_NaN();
            ++total_;
        }
        requestFlush();
        return UIE_NoError;
    }
    // Only the count is reset; old slot contents stay but are no longer read, since sync() shows
    // indices below total_ only.
    void clear() {
        total_ = 0;
        requestFlush();
    }

    // ---- attributes -----------------------------------------------------------
    int setOwnAttribute(int attribute, const Arg &value) override {
        int v = 0;
        switch (attribute) {
        case ATTR_POINTS_PER_SCREEN:
            if (!value.toInt(&v) || v < kMinPointsPerScreen || v > kMaxPointsPerScreen)
                return UIE_BadValue;
            setPointsPerScreen(v);
            return UIE_NoError;
        case ATTR_SCROLL_MODE:
            if (!value.toInt(&v) || v < SCROLL_SWEEP || v > SCROLL_BLOCK)
                return UIE_BadValue;
            scroll_ = v;
            requestFlush();
            return UIE_NoError;
        case ATTR_GRID_COLOR:
        case ATTR_PLOT_BGCOLOR:
            if (!value.toInt(&v) || !validColour(v))
                return UIE_BadValue;
            (attribute == ATTR_GRID_COLOR ? grid_ : plotBg_) = v;
            applyLook();
            return UIE_NoError;
        case ATTR_STRIP_ATTR_1098:
            if (!value.toInt(&v))
                return UIE_BadValue;
            // Stored only so a get returns what was set.
            attr1098_ = v;
            return UIE_NoError;
        default:
            return kNotMine;
        }
    }
    // Every attribute here is an int; a text read is refused and a double read gets the int
    // converted.
    int getOwnAttribute(int attribute, Arg::Type want, Arg *out) const override {
        int v = 0;
        switch (attribute) {
        case ATTR_POINTS_PER_SCREEN: v = pps_; break;
        case ATTR_SCROLL_MODE: v = scroll_; break;
        case ATTR_GRID_COLOR: v = grid_; break;
        case ATTR_PLOT_BGCOLOR: v = plotBg_; break;
        case ATTR_STRIP_ATTR_1098: v = attr1098_; break;
        default: return kNotMine;
        }
        if (want == Arg::Text)
            return UIE_BadValue;
        *out = want == Arg::Int ? Arg::ofInt(v) : Arg::ofDouble(v);
        return UIE_NoError;
    }

    // Trace numbers are 1-based, as in the panel API; the vector index is trace − 1.
    int setTraceAttribute(int trace, int attribute, int value) override {
        if (trace < 1 || trace > static_cast<int>(traces_.size()))
            return UIE_BadIndex;
        Trace &t = traces_[static_cast<size_t>(trace - 1)];
        switch (attribute) {
        case ATTR_TRACE_COLOR:
            if (!validColour(value))
                return UIE_BadValue;
            t.colour = value;
            break;
        case ATTR_PLOT_STYLE:
            t.plotStyle = value;   // 5 a fat line, any other a thin one
            break;
        case ATTR_LINE_STYLE:
            if (value < 0 || value > 4)
                return UIE_BadValue;
            t.lineStyle = value;
            break;
        default:
            return UIE_BadAttribute;
        }
        applyLook();
        return UIE_NoError;
    }
    int getTraceAttribute(int trace, int attribute, int *value) const override {
        if (trace < 1 || trace > static_cast<int>(traces_.size()))
            return UIE_BadIndex;
        const Trace &t = traces_[static_cast<size_t>(trace - 1)];
        switch (attribute) {
        case ATTR_TRACE_COLOR: *value = t.colour; break;
        case ATTR_PLOT_STYLE: *value = t.plotStyle; break;
        case ATTR_LINE_STYLE: *value = t.lineStyle; break;
        default: return UIE_BadAttribute;
        }
        return UIE_NoError;
    }

    // The X axis follows the points; only the left Y axis can be set.
    int setAxisScaling(int axis, int mode, double min, double max) override {
        if (axis == VAL_XAXIS)
            return mode == VAL_AUTOSCALE ? UIE_NoError : UIE_BadValue;
        if (mode == VAL_AUTOSCALE) {
            yAuto_ = true;
        } else {
            yAuto_ = false;
            yMin_ = min;
            yMax_ = max;
            plot_->yAxis->setRange(min, max);
        }
        requestFlush();
        return UIE_NoError;
    }
    int getAxisScaling(int axis, int *mode, double *min, double *max) const override {
        // X and autoscaled Y ranges are set only in sync(), so pending points are folded in before
        // the range is read.
        const_cast<StripChartControl *>(this)->syncIfDirty();
        const QCPRange r = axis == VAL_XAXIS ? plot_->xAxis->range() : plot_->yAxis->range();
        *mode = axis == VAL_XAXIS || yAuto_ ? VAL_AUTOSCALE : VAL_MANUAL;
        *min = r.lower;
        *max = r.upper;
        return UIE_NoError;
    }

    // What the plot shows of a trace, brought up to date.
    int shownData(int trace, std::vector<double> *keys, std::vector<double> *values) {
        if (trace < 1 || trace > static_cast<int>(traces_.size()))
            return UIE_BadIndex;
        syncIfDirty();
        // After syncIfDirty() the graph's data is exactly what the next repaint draws.
        const QSharedPointer<QCPGraphDataContainer> d = traces_[static_cast<size_t>(trace - 1)].graph->data();
        keys->clear();
        values->clear();
        for (auto it = d->constBegin(); it != d->constEnd(); ++it) {
            keys->push_back(it->key);
            values->push_back(it->value);
        }
        return UIE_NoError;
    }
    // *x is the marker's last placement, which stays even while the marker is hidden.
    bool markerShown(double *x) {
        syncIfDirty();
        *x = marker_->point1->coords().x();
        return marker_->visible();
    }
    long long replotCount() const { return replots_; }
    // Draws the pending points now (benchmarks and tests of the repaint).
    void redrawNow() {
        dirty_ = true;
        plot_->replot(QCustomPlot::rpImmediateRefresh);
    }

protected:
    // Kept for applyLook(), where a negative value means the palette's window colour.
    void setBackgroundKey(int rgb) override { bodyColour_ = rgb; }

private:
    // VAL_TRANSPARENT (0x1000000) lies just above the 24-bit RGB range and is accepted beside it.
    static bool validColour(int v) { return (v >= 0 && v <= 0xFFFFFF) || v == VAL_TRANSPARENT; }

    // Point i moves from slot i % pps_ to slot i % pps. With total_ 250, pps_ 200 → 100: kept =
    // 100, points 150..249 copied. Growing 200 → 300 with total_ 250: kept = 200 (points 50..249),
    // and the slots of points 0..49 stay NaN, drawn as gaps in continuous mode.
    void setPointsPerScreen(int pps) {
        if (pps == pps_)
            return;
        // The newest points that fit stay, each in the slot of its index; the
        // older ones a larger screen has room for are gaps.
        const size_t n = traces_.size();
        std::vector<double> ring(static_cast<size_t>(pps) * n, std::numeric_limits<double>::quiet_NaN());
        const long long kept = std::min<long long>(total_, std::min(pps, pps_));
        for (long long i = total_ - kept; i < total_; ++i)
            std::copy_n(&ring_[static_cast<size_t>(i % pps_) * n], n, &ring[static_cast<size_t>(i % pps) * n]);
        ring_.swap(ring);
        pps_ = pps;
        requestFlush();
    }

    // Coalesces: the first request posts one queued flush, and later ones only set dirty_ until it
    // runs. A thousand plot() calls in one pass of the event loop give one replot.
    void requestFlush() {
        dirty_ = true;
        if (flushQueued_)
            return;
        flushQueued_ = true;
        QMetaObject::invokeMethod(plot_, [this] { flush(); }, Qt::QueuedConnection);
    }
    void flush() {
        // Cleared first so a request made after this point posts a new flush.
        flushQueued_ = false;
        if (!dirty_ || !plot_->isVisible() || plot_->width() <= 0 || plot_->height() <= 0)
            return;   // a hidden chart is drawn when it shows
        // The replot emits beforeReplot, whose hook runs sync().
        plot_->replot(QCustomPlot::rpQueuedRefresh);
    }
    void syncIfDirty() {
        if (dirty_)
            sync();
    }

    // Rebuilds the plot's data, X range and marker from the ring.
    void sync() {
        // Cleared first, so a replot during the rebuild does not rebuild again.
        dirty_ = false;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        long long first = 0;   // index of the first point shown
        int n = 0;             // points shown
        // Block mode shows the block holding the newest point. With pps_ 100 and total_ 250: first
        // = 249 / 100 × 100 = 200 and n = 50. With total_ 200: first = 100 and n = 100, so a full
        // screen stays until point 201.
        if (scroll_ == SCROLL_BLOCK) {
            first = total_ == 0 ? 0 : (total_ - 1) / pps_ * pps_;
            n = static_cast<int>(total_ - first);
        } else {
            // With total_ 250 and pps_ 100: n = 100, first = 150.
            n = static_cast<int>(std::min<long long>(total_, pps_));
            first = total_ - n;
        }
        // A gap appears only once the screen has wrapped; its width is pps/50, at least 1. pps 200
        // gives 4 slots, pps 30 gives 1.
        const int gap = total_ > pps_ && pps_ > 2 ? std::max(1, pps_ / 50) : 0;
        const int newest = total_ > 0 ? static_cast<int>((total_ - 1) % pps_) : -1;
        const size_t nt = traces_.size();
        for (size_t t = 0; t < nt; ++t) {
            QCPGraphDataContainer &d = *traces_[t].graph->data();
            resize(d, n);
            auto it = d.begin();
            for (int k = 0; k < n; ++k, ++it) {
                if (scroll_ == SCROLL_SWEEP) {
                    // Slot k shows the newest point of its column; a gap follows the newest.
                    const bool inGap = gap > 0 && k > newest && k <= newest + gap;
                    it->key = k;
                    it->value = inGap ? nan : ring_[static_cast<size_t>(k) * nt + t];
                } else {
                    // Keys are absolute point indices, so the X axis counts points.
                    const long long i = first + k;
                    it->key = static_cast<double>(i);
                    it->value = ring_[static_cast<size_t>(i % pps_) * nt + t];
                }
            }
        }
        // The X range is always pps − 1 wide (1 for pps 1); in block mode a partly filled screen
        // leaves room on the right.
        const double span = std::max(1, pps_ - 1);
        const double x0 = scroll_ == SCROLL_SWEEP ? 0.0 : static_cast<double>(first);
        plot_->xAxis->setRange(x0, x0 + span);
        marker_->setVisible(scroll_ == SCROLL_SWEEP && total_ > 0);
        if (marker_->visible()) {
            // Two points with the same X make the straight line vertical across the whole plot.
            marker_->point1->setCoords(newest, 0);
            marker_->point2->setCoords(newest, 1);
        }
        // Uses only the n points now shown, after they are written.
        if (yAuto_)
            autoscaleY(n);
    }

    // Makes the container hold exactly n points without giving back its storage.
    static void resize(QCPGraphDataContainer &d, int n) {
        const int size = d.size();
        if (size == n)
            return;
        int k = 0;
        for (auto it = d.begin(); it != d.end(); ++it, ++k)
            it->key = k;
        if (size > n)
            d.removeAfter(n - 0.5);
        for (k = size; k < n; ++k)
            d.add(QCPGraphData(k, 0.0));
    }

    // Non-finite values are skipped. With every value NaN, or n 0, lo stays above hi and the range
    // is kept. A flat trace at 3.0 gets 2.5 to 3.5.
    void autoscaleY(int n) {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const Trace &t : traces_) {
            auto it = t.graph->data()->constBegin();
            for (int k = 0; k < n; ++k, ++it) {
                if (std::isfinite(it->value)) {
                    lo = std::min(lo, it->value);
                    hi = std::max(hi, it->value);
                }
            }
        }
        if (!(lo <= hi))
            return;   // nothing to scale to: the range stays
        if (hi - lo < 1e-12) {
            lo -= 0.5;
            hi += 0.5;
        }
        plot_->yAxis->setRange(lo, hi);
    }

    // Runs on every look change and on enable changes. A disabled chart greys every colour except
    // transparent ones, which stay hidden; pens of width 0 are cosmetic, one pixel at any scale.
    void applyLook() {
        const bool on = plot_->isEnabled();
        auto colour = [on](int rgb) {
            const QColor c = toQColor(rgb);
            return on || isTransparent(rgb) ? c : greyed(c);
        };
        const QColor frame = bodyColour_ >= 0 ? toQColor(bodyColour_) : plot_->palette().color(QPalette::Window);
        plot_->setBackground(QBrush(on ? frame : greyed(frame)));
        plot_->axisRect()->setBackground(QBrush(colour(plotBg_)));
        const QColor text = colour(textColour_);
        for (QCPAxis *a : {plot_->xAxis, plot_->yAxis}) {
            // A transparent grid removes the grid and zero lines; otherwise the grid is dotted and
            // the zero line solid.
            const QPen gridPen = isTransparent(grid_) ? QPen(Qt::NoPen) : QPen(colour(grid_), 0, Qt::DotLine);
            a->grid()->setPen(gridPen);
            a->grid()->setZeroLinePen(isTransparent(grid_) ? QPen(Qt::NoPen) : QPen(colour(grid_), 0));
            a->setBasePen(QPen(text, 0));
            a->setTickPen(QPen(text, 0));
            a->setSubTickPen(QPen(text, 0));
            a->setTickLabelColor(text);
            a->setLabelColor(text);
        }
        if (yName_)
            yName_->setColour(text);
        for (const Trace &t : traces_) {
            if (isTransparent(t.colour))
                t.graph->setPen(Qt::NoPen);
            else
                t.graph->setPen(QPen(colour(t.colour), penWidthOfPlotStyle(t.plotStyle),
                                     penStyleOfLineStyle(t.lineStyle)));
        }
        marker_->setPen(QPen(text, 0));
        // Look changes do not touch the data, but a repaint is still needed to show them.
        requestFlush();
    }

    StripPlot *plot_ = nullptr;
    QCPItemStraightLine *marker_ = nullptr;
    YAxisName *yName_ = nullptr;
    std::vector<Trace> traces_;
    // Fields below are set by configure() and the setters, then read by sync() and applyLook().
    std::vector<double> ring_;   // pps_ slots of one value per trace; point i is in slot i % pps_
    long long total_ = 0;        // points appended since the last clear
    // Default until configure() reads "pointsPerScreen".
    int pps_ = 200;
    int scroll_ = SCROLL_CONTINUOUS;
    int grid_ = 0xC0C0C0;
    int plotBg_ = 0xFFFFFF;
    int attr1098_ = 0;
    double yMin_ = -10.0, yMax_ = 10.0;
    bool yAuto_ = false;
    // Starts true so the first repaint builds the data.
    bool dirty_ = true;
    // True while one flush is posted and not yet run.
    bool flushQueued_ = false;
    long long replots_ = 0;
};

namespace {
// Registered when the program starts (ui_core.h, registerBuiltinKinds).
const bool stripChartRegistered = (registerKindOf<StripChartControl>("stripchart"), true);
}  // namespace

namespace probe {
// A nonzero result from the lookup is passed on unchanged; otherwise the control answers for
// itself.
int stripChartData(int panel, int control, int trace, std::vector<double> *keys, std::vector<double> *values) {
    StripChartControl *s = nullptr;
    if (const int r = lookupControlOf(panel, control, &s))
        return r;
    return s->shownData(trace, keys, values);
}
int stripChartMarker(int panel, int control, double *x) {
    StripChartControl *s = nullptr;
    if (const int r = lookupControlOf(panel, control, &s))
        return r;
    // 1 when the marker is visible, 0 when hidden; *x is set either way.
    return s->markerShown(x) ? 1 : 0;
}
// A failed lookup returns its negative code as the count.
long long stripChartReplots(int panel, int control) {
    StripChartControl *s = nullptr;
    if (const int r = lookupControlOf(panel, control, &s))
        return r;
    return s->replotCount();
}
int stripChartRedraw(int panel, int control) {
    StripChartControl *s = nullptr;
    if (const int r = lookupControlOf(panel, control, &s))
        return r;
    s->redrawNow();
    return UIE_NoError;
}
}  // namespace probe

}  // namespace r6tui

using namespace r6tui;

// Arguments are checked only after the control is found, so a bad handle or id reports its own
// code before UIE_BadValue.
int PlotStripChart(int panel, int control, const double *values, int count, int skip) {
    StripChartControl *s = nullptr;
    if (const int r = lookupControlOf(panel, control, &s))
        return r;
    if (!values || count <= 0 || skip < 0)
        return UIE_BadValue;
    return s->plot(values, count, skip);
}

// Points plotted after this start again at index 0 and slot 0.
int ClearStripChart(int panel, int control) {
    StripChartControl *s = nullptr;
    if (const int r = lookupControlOf(panel, control, &s))
        return r;
    s->clear();
    return UIE_NoError;
}
