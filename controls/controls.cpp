// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/controls.h"

#include "model/rounding.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vonel {

namespace {
// Property names under which a control keeps its geometry in twips as given, so reading it back
// does not go through the rounding to pixels.
const char* const kLeft = "twipsLeft";
const char* const kTop = "twipsTop";
const char* const kWidth = "twipsWidth";
const char* const kHeight = "twipsHeight";

// The stored twips when set, otherwise the pixel value times kTwipsPerPixel.
float twipsProperty(const QWidget* control, const char* name, int pixels)
{
    const QVariant value = control->property(name);
    return value.isValid() ? value.toFloat() : static_cast<float>(pixels * kTwipsPerPixel);
}
} // namespace

int twipsToPixels(double twips)
{
    return roundToInt32(twips / kTwipsPerPixel);
}

void setTwipsGeometry(QWidget* control, int left, int top, int width, int height)
{
    control->setProperty(kLeft, left);
    control->setProperty(kTop, top);
    control->setProperty(kWidth, width);
    control->setProperty(kHeight, height);
    control->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                         twipsToPixels(height));
}

// Only the top changes: the pixel x stays and the stored left is untouched.
void setTwipsTop(QWidget* control, int top)
{
    control->setProperty(kTop, top);
    control->move(control->x(), twipsToPixels(top));
}

float twipsLeft(const QWidget* c) { return twipsProperty(c, kLeft, c->x()); }
float twipsTop(const QWidget* c) { return twipsProperty(c, kTop, c->y()); }
float twipsWidth(const QWidget* c) { return twipsProperty(c, kWidth, c->width()); }
float twipsHeight(const QWidget* c) { return twipsProperty(c, kHeight, c->height()); }

LineControl::LineControl(QWidget* parent, int x1, int y1, int x2, int y2, QColor color)
    : QWidget(parent), x1_(x1), y1_(y1), x2_(x2), y2_(y2), color_(color)
{
    // Lines and shapes let mouse events through to the widgets under them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    place();
}

void LineControl::setY1(int y)
{
    y1_ = y;
    place();
}

void LineControl::setY2(int y)
{
    y2_ = y;
    place();
}

void LineControl::setEnds(int x1, int y1, int x2, int y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    place();
}

void LineControl::place()
{
    // The widget is the line's bounding box, both ends included.
    const int px1 = twipsToPixels(x1_), py1 = twipsToPixels(y1_);
    const int px2 = twipsToPixels(x2_), py2 = twipsToPixels(y2_);
    // The + 1 keeps a vertical or horizontal line one pixel wide or high rather than empty: ends
    // (5, 0) and (5, 10) in pixels give a 1 by 11 widget.
    setGeometry(std::min(px1, px2), std::min(py1, py2), std::abs(px2 - px1) + 1,
                std::abs(py2 - py1) + 1);
    update();
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The ends are drawn relative to the widget's own origin, the top-left of the bounding box.
    const int px1 = twipsToPixels(x1_) - x(), py1 = twipsToPixels(y1_) - y();
    const int px2 = twipsToPixels(x2_) - x(), py2 = twipsToPixels(y2_) - y();
    // A width of 0 is Qt's cosmetic pen, one pixel whatever the scale.
    painter.setPen(QPen(color_, 0));
    painter.drawLine(px1, py1, px2, py2);
}

ShapeControl::ShapeControl(QWidget* parent, QColor fill, QColor outline)
    : QWidget(parent), fill_(fill), outline_(outline)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    painter.setPen(QPen(outline_, 0));
    // Shrunk by one so the right and bottom edges of the outline fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

PictureControl::PictureControl(QWidget* parent, const QPixmap& picture)
    : QWidget(parent), picture_(picture)
{
}

void PictureControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

// The press point goes out in twips, the widget's pixel position times kTwipsPerPixel, and the
// event is accepted so it does not reach the parent.
void PictureControl::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    emit mouseDown(event->button(), event->modifiers(), static_cast<float>(at.x() * kTwipsPerPixel),
                   static_cast<float>(at.y() * kTwipsPerPixel));
    event->accept();
}

} // namespace vonel
