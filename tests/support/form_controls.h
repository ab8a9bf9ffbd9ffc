// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's controls found by their layout names, as a test reaches them from outside.

#include "app/form1.h"
#include "controls/controls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>

#include <array>

namespace vonel::testing {

// Looks the control up by object name and type through findChild, which searches all descendants.
// A missing control ends the whole run through qFatal, so a renamed control fails at once instead
// of leaving a null pointer for a later step.
template <typename T>
T* control(const QObject& form, const QString& name)
{
    T* found = form.findChild<T*>(name);
    if (!found)
        qFatal("No control named %s", qPrintable(name));
    return found;
}

// Looks up controls named "Name(i)" for i from 0 to N-1. For Line1 with N = 6 these are "Line1(0)"
// through "Line1(5)", and each one must exist.
template <typename T, size_t N>
std::array<T*, N> controlArray(const QObject& form, const char* name)
{
    std::array<T*, N> found{};
    for (size_t i = 0; i < N; ++i)
        found[i] = control<T>(form, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
    return found;
}

// Named like the window's own members, so that a test reads as the layout does.
struct FormControls {
    // Every control is looked up when the object is built, so one missing name stops the run even
    // if the test never uses that control.
    explicit FormControls(const Form1& form)
        : Frame1(control<QFrame>(form, QStringLiteral("Frame1"))),
          Frame2(control<QFrame>(form, QStringLiteral("Frame2"))),
          Frame3(control<QFrame>(form, QStringLiteral("Frame3"))),
          Command1(control<QPushButton>(form, QStringLiteral("Command1"))),
          Command2(control<QPushButton>(form, QStringLiteral("Command2"))),
          Command3(control<QPushButton>(form, QStringLiteral("Command3"))),
          Command4(control<QPushButton>(form, QStringLiteral("Command4"))),
          Command5(control<QPushButton>(form, QStringLiteral("Command5"))),
          Text1(control<QLineEdit>(form, QStringLiteral("Text1"))),
          HScroll1(control<QScrollBar>(form, QStringLiteral("HScroll1"))),
          Label1(control<QLabel>(form, QStringLiteral("Label1"))),
          Label5(controlArray<QLabel, 2>(form, "Label5")),
          Label6(control<QLabel>(form, QStringLiteral("Label6"))),
          Image1(control<PictureControl>(form, QStringLiteral("Image1"))),
          Image2(controlArray<PictureControl, 2>(form, "Image2")),
          Image3(controlArray<PictureControl, 2>(form, "Image3")),
          Image4(control<PictureControl>(form, QStringLiteral("Image4"))),
          Line0(control<LineControl>(form, QStringLiteral("Line0"))),
          Line1(controlArray<LineControl, 6>(form, "Line1")),
          Line2(controlArray<LineControl, 6>(form, "Line2")),
          Line3(control<LineControl>(form, QStringLiteral("Line3"))),
          Shape1(controlArray<ShapeControl, kKeyCount>(form, "Shape1")),
          RichTextBox1(control<QTextBrowser>(form, QStringLiteral("RichTextBox1"))),
          Timer1(control<QTimer>(form, QStringLiteral("Timer1")))
    {
    }

    // These pointers are not owned here: the window's object tree owns the controls, so the
    // pointers are only valid while that Form1 lives.
    QFrame* Frame1;
    QFrame* Frame2;
    QFrame* Frame3;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QLineEdit* Text1;
    QScrollBar* HScroll1;
    QLabel* Label1;
    std::array<QLabel*, 2> Label5;
    QLabel* Label6;
    PictureControl* Image1;
    std::array<PictureControl*, 2> Image2;
    std::array<PictureControl*, 2> Image3;
    PictureControl* Image4;
    LineControl* Line0;
    std::array<LineControl*, 6> Line1;
    std::array<LineControl*, 6> Line2;
    LineControl* Line3;
    std::array<ShapeControl*, kKeyCount> Shape1;
    QTextBrowser* RichTextBox1;
    QTimer* Timer1;
};

// Each call does a fresh lookup, so the tests can call it again after the window is rebuilt
// without holding stale pointers.
inline FormControls controlsOf(const Form1& form)
{
    return FormControls(form);
}

} // namespace vonel::testing
