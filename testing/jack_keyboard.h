// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A JACK server of the tests' own, and a MIDI keyboard on it that plays into the program.

#include <QProcess>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace vonel::testing {

// `jackd` on the dummy driver (no sound card needed) under a private server name, which
// this process's JACK clients (and its children) use from start() on.
class JackServer {
public:
    ~JackServer();
    // Starts the server and waits until it takes clients; false (see error()) when it
    // does not within `timeoutMs`.
    bool start(const QString& name, int timeoutMs = 20000);
    void stop();
    QString error() const { return error_; }
    QString name() const { return name_; }

private:
    QProcess process_;
    QString name_;
    QString error_;
};

// A keyboard: a JACK client with one MIDI output port, "keys", that plays what is sent to it
// at the server's next period.
class JackKeyboard {
public:
    explicit JackKeyboard(const std::string& clientName);
    ~JackKeyboard();
    JackKeyboard(const JackKeyboard&) = delete;
    JackKeyboard& operator=(const JackKeyboard&) = delete;

    bool isOpen() const;
    std::string portName() const;
    // The number of input ports the keyboard's port is connected to.
    int connections() const;
    // Waits, running the caller's events, until connected; false after `timeoutMs`.
    bool waitUntilConnected(int timeoutMs);

    void send(const std::vector<unsigned char>& message);
    void noteOn(int note, int velocity = 100, int channel = 0);
    void noteOff(int note, int channel = 0);

private:
    struct Client;
    std::unique_ptr<Client> jack_; // null when the keyboard could not be made
};

} // namespace vonel::testing
