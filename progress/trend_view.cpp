// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/trend_view.h"

#include "progress/progress_words.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vonel {

namespace {

// Pixel sizes of one row of the chart, of the title column on the left, of the value column on the
// right and of the date axis.
constexpr int kRowHeight = 38;
constexpr int kRowGap = 8;
constexpr int kTitleWidth = 178;
constexpr int kValueWidth = 56;
constexpr int kAxisHeight = 18;
// Must match the number of series built in paintEvent, because the rows are indexed up to it.
constexpr int kRows = 4;

enum class Mark { Bars, Line };

// One chart row. value gives no value for a day that has nothing to plot, and label writes both
// the latest value and the scale's top.
struct Series {
    QString title;
    QColor colour;
    Mark mark;
    std::function<std::optional<double>(const DayFigures&)> value;
    std::function<QString(double)> label;
    std::optional<double> fixedTop; // the scale's top, or the largest value
};

// The position is a count of calendar days from the first day. Days without practice therefore
// leave gaps instead of closing up.
double dayPosition(const QDate& first, const QDate& day)
{
    return static_cast<double>(first.daysTo(day));
}

} // namespace

TrendView::TrendView(QLocale locale, QWidget* parent) : QWidget(parent), locale_(std::move(locale))
{
    setAccessibleName(QStringLiteral("Évolution jour après jour"));
}

void TrendView::setFigures(const ProgressFigures& figures)
{
    days_ = figures.days;
    // Without any day, no description is given, and paintEvent draws nothing either.
    if (days_.empty())
        setAccessibleDescription(QString());
    else
        setAccessibleDescription(QStringLiteral("%1 jours d'entraînement, du %2 au %3 ; le tableau les donne jour par jour.")
                                     .arg(locale_.toString(static_cast<int>(days_.size())),
                                          locale_.toString(days_.front().day, QStringLiteral("d MMMM yyyy")),
                                          locale_.toString(days_.back().day, QStringLiteral("d MMMM yyyy"))));
    update();
}

QSize TrendView::sizeHint() const
{
    // Four rows of 38 + 8 pixels, plus 18 for the dates and 4 of margin: 206 pixels high.
    return QSize(560, kRows * (kRowHeight + kRowGap) + kAxisHeight + 4);
}

QSize TrendView::minimumSizeHint() const
{
    return QSize(360, sizeHint().height());
}

void TrendView::paintEvent(QPaintEvent*)
{
    // With no day there is no scale to draw, so even the titles and axes are left out.
    if (days_.empty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QLocale& locale = locale_;

    // The labels capture the locale by reference, which is valid only while this paint runs.
    const std::vector<Series> rows{
        {QStringLiteral("Notes demandées"), QColor(0x4f, 0x79, 0xa8), Mark::Bars,
         [](const DayFigures& d) { return std::optional<double>(d.asked); },
         [&locale](double v) { return locale.toString(static_cast<int>(std::lround(v))); }, std::nullopt},
        {QStringLiteral("Part trouvée"), QColor(0x2e, 0x8b, 0x3e), Mark::Line,
         [](const DayFigures& d) {
             // The share found, as a percent of that day's answers. Days with no answer have no
             // value, so the line skips them.
             return d.asked > 0 ? std::optional<double>(100.0 * d.found / d.asked) : std::nullopt;
         },
         [&locale](double v) { return locale.toString(static_cast<int>(std::lround(v))) + QStringLiteral("\u00a0%"); },
         100.0},
        {QStringLiteral("Temps médian"), QColor(0xd0, 0x84, 0x00), Mark::Line,
         [](const DayFigures& d) {
             // Milliseconds turned into seconds. Days where nothing was found have no median and
             // are skipped.
             return d.medianFoundMs ? std::optional<double>(*d.medianFoundMs / 1000.0) : std::nullopt;
         },
         [&locale](double v) { return locale.toString(v, 'f', 1) + QStringLiteral("\u00a0s"); }, std::nullopt},
        {QStringLiteral("Minutes d'entraînement"), QColor(0x7a, 0x63, 0xa8), Mark::Bars,
         [](const DayFigures& d) { return std::optional<double>(d.minutesPractised); },
         [&locale](double v) { return locale.toString(v, 'f', v < 10 ? 1 : 0) + QStringLiteral("\u00a0min"); },
         std::nullopt},
    };

    const QDate first = days_.front().day;
    // The span counts both ends. When the first and last days are nine days apart, there are 10
    // slots. The span is at least 1, so a single day still has a slot.
    const double span = std::max(1.0, dayPosition(first, days_.back().day) + 1);
    const double plotLeft = kTitleWidth;
    // At a width of 560, the plot is 560 - 178 - 56 - 4 = 322 pixels wide. It never shrinks below
    // 40 pixels.
    const double plotWidth = std::max(40.0, width() - kTitleWidth - kValueWidth - 4.0);
    const double slot = plotWidth / span;
    // Each day is drawn at the middle of its slot. With 10 slots of 32.2 pixels, day 0 sits at 178
    // + 16.1.
    const auto xOf = [&](const QDate& day) { return plotLeft + (dayPosition(first, day) + 0.5) * slot; };

    QFont titleFont = font();
    QFont smallFont = font();
    // pixelSize() is -1 for a font sized in points, which gives 10 here. Otherwise the small font
    // is one pixel smaller than the widget's font, and never under 9.
    smallFont.setPixelSize(std::max(9, font().pixelSize() > 0 ? font().pixelSize() - 1 : 10));
    const QColor text = palette().color(QPalette::WindowText);
    const QColor faint = palette().color(QPalette::Mid);

    for (int r = 0; r < kRows; ++r) {
        const Series& s = rows[static_cast<size_t>(r)];
        // Each row starts 46 pixels below the one before it, with 2 pixels of margin at the top.
        const double top = r * (kRowHeight + kRowGap) + 2;
        const double bottom = top + kRowHeight;
        double highest = 0;
        // latest ends as the value of the last day that has one, which may come before the
        // period's last day.
        double latest = 0;
        bool any = false;
        for (const DayFigures& d : days_)
            if (const std::optional<double> v = s.value(d)) {
                highest = std::max(highest, *v);
                latest = *v;
                any = true;
            }
        // Without a fixed top, the largest value sets the scale. When nothing is positive, the
        // scale's top is 1, so yOf never divides by zero.
        const double scaleTop = s.fixedTop.value_or(highest > 0 ? highest : 1.0);
        // A value equal to scaleTop lands 6 pixels below the row's top, and zero lands on the
        // baseline.
        const auto yOf = [&](double v) { return bottom - (v / scaleTop) * (kRowHeight - 6); };

        p.setFont(titleFont);
        p.setPen(text);
        p.drawText(QRectF(0, top, kTitleWidth - 10, kRowHeight / 2.0), Qt::AlignLeft | Qt::AlignVCenter, s.title);
        p.setFont(smallFont);
        p.setPen(s.colour.darker(130));
        if (any)
            p.drawText(QRectF(0, top + kRowHeight / 2.0, kTitleWidth - 10, kRowHeight / 2.0), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("dernier jour : ") + s.label(latest));

        // Baseline, and the scale's top written at the right.
        p.setPen(QPen(faint, 1));
        // Rounding and then adding 0.5 puts the one-pixel line on the middle of a pixel row, so it
        // stays sharp with antialiasing on.
        p.drawLine(QPointF(plotLeft, std::round(bottom) + 0.5), QPointF(plotLeft + plotWidth, std::round(bottom) + 0.5));
        p.setPen(QPen(faint, 1, Qt::DotLine));
        p.drawLine(QPointF(plotLeft, std::round(yOf(scaleTop)) + 0.5),
                   QPointF(plotLeft + plotWidth, std::round(yOf(scaleTop)) + 0.5));
        p.setPen(text);
        p.drawText(QRectF(plotLeft + plotWidth + 6, yOf(scaleTop) - 8, kValueWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   s.label(scaleTop));

        if (s.mark == Mark::Bars) {
            // A bar fills 70 % of its day's slot and stays between 1 and 22 pixels wide.
            const double barWidth = std::clamp(slot * 0.7, 1.0, 22.0);
            p.setPen(Qt::NoPen);
            p.setBrush(s.colour);
            for (const DayFigures& d : days_)
                if (const std::optional<double> v = s.value(d); v && *v > 0)
                    p.drawRect(QRectF(xOf(d.day) - barWidth / 2, yOf(*v), barWidth, bottom - yOf(*v)));
        } else {
            QPainterPath path;
            bool started = false;
            for (const DayFigures& d : days_)
                if (const std::optional<double> v = s.value(d)) {
                    const QPointF point(xOf(d.day), yOf(*v));
                    // The path starts at the first day that has a value and joins each later one.
                    // Days without a value are bridged by a straight segment.
                    started ? path.lineTo(point) : path.moveTo(point);
                    started = true;
                }
            p.setPen(QPen(s.colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            // Dots are drawn only when the days are at least 6 pixels apart.
            if (slot >= 6) {
                p.setPen(Qt::NoPen);
                p.setBrush(s.colour);
                for (const DayFigures& d : days_)
                    if (const std::optional<double> v = s.value(d))
                        p.drawEllipse(QPointF(xOf(d.day), yOf(*v)), 2.5, 2.5);
            }
        }
    }

    // The dates: the first, the last and a few between, never crowded.
    p.setFont(smallFont);
    p.setPen(text);
    const double axisTop = kRows * (kRowHeight + kRowGap);
    const int spanDays = static_cast<int>(span);
    // There is one date per 90 pixels, and between 1 and 7 dates in all. At 322 pixels that gives
    // 3 dates.
    const int labels = std::clamp(static_cast<int>(plotWidth / 90), 1, 7);
    // With 10 days and 3 dates, every is ceil(10 / 3) = 4, so the candidates are days 0, 4 and 8.
    const int every = std::max(1, static_cast<int>(std::ceil(static_cast<double>(spanDays) / labels)));
    // Above 300 days, month and year are shown instead of day and month.
    const QString format = spanDays > 300 ? QStringLiteral("MMM yyyy") : QStringLiteral("d MMM");
    // Starting far to the left means the first date never counts as crowded.
    double lastRight = -1e9;
    for (int offset = 0; offset < spanDays; offset += every) {
        const QDate day = first.addDays(offset);
        const QString label = locale.toString(day, format);
        const double x = xOf(day);
        const double w = p.fontMetrics().horizontalAdvance(label);
        // A date is skipped when it would come within 8 pixels of the last one drawn, or when it
        // would run past the value column.
        if (x - w / 2 < lastRight + 8 || x + w / 2 > plotLeft + plotWidth + kValueWidth)
            continue;
        p.drawText(QRectF(x - w / 2, axisTop, w, kAxisHeight), Qt::AlignCenter, label);
        lastRight = x + w / 2;
    }
}

} // namespace vonel
