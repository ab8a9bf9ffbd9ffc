// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pulse_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace vonel::testing {

// Stops the players and the server, so no pulseaudio or pacat process outlives the object.
PulseServer::~PulseServer() { stop(); }

// Both tools are required: pulseaudio runs the server, and pacat is what play() feeds.
bool PulseServer::start()
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulseaudio.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pacat")).isEmpty()) {
        error_ = QStringLiteral("pulseaudio or pacat is not installed (scripts/install-deps.sh installs them)");
        return false;
    }
    // HOME and the runtime folder live inside folder_, so the server's files and socket disappear
    // with the object.
    const QString runtime = folder_.filePath(QStringLiteral("runtime"));
    const QString home = folder_.filePath(QStringLiteral("home"));
    QDir().mkpath(runtime);
    QDir().mkpath(home);
    // The XDG base directory convention requires the runtime folder to be accessible to its owner
    // only.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = runtime + QStringLiteral("/native");

    // The child gets private HOME and XDG_RUNTIME_DIR values and no PULSE_SERVER, so it does not
    // inherit a pointer to another server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("PULSE_SERVER"));
    server_.setProcessEnvironment(environment);
    // Merging stdout and stderr lets the readAll on failure report everything the server printed.
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // A server of its own: nothing else plays into it, and the user's own is left alone.
    server_.start(pulseaudio, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                               QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                               QStringLiteral("-L"),
                               QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket),
                               QStringLiteral("-L"),
                               QStringLiteral("module-null-sink sink_name=vonel_test rate=44100")});
    if (!server_.waitForStarted(10000)) {
        error_ = QStringLiteral("pulseaudio did not start");
        return false;
    }
    // This process's environment is changed only after the server has started. From then on, pactl
    // and pacat started by run() and play(), and any audio client in the test process, inherit the
    // private socket.
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // Generous: a loaded machine may take seconds to start it.
    QDeadlineTimer deadline(30000);
    // Polls pactl info every 100 ms. It succeeds once the reply names a server, and stops early if
    // the server process has exited.
    while (!deadline.hasExpired()) {
        if (run(QStringLiteral("pactl"), {QStringLiteral("info")}).contains(QLatin1String("Server Name")))
            return true;
        if (server_.state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    error_ = QStringLiteral("pulseaudio did not answer: ") + QString::fromLocal8Bit(server_.readAll());
    stop();
    return false;
}

// Players are killed before the server. The server first gets terminate and up to 10 s before a
// kill. A second call does nothing more, because the players are cleared and the server is already
// NotRunning.
void PulseServer::stop()
{
    for (auto& player : players_) {
        player->kill();
        player->waitForFinished(5000);
    }
    players_.clear();
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
}

// Starts one pacat per call, playing raw 16-bit little-endian mono at 44100 Hz into the vonel_test
// sink. The return comes once pacat has started and been given the bytes, not once they have been
// heard.
bool PulseServer::play(const Samples& samples)
{
    // Players that ended are let go.
    std::erase_if(players_, [](const auto& p) { return p->state() == QProcess::NotRunning; });
    auto player = std::make_unique<QProcess>();
    player->start(QStringLiteral("pacat"),
                  {QStringLiteral("--playback"), QStringLiteral("--device=vonel_test"), QStringLiteral("--raw"),
                   QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=1")});
    if (!player->waitForStarted(10000))
        return false;
    player->write(pcm16(samples));
    // Closing the write channel gives pacat end of input, so it exits after playing instead of
    // waiting for more.
    player->closeWriteChannel();
    players_.push_back(std::move(player));
    return true;
}

// One deadline covers every player, so timeoutMs limits the whole wait rather than each player in
// turn.
bool PulseServer::waitUntilPlayed(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (auto& player : players_)
        if (player->state() != QProcess::NotRunning && !player->waitForFinished(int(deadline.remainingTime())))
            return false;
    return true;
}

// pactl's short listing prints one line per recording stream, so the count of non-empty lines is
// the number of streams.
int PulseServer::recordingStreams() const
{
    const QString list = run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"),
                                                       QStringLiteral("source-outputs")});
    return static_cast<int>(list.split(u'\n', Qt::SkipEmptyParts).size());
}

// Returns only standard output, and an empty string when the program does not finish within 10 s.
QString PulseServer::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace vonel::testing
