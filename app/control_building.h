// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the window's controls are made: named as in the layout, placed in twips, stacked, and
// given their fonts, colours and pictures.

#include "app/layout.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <initializer_list>

class QFrame;
class QLabel;
class QWidget;

namespace vonel {

// Places a control at a layout rectangle of its parent, in twips.
void place(QWidget* control, const layout::Rect& r);

// Gives a control its layout name ("Command1"), which tests and accessibility find it by.
template <typename T>
T* named(T* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

// The name of element `index` of a control array: "Label5(0)".
QString indexed(const char* name, int index);

// Siblings listed front to back: the first one listed is drawn in front and takes the
// mouse first.
void stackFrontToBack(std::initializer_list<QWidget*> frontToBack);

QFont systemFont(int pixels, bool bold = false);

// A centred label with no background of its own, over pictures.
QLabel* transparentLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                         const QColor& color);

// A plain frame filled with `background`.
void paintAsPanel(QFrame* frame, const QColor& background);

// One of the pictures embedded in the program (":/pictures/...").
QPixmap picture(const char* path);

} // namespace vonel
