// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/grand_staff_view.h"

#include "progress/progress_words.h"
#include "progress/reading_level.h"

#include <QAccessible>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vonel {

namespace {

// Line spacing of this staff, in pixels: a little more than the main window's, whose clef
// picture is drawn for 8 pixels.
constexpr double kGap = 10;
constexpr double kHalf = kGap / 2;
constexpr double kClefPictureGap = 8;
constexpr double kClefScale = kGap / kClefPictureGap;
// The clef picture's rows on the treble staff's second line (G) in the main window.
constexpr double kClefGLineRow = 36;

constexpr double kColumnWidth = 26;
// A head stands right of its column's middle, its accidental left of it.
constexpr double kHeadShift = 4;
constexpr double kAccidentalShift = -8;
constexpr double kMarginLeft = 10;
constexpr double kClefArea = 52;
constexpr double kHeadWidth = kGap * 1.4;
constexpr double kHeadHeight = kGap - 1;
constexpr double kMarginTop = 6;
// Room above the treble staff's bottom line for the highest flat's stem (step 10) and the
// highest head (step 11); four line spaces between the staves, as in the main window; room
// below the bass staff for the lowest sharp (step -4).
constexpr double kTrebleBottom = kMarginTop + std::max(12 * kHalf, 10 * kHalf + 1.8 * kGap);
constexpr double kBassBottom = kTrebleBottom + 4 * kGap + 8 * kHalf;
constexpr double kHeight = kBassBottom + 4 * kHalf + 1.3 * kGap + 4;

const QColor kInk(0x22, 0x22, 0x22);
const QColor kLine(0x55, 0x55, 0x55);

void drawSharp(QPainter& p, QPointF centre, const QColor& ink)
{
    // Two upright strokes, two thick bars rising to the right.
    const double w = kGap * 0.75;
    const double h = kGap * 2.3;
    p.setPen(QPen(ink, 1.2));
    p.drawLine(QPointF(centre.x() - w * 0.2, centre.y() - h / 2 + 1), QPointF(centre.x() - w * 0.2, centre.y() + h / 2));
    p.drawLine(QPointF(centre.x() + w * 0.2, centre.y() - h / 2), QPointF(centre.x() + w * 0.2, centre.y() + h / 2 - 1));
    p.setPen(QPen(ink, kGap * 0.22, Qt::SolidLine, Qt::FlatCap));
    for (double dy : {-kGap * 0.35, kGap * 0.35})
        p.drawLine(QPointF(centre.x() - w / 2, centre.y() + dy + w * 0.15),
                   QPointF(centre.x() + w / 2, centre.y() + dy - w * 0.15));
}

void drawFlat(QPainter& p, QPointF centre, const QColor& ink)
{
    // A stem rising well above the note, a bowl on the note's line or space.
    const double stemX = centre.x() - kGap * 0.3;
    p.setPen(QPen(ink, 1.3));
    p.drawLine(QPointF(stemX, centre.y() - kGap * 1.7), QPointF(stemX, centre.y() + kGap * 0.5));
    QPainterPath bowl;
    bowl.moveTo(stemX, centre.y() + kGap * 0.5);
    bowl.cubicTo(QPointF(stemX + kGap * 0.9, centre.y() + kGap * 0.05), QPointF(stemX + kGap * 0.75, centre.y() - kGap * 0.55),
                 QPointF(stemX, centre.y() - kGap * 0.1));
    p.setPen(QPen(ink, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bowl);
}

// The picture is black on opaque white; its white would hide the staff lines once scaled
// over them, so its darkness becomes its opacity.
QPixmap inkOnly(const QString& path)
{
    QImage picture(path);
    if (picture.isNull())
        return {};
    QImage ink(picture.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink.setPixel(x, y, qRgba(0, 0, 0, 255 - qGray(picture.pixel(x, y))));
    return QPixmap::fromImage(ink);
}

} // namespace

GrandStaffView::GrandStaffView(QLocale locale, QWidget* parent)
    : SpellingsView(std::move(locale), parent), clefs_(inkOnly(QStringLiteral(":/pictures/clefs.png")))
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Portée des notes lues"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::white);
    setPalette(palette);
}

void GrandStaffView::setNoteTable(const NoteTable& table)
{
    places_ = staffPlaces(table);
    update();
}

QSize GrandStaffView::sizeHint() const
{
    return QSize(static_cast<int>(kMarginLeft + kClefArea + kStaffColumns * kColumnWidth + 24), static_cast<int>(kHeight));
}

QSize GrandStaffView::minimumSizeHint() const
{
    return sizeHint();
}

double GrandStaffView::staffLeft() const
{
    // The staff keeps its drawn width and stands in the middle of a wider widget.
    return std::max(0.0, (width() - sizeHint().width()) / 2.0) + kMarginLeft;
}

double GrandStaffView::columnX(int column) const
{
    return staffLeft() + kClefArea + (column + 0.5) * kColumnWidth;
}

double GrandStaffView::lineY(bool treble, int step) const
{
    return (treble ? kTrebleBottom : kBassBottom) - step * kHalf;
}

QPointF GrandStaffView::headCentre(int spelling) const
{
    const StaffPlace& place = places_[static_cast<size_t>(spelling)];
    return {columnX(place.column) + kHeadShift, lineY(place.treble, place.step)};
}

int GrandStaffView::spellingAt(QPointF point) const
{
    for (int i = 0; i < kSpellingCount; ++i) {
        const QPointF c = headCentre(i);
        // The whole column's width around the head, so that the accidental counts too.
        if (std::abs(point.x() - columnX(places_[static_cast<size_t>(i)].column)) <= kColumnWidth / 2
            && std::abs(point.y() - c.y()) <= kHalf + 1)
            return i;
    }
    return -1;
}

QColor GrandStaffView::colourOf(int spelling) const
{
    return readingColour(readingLevel(figuresOf(spelling)));
}

void GrandStaffView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double left = staffLeft();
    const double right = columnX(kStaffColumns - 1) + kColumnWidth / 2 + 6;

    // The ten lines, the brace's bar at the left, the bar at the end.
    p.setPen(QPen(kLine, 1));
    for (bool treble : {true, false})
        for (int line = 0; line <= kTopLineStep; line += 2) {
            const double y = std::round(lineY(treble, line)) + 0.5;
            p.drawLine(QPointF(left, y), QPointF(right, y));
        }
    const double top = std::round(lineY(true, kTopLineStep)) + 0.5;
    const double bottom = std::round(lineY(false, 0)) + 0.5;
    p.drawLine(QPointF(left, top), QPointF(left, bottom));
    p.drawLine(QPointF(right, top), QPointF(right, bottom));
    // A light bar between the two octaves of each staff.
    p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1, Qt::DashLine));
    const double octaveBar = std::round(columnX(kSpellingsPerOctave) - kColumnWidth / 2) + 0.5;
    p.drawLine(QPointF(octaveBar, top), QPointF(octaveBar, bottom));

    // The clefs: the main window's picture, scaled to this staff's line spacing.
    if (!clefs_.isNull()) {
        const QSizeF size(clefs_.width() * kClefScale, clefs_.height() * kClefScale);
        const double clefTop = lineY(true, 2) - (kClefGLineRow + 0.5) * kClefScale;
        p.drawPixmap(QRectF(QPointF(left + 8, clefTop), size), clefs_, QRectF(clefs_.rect()));
    }

    for (int i = 0; i < kSpellingCount; ++i) {
        const StaffPlace& place = places_[static_cast<size_t>(i)];
        const QPointF centre = headCentre(i);
        const QColor fill = colourOf(i);
        const bool asked = figuresOf(i).asked > 0;
        const QColor ink = asked ? fill.darker(170) : QColor(0x9a, 0x9a, 0x9a);
        const QColor accidentalInk = asked ? kInk : QColor(0xa0, 0xa0, 0xa0);

        p.setPen(QPen(asked ? kLine : QColor(0xa0, 0xa0, 0xa0), 1));
        for (int step : ledgerSteps(place.step)) {
            const double y = std::round(lineY(place.treble, step)) + 0.5;
            p.drawLine(QPointF(centre.x() - kHeadWidth * 0.85, y), QPointF(centre.x() + kHeadWidth * 0.85, y));
        }

        if (i == selected() || i == hovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(i == selected() ? QColor(0x3d, 0x7e, 0xdb, 90) : QColor(0x3d, 0x7e, 0xdb, 45));
            p.drawEllipse(centre, kHeadWidth * 0.9, kGap * 0.95);
        }

        const QPointF accidentalCentre(columnX(place.column) + kAccidentalShift, centre.y());
        if (place.accidental == StaffAccidental::Sharp)
            drawSharp(p, accidentalCentre, accidentalInk);
        else if (place.accidental == StaffAccidental::Flat)
            drawFlat(p, accidentalCentre, accidentalInk);

        p.save();
        p.translate(centre);
        p.rotate(-20);
        p.setPen(QPen(ink, 1.2));
        p.setBrush(fill);
        p.drawEllipse(QPointF(0, 0), kHeadWidth / 2, kHeadHeight / 2);
        p.restore();
    }
}

void GrandStaffView::keyPressEvent(QKeyEvent* event)
{
    // Left and right go down and up the spellings in table order, so that the keyboard
    // reaches every note a mouse can.
    const int current = selected();
    int next = current;
    switch (event->key()) {
    case Qt::Key_Left: next = current <= 0 ? 0 : current - 1; break;
    case Qt::Key_Right: next = current < 0 ? 0 : std::min(current + 1, kSpellingCount - 1); break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = kSpellingCount - 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    choose(next);
}

void GrandStaffView::figuresOrSelectionChanged()
{
    // A screen reader reads the selected note's figures as the widget's description.
    const int spelling = selected();
    const QString description = spelling >= 0
        ? figuresTooltip(spelling, figuresOf(spelling), locale()).replace(u'\n', QStringLiteral(" ; "))
        : QStringLiteral("Les flèches gauche et droite choisissent une note.");
    if (description == accessibleDescription())
        return;
    setAccessibleDescription(description);
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

} // namespace vonel
