// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/piano_panel.h"

#include "app/control_building.h"
#include "app/layout.h"

#include <QLabel>

#include <vector>

namespace vonel {

PianoPanel::PianoPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame2"));
    paintAsPanel(this, layout::kDarkBrown);
    place(this, layout::kFrame2);

    Image4 = named(new PictureControl(this, picture(":/pictures/wood.jpg")), QStringLiteral("Image4"));
    place(Image4, layout::kImage4);
    // The hand cursor's hot spot is 12 pixels right and 1 down in its picture, so a press lands on
    // that point of the hand.
    Image4->setCursor(QCursor(picture(":/pictures/hand_cursor.png"), 12, 1));

    const QFont nameFont = systemFont(layout::kKeyNameFontPixels, true);
    for (int i = 0; i < 2; ++i) {
        Label5[i] = transparentLabel(this, indexed("Label5", i), QStringLiteral("..."), nameFont, Qt::white);
        place(Label5[i], layout::kLabel5[i]);
    }

    // whiteRank counts the white keys placed so far, so the n-th white key's left edge is n times
    // kWhiteKeySpacing, whatever black keys come between.
    int whiteRank = 0;
    for (int k = 0; k < kKeyCount; ++k) {
        const bool black = isBlackKey(k);
        Shape1[k] = named(new ShapeControl(this, black ? Qt::black : Qt::white, layout::kKeyOutline),
                          indexed("Shape1", k));
        if (black) {
            // A black key is placed by octave and by its place within the octave: for a black key
            // at k = 13 the left edge is one kOctaveWidth plus kBlackKeyOffset[1].
            const int left = layout::kOctaveWidth * (k / 12) + layout::kBlackKeyOffset[k % 12];
            setTwipsGeometry(Shape1[k], left, layout::kKeyTop, layout::kBlackKeyWidth, layout::kBlackKeyHeight);
        } else {
            setTwipsGeometry(Shape1[k], layout::kWhiteKeySpacing * whiteRank++, layout::kKeyTop,
                             layout::kWhiteKeyWidth, layout::kWhiteKeyHeight);
        }
    }

    // Front to back: upper black keys, the two labels, lower black keys, white keys, wood.
    std::vector<QWidget*> order;
    for (int k = kFirstTrebleKey; k < kKeyCount; ++k)
        if (isBlackKey(k))
            order.push_back(Shape1[k]);
    order.push_back(Label5[1]);
    order.push_back(Label5[0]);
    for (int k = 0; k < kFirstTrebleKey; ++k)
        if (isBlackKey(k))
            order.push_back(Shape1[k]);
    for (int k = 0; k < kKeyCount; ++k)
        if (!isBlackKey(k))
            order.push_back(Shape1[k]);
    order.push_back(Image4);
    // Each raise puts a widget above all its siblings, so raising from the back of the list to the
    // front leaves the list's first entry on top.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        (*it)->raise();
}

KeyboardGeometry PianoPanel::geometry() const
{
    KeyboardGeometry keyboard;
    for (int k = 0; k < kKeyCount; ++k) {
        // The key map is read back from the placed widgets in twips, so it follows whatever the
        // layout table puts in place.
        keyboard.left[k] = twipsLeft(Shape1[k]);
        keyboard.width[k] = twipsWidth(Shape1[k]);
    }
    keyboard.panelWidth = twipsWidth(this);
    return keyboard;
}

std::optional<int32_t> PianoPanel::keyAt(const KeyMap& keyMap, float x, float y) const
{
    // The two zones are read from the first black key and the first white key.
    const KeyRows rows{twipsTop(Shape1[1]), twipsHeight(Shape1[1]), twipsTop(Shape1[0]), twipsHeight(Shape1[0])};
    return vonel::keyAt(keyMap, rows, x, y);
}

void PianoPanel::setKeyName(int label, const QString& name)
{
    // label must be 0 or 1: std::array's [] does no range check.
    Label5[static_cast<size_t>(label)]->setText(name);
}

void PianoPanel::clearKeyNames()
{
    // The labels keep their visibility; only their text goes.
    Label5[0]->setText(QString());
    Label5[1]->setText(QString());
}

} // namespace vonel
