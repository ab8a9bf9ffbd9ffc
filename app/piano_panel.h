// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The piano panel Frame2: the wood picture Image4 that takes the mouse, the 48 key
// rectangles and the two name labels, built from the layout table.

#include "controls/controls.h"
#include "model/key_map.h"

#include <QFrame>

#include <array>
#include <optional>

class QLabel;

namespace vonel {

class PianoPanel final : public QFrame {
    Q_OBJECT
public:
    explicit PianoPanel(QWidget* parent);

    // What the key map is computed from: each key's Left and Width and the panel's width.
    KeyboardGeometry geometry() const;

    // The key under a point of the panel, in twips, by the hit test over `keyMap`.
    std::optional<int32_t> keyAt(const KeyMap& keyMap, float x, float y) const;

    // Label5(0), left, for the two lower octaves; Label5(1), right, for the two upper ones.
    void setKeyName(int label, const QString& name);
    void clearKeyNames();

    // The picture that takes the mouse; its mouseDown reports a press anywhere on the piano.
    PictureControl* keyboardPicture() const { return Image4; }

private:
    PictureControl* Image4 = nullptr;
    std::array<QLabel*, 2> Label5{};
    std::array<ShapeControl*, kKeyCount> Shape1{};
};

} // namespace vonel
