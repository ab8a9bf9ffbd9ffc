// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PulseAudio server of the tests' own, on a null sink whose monitor a microphone can
// listen to, and sounds played into that sink.

#include "support/rendered_piano.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vonel::testing {

class PulseServer {
public:
    PulseServer() = default;
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Starts the server in a private runtime folder and socket, and points this process's
    // PULSE_SERVER at it. False, with error(), when it could not.
    bool start();
    void stop();
    QString error() const { return error_; }

    // The source that hears what is played into the sink.
    static QString monitorSource() { return QStringLiteral("vonel_test.monitor"); }
    // Plays mono samples at kRenderRate into the sink; returns once the player has them.
    bool play(const Samples& samples);
    // Waits until everything played has been heard out.
    bool waitUntilPlayed(int timeoutMs);
    // How many streams record from the server now.
    int recordingStreams() const;

private:
    QString run(const QString& program, const QStringList& arguments) const;

    QTemporaryDir folder_;
    QProcess server_;
    QString error_;
    std::vector<std::unique_ptr<QProcess>> players_;
};

} // namespace vonel::testing
