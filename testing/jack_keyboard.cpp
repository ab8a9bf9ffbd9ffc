// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/jack_keyboard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

namespace vonel::testing {

namespace {

void quiet(const char*) {}

// Far more than a test sends between two periods of the server.
constexpr size_t kPendingBytes = 4096;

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

// The keyboard's client, its port, and the messages waiting for the next period.
struct JackKeyboard::Client {
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    jack_ringbuffer_t* pending = nullptr; // each message after its length, in one byte

    ~Client()
    {
        // Deactivated before it is closed, as the program does with its inputs (see
        // RtMidiInput::Engine::free): libjack must not be walking the ports of an active
        // client while they go.
        if (client != nullptr) {
            jack_deactivate(client);
            jack_client_close(client);
        }
        if (pending != nullptr)
            jack_ringbuffer_free(pending);
    }

    // On JACK's real-time thread: the messages sent since the last period, at its start.
    static int process(jack_nframes_t frames, void* arg)
    {
        auto* self = static_cast<Client*>(arg);
        void* buffer = jack_port_get_buffer(self->port, frames);
        jack_midi_clear_buffer(buffer);
        unsigned char size = 0;
        while (jack_ringbuffer_peek(self->pending, reinterpret_cast<char*>(&size), 1) == 1 &&
               jack_ringbuffer_read_space(self->pending) >= 1u + size) {
            jack_ringbuffer_read_advance(self->pending, 1);
            jack_midi_data_t* event = jack_midi_event_reserve(buffer, 0, size);
            if (event != nullptr)
                jack_ringbuffer_read(self->pending, reinterpret_cast<char*>(event), size);
            else
                jack_ringbuffer_read_advance(self->pending, size);
        }
        return 0;
    }
};

JackKeyboard::JackKeyboard(const std::string& clientName) : jack_(std::make_unique<Client>())
{
    jack_status_t status{};
    jack_->client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (jack_->client != nullptr)
        jack_->port = jack_port_register(jack_->client, "keys", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_->pending = jack_ringbuffer_create(kPendingBytes);
    if (jack_->port == nullptr || jack_->pending == nullptr ||
        jack_set_process_callback(jack_->client, &Client::process, jack_.get()) != 0 ||
        jack_activate(jack_->client) != 0)
        jack_.reset();
}

JackKeyboard::~JackKeyboard() = default;

bool JackKeyboard::isOpen() const { return jack_ != nullptr; }

std::string JackKeyboard::portName() const { return isOpen() ? jack_port_name(jack_->port) : std::string(); }

int JackKeyboard::connections() const { return isOpen() ? jack_port_connected(jack_->port) : 0; }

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

// Written at once, length and bytes, so that the real-time thread sees all of it or none.
void JackKeyboard::send(const std::vector<unsigned char>& message)
{
    if (!isOpen() || message.empty() || message.size() > 255)
        return;
    std::vector<char> entry;
    entry.reserve(message.size() + 1);
    entry.push_back(static_cast<char>(message.size()));
    entry.insert(entry.end(), message.begin(), message.end());
    if (jack_ringbuffer_write_space(jack_->pending) >= entry.size())
        jack_ringbuffer_write(jack_->pending, entry.data(), entry.size());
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
