// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's controls answer their geometry in twips; lines, key rectangles and pictures
// are small widgets of their own so that stacking is the order of sibling widgets.

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace vonel {

inline constexpr int kTwipsPerPixel = 15;

int twipsToPixels(double twips);

// Places any widget at a twips rectangle of its parent and remembers the twips values,
// so that the control answers them exactly as laid out.
void setTwipsGeometry(QWidget* control, int left, int top, int width, int height);
void setTwipsTop(QWidget* control, int top);

// Geometry in twips, as single-precision properties.
float twipsLeft(const QWidget* control);
float twipsTop(const QWidget* control);
float twipsWidth(const QWidget* control);
float twipsHeight(const QWidget* control);

// A straight one-pixel line between two points in twips, drawn only, never hit by the mouse.
class LineControl : public QWidget {
    Q_OBJECT
public:
    LineControl(QWidget* parent, int x1, int y1, int x2, int y2, QColor color = Qt::black);

    float X1() const { return static_cast<float>(x1_); }
    float Y1() const { return static_cast<float>(y1_); }
    float X2() const { return static_cast<float>(x2_); }
    float Y2() const { return static_cast<float>(y2_); }
    void setY1(int y);
    void setY2(int y);
    void setEnds(int x1, int y1, int x2, int y2);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    int x1_, y1_, x2_, y2_;
    QColor color_;
};

// A filled rectangle with a one-pixel outline, drawn only, never hit by the mouse.
class ShapeControl : public QWidget {
    Q_OBJECT
public:
    ShapeControl(QWidget* parent, QColor fill, QColor outline);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor outline_;
};

// A picture shown unscaled, pixel for pixel. It reports mouse presses with the button,
// the modifiers and the position in twips.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    PictureControl(QWidget* parent, const QPixmap& picture);

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
};

} // namespace vonel
