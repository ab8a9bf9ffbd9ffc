// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/control_building.h"

#include "controls/controls.h"

#include <QFrame>
#include <QLabel>

#include <vector>

namespace vonel {

void place(QWidget* control, const layout::Rect& r)
{
    setTwipsGeometry(control, r.left, r.top, r.width, r.height);
}

QString indexed(const char* name, int index)
{
    // For ("Label5", 0) this gives "Label5(0)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Each control is raised in reverse of the list, so the one raised last, the first listed, ends in
// front: for {A, B, C}, C is raised, then B, then A, leaving A on top.
void stackFrontToBack(std::initializer_list<QWidget*> frontToBack)
{
    const std::vector<QWidget*> controls(frontToBack);
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        (*it)->raise();
}

QFont systemFont(int pixels, bool bold)
{
    QFont font;
    // Qt tries the families in order, so "Sans Serif" serves only where DejaVu Sans is missing.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* transparentLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                         const QColor& color)
{
    auto* label = named(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // With no fill of its own, the picture under the label shows around its text.
    label->setAutoFillBackground(false);
    return label;
}

void paintAsPanel(QFrame* frame, const QColor& background)
{
    frame->setFrameShape(QFrame::NoFrame);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, background);
    frame->setPalette(palette);
    // Without the auto fill, the Window colour set above would not be painted.
    frame->setAutoFillBackground(true);
}

QPixmap picture(const char* path)
{
    return QPixmap(QString::fromLatin1(path));
}

} // namespace vonel
