// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// End to end on a real sound server: a PulseAudio server of the test's own, piano notes
// rendered from the General MIDI SoundFont played into its null sink, and the window
// listening to that sink's monitor through its real microphone input.

#include "support/fakes.h"
#include "support/form_controls.h"
#include "support/pulse_server.h"
#include "support/rendered_piano.h"

#include "input/microphone_capture.h"
#include "sound/system_midi_output.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace vonel;
using namespace vonel::testing;

namespace {

// Generous: a loaded two-core machine may be slow to schedule the server, the player or
// the window.
constexpr int kHeardMs = 15000;
constexpr int kListenMs = 20000;
// How long a sound that must press nothing is given to press something.
constexpr int kQuietMs = 3000;

// The real input, counting the keys it hands to the window.
class CountingMicrophone final : public MicrophoneInput {
public:
    CountingMicrophone(std::unique_ptr<MicrophoneInput> real, std::shared_ptr<QList<int>> keys, bool hearsOwnVoice)
        : real_(std::move(real)), keys_(std::move(keys)), toldOwnVoice_(!hearsOwnVoice)
    {
    }
    QString unavailableReason() override { return real_->unavailableReason(); }
    void start(QObject* receiver, PressKey pressKey, Unavailable unavailable) override
    {
        real_->start(receiver, [keys = keys_, pressKey](int32_t key) {
            keys->append(key);
            pressKey(key);
        }, std::move(unavailable));
    }
    void stop() override { real_->stop(); }
    bool listening() const override { return real_->listening(); }
    void ownVoice(int midiNote) override
    {
        if (toldOwnVoice_)
            real_->ownVoice(midiNote);
    }

private:
    std::unique_ptr<MicrophoneInput> real_;
    std::shared_ptr<QList<int>> keys_;
    bool toldOwnVoice_;
};

struct Window {
    QTemporaryDir folder;
    Fakes fakes;
    std::shared_ptr<QList<int>> heard = std::make_shared<QList<int>>();
    std::unique_ptr<Form1> form;
    std::unique_ptr<FormControls> ui;

    // `realVoice`: Vonel's own synthesizer, playing into the server; `hearsOwnVoice`: the
    // microphone is not told what Vonel sounds (to show that it would take it for a strike).
    explicit Window(const std::string& source, bool realVoice = false, bool hearsOwnVoice = false)
    {
        Form1Services services = fakes.services(folder.path());
        if (realVoice)
            services.midi = makeSystemMidiOutput();
        MicrophoneCaptureConfig config = MicrophoneCaptureConfig::system();
        config.source = source;
        services.microphone = std::make_unique<CountingMicrophone>(std::make_unique<MicrophoneCapture>(config), heard,
                                                                   hearsOwnVoice);
        services.settingsFile = folder.filePath(QStringLiteral("settings.ini"));
        form = std::make_unique<Form1>(std::move(services));
        ui = std::make_unique<FormControls>(*form);
    }

    QAction* listenAction() const
    {
        for (QAction* action : form->contextMenu()->actions())
            if (action->objectName() == QLatin1String("listenToPiano"))
                return action;
        return nullptr;
    }

    // The Note Ons the window's voice sent since `from`.
    int noteOnsSince(std::size_t from) const
    {
        int count = 0;
        for (std::size_t i = from; i < fakes.midi->messages.size(); ++i)
            if ((fakes.midi->messages[i] & 0xF0u) == 0x90u)
                ++count;
        return count;
    }

    void tickAfter(double seconds)
    {
        fakes.clock->advanceSeconds(seconds);
        form->Timer1_Timer();
    }
};

} // namespace

class TestMicrophonePulse : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(server_.waitUntilPlayed(kHeardMs)); }

    void initTestCase()
    {
        const auto unable = [](const QString& why) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL(qPrintable(why));
            QSKIP(qPrintable(why));
        };
        piano_ = PianoRenderer::open();
        if (!piano_)
            return unable(QStringLiteral("no FluidSynth or General MIDI SoundFont to render the notes"));
        if (!AubioLibrary::load(AubioLibrary::systemFileName()))
            return unable(QStringLiteral("aubio is not installed (scripts/install-deps.sh installs it)"));
        if (!server_.start())
            return unable(QStringLiteral("no PulseAudio server for the microphone tests: ") + server_.error());
    }

    void cleanupTestCase() { server_.stop(); }

    void withoutMicrophoneTheItemSaysWhy()
    {
        // The server's only source is its sink's monitor: no microphone.
        Window w("");
        QAction* listen = w.listenAction();
        QVERIFY(listen);
        QVERIFY(!listen->isEnabled());
        QCOMPARE(listen->toolTip(), QStringLiteral("Indisponible : aucun micro n'est branché."));
    }

    void discoveryShowsEachNoteHeardAndStaysSilent()
    {
        Window w(PulseServer::monitorSource().toStdString());
        QAction* listen = w.listenAction();
        QVERIFY(listen && listen->isEnabled());
        QVERIFY(!listen->isChecked()); // off at first
        listen->trigger();
        QVERIFY(w.form->listening());
        QTRY_COMPARE_WITH_TIMEOUT(server_.recordingStreams(), 1, kListenMs);
        const std::size_t sent = w.fakes.midi->messages.size();

        QVERIFY(server_.play(piano_->render({{60, 100, 200, 700}}, 1200)));
        QTRY_COMPARE_WITH_TIMEOUT(w.ui->Label5[1]->text(), QStringLiteral("Do"), kHeardMs);
        // One note after the other, as a pianist lifts the key: one pitch is heard at a time.
        QVERIFY(server_.waitUntilPlayed(kHeardMs));
        QVERIFY(server_.play(piano_->render({{64, 100, 200, 700}}, 1200)));
        QTRY_COMPARE_WITH_TIMEOUT(w.ui->Label5[1]->text(), QStringLiteral("Mi"), kHeardMs);
        QVERIFY(server_.waitUntilPlayed(kHeardMs));
        QVERIFY(server_.play(piano_->render({{43, 100, 200, 700}}, 1200)));
        QTRY_COMPARE_WITH_TIMEOUT(w.ui->Label5[0]->text(), QStringLiteral("Sol"), kHeardMs);
        QCOMPARE(*w.heard, (QList<int>{24, 28, 7}));
        // The piano sounds already: Vonel's voice stays silent.
        QCOMPARE(w.noteOnsSince(sent), 0);

        // Turned off: the server has no recording stream left, and the choice is kept.
        listen->trigger();
        QVERIFY(!w.form->listening());
        QTRY_COMPARE_WITH_TIMEOUT(server_.recordingStreams(), 0, kListenMs);
        QSettings settings(w.folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("microphone/listening")).toBool(), false);
    }

    void trainingNoteIsFoundByPlayingIt()
    {
        Window w(PulseServer::monitorSource().toStdString());
        w.listenAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(server_.recordingStreams(), 1, kListenMs);

        w.form->Command1_Click();
        w.tickAfter(5.05);
        *w.fakes.randoms = {0.5};
        w.tickAfter(2);
        const NoteSpelling& s = w.form->session().noteTable()[std::size_t(w.form->session().noteDraw().CurrentNote())];
        QVERIFY(w.ui->Label6->isHidden());
        QVERIFY(server_.play(piano_->render({{s.MidiNote, 100, 200, 700}}, 1200)));
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui->Label6->isHidden(), kHeardMs);
        QCOMPARE(w.ui->Label6->text(), s.Name);
        w.form->Command3_Click();
    }

    void ownNoteAndNoiseAreNoStrikes()
    {
        Window w(PulseServer::monitorSource().toStdString());
        w.listenAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(server_.recordingStreams(), 1, kListenMs);

        // A click on the key of Sol 67: Vonel sounds it (played here into the sink, as its
        // synthesizer would), and the microphone hears it.
        w.form->HandleKey(67 - 36);
        QVERIFY(server_.play(piano_->render({{67, 110, 0, 700}}, 1000)));
        QVERIFY(server_.waitUntilPlayed(kHeardMs));
        QTest::qWait(kQuietMs);
        // Bursts of noise, as a door or a fan.
        Samples bursts = pinkNoise(2500, -60, 9);
        const Samples loud = pinkNoise(2500, -12, 10);
        for (std::size_t i = 0; i < bursts.size(); ++i)
            if ((i / 11025) % 2 == 1)
                bursts[i] += loud[i];
        QVERIFY(server_.play(bursts));
        QVERIFY(server_.waitUntilPlayed(kHeardMs));
        QTest::qWait(kQuietMs);
        QCOMPARE(*w.heard, QList<int>{});

        // Still listening: a strike of the piano afterwards is heard.
        QVERIFY(server_.play(piano_->render({{67, 110, 200, 700}}, 1200)));
        QTRY_COMPARE_WITH_TIMEOUT(*w.heard, QList<int>{67 - 36}, kHeardMs);
    }

    void vonelsOwnSynthesizerIsNoStrike_data()
    {
        QTest::addColumn<bool>("told");
        QTest::newRow("told what Vonel sounds") << true;
        QTest::newRow("not told: it would be a strike") << false;
    }

    void vonelsOwnSynthesizerIsNoStrike()
    {
        QFETCH(bool, told);
        // Vonel's own FluidSynth plays into the test's server, whose sink the microphone hears.
        Window w(PulseServer::monitorSource().toStdString(), true, !told);
        w.listenAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(server_.recordingStreams(), 1, kListenMs);
        QTest::qWait(kQuietMs); // the synthesizer starts once the window has settled
        w.form->HandleKey(67 - 36); // a click on Sol 67: Vonel sounds it
        QTest::qWait(kQuietMs);
        if (told) {
            QCOMPARE(*w.heard, QList<int>{});
            return;
        }
        // Heard as Sol, once, or twice where a loaded machine made Vonel's stream stutter and
        // start the note again.
        QVERIFY(!w.heard->isEmpty());
        for (int key : *w.heard)
            QCOMPARE(key, 67 - 36);
    }

private:
    std::optional<PianoRenderer> piano_;
    PulseServer server_;
};

QTEST_MAIN(TestMicrophonePulse)
#include "test_microphone_pulse.moc"
