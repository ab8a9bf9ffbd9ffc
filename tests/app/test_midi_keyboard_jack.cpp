// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// End to end on a real MIDI system: a JACK server of the test's own, a keyboard client
// playing into the window's RtMidi input, and the program itself kept quiet.

#include "support/fakes.h"
#include "testing/jack_keyboard.h"

#include "input/rt_midi_input.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vonel;
using testing::JackKeyboard;

namespace {

// Generous: a busy two-core machine may be slow to schedule any of the three programs.
constexpr int kConnectMs = 30000;
constexpr int kArriveMs = 15000;
// A source is listed once a second: a keyboard plugged back is connected again at the next
// listing, or the one after on a busy machine.
constexpr int kReconnectMs = 2500;

// The notes played, a note played again in a row counted once (see playUntil).
std::vector<int> notesPlayed(const std::vector<uint32_t>& messages, size_t from)
{
    std::vector<int> notes;
    for (size_t i = from; i < messages.size(); ++i) {
        const int note = int((messages[i] >> 8) & 0x7Fu);
        if ((messages[i] & 0xF0u) == 0x90u && (messages[i] >> 16) != 0 && (notes.empty() || notes.back() != note))
            notes.push_back(note);
    }
    return notes;
}

// Plays the note until `seen` holds. A JACK server without real-time scheduling, on a busy
// machine, drops the MIDI of a period that a client missed: the note is played again each
// second, as a player would press a key that did not sound.
template <typename Seen>
bool playUntil(JackKeyboard& keyboard, int note, Seen seen)
{
    QDeadlineTimer deadline(kArriveMs);
    do {
        keyboard.noteOn(note);
        if (QTest::qWaitFor(seen, 1000))
            return true;
    } while (!deadline.hasExpired());
    return false;
}

// A window whose MIDI input is the real one, on JACK.
struct Window {
    QTemporaryDir folder;
    testing::Fakes fakes;
    std::unique_ptr<Form1> form;
    std::unique_ptr<testing::FormControls> ui; // its controls, found by their names

    explicit Window(int lookForSystemEveryMs = RtMidiInputConfig{}.lookForSystemEveryMs)
    {
        Form1Services services = fakes.services(folder.path());
        RtMidiInputConfig config = RtMidiInputConfig::system();
        config.apiSetting = "jack";
        config.lookForSystemEveryMs = lookForSystemEveryMs;
        services.midiInput = std::make_unique<RtMidiInput>(config);
        form = std::make_unique<Form1>(std::move(services));
        ui = std::make_unique<testing::FormControls>(*form);
    }

    void tickAfter(double seconds)
    {
        fakes.clock->advanceSeconds(seconds);
        form->Timer1_Timer();
    }

    // The staff shows the key's default spelling.
    bool showsKey(int key) const
    {
        const NoteSpelling& s = form->session().noteTable()[size_t(form->session().keyMap()[size_t(key)].DefaultSpelling)];
        const QWidget* head = key >= kFirstTrebleKey ? ui->Image2[1] : ui->Image2[0];
        return int(twipsTop(head)) == s.HeadTop;
    }
};

} // namespace

class TestMidiKeyboardJack : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void discoveryNamesShowsAndSoundsDoThenMi();
    void trainingAnswerRevealsAndScores();
    void keyboardsComeAndGo();
    void keyboardReplugged_data();
    void keyboardReplugged();
    void serverStartedAgainIsFoundAgain();
    void programPrintsNothing_data();
    void programPrintsNothing();

private:
    testing::JackServer server_;
};

void TestMidiKeyboardJack::initTestCase()
{
    const QString name = QStringLiteral("vonel-test-%1").arg(QCoreApplication::applicationPid());
    if (!server_.start(name)) {
        const QString why = QStringLiteral("no JACK server for the MIDI tests: ") + server_.error();
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL(qPrintable(why));
        QSKIP(qPrintable(why));
    }
}

void TestMidiKeyboardJack::cleanupTestCase() { server_.stop(); }

void TestMidiKeyboardJack::discoveryNamesShowsAndSoundsDoThenMi()
{
    Window w;
    JackKeyboard keyboard("Keyboard discovery");
    QVERIFY(keyboard.isOpen());
    QVERIFY2(keyboard.waitUntilConnected(kConnectMs), "the window did not connect to the keyboard");
    const size_t sent = w.fakes.midi->messages.size();

    keyboard.noteOn(30);                  // below the drawn keyboard: nothing
    keyboard.send({0xB0, 64, 127});       // sustain pedal: nothing
    QVERIFY(playUntil(keyboard, 60, [&] { return w.ui->Label5[1]->text() == QStringLiteral("Do"); }));
    QVERIFY(w.showsKey(24));
    keyboard.noteOff(60);
    keyboard.noteOn(64, 0);               // velocity 0: a Note Off
    QVERIFY(playUntil(keyboard, 64, [&] { return w.ui->Label5[1]->text() == QStringLiteral("Mi"); }));
    QVERIFY(w.showsKey(28));
    QCOMPARE(notesPlayed(w.fakes.midi->messages, sent), (std::vector<int>{60, 64}));
}

void TestMidiKeyboardJack::trainingAnswerRevealsAndScores()
{
    Window w;
    JackKeyboard keyboard("Keyboard training");
    QVERIFY(keyboard.isOpen());
    QVERIFY2(keyboard.waitUntilConnected(kConnectMs), "the window did not connect to the keyboard");

    w.form->Command1_Click();
    w.tickAfter(5.05);
    *w.fakes.randoms = {0.5};
    w.tickAfter(2);
    const int asked = w.form->session().noteDraw().CurrentNote();
    const NoteSpelling& s = w.form->session().noteTable()[size_t(asked)];
    QVERIFY(w.ui->Label6->isHidden());

    QVERIFY(playUntil(keyboard, s.Key + 36, [&] { return !w.ui->Label6->isHidden(); }));
    QCOMPARE(w.ui->Label6->text(), s.Name);
    QCOMPARE(s.Score, 20);

    w.fakes.answers->append(true);
    w.form->Command3_Click();
    QFile file(w.folder.filePath(QStringLiteral("Vonel.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().split('\n').value(asked).trimmed(), QByteArray("20"));
}

void TestMidiKeyboardJack::keyboardsComeAndGo()
{
    Window w;
    auto first = std::make_unique<JackKeyboard>("Keyboard first");
    QVERIFY2(first->waitUntilConnected(kConnectMs), "the window did not connect to the first keyboard");

    // Keyboards that vanish at once, some between a listing and the opening of their port.
    for (int i = 0; i < 12; ++i) {
        JackKeyboard brief("Keyboard brief " + std::to_string(i));
        QTest::qWait(97 * (i % 4));
    }
    // A keyboard plugged in later is found, and the first one still plays.
    JackKeyboard second("Keyboard second");
    QVERIFY2(second.waitUntilConnected(kConnectMs), "the window did not connect to the second keyboard");
    QVERIFY(playUntil(second, 67, [&] { return w.ui->Label5[1]->text() == QStringLiteral("Sol"); }));
    QVERIFY(playUntil(*first, 48, [&] { return w.ui->Label5[0]->text() == QStringLiteral("Do"); }));

    // Unplugged, the first changes nothing for the second.
    first.reset();
    QTest::qWait(1500); // a listing or more notices it gone
    QVERIFY(playUntil(second, 71, [&] { return w.ui->Label5[1]->text() == QStringLiteral("Si"); }));
}

void TestMidiKeyboardJack::keyboardReplugged_data()
{
    QTest::addColumn<int>("gapMs");

    QTest::newRow("0.1 s") << 100;
    QTest::newRow("0.6 s") << 600;
}

// A keyboard switched off and on at once comes back under the same name, with a new port
// that nobody listens to yet: it is heard again within two listings.
void TestMidiKeyboardJack::keyboardReplugged()
{
    QFETCH(int, gapMs);

    Window w;
    auto keyboard = std::make_unique<JackKeyboard>("Keyboard replugged");
    QVERIFY2(keyboard->waitUntilConnected(kConnectMs), "the window did not connect to the keyboard");
    QVERIFY(playUntil(*keyboard, 60, [&] { return w.ui->Label5[1]->text() == QStringLiteral("Do"); }));

    keyboard.reset();
    QTest::qWait(gapMs);
    keyboard = std::make_unique<JackKeyboard>("Keyboard replugged");
    QVERIFY(keyboard->isOpen());
    QVERIFY2(keyboard->waitUntilConnected(kReconnectMs), "the window did not connect to the keyboard again");
    QVERIFY(playUntil(*keyboard, 64, [&] { return w.ui->Label5[1]->text() == QStringLiteral("Mi"); }));
}

void TestMidiKeyboardJack::serverStartedAgainIsFoundAgain()
{
    Window w(1000);
    {
        JackKeyboard keyboard("Keyboard before");
        QVERIFY2(keyboard.waitUntilConnected(kConnectMs), "the window did not connect to the keyboard");
        QVERIFY(playUntil(keyboard, 60, [&] { return w.ui->Label5[1]->text() == QStringLiteral("Do"); }));
    }
    server_.stop();
    QTest::qWait(1500); // the window notices the server gone
    QVERIFY2(server_.start(server_.name()), qPrintable(server_.error()));
    JackKeyboard keyboard("Keyboard after");
    QVERIFY(keyboard.isOpen());
    QVERIFY2(keyboard.waitUntilConnected(kConnectMs), "the window did not find the new server");
    QVERIFY(playUntil(keyboard, 64, [&] { return w.ui->Label5[1]->text() == QStringLiteral("Mi"); }));
}

void TestMidiKeyboardJack::programPrintsNothing_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<bool>("server");

    QTest::newRow("no MIDI system") << QString() << false;
    QTest::newRow("JACK asked, no server") << QStringLiteral("jack") << false;
    QTest::newRow("ALSA asked, no sequencer") << QStringLiteral("alsa") << false;
    QTest::newRow("JACK, a keyboard playing") << QString() << true;
    QTest::newRow("MIDI input switched off") << QStringLiteral("none") << true;
}

// The program as users start it: nothing on its console, whatever MIDI system there is.
void TestMidiKeyboardJack::programPrintsNothing()
{
    QFETCH(QString, api);
    QFETCH(bool, server);

    // A copy of the program in a folder of its own, where it writes its scores.
    QTemporaryDir home;
    const QString program = home.filePath(QStringLiteral("vonel"));
    QVERIFY(QFile::copy(QStringLiteral(VONEL_PROGRAM), program));
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner |
                          QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.remove(QStringLiteral("VONEL_MIDI_API"));
    if (!api.isEmpty())
        env.insert(QStringLiteral("VONEL_MIDI_API"), api);
    if (!server)
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server_.name() + QStringLiteral("-absent"));

    std::unique_ptr<JackKeyboard> keyboard;
    if (server)
        keyboard = std::make_unique<JackKeyboard>("Keyboard console");
    QProcess vonel;
    vonel.setProcessEnvironment(env);
    vonel.start(program, {});
    QVERIFY(vonel.waitForStarted(kConnectMs));
    if (server && api != QLatin1String("none")) {
        QVERIFY2(keyboard->waitUntilConnected(kConnectMs), "the program did not connect to the keyboard");
        keyboard->noteOn(60);
        keyboard->noteOn(20);
        keyboard->send({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
    }
    // Long enough to start the input and list the sources twice.
    QTest::qWait(2500);
    if (server && api == QLatin1String("none"))
        QCOMPARE(keyboard->connections(), 0);
    QCOMPARE(vonel.state(), QProcess::Running);
    vonel.terminate();
    QVERIFY(vonel.waitForFinished(kConnectMs));
    QCOMPARE(QString::fromLocal8Bit(vonel.readAllStandardError()), QString());
    QCOMPARE(QString::fromLocal8Bit(vonel.readAllStandardOutput()), QString());
}

QTEST_MAIN(TestMidiKeyboardJack)
#include "test_midi_keyboard_jack.moc"
