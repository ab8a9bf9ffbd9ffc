// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one window: composes its three panels and the help, runs load and unload, wires each
// event to its handler, and applies what the training session answers to its panels and
// its voice.

#include "input/microphone_input.h"
#include "input/midi_input.h"
#include "input/strike_merge.h"
#include "journal/answer_journal.h"
#include "sound/midi_output.h"
#include "sound/midi_voice.h"
#include "trainer/random_source.h"
#include "trainer/training_session.h"

#include <QLocale>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QPushButton;
class QTextBrowser;
class QTimer;

namespace vonel {

class MicrophoneSwitch;
class ProgressWindow;
class WindowMenu;
class ControlBar;
class PianoPanel;
class StaffPanel;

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
    std::unique_ptr<MicrophoneInput> microphone; // a piano heard; none when null
    QString settingsFile; // the user's choices (INI); empty for the usual place
    // Makes the answer journal kept in the score file's folder; none when null. Called when
    // the journal is first needed, never at start-up.
    std::function<std::unique_ptr<AnswerJournal>(const QString& folder)> openJournal;
    // What the Progrès window reads in place of the journal's figures (tests give a fixture);
    // the journal's own when null. Not owned.
    std::function<ProgressSource*()> progressSource;

    // The real ones: FluidSynth, the fixed-start generator, the wall clock, the score file
    // beside the program or in the data folder (ScoreFile::locate), message boxes over the
    // window, RtMidi, the microphone through PulseAudio, the journal beside the score file.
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

    // The whole reaction to a piano key (0..47) pressed, with the mouse or through
    // pressInstrumentKey.
    void HandleKey(int32_t key) { HandleKey(key, KeySource::Mouse); }
    void HandleKey(int32_t key, KeySource source);

    // A key (0..47) played on an instrument: a MIDI keyboard, the microphone. It presses the
    // drawn key, except while a modal dialog is open or the help covers the piano: the mouse
    // cannot reach the keys then, and neither can an instrument. Such a key is dropped, not
    // kept for later.
    void pressInstrumentKey(int32_t key, KeySource source);

    // The answer journal, made when first asked for; null when the window keeps none. The
    // Progrès window reads its figures from it.
    ProgressSource* progressSource();

    // Opens the Progrès window (made on the first request, then reused) on the current
    // figures and scores.
    void showProgress();

    // The training session the window shows; tests read its state.
    const TrainingSession& session() const { return session_; }
    // The window's menu (a right-click outside the drawn keyboard), its items brought up to
    // date.
    QMenu* contextMenu();
    // Whether the microphone listens now.
    bool listening() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The three panels and the help over them, by their layout names; each panel builds and
    // owns its controls, and each control carries its layout name as its object name.
    StaffPanel* Frame3 = nullptr;
    PianoPanel* Frame2 = nullptr;
    ControlBar* Frame1 = nullptr;
    QTextBrowser* RichTextBox1 = nullptr;
    QPushButton* Command5 = nullptr;
    QTimer* Timer1 = nullptr;

    void buildHelpOverlay();
    void scheduleTimer1(); // the next training tick, while training runs
    bool keysWithinReach() const;
    bool askToKeepSession();
    void reportScoreError(const QString& message);
    AnswerJournal* journal();
    void startListening();
    void stopListening();
    void refreshMicrophoneSwitch();

    Form1Services services_;
    WindowMenu* menu_ = nullptr; // a right-click outside the keyboard
    ProgressWindow* progressWindow_ = nullptr; // none until first asked for
    MidiVoice voice_;
    std::unique_ptr<AnswerJournal> journal_; // outlives the session that records into it
    TrainingSession session_;
    bool unloaded_ = false;
    MicrophoneSwitch* microphoneSwitch_ = nullptr;
    StrikeMerge strikeMerge_; // a key both played on a MIDI keyboard and heard is one press
};

} // namespace vonel
