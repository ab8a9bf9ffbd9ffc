// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control bar Frame1: the rhythm (Label1, the box Text1 over the arrows of HScroll1) and
// the buttons Départ, Pause, Arrêt and Aide, built from the layout table.

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vonel {

class ControlBar final : public QFrame {
    Q_OBJECT
public:
    explicit ControlBar(QWidget* parent);

    QPushButton* startButton() const { return Command1; }
    QPushButton* pauseButton() const { return Command2; }
    QPushButton* stopButton() const { return Command3; }
    QPushButton* helpButton() const { return Command4; }
    QScrollBar* rhythmArrows() const { return HScroll1; }

    void setButtonStates(bool start, bool pause, bool stop, bool help);

    // The rhythm chosen with the arrows, in seconds.
    int rhythmSeconds() const;
    // What the rhythm box shows: the rhythm, or the countdown while training runs.
    void showInRhythmBox(const QString& text);

private:
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLabel* Label1 = nullptr;
};

} // namespace vonel
