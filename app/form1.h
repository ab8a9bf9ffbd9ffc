#pragma once
// The one window: builds its controls from the layout, runs load and unload, and wires
// each event to its handler.

#include "app/controls.h"
#include "model/key_map.h"
#include "model/mode.h"
#include "model/note_table.h"
#include "sound/midi_input.h"
#include "sound/midi_output.h"
#include "sound/midi_voice.h"
#include "staff/staff_display.h"
#include "trainer/note_draw.h"
#include "trainer/random_source.h"
#include "trainer/score_file.h"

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
    QString scoreFolder;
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

    // Controls, by their layout names.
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

    // Window-wide state, read by tests.
    Mode mode() const { return mode_; }
    const NoteTable& noteTable() const { return noteTable_; }
    NoteTable& noteTable() { return noteTable_; }
    const KeyMap& keyMap() const { return keyMap_; }
    const NoteDraw& noteDraw() const { return noteDraw_; }
    NoteDraw& noteDraw() { return noteDraw_; }
    const MidiVoice& voice() const { return voice_; }
    bool askToSave() const { return askToSave_; }
    double nextChange() const { return nextChange_; }
    const ScoreFile& scoreFile() const { return scoreFile_; }

    // Lets a test put the window in a mode without the buttons, e.g. to answer a key.
    void setModeForTest(Mode mode) { mode_ = mode; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildStaffPanel();
    void buildPianoPanel();
    void buildControlBar();
    void buildHelpOverlay();
    StaffControls staffControls() const;
    void setButtonStates(bool start, bool pause, bool stop, bool help);
    double rhythmDays() const;
    bool askToKeepSession();
    void reportScoreError(const QString& message);
    // What a press on a key of the drawn keyboard does, found by the mouse or played on a
    // MIDI keyboard.
    void pressKey(int32_t key);

    Form1Services services_;
    MidiVoice voice_;
    ScoreFile scoreFile_;
    NoteTable noteTable_{};
    KeyMap keyMap_{};
    NoteDraw noteDraw_;
    Mode mode_ = Mode::Discovery;
    bool askToSave_ = false;
    double nextChange_ = 0;
    bool unloaded_ = false;
};

} // namespace vonel
