// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/control_bar.h"

#include "app/control_building.h"
#include "app/ignore_wheel.h"
#include "app/layout.h"
#include "controls/controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace vonel {

namespace {

// A horizontal scroll bar whose two arrows are a fixed width, so that a box laid over
// its middle leaves exactly the arrows visible.
class FixedArrowStyle final : public QProxyStyle {
public:
    explicit FixedArrowStyle(int arrowWidth) : arrowWidth_(arrowWidth) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        if (control == CC_ScrollBar) {
            const QRect r = option->rect;
            switch (sub) {
            case SC_ScrollBarSubLine:
                return {r.left(), r.top(), arrowWidth_, r.height()};
            case SC_ScrollBarAddLine:
                return {r.right() - arrowWidth_ + 1, r.top(), arrowWidth_, r.height()};
            default:
                break;
            }
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }

private:
    int arrowWidth_;
};

} // namespace

ControlBar::ControlBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    place(this, layout::kFrame1);

    auto button = [this](const char* name, const QString& caption, const QString& tip, const layout::Rect& r) {
        auto* b = named(new QPushButton(caption, this), QString::fromLatin1(name));
        b->setToolTip(tip);
        place(b, r);
        return b;
    };
    Command4 = button("Command4", QStringLiteral("Aide..."), QStringLiteral("Afficher l'aide..."), layout::kCommand4);
    Command3 = button("Command3", QStringLiteral("Arrêt"), QStringLiteral("Terminer l'entraînement"), layout::kCommand3);
    Command2 = button("Command2", QStringLiteral("Pause"),
                      QStringLiteral("Faire une pause pendant l'entraînement"), layout::kCommand2);
    Command1 = button("Command1", QStringLiteral("Départ"), QStringLiteral("Démarrer l'entraînement"), layout::kCommand1);
    Command2->setEnabled(false);
    Command3->setEnabled(false);

    Text1 = named(new QLineEdit(QString::number(layout::kRhythmStart), this), QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus); // the program writes it; the user never types in it
    Text1->setContextMenuPolicy(Qt::NoContextMenu); // nor copies or selects anything in it
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setToolTip(QStringLiteral("Rythme"));
    Text1->setAccessibleName(QStringLiteral("Rythme"));
    place(Text1, layout::kText1);

    HScroll1 = named(new QScrollBar(Qt::Horizontal, this), QStringLiteral("HScroll1"));
    auto* arrows = new FixedArrowStyle(twipsToPixels(layout::kScrollArrowWidth));
    arrows->setParent(HScroll1);
    HScroll1->setStyle(arrows);
    HScroll1->setRange(layout::kRhythmMin, layout::kRhythmMax);
    HScroll1->setValue(layout::kRhythmStart);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(1);
    HScroll1->setAccessibleName(QStringLiteral("Rythme"));
    // Only the two arrows change the rhythm: no menu jumping to either end.
    HScroll1->setContextMenuPolicy(Qt::NoContextMenu);
    place(HScroll1, layout::kHScroll1);
    // Only the two arrows change the rhythm: a wheel turned over the box would jump it.
    ignoreWheel(HScroll1);
    ignoreWheel(Text1);

    Label1 = named(new QLabel(QStringLiteral("Rythme"), this), QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    place(Label1, layout::kLabel1);

    stackFrontToBack({Command4, Command3, Command2, Command1, Text1, HScroll1, Label1});
}

void ControlBar::setButtonStates(bool start, bool pause, bool stop, bool help)
{
    Command1->setEnabled(start);
    Command2->setEnabled(pause);
    Command3->setEnabled(stop);
    Command4->setEnabled(help);
}

int ControlBar::rhythmSeconds() const
{
    return HScroll1->value();
}

void ControlBar::showInRhythmBox(const QString& text)
{
    Text1->setText(text);
}

} // namespace vonel
