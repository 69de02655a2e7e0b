// Kind "graph": plots of y against x drawn with QCustomPlot, cursor 1 snapping
// to the points of its plot by index, rectangle zoom with Ctrl + left button
// and zoom out with Ctrl + right button. Program calls raise no event; the
// user's cursor placements commit (1) and the user's zooms raise event 40.
//
// Drawing: the curves live on the plot's main layer; the cursor lines on a
// buffered layer of their own beneath it and the zoom rectangle on the
// overlay layer, so that moving the cursor or dragging the rectangle redraws
// only that layer. The cursor is a thin dashed cross in a shade of its
// colour (plot_style.h) under the curves: a curve it crosses stays whole, on
// screen as on paper, and a curve of the cursor's own colour is told from it.
#include "platform/ui/graph_probe.h"
#include "platform/ui/json_keys.h"
#include "platform/ui/plot_style.h"
#include "platform/ui/ui_core.h"

#include <qcustomplot.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace r6tui {

namespace {

constexpr int kMinZoomPixels = 3;       // a smaller rectangle is taken as a click
constexpr const char *kCursorLayer = "cursor";

struct Extent {
    bool any = false;
    double lo = 0.0, hi = 0.0;
    void add(double v) {
        if (!std::isfinite(v))
            return;
        if (!any) {
            lo = hi = v;
            any = true;
        } else {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    void add(const Extent &e) {
        if (e.any) {
            add(e.lo);
            add(e.hi);
        }
    }
};

// One plot: the points as the program gave them (the cursor indexes these)
// and the curve drawn from them.
struct Plot {
    int handle = 0;
    QCPGraph *graph = nullptr;
    std::vector<double> x, y;
    Extent xExtent, yExtent;
    int plotStyle = 0, pointStyle = 0, lineStyle = 0, pointFrequency = 1, colour = 0;
};

struct Ranges {
    QCPRange x, y;
};

// Cursor 1: a vertical and a horizontal line through its point, each
// spanning the plot area.
class CursorCross : public QCPLayerable {
public:
    CursorCross(QCustomPlot *plot, const QString &layer) : QCPLayerable(plot, layer) {}

    void place(bool onX, double x, bool onY, double y) {
        onX_ = onX;
        onY_ = onY;
        x_ = x;
        y_ = y;
    }
    // No colour (an invalid one) draws nothing.
    void setColour(const QColor &c) { colour_ = c; }

protected:
    QRect clipRect() const override { return parentPlot()->axisRect()->rect(); }
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override {
        applyAntialiasingHint(painter, false, QCP::aeItems);   // crisp one-pixel lines
    }
    void draw(QCPPainter *painter) override {
        if (!colour_.isValid() || !(onX_ || onY_))
            return;
        const QRect area = clipRect();
        QPen pen(colour_, 1, Qt::CustomDashLine);
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({kDash, kGap});
        painter->setPen(pen);
        if (onX_) {
            const double px = std::round(parentPlot()->xAxis->coordToPixel(x_));
            if (std::isfinite(px))
                painter->drawLine(QLineF(px, area.top(), px, area.bottom() + 1));
        }
        if (onY_) {
            const double py = std::round(parentPlot()->yAxis->coordToPixel(y_));
            if (std::isfinite(py))
                painter->drawLine(QLineF(area.left(), py, area.right() + 1, py));
        }
    }

private:
    static constexpr double kDash = 6, kGap = 3;
    bool onX_ = false, onY_ = false;
    double x_ = 0, y_ = 0;
    QColor colour_;
};

class GraphControl;

class GraphWidget : public QCustomPlot {
public:
    GraphWidget(QWidget *parent, GraphControl *owner) : QCustomPlot(parent), owner_(owner) {}
    // True after a plot was added or removed, until the next whole replot.
    using QCustomPlot::hasInvalidatedPaintBuffers;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }
    void wheelEvent(QWheelEvent *e) override { e->ignore(); }
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    GraphControl *owner_;
};

class GraphControl : public Control {
public:
    using Control::Control;

    void create(QWidget *parent) override {
        plot_ = new GraphWidget(parent, this);
        plot_->setFocusPolicy(Qt::StrongFocus);   // a click or Tab, then the arrow keys
        plot_->setAttribute(Qt::WA_OpaquePaintEvent, false);   // the panel shows around the plot area
        plot_->setAutoAddPlottableToLegend(false);
        plot_->setPlottingHint(QCP::phFastPolylines, true);
        plot_->setInteractions(QCP::Interactions());
        plot_->setSelectionRectMode(QCP::srmNone);
        plot_->addLayer(QString::fromLatin1(kCursorLayer), plot_->layer(QStringLiteral("main")),
                        QCustomPlot::limBelow);
        cursorLayer_ = plot_->layer(QString::fromLatin1(kCursorLayer));
        cursorLayer_->setMode(QCPLayer::lmBuffered);
        overlayLayer_ = plot_->layer(QStringLiteral("overlay"));
        overlayLayer_->setMode(QCPLayer::lmBuffered);

        cross_ = new CursorCross(plot_, QString::fromLatin1(kCursorLayer));

        QObject::connect(plot_, &QCustomPlot::beforeReplot, [this] { ++replots_; });

        zoomRect_ = new QCPItemRect(plot_);
        zoomRect_->setLayer(overlayLayer_);
        zoomRect_->setSelectable(false);
        zoomRect_->setClipToAxisRect(false);
        zoomRect_->topLeft->setType(QCPItemPosition::ptAbsolute);
        zoomRect_->bottomRight->setType(QCPItemPosition::ptAbsolute);
        zoomRect_->setPen(QPen(QColor(80, 80, 80), 1, Qt::DashLine));
        zoomRect_->setBrush(QColor(120, 120, 220, 50));
        zoomRect_->setVisible(false);
        setBody(plot_);
    }

    QStringList ownKeys() const override {
        return {QStringLiteral("xLabel"),      QStringLiteral("yLabel"),       QStringLiteral("xMin"),
                QStringLiteral("xMax"),        QStringLiteral("yMin"),         QStringLiteral("yMax"),
                QStringLiteral("grid"),        QStringLiteral("gridColor"),    QStringLiteral("plotBackground"),
                QStringLiteral("cursorColor"), QStringLiteral("cursorMode"),   QStringLiteral("zoom"),
                QStringLiteral("zoomStyle"),   QStringLiteral("yAxisWidth")};
    }

    bool configure(const QJsonObject &json, LoadContext &ctx) override {
        QString xLabel, yLabel;
        int yAxisWidth = 0;
        double xMin = NAN, xMax = NAN, yMin = NAN, yMax = NAN;
        if (!json::optString(json, "xLabel", &xLabel, ctx) || !json::optString(json, "yLabel", &yLabel, ctx) ||
            !json::optDouble(json, "xMin", &xMin, ctx) || !json::optDouble(json, "xMax", &xMax, ctx) ||
            !json::optDouble(json, "yMin", &yMin, ctx) || !json::optDouble(json, "yMax", &yMax, ctx) ||
            !json::optBool(json, "grid", &grid_, ctx) || !json::optColour(json, "gridColor", &gridColour_, ctx) ||
            !json::optColour(json, "plotBackground", &plotBackground_, ctx) ||
            !json::optColour(json, "cursorColor", &cursorColour_, ctx) ||
            !json::optChoice(json, "cursorMode", &hasCursor_, {{"snap", true}, {"none", false}}, ctx) ||
            !json::optBool(json, "zoom", &zoom_, ctx) ||
            !json::optInt(json, "zoomStyle", &zoomStyle_, ctx) ||
            !json::optIntIn(json, "yAxisWidth", &yAxisWidth, 0, 1000, ctx))
            return false;
        const double limits[2][2] = {{xMin, xMax}, {yMin, yMax}};
        for (int a : {VAL_XAXIS, VAL_LEFT_YAXIS}) {
            const double lo = limits[a][0], hi = limits[a][1];
            if (std::isnan(lo) && std::isnan(hi))
                continue;
            if (!(std::isfinite(lo) && std::isfinite(hi) && lo < hi && QCPRange::validRange(lo, hi))) {
                ctx.error = QStringLiteral("\"%1Min\" and \"%1Max\" must both be given, min below max")
                                .arg(a == VAL_XAXIS ? QLatin1Char('x') : QLatin1Char('y'));
                return false;
            }
            mode_[a] = VAL_MANUAL;
            axis(a)->setRange(lo, hi);
        }
        xLabel_ = xLabel;
        plot_->xAxis->setLabel(xLabel);
        // A fixed room for the Y axis lines up the plot areas of graphs
        // stacked one above the other, whatever their tick labels.
        if (yAxisWidth > 0)
            yName_ = fixYAxisRoom(plot_, yAxisWidth, yLabel);
        else
            yLabel_ = yLabel;
        plot_->yAxis->setLabel(yLabel_);
        return true;
    }

    LabelPos defaultLabelPos() const override { return LabelPos::Top; }

    void finishLoad() override {
        Control::finishLoad();
        applyLook();
        fitText(plot_->height());
        plot_->replot(QCustomPlot::rpQueuedReplot);
    }

    // Text is drawn whole or not at all: below the height that holds the X
    // axis's tick labels and name under the top margin and one whole Y tick
    // label, the graph leaves out the tick labels and axis names (a Y name of
    // its own room also goes where it is longer than the graph is high,
    // YAxisName::box) and its plot area alone takes the height.
    void fitText(int height) {
        QCPAxis *x = plot_->xAxis, *y = plot_->yAxis;
        QCPAxisRect *r = plot_->axisRect();
        if (textShown_)
            leastMargins_ = r->minimumMargins();
        const QMargins least = leastMargins_;
        int below = x->padding() + std::max(0, x->tickLengthOut()) + x->tickLabelPadding() +
                    QFontMetrics(x->tickLabelFont()).height();
        if (!xLabel_.isEmpty())
            below += x->labelPadding() + QFontMetrics(x->labelFont()).height();
        const bool room =
            height >= least.top() + std::max(least.bottom(), below) + QFontMetrics(y->tickLabelFont()).height();
        if (room == textShown_)
            return;
        textShown_ = room;
        x->setTickLabels(room);
        y->setTickLabels(room);
        x->setLabel(room ? xLabel_ : QString());
        if (!yName_)
            y->setLabel(room ? yLabel_ : QString());
        r->setMinimumMargins(room ? least : QMargins(least.left(), 0, least.right(), 0));
    }

    // ---- attributes ----------------------------------------------------------------
    int setOwnAttribute(int attribute, const Arg &value) override {
        int v = 0;
        switch (attribute) {
        case ATTR_GRID_COLOR:
        case ATTR_PLOT_BGCOLOR:
        case ATTR_ENABLE_ZOOM_AND_PAN:
        case ATTR_ZOOM_STYLE:
            if (!value.toInt(&v))
                return UIE_BadValue;
            break;
        default:
            return kNotMine;
        }
        switch (attribute) {
        case ATTR_GRID_COLOR:
            gridColour_ = v;
            applyLook();
            break;
        case ATTR_PLOT_BGCOLOR:
            plotBackground_ = v;
            applyLook();
            break;
        case ATTR_ENABLE_ZOOM_AND_PAN:
            zoom_ = v != 0;
            if (!zoom_)
                cancelRubberBand();
            return UIE_NoError;
        case ATTR_ZOOM_STYLE:
            if (v != VAL_ZOOM_X_ONLY && v != VAL_ZOOM_TO_RECT)
                return UIE_BadValue;
            zoomStyle_ = v;
            return UIE_NoError;
        }
        plot_->replot(QCustomPlot::rpQueuedReplot);
        return UIE_NoError;
    }

    int getOwnAttribute(int attribute, Arg::Type want, Arg *out) const override {
        int v = 0;
        switch (attribute) {
        case ATTR_GRID_COLOR: v = gridColour_; break;
        case ATTR_PLOT_BGCOLOR: v = plotBackground_; break;
        case ATTR_ENABLE_ZOOM_AND_PAN: v = zoom_ ? 1 : 0; break;
        case ATTR_ZOOM_STYLE: v = zoomStyle_; break;
        default: return kNotMine;
        }
        if (want == Arg::Text)
            return UIE_BadValue;
        *out = want == Arg::Int ? Arg::ofInt(v) : Arg::ofDouble(v);
        return UIE_NoError;
    }

    // ---- axis scaling -----------------------------------------------------------------
    int setAxisScaling(int a, int mode, double min, double max) override {
        if (mode == VAL_MANUAL) {
            if (!QCPRange::validRange(min, max))
                return UIE_BadValue;
            axis(a)->setRange(min, max);
        } else if (a == VAL_XAXIS) {
            history_.clear();   // back to the whole data: earlier zooms are gone
        }
        mode_[a] = mode;
        autoscale();
        showCursor();
        plot_->replot(QCustomPlot::rpQueuedReplot);
        return UIE_NoError;
    }

    int getAxisScaling(int a, int *mode, double *min, double *max) const override {
        const QCPRange r = axis(a)->range();
        *mode = mode_[a];
        *min = r.lower;
        *max = r.upper;
        return UIE_NoError;
    }

    // ---- plots ------------------------------------------------------------------------------
    int plotXY(const double *x, const double *y, int count, int plotStyle, int pointStyle, int lineStyle,
               int pointFrequency, int colour) {
        Plot p;
        p.handle = nextHandle_;
        p.x.assign(x, x + count);
        p.y.assign(y, y + count);
        p.plotStyle = plotStyle;
        p.pointStyle = pointStyle;
        p.lineStyle = lineStyle;
        p.pointFrequency = pointFrequency;
        p.colour = colour;
        // The drawn curve: points of finite x only, infinite y drawn as a gap.
        QVector<QCPGraphData> data;
        data.reserve(count);
        bool sorted = true;
        double last = -std::numeric_limits<double>::infinity();
        for (int i = 0; i < count; ++i) {
            const double kx = x[i];
            if (!std::isfinite(kx)) {
                // A point that cannot be placed breaks the line there.
                if (!data.isEmpty() && !std::isnan(data.back().value))
                    data.append(QCPGraphData(last, std::numeric_limits<double>::quiet_NaN()));
                continue;
            }
            double vy = y[i];
            if (!std::isfinite(vy))
                vy = std::numeric_limits<double>::quiet_NaN();
            if (kx < last)
                sorted = false;
            last = kx;
            data.append(QCPGraphData(kx, vy));
            p.xExtent.add(kx);
            p.yExtent.add(vy);
        }
        p.graph = plot_->addGraph(plot_->xAxis, plot_->yAxis);
        if (!p.graph)
            return UIE_BadValue;
        ++nextHandle_;
        p.graph->setSelectable(QCP::stNone);
        p.graph->setAdaptiveSampling(true);
        p.graph->setLineStyle(QCPGraph::lsLine);
        p.graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
        p.graph->setPen(penOf(p));
        p.graph->data()->set(data, sorted);
        const int handle = p.handle;
        plots_.emplace(handle, std::move(p));
        if (hasCursor_ && !plots_.count(cursorPlot_)) {
            cursorPlot_ = handle;
            cursorIndex_ = 0;
        }
        autoscale();
        showCursor();
        plot_->replot(QCustomPlot::rpQueuedReplot);
        return handle;
    }

    int deletePlot(int handle) {
        if (handle == -1) {
            for (auto &entry : plots_)
                plot_->removeGraph(entry.second.graph);
            plots_.clear();
        } else {
            auto it = plots_.find(handle);
            if (it == plots_.end())
                return UIE_BadValue;
            plot_->removeGraph(it->second.graph);
            plots_.erase(it);
        }
        history_.clear();
        if (!plots_.count(cursorPlot_)) {
            // The cursor goes to the first plot left, at the nearest index it had.
            cursorPlot_ = plots_.empty() ? 0 : plots_.begin()->first;
            if (cursorPlot_)
                cursorIndex_ = std::min(cursorIndex_, static_cast<int>(plots_.begin()->second.x.size()) - 1);
            else
                cursorIndex_ = 0;
        }
        autoscale();
        showCursor();
        plot_->replot(QCustomPlot::rpQueuedReplot);
        return UIE_NoError;
    }

    // ---- cursor 1 ------------------------------------------------------------------------------
    bool validCursor(int cursor) const { return hasCursor_ && cursor == 1; }

    int setCursorIndex(int plot, int index) {
        auto it = plots_.find(plot);
        if (it == plots_.end())
            return UIE_BadValue;
        if (index < 0 || index >= static_cast<int>(it->second.x.size()))
            return UIE_BadIndex;
        cursorPlot_ = plot;
        cursorIndex_ = index;
        showCursor();
        return UIE_NoError;
    }

    bool cursorIndex(int *plot, int *index) const {
        if (!plots_.count(cursorPlot_))
            return false;
        *plot = cursorPlot_;
        *index = cursorIndex_;
        return true;
    }

    long long replots() const { return replots_; }
    int cursorColour() const { return cursorColour_; }
    void setCursorColour(int rgb) {
        cursorColour_ = rgb;
        applyCursorPen();
        showCursor();
    }

    // ---- user input --------------------------------------------------------------------------
    void mousePress(QMouseEvent *e) {
        cancelRubberBand();
        if (!takesInput() || mode() != VAL_HOT)
            return;
        plot_->setFocus(Qt::MouseFocusReason);
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        if (zoom_ && ctrl && e->button() == Qt::LeftButton) {
            dragging_ = true;
            dragFrom_ = clampToPlotArea(e->pos());
            showRubberBand(dragFrom_);
        } else if (zoom_ && ctrl && e->button() == Qt::RightButton) {
            zoomOutPending_ = true;
        } else if (e->button() == Qt::LeftButton) {
            placeCursorAt(e->pos());
        }
    }

    void mouseMove(QMouseEvent *e) {
        if (dragging_)
            showRubberBand(clampToPlotArea(e->pos()));
    }

    void mouseRelease(QMouseEvent *e) {
        const bool usable = zoom_ && takesInput();
        if (dragging_ && e->button() == Qt::LeftButton) {
            const QPoint to = clampToPlotArea(e->pos());
            cancelRubberBand();
            if (usable)
                zoomTo(QRect(dragFrom_, to).normalized());
        } else if (zoomOutPending_ && e->button() == Qt::RightButton) {
            zoomOutPending_ = false;
            if (usable)
                zoomOut();
        }
    }

    bool key(QKeyEvent *e) {
        if (!takesInput() || mode() != VAL_HOT || !hasCursor_)
            return false;
        int step = 0;
        if (e->key() == Qt::Key_Left)
            step = -1;
        else if (e->key() == Qt::Key_Right)
            step = 1;
        else
            return false;
        auto it = plots_.find(cursorPlot_);
        if (it == plots_.end())
            return true;
        const int n = static_cast<int>(it->second.x.size());
        const int next = std::clamp(cursorIndex_ + step, 0, n - 1);
        if (next != cursorIndex_) {
            cursorIndex_ = next;
            showCursor();
            commit();
        }
        return true;
    }

    void cancelRubberBand() {
        dragging_ = false;
        zoomOutPending_ = false;
        if (zoomRect_ && zoomRect_->visible()) {
            zoomRect_->setVisible(false);
            overlayLayer_->replot();
        }
    }

    void drawVeil(QPainter &painter) {
        if (plot_->isEnabled())
            return;
        QColor veil = plot_->palette().color(QPalette::Window);
        veil.setAlpha(140);
        painter.fillRect(plot_->rect(), veil);
    }

private:

    QCPAxis *axis(int a) const { return a == VAL_XAXIS ? plot_->xAxis : plot_->yAxis; }

    QPen penOf(const Plot &p) const {
        QPen pen(toQColor(p.colour), penWidthOfPlotStyle(p.plotStyle), penStyleOfLineStyle(p.lineStyle));
        if (isTransparent(p.colour))
            pen.setStyle(Qt::NoPen);
        return pen;
    }

    void applyCursorPen() {
        if (isTransparent(cursorColour_)) {
            cross_->setColour(QColor());
            return;
        }
        const QColor area = isTransparent(plotBackground_) ? plot_->palette().color(QPalette::Window)
                                                           : toQColor(plotBackground_);
        cross_->setColour(cursorShade(toQColor(cursorColour_), area));
    }

    void applyLook() {
        for (QCPAxis *a : {plot_->xAxis, plot_->yAxis}) {
            QPen pen(toQColor(gridColour_), 1, Qt::DotLine);
            a->grid()->setVisible(grid_ && !isTransparent(gridColour_));
            a->grid()->setPen(pen);
            a->grid()->setZeroLinePen(pen);
            const QColor text = toQColor(textColour_);
            a->setLabelColor(text);
            a->setTickLabelColor(text);
        }
        if (yName_)
            yName_->setColour(toQColor(textColour_));
        plot_->axisRect()->setBackground(isTransparent(plotBackground_) ? QBrush(Qt::NoBrush)
                                                                      : QBrush(toQColor(plotBackground_)));
        // Around the plot area the panel shows through unless a background is given.
        plot_->setBackground(isTransparent(textBackground_) ? QBrush(Qt::NoBrush)
                                                            : QBrush(toQColor(textBackground_)));
        applyCursorPen();
    }

    void applyColours() override {
        Control::applyColours();
        if (plot_)
            applyLook();
    }

    // Axes in autoscale mode span the finite values of every plot.
    void autoscale() {
        for (int a : {VAL_XAXIS, VAL_LEFT_YAXIS}) {
            if (mode_[a] != VAL_AUTOSCALE)
                continue;
            Extent e;
            for (const auto &entry : plots_)
                e.add(a == VAL_XAXIS ? entry.second.xExtent : entry.second.yExtent);
            if (!e.any)
                continue;
            QCPRange r = widened(e.lo, e.hi);
            if (QCPRange::validRange(r))
                axis(a)->setRange(r);
        }
    }

    // A range of zero width (one point, a constant signal) is widened around
    // its value.
    static QCPRange widened(double lo, double hi) {
        if (lo < hi)
            return QCPRange(lo, hi);
        const double pad = lo == 0.0 ? 0.5 : std::fabs(lo) * 0.05;
        return QCPRange(lo - pad, hi + pad);
    }

    void showCursor() {
        bool onX = false, onY = false;
        double x = 0.0, y = 0.0;
        auto it = plots_.find(cursorPlot_);
        if (hasCursor_ && it != plots_.end() && cursorIndex_ >= 0 &&
            cursorIndex_ < static_cast<int>(it->second.x.size())) {
            x = it->second.x[cursorIndex_];
            y = it->second.y[cursorIndex_];
            onX = std::isfinite(x);
            onY = onX && std::isfinite(y);
        }
        cross_->place(onX, x, onY, y);
        // The cursor's layer alone is redrawn only over valid buffers; after a
        // plot was added or removed that would replot everything at once, so
        // the whole plot is drawn once at the next pass instead.
        if (plot_->hasInvalidatedPaintBuffers())
            plot_->replot(QCustomPlot::rpQueuedReplot);
        else
            cursorLayer_->replot();
    }

    QPoint clampToPlotArea(const QPoint &p) const {
        const QRect r = plot_->axisRect()->rect();
        return QPoint(std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom()));
    }

    // A click puts cursor 1 on the point of its plot nearest by X (ties: the
    // nearest by Y), and commits.
    void placeCursorAt(const QPoint &at) {
        if (!hasCursor_ || plots_.empty())
            return;
        auto it = plots_.find(cursorPlot_);
        if (it == plots_.end())
            it = plots_.begin();
        const Plot &p = it->second;
        const double wantX = plot_->xAxis->pixelToCoord(at.x());
        const double wantY = plot_->yAxis->pixelToCoord(at.y());
        int best = -1;
        double bestDx = 0.0, bestDy = 0.0;
        const int n = static_cast<int>(p.x.size());
        for (int i = 0; i < n; ++i) {
            const double x = p.x[i];
            if (!std::isfinite(x))
                continue;
            const double dx = std::fabs(x - wantX);
            const double dy = std::isfinite(p.y[i]) ? std::fabs(p.y[i] - wantY)
                                                    : std::numeric_limits<double>::infinity();
            if (best < 0 || dx < bestDx || (dx == bestDx && dy < bestDy)) {
                best = i;
                bestDx = dx;
                bestDy = dy;
            }
        }
        if (best < 0)
            return;   // no point can be shown
        cursorPlot_ = it->first;
        cursorIndex_ = best;
        showCursor();
        commit();
    }

    void showRubberBand(const QPoint &to) {
        zoomRect_->topLeft->setCoords(std::min(dragFrom_.x(), to.x()), std::min(dragFrom_.y(), to.y()));
        zoomRect_->bottomRight->setCoords(std::max(dragFrom_.x(), to.x()), std::max(dragFrom_.y(), to.y()));
        zoomRect_->setVisible(true);
        overlayLayer_->replot();
    }

    void zoomTo(const QRect &r) {
        const bool withY = zoomStyle_ == VAL_ZOOM_TO_RECT;
        if (r.width() < kMinZoomPixels || (withY && r.height() < kMinZoomPixels))
            return;
        const Ranges before{plot_->xAxis->range(), plot_->yAxis->range()};
        QCPRange x(plot_->xAxis->pixelToCoord(r.left()), plot_->xAxis->pixelToCoord(r.right()));
        QCPRange y(plot_->yAxis->pixelToCoord(r.bottom()), plot_->yAxis->pixelToCoord(r.top()));
        x.normalize();
        y.normalize();
        if (!QCPRange::validRange(x) || (withY && !QCPRange::validRange(y)))
            return;
        history_.push_back(before);
        plot_->xAxis->setRange(x);
        mode_[VAL_XAXIS] = VAL_MANUAL;
        if (withY) {
            plot_->yAxis->setRange(y);
            mode_[VAL_LEFT_YAXIS] = VAL_MANUAL;
        }
        userZoomed();
    }

    // Back to the ranges before the last zoom; with none left, the X axis
    // spans the whole data.
    void zoomOut() {
        const Ranges now{plot_->xAxis->range(), plot_->yAxis->range()};
        Ranges to = now;
        if (!history_.empty()) {
            to = history_.back();
            history_.pop_back();
        } else {
            Extent e;
            for (const auto &entry : plots_)
                e.add(entry.second.xExtent);
            if (!e.any)
                return;
            to.x = widened(e.lo, e.hi);
        }
        if (!QCPRange::validRange(to.x) || !QCPRange::validRange(to.y))
            return;
        if (to.x == now.x && to.y == now.y)
            return;
        plot_->xAxis->setRange(to.x);
        plot_->yAxis->setRange(to.y);
        mode_[VAL_XAXIS] = VAL_MANUAL;
        if (to.y != now.y)
            mode_[VAL_LEFT_YAXIS] = VAL_MANUAL;
        userZoomed();
    }

    void userZoomed() {
        plot_->replot(QCustomPlot::rpQueuedReplot);
        postEvent(Event{EVENT_ZOOM, panel_->handle(), id_, 0, 0});
    }

    GraphWidget *plot_ = nullptr;
    QCPLayer *cursorLayer_ = nullptr, *overlayLayer_ = nullptr;
    CursorCross *cross_ = nullptr;
    YAxisName *yName_ = nullptr;
    QString xLabel_, yLabel_;   // the axis names of the panel file (yLabel_ without a room of its own)
    bool textShown_ = true;
    QMargins leastMargins_;     // the plot area's least margins while the text is shown
    QCPItemRect *zoomRect_ = nullptr;
    std::map<int, Plot> plots_;
    int nextHandle_ = 1;
    int mode_[2] = {VAL_AUTOSCALE, VAL_AUTOSCALE};
    std::vector<Ranges> history_;
    bool hasCursor_ = true;
    int cursorPlot_ = 0, cursorIndex_ = 0;
    int cursorColour_ = 0x000000;
    int gridColour_ = 0xC0C0C0;
    int plotBackground_ = 0xFFFFFF;
    bool grid_ = true;
    bool zoom_ = false;
    int zoomStyle_ = VAL_ZOOM_TO_RECT;
    bool dragging_ = false, zoomOutPending_ = false;
    QPoint dragFrom_;
    long long replots_ = 0;
};

void GraphWidget::mousePressEvent(QMouseEvent *e) {
    owner_->mousePress(e);
    e->accept();
}
void GraphWidget::mouseMoveEvent(QMouseEvent *e) {
    owner_->mouseMove(e);
    e->accept();
}
void GraphWidget::mouseReleaseEvent(QMouseEvent *e) {
    owner_->mouseRelease(e);
    e->accept();
}
void GraphWidget::changeEvent(QEvent *e) {
    QCustomPlot::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        owner_->cancelRubberBand();   // a dimmed graph gets no release
        update();
    }
}
// A graph squeezed to nothing (a splitter moved onto it) is neither laid out
// nor drawn and keeps the buffers of its last size: no buffer of no pixels is
// made, which could not be painted into.
void GraphWidget::resizeEvent(QResizeEvent *e) {
    if (e->size().isEmpty()) {
        QWidget::resizeEvent(e);
        return;
    }
    owner_->fitText(e->size().height());
    QCustomPlot::resizeEvent(e);
}
void GraphWidget::keyPressEvent(QKeyEvent *e) {
    if (owner_->key(e))
        e->accept();
    else
        QCustomPlot::keyPressEvent(e);
}

// On screen the plot's layer buffers are shown; rendered elsewhere (a print,
// a panel image) the plot is drawn afresh onto the target, so that the page
// holds what the plot shows now, as vectors.
void GraphWidget::paintEvent(QPaintEvent *e) {
    const bool rendered = renderingPanel();
    if (size().isEmpty())
        return;
    // A plot added or removed since the last replot: the buffers are drawn
    // now, so that a paint before the queued replot (a panel image, a print)
    // shows the graph as it stands.
    if (hasInvalidatedPaintBuffers())
        replot(QCustomPlot::rpQueuedRefresh);
    if (rendered) {
        QCPPainter painter(this);
        if (!painter.isActive())
            return;
        // On paper and in a PDF file every line keeps its width, scaled with
        // the page: none is drawn as the device's thinnest line, which the
        // plot uses for one-pixel lines on a raster.
        const QPaintEngine *engine = painter.paintEngine();
        if (engine && engine->type() != QPaintEngine::Raster) {
            painter.setMode(QCPPainter::pmVectorized);
            painter.setMode(QCPPainter::pmNonCosmetic);
        }
        toPainter(&painter, width(), height());
        owner_->drawVeil(painter);
        return;
    }
    QCustomPlot::paintEvent(e);
    if (!isEnabled()) {
        QPainter painter(this);
        owner_->drawVeil(painter);
    }
}

GraphControl *graphOf(int panel, int control, int *result) {
    GraphControl *g = nullptr;
    *result = lookupControlOf(panel, control, &g);
    return g;
}

// The graph of a cursor call, with a cursor it has; null with the error in
// *result otherwise.
GraphControl *cursorGraphOf(int panel, int control, int cursor, int *result) {
    GraphControl *g = graphOf(panel, control, result);
    if (g && !g->validCursor(cursor)) {
        *result = UIE_BadValue;
        return nullptr;
    }
    return g;
}

// As cursorGraphOf, for an attribute of the cursor (its colour, the one it has).
GraphControl *cursorAttributeOf(int panel, int control, int cursor, int attribute, int *result) {
    GraphControl *g = cursorGraphOf(panel, control, cursor, result);
    if (g && attribute != ATTR_CURSOR_COLOR) {
        *result = UIE_BadAttribute;
        return nullptr;
    }
    return g;
}

}  // namespace

long long probe::graphReplots(int panel, int control) {
    int r = 0;
    GraphControl *g = graphOf(panel, control, &r);
    return g ? g->replots() : r;
}

int probe::yAxisLayout(int panel, int control, YAxisLayout *out) {
    Control *c = nullptr;
    if (const int r = lookupControl(panel, control, &c))
        return r;
    auto *plot = qobject_cast<QCustomPlot *>(c->body());
    if (!plot)
        return UIE_BadControl;
    plot->replot(QCustomPlot::rpQueuedRefresh);   // laid out as it stands
    *out = YAxisLayout{};
    const QRect area = plot->axisRect()->rect();
    out->plotArea[0] = area.x();
    out->plotArea[1] = area.y();
    out->plotArea[2] = area.width();
    out->plotArea[3] = area.height();
    out->labelPoints = plot->yAxis->tickLabelFont().pointSizeF();
    out->xTickLabels = plot->xAxis->tickLabels();
    out->yTickLabels = plot->yAxis->tickLabels();
    if (auto *t = dynamic_cast<FittedTicker *>(plot->yAxis->ticker().data())) {
        out->labelRoom = t->labelRoom();
        out->widestLabel = t->widest();
        const QRect b = t->name() ? t->name()->box().toAlignedRect() : QRect();
        if (!b.isEmpty()) {
            out->nameBox[0] = b.x();
            out->nameBox[1] = b.y();
            out->nameBox[2] = b.width();
            out->nameBox[3] = b.height();
        }
    }
    return UIE_NoError;
}

namespace {
// Registered when the program starts (ui_core.h, registerBuiltinKinds).
const bool graphRegistered = (registerKindOf<GraphControl>("graph"), true);
}  // namespace

}  // namespace r6tui

using namespace r6tui;

int PlotXY(int panel, int control, const double *x, const double *y, int count, int xType, int yType,
           int plotStyle, int pointStyle, int lineStyle, int pointFrequency, int colour) {
    int r = 0;
    GraphControl *g = graphOf(panel, control, &r);
    if (!g)
        return r;
    if (!x || !y || count < 1 || xType != VAL_DOUBLE || yType != VAL_DOUBLE || pointFrequency < 1)
        return UIE_BadValue;
    return g->plotXY(x, y, count, plotStyle, pointStyle, lineStyle, pointFrequency, colour);
}

int DeleteGraphPlot(int panel, int control, int plot, int refresh) {
    (void)refresh;   // the graph is redrawn at the next pass of the window system either way
    int r = 0;
    GraphControl *g = graphOf(panel, control, &r);
    if (!g)
        return r;
    if (plot != VAL_ALL_PLOTS && plot <= 0)
        return UIE_BadValue;
    return g->deletePlot(plot);
}

int SetGraphCursorIndex(int panel, int control, int cursor, int plot, int index) {
    int r = 0;
    GraphControl *g = cursorGraphOf(panel, control, cursor, &r);
    if (!g)
        return r;
    return g->setCursorIndex(plot, index);
}

int GetGraphCursorIndex(int panel, int control, int cursor, int *plot, int *index) {
    // A failed read gives plot 0 and index 0, never an index a caller could
    // use beyond its data.
    if (plot)
        *plot = 0;
    if (index)
        *index = 0;
    int r = 0;
    GraphControl *g = cursorGraphOf(panel, control, cursor, &r);
    if (!g)
        return r;
    int p = 0, i = 0;
    if (!g->cursorIndex(&p, &i))
        return UIE_BadValue;
    if (plot)
        *plot = p;
    if (index)
        *index = i;
    return UIE_NoError;
}

int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value) {
    int r = 0;
    GraphControl *g = cursorAttributeOf(panel, control, cursor, attribute, &r);
    if (!g)
        return r;
    g->setCursorColour(value);
    return UIE_NoError;
}

int GetCursorAttribute(int panel, int control, int cursor, int attribute, int *value) {
    int r = 0;
    GraphControl *g = cursorAttributeOf(panel, control, cursor, attribute, &r);
    if (!g)
        return r;
    if (!value)
        return UIE_BadValue;
    *value = g->cursorColour();
    return UIE_NoError;
}
