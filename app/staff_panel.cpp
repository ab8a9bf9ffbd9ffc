// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/staff_panel.h"

#include "app/control_building.h"
#include "app/layout.h"

#include <QLabel>

namespace vonel {

StaffPanel::StaffPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame3"));
    paintAsPanel(this, Qt::white);
    place(this, layout::kFrame3);

    Label6 = transparentLabel(this, QStringLiteral("Label6"), QStringLiteral("..."),
                              systemFont(layout::kTrainingNameFontPixels, true), layout::kDarkBrown);
    place(Label6, layout::kLabel6);
    // Label6 stays hidden until showName.
    Label6->setVisible(false);

    // Each line is built from the layout table's two end points and given its object name.
    auto line = [this](const QString& name, const layout::Line& l) {
        return named(new LineControl(this, l.x1, l.y1, l.x2, l.y2), name);
    };
    Line0 = line(QStringLiteral("Line0"), layout::kLine0);
    Line3 = line(QStringLiteral("Line3"), layout::kLine3);
    for (int i = 0; i < 6; ++i) {
        Line1[i] = line(indexed("Line1", i), layout::kLine1[i]);
        Line2[i] = line(indexed("Line2", i), layout::kLine2[i]);
    }
    // These three lines start hidden; they are the ones noteControls hands to ShowNote and
    // ClearStaff.
    Line0->setVisible(false);
    Line1[0]->setVisible(false);
    Line2[0]->setVisible(false);

    auto image = [this](const char* path, const QString& name, const layout::Rect& r) {
        auto* control = named(new PictureControl(this, picture(path)), name);
        place(control, r);
        return control;
    };
    Image1 = image(":/pictures/clefs.png", QStringLiteral("Image1"), layout::kImage1);
    Image2[0] = image(":/pictures/note_stem_down.png", indexed("Image2", 0), layout::kImage2StemDown);
    Image2[1] = image(":/pictures/note_stem_up.png", indexed("Image2", 1), layout::kImage2StemUp);
    Image3[0] = image(":/pictures/flat.png", indexed("Image3", 0), layout::kImage3Flat);
    Image3[1] = image(":/pictures/sharp.png", indexed("Image3", 1), layout::kImage3Sharp);

    stackFrontToBack({Label6, Line0, Line3, Line2[5], Line2[4], Line1[1], Line1[2], Line1[3], Line1[4],
                      Line1[5], Line2[0], Line2[1], Line2[2], Line2[3], Image1, Line1[0], Image2[1],
                      Image2[0], Image3[0], Image3[1]});
}

StaffGeometry StaffPanel::geometry() const
{
    // The panel's height, then the start ordinate of Line1[0], Line1[1], Line1[2] and Line2[0], in
    // the order StaffGeometry takes them.
    return StaffGeometry{twipsHeight(this), Line1[0]->Y1(), Line1[1]->Y1(), Line1[2]->Y1(), Line2[0]->Y1()};
}

StaffControls StaffPanel::noteControls()
{
    // The bundle is built afresh on each call from the panel's own pointers, in the order
    // StaffControls takes them.
    return {this, Image2[0], Image2[1], Image3[0], Image3[1], Line1[0], Line2[0], Line0};
}

void StaffPanel::ShowNote(const NoteTable& table, int32_t index)
{
    vonel::ShowNote(noteControls(), table, index);
}

void StaffPanel::ClearStaff()
{
    vonel::ClearStaff(noteControls());
}

void StaffPanel::showName(const QString& name)
{
    Label6->setText(name);
    // Shown on every call, so a name set after hideName appears again.
    Label6->setVisible(true);
}

void StaffPanel::hideName()
{
    // Only hides: the text stays until the next showName.
    Label6->setVisible(false);
}

} // namespace vonel
