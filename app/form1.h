// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one window: builds its controls from the layout, runs load and unload, wires each
// event to its handler, and applies what the training session answers to its controls and
// its voice.

#include "controls/controls.h"
#include "model/key_map.h"
#include "input/midi_input.h"
#include "sound/midi_output.h"
#include "sound/midi_voice.h"
#include "staff/staff_display.h"
#include "trainer/random_source.h"
#include "trainer/training_session.h"

#include <QLocale>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTextBrowser;
class QTimer;

namespace vonel {

// What the window takes from the outside world; tests give it fakes.
struct Form1Services {
    std::unique_ptr<MidiOutput> midi;
    std::unique_ptr<RandomSource> random;
    std::function<double()> now;         // local date-time in days
    QString scoreFolder;                 // where the score file is saved
    QString scoreFallbackFolder;         // read while scoreFolder holds no score file
    QLocale numberLocale = QLocale::system();
    std::function<bool()> askToKeepSession;              // Stop's question: true for Yes
    std::function<void(const QString&)> reportScoreError; // a score file that failed
    std::unique_ptr<MidiInput> midiInput; // a MIDI keyboard's keys; none when null

    // The real ones: FluidSynth, the fixed-start generator, the wall clock, the program's
    // folder, message boxes over the window, RtMidi.
    static Form1Services system();
};

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(Form1Services services, QWidget* parent = nullptr);
    ~Form1() override;

    // Event handlers, named after their control and event.
    void Form_Load();
    void Form_Unload();
    void Image4_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void HScroll1_Change();
    void Timer1_Timer();

    // The whole reaction to a piano key (0..47) pressed with the mouse or on a MIDI keyboard.
    void HandleKey(int32_t key);

    // The training session the window shows; tests read its state.
    const TrainingSession& session() const { return session_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Controls, by their layout names; each also carries its name as its object name.
    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QFrame* Frame3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QLineEdit* Text1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 2> Label5{};
    QLabel* Label6 = nullptr;
    PictureControl* Image1 = nullptr;
    std::array<PictureControl*, 2> Image2{};
    std::array<PictureControl*, 2> Image3{};
    PictureControl* Image4 = nullptr;
    LineControl* Line0 = nullptr;
    std::array<LineControl*, 6> Line1{};
    std::array<LineControl*, 6> Line2{};
    LineControl* Line3 = nullptr;
    std::array<ShapeControl*, kKeyCount> Shape1{};
    QTextBrowser* RichTextBox1 = nullptr;
    QTimer* Timer1 = nullptr;

    void buildStaffPanel();
    void buildPianoPanel();
    void buildControlBar();
    void buildHelpOverlay();
    StaffControls staffControls() const;
    void setButtonStates(bool start, bool pause, bool stop, bool help);
    int rhythmSeconds() const;
    bool askToKeepSession();
    void reportScoreError(const QString& message);

    Form1Services services_;
    MidiVoice voice_;
    TrainingSession session_;
    bool unloaded_ = false;
};

} // namespace vonel
