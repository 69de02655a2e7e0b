// Look of plotted lines, shared by strip charts and graphs; the fixed room of
// a Y axis that lines up plots stacked one above the other.
#pragma once

#include <qcustomplot.h>

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace r6tui {

// Plot style 5 is a fat line, any other a thin one.
enum { VAL_THIN_LINE = 0, VAL_FAT_LINE = 5 };
inline int penWidthOfPlotStyle(int plotStyle) { return plotStyle == VAL_FAT_LINE ? 3 : 1; }

// Line styles 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; others solid.
inline Qt::PenStyle penStyleOfLineStyle(int lineStyle) {
    switch (lineStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// ---- fixed Y axis room ---------------------------------------------------------------------
//
// Plots stacked one above the other line up when their Y axes take the same
// room, whatever their tick labels. In that room the axis name stands at the
// left edge, turned a quarter, at a place that does not depend on the tick
// labels; the tick labels take the rest, in a smaller font when the widest
// would not fit.

constexpr int kYNameInset = 2;      // pixels from the plot's left edge to the name
constexpr int kYNameGap = 2;        // pixels between the name and the widest tick label
constexpr double kTickLabelMinPoints = 6.0;

// The axis name, drawn by itself in the room left of the plot area.
class YAxisName : public QCPLayerable {
public:
    YAxisName(QCustomPlot *plot, const QString &text, const QFont &font)
        : QCPLayerable(plot, QStringLiteral("axes")), text_(text), font_(font) {}

    const QString &text() const { return text_; }
    void setColour(const QColor &c) { colour_ = c; }

    // Width the name takes across the room (its line height), 0 without a name.
    int across() const { return text_.isEmpty() ? 0 : int(std::ceil(QFontMetricsF(font_).height())); }

    // The name's box in the plot's coordinates: at the left edge, centred on
    // the plot area's height and kept within the plot; empty (the name is not
    // drawn) when the plot is not high enough for the whole name.
    QRectF box() const {
        if (text_.isEmpty())
            return QRectF();
        const QCustomPlot *plot = parentPlot();
        const double along = QFontMetricsF(font_).horizontalAdvance(text_);
        if (along > plot->height())
            return QRectF();
        const QRect area = plot->axisRect()->rect();
        const double top = std::clamp(area.center().y() + 0.5 - along / 2.0, 0.0, plot->height() - along);
        return QRectF(kYNameInset, top, across(), along);
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override {
        applyAntialiasingHint(painter, true, QCP::aeAxes);
    }
    void draw(QCPPainter *painter) override {
        const QRectF b = box();
        if (b.isEmpty())
            return;
        painter->save();
        painter->setFont(font_);
        painter->setPen(QPen(colour_));
        painter->translate(b.left(), b.bottom());
        painter->rotate(-90);
        painter->drawText(QRectF(0, 0, b.height(), b.width()), Qt::AlignCenter | Qt::TextDontClip, text_);
        painter->restore();
    }

private:
    QString text_;
    QFont font_;
    QColor colour_ = Qt::black;
};

// Width of a tick label as the axis draws it: a power of ten "1e-05" is drawn
// as "1·10" with a raised, smaller exponent.
inline double tickLabelWidth(const QFont &font, const QString &label, QChar exponential, bool beautifulPowers) {
    const int e = beautifulPowers ? label.indexOf(exponential) : -1;
    if (e > 0 && label.at(e - 1).isDigit() && e + 1 < label.size()) {
        QString expPart = label.mid(e + 1);
        while (expPart.length() > 2 && expPart.at(1) == QLatin1Char('0'))
            expPart.remove(1, 1);
        if (expPart.startsWith(QLatin1Char('+')))
            expPart.remove(0, 1);
        QFont expFont = font;
        if (font.pointSizeF() > 0)
            expFont.setPointSize(int(font.pointSizeF() * 0.75));
        else
            expFont.setPixelSize(int(font.pixelSize() * 0.75));
        const QString base = label.left(e) + QChar(183) + QLatin1String("10");
        return QFontMetricsF(font).boundingRect(base).width() + QFontMetricsF(expFont).boundingRect(expPart).width() + 2;
    }
    return QFontMetricsF(font).boundingRect(label).width();
}

// The Y axis ticker of a fixed room: the usual ticks, with the tick label
// font made just small enough for the widest label to fit beside the name.
class FittedTicker : public QCPAxisTicker {
public:
    FittedTicker(QCPAxis *axis, const YAxisName *name, int room)
        : axis_(axis), name_(name), room_(room), font_(axis->tickLabelFont()) {}

    // Room left for the tick labels, between the name and the axis line.
    double labelRoom() const {
        const int nameSide = name_ && !name_->text().isEmpty() ? kYNameInset + name_->across() + kYNameGap : kYNameInset;
        return room_ - nameSide - axis_->tickLabelPadding() - std::max(0, axis_->tickLengthOut());
    }
    // The widest label of the last ticks in the font they are drawn in.
    double widest() const { return widest_; }
    const YAxisName *name() const { return name_; }

protected:
    QVector<QString> createLabelVector(const QVector<double> &ticks, const QLocale &locale, QChar formatChar,
                                       int precision) override {
        QVector<QString> labels = QCPAxisTicker::createLabelVector(ticks, locale, formatChar, precision);
        const bool beautiful = axis_->numberFormat().contains(QLatin1Char('b'));
        const QChar exponential = locale.exponential();
        const auto widestIn = [&](const QFont &f) {
            double w = 0;
            for (const QString &l : labels)
                w = std::max(w, tickLabelWidth(f, l, exponential, beautiful));
            return w;
        };
        const double room = labelRoom();
        QFont f = font_;
        double w = widestIn(f);
        if (w > room && font_.pointSizeF() > 0) {
            // The size that fits, then down by half points while rounding keeps it too wide.
            double size = std::max(kTickLabelMinPoints, std::floor(font_.pointSizeF() * room / w * 2.0) / 2.0);
            for (;;) {
                f.setPointSizeF(size);
                w = widestIn(f);
                if (w <= room || size <= kTickLabelMinPoints)
                    break;
                size = std::max(kTickLabelMinPoints, size - 0.5);
            }
        }
        widest_ = w;
        if (f != axis_->tickLabelFont())
            axis_->setTickLabelFont(f);
        return labels;
    }

private:
    QCPAxis *axis_;
    const YAxisName *name_;
    int room_;
    QFont font_;
    double widest_ = 0;
};

// Gives the plot's left Y axis a fixed room of `width` pixels, named `name`;
// returns the name (owned by the plot).
inline YAxisName *fixYAxisRoom(QCustomPlot *plot, int width, const QString &name) {
    QCPAxisRect *r = plot->axisRect();
    r->setAutoMargins(QCP::msTop | QCP::msRight | QCP::msBottom);
    r->setMargins(QMargins(width, 0, 0, 0));
    plot->yAxis->setLabel(QString());
    auto *label = new YAxisName(plot, name, plot->yAxis->labelFont());
    const int tickCount = plot->yAxis->ticker()->tickCount();
    QSharedPointer<FittedTicker> ticker(new FittedTicker(plot->yAxis, label, width));
    ticker->setTickCount(tickCount);
    plot->yAxis->setTicker(ticker);
    return label;
}

// ---- graph cursor ----------------------------------------------------------------------------

// The drawn colour of a cursor: its colour taken toward white on a dark plot
// area, toward black on a light one, so that it stands out from the plot area
// and from a curve of the cursor's own colour.
// A colour that end cannot move (white itself on a dark area) goes the other way.
inline QColor cursorShade(const QColor &cursor, const QColor &plotArea) {
    const auto toward = [&cursor](const QColor &to) {
        constexpr double k = 0.45;
        const auto mix = [](int a, int b) { return int(std::lround(a + (b - a) * k)); };
        return QColor(mix(cursor.red(), to.red()), mix(cursor.green(), to.green()), mix(cursor.blue(), to.blue()));
    };
    const bool dark = qGray(plotArea.rgb()) < 128;
    const QColor shade = toward(dark ? QColor(Qt::white) : QColor(Qt::black));
    return shade.rgb() != cursor.rgb() ? shade : toward(dark ? QColor(Qt::black) : QColor(Qt::white));
}

}  // namespace r6tui
