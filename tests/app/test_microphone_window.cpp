// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window and a piano heard through the microphone, through a microphone fed by the
// test: the context menu's switch, keys heard acting as presses without Vonel's voice,
// Vonel's own notes told to the listener, one press for a MIDI key heard as well.

#include "support/fakes.h"

#include "input/microphone_input.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace vonel;

namespace {

// What the window asked of its microphone, and a way to strike keys on it.
struct MicrophoneFeed {
    QString unavailable;           // the reason given when asked
    // starts counts every start call; stops counts only the stops that end a listening input.
    int starts = 0, stops = 0;
    QList<int> ownVoice;           // the notes Vonel told it it sounds
    // The key callback the window handed over in start; strike calls it.
    MicrophoneInput::PressKey press;
    // The window's failure callback, which tests call to make the microphone fail while it is
    // listening.
    MicrophoneInput::Unavailable fail;
    bool on = false;

    // A key heard, handed over as the real input does: queued to the window's thread.
    void strike(QObject* receiver, int32_t key)
    {
        // press is captured by value and queued, so it runs only when the receiver's event loop
        // runs, as Window::heard makes it do.
        QMetaObject::invokeMethod(receiver, [press = press, key] { press(key); }, Qt::QueuedConnection);
    }
};

// Records the window's calls in a shared MicrophoneFeed, which outlives each Form1, so counts
// carry over when a window is closed and opened again.
class FeedingMicrophone final : public MicrophoneInput {
public:
    explicit FeedingMicrophone(std::shared_ptr<MicrophoneFeed> feed) : feed_(std::move(feed)) {}
    QString unavailableReason() override { return feed_->unavailable; }
    // The receiver is ignored: strike receives it from Window::heard instead.
    void start(QObject*, PressKey pressKey, Unavailable unavailable) override
    {
        ++feed_->starts;
        feed_->on = true;
        feed_->press = std::move(pressKey);
        feed_->fail = std::move(unavailable);
    }
    void stop() override
    {
        // A stop while already off is not counted, so closing a window that is listening adds
        // exactly one stop.
        if (feed_->on)
            ++feed_->stops;
        feed_->on = false;
    }
    bool listening() const override { return feed_->on; }
    void ownVoice(int midiNote) override { feed_->ownVoice.append(midiNote); }

private:
    std::shared_ptr<MicrophoneFeed> feed_;
};

struct Window {
    QTemporaryDir folder;
    testing::Fakes fakes;
    // Shared with the FeedingMicrophone, so it survives form.reset() and a later open().
    std::shared_ptr<MicrophoneFeed> microphone = std::make_shared<MicrophoneFeed>();
    std::unique_ptr<Form1> form;
    std::unique_ptr<testing::FormControls> ui;

    Window() { open(); }

    // Calling it again after form.reset() acts as a new program start on the same folder and
    // settings file.
    void open()
    {
        Form1Services services = fakes.services(folder.path());
        services.microphone = std::make_unique<FeedingMicrophone>(microphone);
        services.settingsFile = folder.filePath(QStringLiteral("settings.ini"));
        form = std::make_unique<Form1>(std::move(services));
        ui = std::make_unique<testing::FormControls>(*form);
    }

    QAction* listen() const
    {
        for (QAction* action : form->contextMenu()->actions())
            if (action->objectName() == QLatin1String("listenToPiano"))
                return action;
        return nullptr;
    }

    void turnListeningOn()
    {
        QAction* action = listen();
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QVERIFY(form->listening());
    }

    // Note Ons the voice sent since `from`, as MIDI note numbers.
    QList<int> notesSounded(std::size_t from = 0) const
    {
        QList<int> notes;
        for (std::size_t i = from; i < fakes.midi->messages.size(); ++i)
            if ((fakes.midi->messages[i] & 0xF0u) == 0x90u)
                notes.append(int((fakes.midi->messages[i] >> 8) & 0x7Fu));
        return notes;
    }

    void heard(int32_t key)
    {
        microphone->strike(form.get(), key);
        // Delivers the queued strike, so checks right after heard see its effect.
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestMicrophoneWindow : public QObject {
    Q_OBJECT

private slots:
    void offAtFirstThenRemembered()
    {
        Window w;
        QCOMPARE(w.microphone->starts, 0);
        QVERIFY(w.listen()->isCheckable());
        QVERIFY(!w.listen()->isChecked());
        QCOMPARE(w.listen()->text(), QStringLiteral("Écouter le piano (micro)"));
        w.turnListeningOn();
        QCOMPARE(w.microphone->starts, 1);

        // The next start listens again, once the window has shown.
        w.form.reset();
        QCOMPARE(w.microphone->stops, 1); // closing the window stops listening
        w.open();
        // Just after open() the microphone is not started again; listening resumes once the window
        // has shown, which QTRY waits for.
        QCOMPARE(w.microphone->starts, 1);
        QTRY_COMPARE(w.microphone->starts, 2);
        QVERIFY(w.listen()->isChecked());

        w.listen()->trigger();
        // Turning the item off is the second counted stop, and the off choice is saved to the
        // settings file.
        QCOMPARE(w.microphone->stops, 2);
        QSettings settings(w.folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("microphone/listening")).toBool(), false);
    }

    void unavailableSaysWhy()
    {
        Window w;
        w.microphone->unavailable = QStringLiteral("Indisponible : aucun micro n'est branché.");
        // The reason is set after the window is built, and the item is looked up again through
        // contextMenu(), so its state must follow the current reason.
        QAction* listen = w.listen();
        QVERIFY(!listen->isEnabled());
        QCOMPARE(listen->toolTip(), w.microphone->unavailable);
        // Back when a microphone is plugged in.
        w.microphone->unavailable.clear();
        QVERIFY(w.listen()->isEnabled());
    }

    void failureWhileListeningDisablesTheItem()
    {
        Window w;
        w.turnListeningOn();
        w.microphone->unavailable = QStringLiteral("Indisponible : aucun micro n'est branché.");
        // The failure message differs from unavailableReason, and the tooltip shows the latter.
        w.microphone->fail(QStringLiteral("Indisponible : le micro ne répond plus."));
        QVERIFY(!w.form->listening());
        QVERIFY(!w.listen()->isEnabled());
        QCOMPARE(w.listen()->toolTip(), w.microphone->unavailable);
        // Plugged back in: the menu finds it, and listening resumes as the user left it.
        w.microphone->unavailable.clear();
        QVERIFY(w.listen()->isEnabled() && w.listen()->isChecked());
        QVERIFY(w.form->listening());
        // Resuming is a second start, not a reuse of the first one.
        QCOMPARE(w.microphone->starts, 2);
    }

    void heardKeyPressesWithoutVonelsVoice()
    {
        Window w;
        w.turnListeningOn();
        w.heard(24);
        QCOMPARE(w.ui->Label5[1]->text(), QStringLiteral("Do"));
        // Key 4 names Mi on the left and clears the right label left over from key 24.
        w.heard(4);
        QCOMPARE(w.ui->Label5[0]->text(), QStringLiteral("Mi"));
        QCOMPARE(w.ui->Label5[1]->text(), QString());
        QCOMPARE(w.notesSounded(), QList<int>{});
        QCOMPARE(w.microphone->ownVoice, QList<int>{});
    }

    void vonelsOwnNotesAreToldWhileListening()
    {
        Window w;
        // Key 7 is MIDI 43; its Note On is logged but not told, because listening is off.
        w.form->HandleKey(7); // not listening: nothing told
        QCOMPARE(w.microphone->ownVoice, QList<int>{});
        w.turnListeningOn();
        w.form->HandleKey(24);
        // A Note On for 64 on channel 0 from the fake MIDI keyboard, reaching the window through
        // the event loop, hence the QTRY below.
        w.fakes.keyboard->play({0x90, 64, 100});
        QTRY_COMPARE(w.microphone->ownVoice, (QList<int>{60, 64}));
        // mid(1) skips the Note On from HandleKey(7), which happened before listening.
        QCOMPARE(w.notesSounded().mid(1), (QList<int>{60, 64}));
    }

    void midiKeyHeardAsWellIsOnePress_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<int>("heardKey");
        QTest::addColumn<int>("presses");
        // The MIDI keyboard plays 64, which is key 28 (64 - 36), so hearing 28 merges with it,
        // while 29 counts as another press.
        QTest::newRow("heard as well") << true << 28 << 1;
        QTest::newRow("another key heard") << true << 29 << 2;
        QTest::newRow("not listening") << false << 28 << 1;
    }

    void midiKeyHeardAsWellIsOnePress()
    {
        QFETCH(bool, listening);
        QFETCH(int, heardKey);
        QFETCH(int, presses);
        Window w;
        if (listening)
            w.turnListeningOn();
        int pressed = 0;
        w.fakes.keyboard->play({0x90, 64, 100});
        QTRY_COMPARE(w.ui->Label5[1]->text(), QStringLiteral("Mi"));
        ++pressed;
        // The label is emptied so that a second press shows up as text written again.
        w.ui->Label5[1]->clear();
        if (listening)
            w.heard(heardKey);
        if (!w.ui->Label5[1]->text().isEmpty())
            ++pressed;
        QCOMPARE(pressed, presses);
    }

    void heardKeyIgnoredBehindTheHelp()
    {
        Window w;
        w.turnListeningOn();
        // Command4_Click and Command5_Click bracket the time the help is shown, as the test's name
        // says.
        w.form->Command4_Click();
        w.heard(24);
        QCOMPARE(w.ui->Label5[1]->text(), QString());
        w.form->Command5_Click();
        w.heard(24);
        QCOMPARE(w.ui->Label5[1]->text(), QStringLiteral("Do"));
    }

    void contextMenuOutsideTheKeyboardOnly_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("menu");
        QTest::newRow("staff") << "Frame3" << true;
        QTest::newRow("control bar") << "Frame1" << true;
        // The keyboard picture opens no menu, since any button there counts as a key press (see
        // everyButtonCountsAlike).
        QTest::newRow("keyboard picture") << "Image4" << false;
    }

    void contextMenuOutsideTheKeyboardOnly()
    {
        QFETCH(QString, where);
        QFETCH(bool, menu);
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        auto* target = w.form->findChild<QWidget*>(where);
        QVERIFY(target);
        const QPoint local = target->rect().center();
        // A mouse context-menu event at the target's centre, sent synchronously so that the menu's
        // visibility can be checked right after.
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
        QCoreApplication::sendEvent(target, &event);
        QCOMPARE(w.form->contextMenu()->isVisible(), menu);
        w.form->contextMenu()->hide();
    }
};

QTEST_MAIN(TestMicrophoneWindow)
#include "test_microphone_window.moc"
