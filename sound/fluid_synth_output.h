// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MIDI output played by an embedded FluidSynth synthesizer with a General MIDI SoundFont.

#include "sound/midi_output.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vonel {

// An audio driver to try, and the buffering asked of it.
struct AudioDriverChoice {
    std::string name;    // FluidSynth's driver name: "pulseaudio", "alsa", ...
    std::string device;  // the driver's device, "default" for the user's default output
    int periodFrames;    // frames the synthesizer renders per write
    int periods;         // periods queued in the device's buffer; 1 where the driver's
                         // target length is a single period (PulseAudio)
};

// The buffering asked of the audio driver in use.
struct AudioBuffering {
    int periodFrames = 0;
    int periods = 0;
    double sampleRate = 0;

    double seconds() const { return sampleRate > 0 ? periodFrames * periods / sampleRate : 0.0; }
};

struct FluidSynthConfig {
    enum class Playback {
        AudioDevice, // through the first audio driver that starts; silent when none does
        Offline,     // no audio device: the sound is pulled with FluidSynthOutput::render
    };

    std::string library;                 // FluidSynth's shared library, loaded at open
    std::vector<std::string> soundFonts; // tried in order, the first that loads is used
    std::vector<AudioDriverChoice> audioDrivers;
    Playback playback = Playback::AudioDevice;
    double sampleRate = 48000; // the rate sound servers and most devices run at
    // The start waits for the caller's event loop to be idle, or this long at most (an
    // event loop that is never idle, or never run, still gets its sound).
    int startAtLatestMs = 1000;
    // Benchmarks: called on the audio thread each time the synthesizer has rendered a block
    // into the program's own stream (PulseAudio), with true for the first block after the
    // stream woke from its rest.
    std::function<void(bool firstSinceWaking)> afterBlock;

    // The system's General MIDI SoundFonts and the platform's audio outputs.
    static FluidSynthConfig system();
    // The system's SoundFonts, rendered offline with the same synthesizer settings.
    static FluidSynthConfig offline();
};

// A synthesizer plus the messages waiting for it: messages sent before the synthesizer has
// started and loaded its SoundFont wait in order and are played once it has. Every failure
// (no FluidSynth library, no SoundFont, no audio driver, a synthesizer that does not start)
// leaves a silent output that takes every message as a no-op, prints nothing and says why
// in the "vonel.sound" log.
//
// Through PulseAudio the synthesizer plays into a stream of the program's own, which rests
// (corked: neither the program nor the server wakes up for it) until the first note, and
// again once what it plays has stayed inaudible for a second; a note wakes it at once.
class FluidSynthOutput final : public MidiOutput {
public:
    explicit FluidSynthOutput(FluidSynthConfig config);
    ~FluidSynthOutput() override;
    FluidSynthOutput(const FluidSynthOutput&) = delete;
    FluidSynthOutput& operator=(const FluidSynthOutput&) = delete;

    // Loads FluidSynth, starts the synthesizer and its audio driver and loads the SoundFont,
    // all in the background so that the caller does not wait for them, and only once the
    // caller's event loop (if it has one) is idle. Does nothing when already open.
    void open() override;
    void sendShortMessage(uint32_t packed) override;
    // Stops the sound at once and frees the synthesizer (waits for a load in progress).
    void close() override;

    // Starts at once if the start still waits for an idle moment, then waits until the
    // SoundFont has loaded or failed to; true when the output now sounds.
    bool waitUntilReady();
    bool isSounding() const;
    // True while the program's own audio stream rests; false without one.
    bool isResting() const;
    // The audio driver in use, empty when there is none or it has not started yet.
    std::string audioDriver() const;
    // The buffering asked of the audio driver in use; all zero when there is none (yet).
    AudioBuffering buffering() const;

    // Offline playback only: renders `frames` stereo frames after waiting for the
    // SoundFont. False (and nothing written) when the output does not sound.
    bool render(int frames, float* left, float* right);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

} // namespace vonel
