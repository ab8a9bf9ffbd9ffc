// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own PulseAudio stream against a private PulseAudio server on a null sink:
// it rests before the first note, wakes for a note and renders it, and rests again once the
// note's tail has died away.

#include "sound/fluid_synth_output.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace vonel;

class TestPulseAudioRest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty())
            QSKIP("pulseaudio is not installed: scripts/install-deps.sh installs it");
        QVERIFY(folder_.isValid());
        socket_ = folder_.filePath(QStringLiteral("native"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.path());
        environment.insert(QStringLiteral("HOME"), folder_.path());
        server_.setProcessEnvironment(environment);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(program, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                                QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                                QStringLiteral("-L"),
                                QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_,
                                QStringLiteral("-L"), QStringLiteral("module-null-sink")});
        QVERIFY(server_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket_), 10000);
        qputenv("PULSE_SERVER", ("unix:" + socket_).toLocal8Bit());
    }

    void cleanupTestCase()
    {
        server_.terminate();
        server_.waitForFinished();
    }

    void restsUntilANoteAndAfterItsTail()
    {
        std::atomic<int> blocks{0};
        std::atomic<int> wakes{0};
        FluidSynthConfig config = FluidSynthConfig::system();
        config.audioDrivers.resize(1); // the program's own stream alone
        QCOMPARE(config.audioDrivers.front().name, std::string("pulseaudio"));
        config.afterBlock = [&](bool firstSinceWaking) {
            ++blocks;
            if (firstSinceWaking)
                ++wakes;
        };
        FluidSynthOutput output(config);
        output.open();
        QVERIFY(output.waitUntilReady());
        QCOMPARE(output.audioDriver(), std::string("pulseaudio"));
        QVERIFY(output.buffering().seconds() <= 0.010);

        // Nothing before the first note: not even silence is rendered.
        output.sendShortMessage(0x0000C0); // the piano, and no note yet
        QTest::qWait(300);
        QVERIFY(output.isResting());
        QCOMPARE(blocks.load(), 0);

        for (int round = 1; round <= 2; ++round) {
            output.sendShortMessage(0x7F3090); // Note On, key 48
            QVERIFY(!output.isResting());
            QTRY_COMPARE_WITH_TIMEOUT(wakes.load(), round, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(blocks.load() > 10, 5000);
            QVERIFY2(!output.isResting(), "rested while the note still sounds");
            // Released, the note dies away within a second or two; then the hold.
            output.sendShortMessage(0x003080);
            QTRY_VERIFY_WITH_TIMEOUT(output.isResting(), 15000);
            blocks = 0;
            QTest::qWait(200);
            QCOMPARE(blocks.load(), 0);
        }
        output.close();
    }

private:
    QTemporaryDir folder_;
    QString socket_;
    QProcess server_;
};

QTEST_GUILESS_MAIN(TestPulseAudioRest)
#include "test_pulse_audio_rest.moc"
