// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/jack_keyboard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

namespace vonel::testing {

namespace {

void quiet(const char*) {}

} // namespace

JackServer::~JackServer() { stop(); }

bool JackServer::start(const QString& name, int timeoutMs)
{
    name_ = name;
    qputenv("JACK_DEFAULT_SERVER", name.toLocal8Bit());
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    process_.setProgram(QStringLiteral("jackd"));
    // Real-time scheduling where the machine grants it (jackd goes on without it where it
    // does not): on a busy machine, a client that is not scheduled in time is dropped.
    process_.setArguments({QStringLiteral("-n"), name, QStringLiteral("-d"),
                           QStringLiteral("dummy"), QStringLiteral("-r"), QStringLiteral("48000"),
                           QStringLiteral("-p"), QStringLiteral("256")});
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start();
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = QStringLiteral("jackd did not start: %1 (the jackd2 package installs it)").arg(process_.errorString());
        return false;
    }
    // Nothing else uses the server yet: trying a client now and then until one opens
    // disturbs no one.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (process_.state() != QProcess::Running) {
            error_ = QStringLiteral("jackd ended: %1").arg(QString::fromLocal8Bit(process_.readAll()));
            return false;
        }
        jack_status_t status{};
        if (jack_client_t* probe = jack_client_open("probe", JackNoStartServer, &status)) {
            jack_client_close(probe);
            return true;
        }
        QThread::msleep(50);
    }
    error_ = QStringLiteral("jackd took no client within %1 ms: %2")
                 .arg(timeoutMs)
                 .arg(QString::fromLocal8Bit(process_.readAll()));
    return false;
}

void JackServer::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

JackKeyboard::JackKeyboard(const std::string& clientName) : clientName_(clientName)
{
    try {
        out_ = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, clientName);
        out_->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
        out_->openVirtualPort("keys");
    } catch (const RtMidiError&) {
        out_.reset();
        return;
    }
    jack_status_t status{};
    watcher_ = jack_client_open((clientName + " watcher").c_str(), JackNoStartServer, &status);
}

JackKeyboard::~JackKeyboard()
{
    if (watcher_ != nullptr)
        jack_client_close(watcher_);
}

bool JackKeyboard::isOpen() const { return out_ != nullptr && watcher_ != nullptr; }

int JackKeyboard::connections() const
{
    if (!isOpen())
        return 0;
    jack_port_t* port = jack_port_by_name(watcher_, portName().c_str());
    return port != nullptr ? jack_port_connected(port) : 0;
}

bool JackKeyboard::waitUntilConnected(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (connections() == 0) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

void JackKeyboard::send(const std::vector<unsigned char>& message)
{
    if (out_)
        out_->sendMessage(&message);
}

void JackKeyboard::noteOn(int note, int velocity, int channel)
{
    send({static_cast<unsigned char>(0x90 | channel), static_cast<unsigned char>(note),
          static_cast<unsigned char>(velocity)});
}

void JackKeyboard::noteOff(int note, int channel)
{
    send({static_cast<unsigned char>(0x80 | channel), static_cast<unsigned char>(note), 64});
}

} // namespace vonel::testing
