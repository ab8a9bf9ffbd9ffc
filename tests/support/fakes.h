// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for the outside world: a MIDI recorder, a MIDI keyboard fed by the test, the
// session's random source and clock (session_fakes.h), and a window built on them.

#include "app/form1.h"
#include "input/midi_input.h"
#include "sound/midi_output.h"
#include "support/form_controls.h"
#include "support/session_fakes.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace vonel::testing {

// Records every packed message; the log outlives the output the window owns.
struct MidiLog {
    std::vector<uint32_t> messages;
    int opens = 0;
    int closes = 0;
};

class RecordingMidiOutput final : public MidiOutput {
public:
    explicit RecordingMidiOutput(std::shared_ptr<MidiLog> log) : log_(std::move(log)) {}
    void open() override { ++log_->opens; }
    void sendShortMessage(uint32_t packed) override { log_->messages.push_back(packed); }
    void close() override { ++log_->closes; }

private:
    std::shared_ptr<MidiLog> log_;
};

// A MIDI keyboard the test plays on: each message goes through the window's MIDI input
// as one from a real keyboard would, from any thread.
struct MidiKeyboardFeed {
    KeyHandOver* handOver = nullptr; // while the input is started
    int starts = 0;
    int stops = 0;

    // The key the message pressed, or -1; the press itself waits in the receiver's queue.
    int32_t play(const std::vector<uint8_t>& message) const
    {
        return handOver != nullptr ? handOver->message(message.data(), message.size()) : -1;
    }
};

class FeedingMidiInput final : public MidiInput {
public:
    explicit FeedingMidiInput(std::shared_ptr<MidiKeyboardFeed> feed) : feed_(std::move(feed)) {}
    ~FeedingMidiInput() override { feed_->handOver = nullptr; }
    void start(QObject* receiver, PressKey pressKey) override
    {
        ++feed_->starts;
        handOver_ = std::make_unique<KeyHandOver>(receiver, std::move(pressKey));
        feed_->handOver = handOver_.get();
    }
    void stop() override
    {
        ++feed_->stops;
        if (handOver_)
            handOver_->close();
    }

private:
    std::shared_ptr<MidiKeyboardFeed> feed_;
    std::unique_ptr<KeyHandOver> handOver_;
};

struct Fakes {
    std::shared_ptr<MidiLog> midi = std::make_shared<MidiLog>();
    std::shared_ptr<MidiKeyboardFeed> keyboard = std::make_shared<MidiKeyboardFeed>();
    std::shared_ptr<std::vector<double>> randoms = std::make_shared<std::vector<double>>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<QList<bool>> answers = std::make_shared<QList<bool>>(); // Stop's question
    std::shared_ptr<int> questionsAsked = std::make_shared<int>(0);
    std::shared_ptr<QStringList> errors = std::make_shared<QStringList>();

    Form1Services services(const QString& scoreFolder, const QLocale& locale = QLocale::c()) const
    {
        Form1Services s;
        s.midi = std::make_unique<RecordingMidiOutput>(midi);
        s.midiInput = std::make_unique<FeedingMidiInput>(keyboard);
        s.random = std::make_unique<ScriptedRandom>(randoms);
        s.now = [clock = clock] { return clock->days; };
        s.scoreFolder = scoreFolder;
        s.numberLocale = locale;
        s.askToKeepSession = [answers = answers, asked = questionsAsked] {
            ++*asked;
            return answers->isEmpty() ? false : answers->takeFirst();
        };
        s.reportScoreError = [errors = errors](const QString& message) { errors->append(message); };
        return s;
    }
};

} // namespace vonel::testing
