// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form1.h"

#include "app/control_bar.h"
#include "app/control_building.h"
#include "app/layout.h"
#include "app/piano_panel.h"
#include "app/staff_panel.h"
#include "app/window_menu.h"
#include "help/help_document.h"
#include "input/microphone_switch.h"
#include "input/rt_midi_input.h"
#include "progress/progress_window.h"
#include "sound/system_midi_output.h"
#include "trainer/clock.h"
#include "trainer/tick_phase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>

#include <utility>

namespace vonel {

namespace {

// The window speaks French whatever the user's language, its message boxes' buttons too:
// Qt would name them in the language of its translations, English without one.
void speakFrench(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Yes, "&Oui"}, {QMessageBox::No, "&Non"}, {QMessageBox::Ok, "OK"}};
    for (const auto& [button, name] : names)
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QString::fromUtf8(name));
}

// The clock that tells a MIDI key and the same strike heard apart from two strikes.
double keyClockMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

Form1Services Form1Services::system()
{
    Form1Services services;
    services.midi = makeSystemMidiOutput();
    services.random = makeFixedStartRandomSource();
    services.now = &currentLocalDays;
    const ScoreFile scoreFile = ScoreFile::standard();
    services.scoreFolder = scoreFile.folder();
    services.scoreFallbackFolder = scoreFile.fallbackFolder();
    services.midiInput = makeSystemMidiInput();
    services.microphone = makeSystemMicrophoneInput();
    services.openJournal = [](const QString& folder) { return std::make_unique<AnswerJournal>(folder); };
    return services;
}

Form1::Form1(Form1Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)), voice_(*services_.midi),
      session_(ScoreFile(services_.scoreFolder, services_.scoreFallbackFolder), std::move(services_.random),
               services_.numberLocale)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vonel"));
    QIcon icon;
    icon.addPixmap(picture(":/pictures/icon_32.png"));
    icon.addPixmap(picture(":/pictures/icon_16.png"));
    setWindowIcon(icon);
    setFixedSize(twipsToPixels(layout::kClientWidth), twipsToPixels(layout::kClientHeight));
    setFont(systemFont(layout::kSystemFontPixels));

    Frame3 = new StaffPanel(this);
    Frame2 = new PianoPanel(this);
    connect(Frame2->keyboardPicture(), &PictureControl::mouseDown, this, &Form1::Image4_MouseDown);
    Frame1 = new ControlBar(this);
    connect(Frame1->startButton(), &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Frame1->pauseButton(), &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Frame1->stopButton(), &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Frame1->helpButton(), &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Frame1->rhythmArrows(), &QScrollBar::valueChanged, this, &Form1::HScroll1_Change);
    buildHelpOverlay();

    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(layout::kTimerIntervalMs);
    // The tick only acts while training runs, so the timer runs only then (see Start, Pause
    // and Stop): an idle window never wakes up for it. Each tick sets the next one, every
    // period and half a period off the deadline, so that no deadline falls on a tick.
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1_Timer();
        scheduleTimer1();
    });

    stackFrontToBack({Command5, RichTextBox1, Frame3, Frame2, Frame1});

    menu_ = new WindowMenu(*this, *Frame2->keyboardPicture());
    menu_->addItem(QStringLiteral("Progrès…"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { showProgress(); });
    if (services_.microphone) {
        microphoneSwitch_ = new MicrophoneSwitch(services_.settingsFile, this);
        connect(microphoneSwitch_, &MicrophoneSwitch::listeningChanged, this,
                [this](bool on) { on ? startListening() : stopListening(); });
        menu_->addItem(microphoneSwitch_->action());
        connect(menu_->menu(), &QMenu::aboutToShow, this, &Form1::refreshMicrophoneSwitch);
    }

    Form_Load();

    // A MIDI keyboard's keys press the drawn ones; the input starts on its own thread once
    // the window has settled, and hands each key over to this thread.
    if (services_.midiInput)
        services_.midiInput->start(this, [this](int32_t key) { pressInstrumentKey(key, KeySource::MidiKeyboard); });

    // Listening to the piano, when the user left it on: once the window has shown and the
    // sound has started (aubio brings its codecs), so that the start is the same as without it.
    if (microphoneSwitch_ && microphoneSwitch_->wanted()) {
        constexpr int kListenAfterStartMs = 1500;
        QTimer::singleShot(kListenAfterStartMs, this, [this] {
            if (!unloaded_ && microphoneSwitch_->wanted())
                startListening();
        });
    }
}

Form1::~Form1()
{
    if (services_.midiInput)
        services_.midiInput->stop(); // no key may reach a window being taken down
    if (services_.microphone)
        services_.microphone->stop();
}

QMenu* Form1::contextMenu()
{
    refreshMicrophoneSwitch();
    return menu_->menu();
}

bool Form1::listening() const
{
    return services_.microphone && services_.microphone->listening();
}

// Whether listening can work is asked when the menu opens, not at start-up: the answer
// loads aubio and asks the sound server.
void Form1::refreshMicrophoneSwitch()
{
    if (!microphoneSwitch_ || listening())
        return;
    const QString reason = services_.microphone->unavailableReason();
    if (!reason.isEmpty()) {
        microphoneSwitch_->setUnavailable(reason);
        return;
    }
    microphoneSwitch_->setAvailable();
    // The user left it on, and it can work again (a microphone plugged back in).
    if (microphoneSwitch_->wanted())
        startListening();
}

void Form1::startListening()
{
    if (!services_.microphone || unloaded_)
        return;
    services_.microphone->start(this, [this](int32_t key) { pressInstrumentKey(key, KeySource::Microphone); },
                                [this](const QString& reason) {
                                    services_.microphone->stop();
                                    if (microphoneSwitch_)
                                        microphoneSwitch_->setUnavailable(reason);
                                });
}

void Form1::stopListening()
{
    if (services_.microphone)
        services_.microphone->stop();
}

void Form1::buildHelpOverlay()
{
    RichTextBox1 = named(new QTextBrowser(this), QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setOpenLinks(false);
    RichTextBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(RichTextBox1, layout::kRichTextBox1);
    loadHelpDocument(*RichTextBox1->document());
    // Reading moved the box's own cursor to the end; the help opens on its title.
    RichTextBox1->moveCursor(QTextCursor::Start);
    RichTextBox1->setVisible(false);

    Command5 = named(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("Command5"));
    Command5->setToolTip(QStringLiteral("Fermer l'aide"));
    place(Command5, layout::kCommand5);
    Command5->setVisible(false);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
}

void Form1::Form_Load()
{
    voice_.OpenMidiVoice();

    session_.buildTables(Frame3->geometry(), Frame2->geometry());

    Frame2->clearKeyNames();
    Frame3->ClearStaff();

    QString error;
    if (!session_.loadScores(&error))
        reportScoreError(error);
}

void Form1::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (services_.midiInput)
        services_.midiInput->stop();
    stopListening();
    voice_.CloseMidiVoice();
    Command3_Click();
}

void Form1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept(); // closing is never refused
}

void Form1::Image4_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y)
{
    if (const std::optional<int32_t> key = Frame2->keyAt(session_.keyMap(), x, y))
        HandleKey(*key);
}

void Form1::HandleKey(int32_t key, KeySource source)
{
    if (key < 0 || key >= kKeyCount)
        return;
    Frame2->clearKeyNames();
    // The clock matters to a training answer only: discovery's sound does not wait for it.
    const double now = session_.mode() == Mode::Training ? services_.now() : 0;
    const KeyAnswer answer = session_.pressKey(key, now, source);
    const NoteTable& table = session_.noteTable();
    if (answer.revealed)
        Frame3->showName(table[static_cast<size_t>(*answer.revealed)].Name);
    if (answer.shown) {
        Frame2->setKeyName(answer.keyNameLabel, table[static_cast<size_t>(*answer.shown)].Name);
        Frame3->ShowNote(table, *answer.shown);
    }
    // A piano heard through the microphone sounds already.
    if (answer.sound && source != KeySource::Microphone) {
        voice_.PlayNote(*answer.sound);
        // The microphone hears Vonel's note: not a strike of the piano.
        if (listening())
            services_.microphone->ownVoice(*answer.sound);
    }
}

bool Form1::keysWithinReach() const
{
    return QApplication::activeModalWidget() == nullptr && RichTextBox1->isHidden();
}

void Form1::pressInstrumentKey(int32_t key, KeySource source)
{
    if (!keysWithinReach())
        return;
    // A digital piano heard by the microphone as well: its key and its sound are one press.
    if (listening()) {
        const bool heard = source == KeySource::Microphone;
        if (!(heard ? strikeMerge_.takeHeard(key, keyClockMs()) : strikeMerge_.takeMidi(key, keyClockMs())))
            return;
    }
    HandleKey(key, source);
}

void Form1::Command1_Click()
{
    // A training from discovery is recorded from its start: the journal is made here.
    if (session_.mode() == Mode::Discovery)
        session_.setRecorder(journal());
    QString error;
    if (!session_.start(services_.now(), Frame1->rhythmSeconds(), &error)) {
        reportScoreError(error);
        return;
    }
    Frame1->setButtonStates(false, true, true, false);
    scheduleTimer1();
}

void Form1::scheduleTimer1()
{
    if (session_.mode() == Mode::Training)
        Timer1->start(msToNextTick(services_.now(), session_.nextChange(), layout::kTimerIntervalMs));
}

void Form1::Command2_Click()
{
    session_.pause(services_.now());
    Frame1->setButtonStates(true, false, true, false);
    Timer1->stop();
}

void Form1::Command3_Click()
{
    const bool ask = session_.stop(services_.now());
    Timer1->stop();
    Frame3->ClearStaff();
    Frame3->hideName();
    Frame1->setButtonStates(true, false, false, true);
    if (!ask)
        return;
    const bool keep = askToKeepSession();
    session_.offerAnswered(keep);
    if (keep) {
        QString error;
        // A failed save keeps the offer: closing the window asks again, even a close that
        // comes while the message below is open.
        if (!session_.keepScores(&error))
            reportScoreError(error);
    }
    // An open Progrès window shows the training just ended, and the scores it left; not
    // while the window closes, the Progrès window with it.
    if (!unloaded_ && progressWindow_ && progressWindow_->isVisible())
        showProgress();
}

void Form1::Command4_Click()
{
    RichTextBox1->setVisible(true);
    Command5->setVisible(true);
    // The keyboard follows the eye: the arrows and page keys scroll the help, and nothing
    // covered by it keeps the focus (see focusNextPrevChild).
    RichTextBox1->setFocus(Qt::OtherFocusReason);
}

void Form1::Command5_Click()
{
    RichTextBox1->setVisible(false);
    Command5->setVisible(false);
    Frame1->helpButton()->setFocus(Qt::OtherFocusReason);
}

bool Form1::focusNextPrevChild(bool next)
{
    // While the help covers the window, Tab goes between the help and its close button
    // only: a button behind the help must not be pressed unseen.
    if (RichTextBox1->isVisible()) {
        QWidget* other = RichTextBox1->hasFocus() ? static_cast<QWidget*>(Command5) : RichTextBox1;
        other->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void Form1::HScroll1_Change()
{
    Frame1->showInRhythmBox(QString::number(Frame1->rhythmSeconds()));
}

void Form1::Timer1_Timer()
{
    const TickAnswer answer = session_.tick(services_.now(), Frame1->rhythmSeconds());
    switch (answer.change) {
    case TickAnswer::Change::RevealName:
        Frame3->showName(session_.noteTable()[static_cast<size_t>(answer.spelling)].Name);
        break;
    case TickAnswer::Change::NextNote:
        Frame3->hideName();
        Frame3->ShowNote(session_.noteTable(), answer.spelling);
        break;
    case TickAnswer::Change::None:
        break;
    }
    if (answer.countdown)
        Frame1->showInRhythmBox(*answer.countdown);
}

AnswerJournal* Form1::journal()
{
    if (!journal_ && services_.openJournal)
        journal_ = services_.openJournal(QFileInfo(session_.scoreFile().path()).absolutePath());
    return journal_.get();
}

ProgressSource* Form1::progressSource()
{
    if (services_.progressSource)
        return services_.progressSource();
    return journal();
}

void Form1::showProgress()
{
    if (!progressWindow_)
        progressWindow_ = new ProgressWindow(progressSource(), ProgressWindowServices::system(), this);
    progressWindow_->setNoteTable(session_.noteTable());
    progressWindow_->refresh();
    progressWindow_->show();
    progressWindow_->raise();
    progressWindow_->activateWindow();
}

bool Form1::askToKeepSession()
{
    if (services_.askToKeepSession)
        return services_.askToKeepSession();
    QMessageBox question(QMessageBox::Question, QStringLiteral("Vonel apprend aussi..."),
                         QStringLiteral("Voulez-vous que Vonel tienne compte de ce dernier entraînement ?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    speakFrench(question);
    question.setDefaultButton(QMessageBox::Yes);
    return question.exec() == QMessageBox::Yes;
}

void Form1::reportScoreError(const QString& message)
{
    if (services_.reportScoreError) {
        services_.reportScoreError(message);
        return;
    }
    QMessageBox warning(QMessageBox::Warning, QStringLiteral("Vonel"), message, QMessageBox::Ok, this);
    speakFrench(warning);
    warning.exec();
}

} // namespace vonel
