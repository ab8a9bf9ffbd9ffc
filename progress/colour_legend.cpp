// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/colour_legend.h"

#include "progress/reading_level.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace vonel {

namespace {

// Sizes in widget pixels, laid out left to right: low words, bar, high words, then the grey dot
// and its words.
constexpr int kBarWidth = 110;
constexpr int kBarHeight = 10;
constexpr int kGap = 6;           // between a word and the bar
constexpr int kGroupGap = 26;     // before the grey dot
constexpr int kDot = 10;

const QString& lowWords()
{
    static const QString words = QStringLiteral("à revoir");
    return words;
}

const QString& highWords()
{
    static const QString words = QStringLiteral("lue vite et sûrement");
    return words;
}

const QString& neverWords()
{
    static const QString words = QStringLiteral("jamais demandée");
    return words;
}

} // namespace

ColourLegend::ColourLegend(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Légende des couleurs : rouge, note à revoir ; vert, note lue vite et "
                                     "sûrement ; gris, note jamais demandée."));
}

// Sums the row in drawing order plus 2 spare pixels; the height is the font's line height but
// never under 18.
QSize ColourLegend::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(lowWords()) + kGap + kBarWidth + kGap + metrics.horizontalAdvance(highWords())
                     + kGroupGap + kDot + 4 + metrics.horizontalAdvance(neverWords()) + 2,
                 std::max(18, metrics.height()));
}

// The minimum equals the natural size so a layout never squeezes the legend and clips its words.
QSize ColourLegend::minimumSizeHint() const
{
    return sizeHint();
}

void ColourLegend::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const QColor text = palette().color(QPalette::WindowText);
    // Draws a word in the palette's text colour, vertically centred over the whole height, then
    // moves x past its advance width.
    const auto words = [&](double& x, const QString& w) {
        p.setPen(text);
        p.drawText(QRectF(x, 0, metrics.horizontalAdvance(w) + 1, height()), Qt::AlignVCenter, w);
        x += metrics.horizontalAdvance(w);
    };

    // Starting at width minus the natural width makes the row end at the right edge; in a narrower
    // widget x starts negative and the leftmost words fall outside.
    double x = width() - sizeHint().width(); // flush right
    words(x, lowWords());
    x += kGap;
    QLinearGradient gradient(x, 0, x + kBarWidth, 0);
    // Nine stops, t = 0, 0.125, … 1, each coloured by readingColour; the bound just above 1 keeps
    // the last stop.
    for (double t = 0; t <= 1.0001; t += 0.125)
        gradient.setColorAt(t, readingColour(t));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(QRectF(x, (height() - kBarHeight) / 2.0, kBarWidth, kBarHeight), 3, 3);
    x += kBarWidth + kGap;
    words(x, highWords());
    x += kGroupGap;
    // The pen is cleared again because words() set it to the text colour, and the dot is drawn
    // with no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(neverAskedColour());
    p.drawEllipse(QPointF(x + kDot / 2.0, height() / 2.0), kDot / 2.0, kDot / 2.0);
    x += kDot + 4;
    words(x, neverWords());
}

} // namespace vonel
