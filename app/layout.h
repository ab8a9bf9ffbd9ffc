// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every layout number of the window, in twips (15 per pixel), relative to each control's
// container. The controls are built from this table; everything else reads the controls.

#include <QColor>

#include <array>

namespace vonel::layout {

struct Rect {
    int left, top, width, height;
};

struct Line {
    int x1, y1, x2, y2;
};

inline constexpr int kClientWidth = 12015;
inline constexpr int kClientHeight = 5475;

inline const QColor kDarkBrown{128, 64, 0};
inline const QColor kKeyOutline{192, 192, 192};

// Font sizes in pixels at 15 twips per pixel (96 dots per inch): 8.25, 12 and 13.5 points.
inline constexpr int kSystemFontPixels = 11;
inline constexpr int kKeyNameFontPixels = 16;
inline constexpr int kTrainingNameFontPixels = 18;

// The staff panel and what it holds.
inline constexpr Rect kFrame3{4440, 120, 3135, 2415};
inline constexpr Rect kLabel6{360, 1020, 2415, 435};
inline constexpr Rect kImage1{480, 300, 465, 1575};
inline constexpr Rect kImage2StemUp{2100, 540, 210, 510};   // Image2(1)
inline constexpr Rect kImage2StemDown{2100, 1860, 210, 510}; // Image2(0)
inline constexpr Rect kImage3Flat{1920, 1680, 150, 345};     // Image3(0)
inline constexpr Rect kImage3Sharp{1860, 1260, 165, 390};    // Image3(1)

// Line2(0..5): the treble staff, index 0 its ledger line for middle C.
inline constexpr std::array<Line, 6> kLine2{{
    {2040, 1080, 2400, 1080},
    {360, 960, 2760, 960},
    {360, 840, 2760, 840},
    {360, 720, 2760, 720},
    {360, 600, 2760, 600},
    {360, 480, 2760, 480},
}};
// Line1(0..5): the bass staff, index 0 its second ledger line below.
inline constexpr std::array<Line, 6> kLine1{{
    {2040, 2160, 2400, 2160},
    {420, 1920, 2820, 1920},
    {360, 1800, 2760, 1800},
    {360, 1680, 2760, 1680},
    {360, 1560, 2760, 1560},
    {360, 1440, 2760, 1440},
}};
inline constexpr Line kLine0{2040, 2040, 2400, 2040};
inline constexpr Line kLine3{360, 480, 360, 1920};

// The piano panel and its keys.
inline constexpr Rect kFrame2{120, 900, 11775, 3495};
inline constexpr Rect kImage4{0, 0, 11775, 3495};
inline constexpr std::array<Rect, 2> kLabel5{{{120, 720, 4095, 375}, {7560, 720, 4095, 375}}};
inline constexpr int kKeyTop = 1800;
inline constexpr int kWhiteKeyWidth = 435;
inline constexpr int kWhiteKeyHeight = 1515;
inline constexpr int kWhiteKeySpacing = 420;
inline constexpr int kBlackKeyWidth = 315;
inline constexpr int kBlackKeyHeight = 975;
inline constexpr int kOctaveWidth = 2940;
// Black keys' Left from their octave's first white key, by semitone.
inline constexpr std::array<int, 12> kBlackKeyOffset{0, 240, 0, 720, 0, 0, 1470, 0, 1950, 0, 2430, 0};

// The control bar.
inline constexpr Rect kFrame1{120, 4440, 11775, 915};
inline constexpr Rect kCommand4{10620, 420, 1035, 315};
inline constexpr Rect kCommand3{6540, 420, 1035, 315};
inline constexpr Rect kCommand2{5400, 420, 1035, 315};
inline constexpr Rect kCommand1{4260, 420, 1035, 315};
inline constexpr Rect kText1{360, 420, 495, 315};
inline constexpr Rect kHScroll1{120, 420, 975, 315};
inline constexpr Rect kLabel1{120, 180, 975, 195};
inline constexpr int kScrollArrowWidth = 240;
inline constexpr int kRhythmMin = 3;
inline constexpr int kRhythmMax = 30;
inline constexpr int kRhythmStart = 5;

// The help overlay, in the window.
inline constexpr Rect kRichTextBox1{120, 120, 11775, 5235};
inline constexpr Rect kCommand5{10560, 180, 1035, 315};

inline constexpr int kTimerIntervalMs = 100;

} // namespace vonel::layout
