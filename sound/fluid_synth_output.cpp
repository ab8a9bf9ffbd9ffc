// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/fluid_synth_output.h"

#include "runtime/deferred_start.h"
#include "sound/fluid_synth_library.h"
#include "sound/pulse_audio_stream.h"
#include "sound/quiet_when_silent.h"
#include "sound/short_message.h"
#include "sound/sound_library_log.h"
#include "sound/sound_log.h"

#include <bitset>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>

namespace vonel {

namespace {

constexpr int kPanController = 10;
constexpr int kResetAllControllers = 121;
constexpr int kMidiChannels = 16;

// The audio driver the program plays through a stream of its own, which rests while
// nothing sounds; FluidSynth's own drivers render all the time.
constexpr const char* kOwnStreamDriver = "pulseaudio";

// How long what the synthesizer renders stays inaudible before its stream rests: long
// enough that the end of a reverberation is not mistaken for the end of the sound.
constexpr double kSilenceBeforeRestingSeconds = 1.0;

// Far more than the program's two channels ever hold at once; each voice costs memory.
constexpr int kPolyphony = 64;

// 384 frames, 8 ms at 48 kHz: below the delay a player notices between key and sound, without
// asking for the smallest buffers a busy desktop might not keep fed. PulseAudio's target
// length is the whole of it, the server's side included; ALSA's buffer holds all its periods.
constexpr int kBufferFrames = 384;

std::vector<std::string> existingFiles(const std::vector<std::string>& paths)
{
    std::vector<std::string> found;
    for (const std::string& path : paths) {
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            found.push_back(path);
        else
            qCDebug(lcSound, "no SoundFont at %s", path.c_str());
    }
    return found;
}

bool startsANote(const ChannelMessage& message)
{
    return message.kind == ChannelMessageKind::NoteOn && message.value > 0;
}

// The channel's pan generator gets the Pan controller's shift a second time. A stereo
// sample pair (panned -50 % and +50 % in the SoundFont) is then centred where the controller
// asks and gathers wholly on one side at pan 0 or 127, where the controller alone would
// leave half of the pair in the middle. Mono samples reach the side sooner, and land on it
// at the extremes just the same.
float fullPanShift(int pan) { return (pan - 64) * 500.0f / 64.0f; }

void followPanController(const FluidSynthLibrary& fs, fluid_synth_t* synth, int channel)
{
    int pan = 64;
    if (fs.fluid_synth_get_cc(synth, channel, kPanController, &pan) == FLUID_OK)
        fs.fluid_synth_set_gen(synth, channel, GEN_PAN, fullPanShift(pan));
}

// The SoundFont loads with no instrument chosen, so that only what a channel plays is read
// into memory (the drum kit alone costs megabytes). A channel that is used before any
// Program Change gets the instrument General MIDI gives it at power-on (the piano, or the
// standard kit on the percussion channel) on its first message.
class PresetChoice {
public:
    void beforePlaying(const FluidSynthLibrary& fs, fluid_synth_t* synth,
                       const ChannelMessage& message)
    {
        const std::size_t channel = message.channel;
        if (channel >= chosen_.size() || chosen_[channel])
            return;
        chosen_[channel] = true;
        if (message.kind != ChannelMessageKind::ProgramChange)
            fs.fluid_synth_program_change(synth, message.channel, 0);
    }
    void reset() { chosen_.reset(); }

private:
    std::bitset<kMidiChannels> chosen_;
};

void play(const FluidSynthLibrary& fs, fluid_synth_t* synth, const ChannelMessage& message)
{
    const int channel = message.channel;
    switch (message.kind) {
    case ChannelMessageKind::NoteOff:
        fs.fluid_synth_noteoff(synth, channel, message.number);
        break;
    case ChannelMessageKind::NoteOn: // velocity 0 is a Note Off, as FluidSynth knows
        fs.fluid_synth_noteon(synth, channel, message.number, message.value);
        break;
    case ChannelMessageKind::PolyPressure:
        fs.fluid_synth_key_pressure(synth, channel, message.number, message.value);
        break;
    case ChannelMessageKind::ControlChange:
        fs.fluid_synth_cc(synth, channel, message.number, message.value);
        if (message.number == kPanController || message.number == kResetAllControllers)
            followPanController(fs, synth, channel);
        break;
    case ChannelMessageKind::ProgramChange:
        fs.fluid_synth_program_change(synth, channel, message.number);
        break;
    case ChannelMessageKind::ChannelPressure:
        fs.fluid_synth_channel_pressure(synth, channel, message.value);
        break;
    case ChannelMessageKind::PitchBend:
        fs.fluid_synth_pitch_bend(synth, channel, message.value);
        break;
    }
}

void applyDriverChoice(const FluidSynthLibrary& fs, fluid_settings_t* settings,
                       const AudioDriverChoice& choice)
{
    fs.fluid_settings_setstr(settings, "audio.driver", choice.name.c_str());
    const std::string deviceKey = "audio." + choice.name + ".device";
    if (fs.fluid_settings_get_type(settings, deviceKey.c_str()) == FLUID_STR_TYPE)
        fs.fluid_settings_setstr(settings, deviceKey.c_str(), choice.device.c_str());
    fs.fluid_settings_setint(settings, "audio.period-size", choice.periodFrames);
    if (choice.periods >= 2)
        fs.fluid_settings_setint(settings, "audio.periods", choice.periods);
}

} // namespace

FluidSynthConfig FluidSynthConfig::system()
{
    FluidSynthConfig config;
    config.library = FluidSynthLibrary::systemFileName();
    // The user's system-wide choice first, then the General MIDI SoundFonts Debian ships.
    config.soundFonts = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
    };
    // PulseAudio (or PipeWire's PulseAudio server) shares the desktop's output; plain ALSA
    // is the way out where no sound server runs.
    config.audioDrivers = {
        {"pulseaudio", "default", kBufferFrames, 1},
        {"alsa", "default", kBufferFrames / 3, 3},
    };
    return config;
}

FluidSynthConfig FluidSynthConfig::offline()
{
    FluidSynthConfig config = system();
    config.audioDrivers.clear();
    config.playback = Playback::Offline;
    return config;
}

// The program's own stream and what decides when it rests. Its address stays put while the
// synthesizer that owns it moves: the stream's thread renders through it.
struct OwnStream {
    std::unique_ptr<PulseAudioStream> stream;
    std::optional<QuietWhenSilent> quiet;

    ~OwnStream() { stream.reset(); } // its thread ends before `quiet` goes
};

// The synthesizer and its audio output, each null until started, and the library they
// come from.
struct Synthesizer {
    FluidSynthLibrary fs;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr; // FluidSynth's own, or
    std::unique_ptr<OwnStream> own;         // the program's
    std::string driverName;
    AudioBuffering buffering;

    void release()
    {
        own.reset(); // stops rendering first
        if (driver != nullptr)
            fs.delete_fluid_audio_driver(driver);
        if (synth != nullptr)
            fs.delete_fluid_synth(synth);
        if (settings != nullptr)
            fs.delete_fluid_settings(settings);
        *this = {};
    }
};

struct FluidSynthOutput::Engine {
    enum class State { Closed, Loading, Ready, Silent };

    explicit Engine(FluidSynthConfig c)
        : config(std::move(c)), start(std::chrono::milliseconds(config.startAtLatestMs))
    {
    }

    bool startSynthesizer(Synthesizer& started) const;
    bool startAudioOutput(Synthesizer& started) const;
    bool startOwnStream(Synthesizer& started, const AudioDriverChoice& choice) const;
    bool loadSoundFont(const Synthesizer& started,
                       const std::vector<std::string>& soundFonts) const;
    void startAndLoad(const std::vector<std::string>& soundFonts);
    void playLocked(const ChannelMessage& message);
    void releaseLocked();

    const FluidSynthConfig config;
    // Guards everything below against the loading thread and the stream's; the owner's
    // calls come from one thread. Taken before the stream's own lock, never after it.
    mutable std::mutex mutex;
    State state = State::Closed;
    Synthesizer synthesizer;
    PresetChoice presets;
    std::vector<ChannelMessage> waiting; // sent while the synthesizer starts

    // The owner's thread only.
    DeferredStart start;
};

bool FluidSynthOutput::Engine::startSynthesizer(Synthesizer& started) const
{
    const std::optional<FluidSynthLibrary> library = FluidSynthLibrary::load(config.library);
    if (!library) {
        qCWarning(lcSound, "silent: FluidSynth (%s) could not be loaded", config.library.c_str());
        return false;
    }
    const FluidSynthLibrary& fs = started.fs = *library;
    logSoundLibrariesToCategory(fs);

    started.settings = fs.new_fluid_settings();
    if (started.settings == nullptr)
        return false;
    fs.fluid_settings_setnum(started.settings, "synth.sample-rate", config.sampleRate);
    fs.fluid_settings_setint(started.settings, "synth.polyphony", kPolyphony);
    // Only the samples of the instruments selected on a channel are read and kept: a few
    // megabytes of piano rather than the whole SoundFont.
    fs.fluid_settings_setint(started.settings, "synth.dynamic-sample-loading", 1);
    started.synth = fs.new_fluid_synth(started.settings);
    if (started.synth == nullptr) {
        qCWarning(lcSound, "silent: the synthesizer did not start");
        return false;
    }
    if (config.playback == FluidSynthConfig::Playback::Offline)
        return true;
    if (startAudioOutput(started))
        return true;
    qCWarning(lcSound, "silent: no audio output could be opened");
    return false;
}

bool FluidSynthOutput::Engine::startAudioOutput(Synthesizer& started) const
{
    for (const AudioDriverChoice& choice : config.audioDrivers) {
        const FluidSynthLibrary& fs = started.fs;
        if (choice.name == kOwnStreamDriver) {
            if (!startOwnStream(started, choice))
                continue;
        } else {
            applyDriverChoice(fs, started.settings, choice);
            started.driver = fs.new_fluid_audio_driver(started.settings, started.synth);
            if (started.driver == nullptr) {
                qCDebug(lcSound, "audio driver %s (device %s) did not start", choice.name.c_str(),
                        choice.device.c_str());
                continue;
            }
            fs.fluid_settings_getint(started.settings, "audio.period-size",
                                     &started.buffering.periodFrames);
            started.buffering.periods = choice.periods;
        }
        started.driverName = choice.name;
        double sampleRate = 0;
        fs.fluid_settings_getnum(started.settings, "synth.sample-rate", &sampleRate);
        started.buffering.sampleRate = sampleRate;
        qCDebug(lcSound, "audio driver %s (device %s): %d x %d frames at %.0f Hz", choice.name.c_str(),
                choice.device.c_str(), started.buffering.periodFrames, started.buffering.periods, sampleRate);
        return true;
    }
    return false;
}

// PulseAudio through a stream of the program's own, which the synthesizer renders into
// while a note sounds and which is corked otherwise.
bool FluidSynthOutput::Engine::startOwnStream(Synthesizer& started, const AudioDriverChoice& choice) const
{
    const std::optional<PulseAudioLibrary> pulse = PulseAudioLibrary::load(PulseAudioLibrary::systemFileName());
    if (!pulse) {
        qCDebug(lcSound, "audio driver %s: %s could not be loaded", choice.name.c_str(),
                PulseAudioLibrary::systemFileName().c_str());
        return false;
    }
    auto own = std::make_unique<OwnStream>();
    OwnStream* const playing = own.get();
    const auto writeFloat = started.fs.fluid_synth_write_float;
    fluid_synth_t* const synth = started.synth;
    const std::function<void(bool)> afterBlock = config.afterBlock;
    auto render = [playing, writeFloat, synth, afterBlock](float* interleaved, int frames) {
        writeFloat(synth, frames, interleaved, 0, 2, interleaved, 1, 2);
        playing->quiet->blockRendered(std::span<const float>(interleaved, static_cast<size_t>(frames) * 2), 2);
        if (afterBlock)
            afterBlock(playing->quiet->firstBlockSinceWaking());
    };
    const PulseAudioStream::Settings settings{choice.device, choice.periodFrames * choice.periods,
                                              config.sampleRate, "Vonel"};
    std::string whyNot;
    own->stream = PulseAudioStream::open(*pulse, settings, std::move(render), &whyNot);
    if (own->stream == nullptr) {
        qCDebug(lcSound, "audio driver %s (device %s): %s", choice.name.c_str(), choice.device.c_str(),
                whyNot.c_str());
        return false;
    }
    own->quiet.emplace(*own->stream,
                       SilenceWatch(static_cast<int64_t>(config.sampleRate * kSilenceBeforeRestingSeconds)));
    started.buffering.periodFrames = choice.periodFrames;
    started.buffering.periods = choice.periods;
    started.own = std::move(own);
    return true;
}

bool FluidSynthOutput::Engine::loadSoundFont(const Synthesizer& started,
                                             const std::vector<std::string>& soundFonts) const
{
    for (const std::string& path : soundFonts) {
        // No instrument is chosen yet: see PresetChoice.
        if (started.fs.fluid_synth_sfload(started.synth, path.c_str(), 0) != FLUID_FAILED) {
            qCDebug(lcSound, "SoundFont %s loaded", path.c_str());
            return true;
        }
        qCDebug(lcSound, "SoundFont %s could not be loaded", path.c_str());
    }
    qCWarning(lcSound, "silent: none of the SoundFonts could be loaded");
    return false;
}

// Runs on the loading thread: loading FluidSynth, starting the synthesizer and its audio
// output and reading the SoundFont take tens of milliseconds that the window's start does
// not wait for.
void FluidSynthOutput::Engine::startAndLoad(const std::vector<std::string>& soundFonts)
{
    Synthesizer started;
    const bool sounds = startSynthesizer(started) && loadSoundFont(started, soundFonts);

    const std::lock_guard lock(mutex);
    if (sounds) {
        synthesizer = std::move(started);
        for (const ChannelMessage& message : waiting)
            playLocked(message);
        state = State::Ready;
    } else {
        started.release();
        state = State::Silent;
    }
    waiting.clear();
}

void FluidSynthOutput::Engine::playLocked(const ChannelMessage& message)
{
    auto playIt = [this, &message] {
        presets.beforePlaying(synthesizer.fs, synthesizer.synth, message);
        play(synthesizer.fs, synthesizer.synth, message);
    };
    OwnStream* const own = synthesizer.own.get();
    if (own == nullptr || !startsANote(message)) {
        playIt(); // nothing to hear at once: a resting stream stays at rest
        return;
    }
    // The note and the wake together: the stream cannot rest in between.
    own->stream->whileLocked([&] {
        playIt();
        own->quiet->noteStarting();
    });
}

void FluidSynthOutput::Engine::releaseLocked()
{
    synthesizer.release();
    presets.reset();
}

FluidSynthOutput::FluidSynthOutput(FluidSynthConfig config)
    : engine_(std::make_unique<Engine>(std::move(config)))
{
}

FluidSynthOutput::~FluidSynthOutput() { close(); }

void FluidSynthOutput::open()
{
    Engine& e = *engine_;
    const std::lock_guard lock(e.mutex);
    if (e.state != Engine::State::Closed)
        return;
    e.state = Engine::State::Silent;
    // Nothing starts without a SoundFont to play.
    std::vector<std::string> soundFonts = existingFiles(e.config.soundFonts);
    if (soundFonts.empty()) {
        qCWarning(lcSound, "silent: no SoundFont found");
        return;
    }
    if (!e.start.start([&e, soundFonts = std::move(soundFonts)] { e.startAndLoad(soundFonts); })) {
        qCWarning(lcSound, "silent: no thread to start the synthesizer on");
        return;
    }
    e.state = Engine::State::Loading; // messages wait from now on
}

void FluidSynthOutput::sendShortMessage(uint32_t packed)
{
    const std::optional<ChannelMessage> message = decodeShortMessage(packed);
    if (!message)
        return;
    Engine& e = *engine_;
    const std::lock_guard lock(e.mutex);
    if (e.state == Engine::State::Loading)
        e.waiting.push_back(*message);
    else if (e.state == Engine::State::Ready)
        e.playLocked(*message);
}

void FluidSynthOutput::close()
{
    Engine& e = *engine_;
    e.start.cancel();
    const std::lock_guard lock(e.mutex);
    e.releaseLocked();
    e.waiting.clear();
    e.state = Engine::State::Closed;
}

bool FluidSynthOutput::waitUntilReady()
{
    engine_->start.finish();
    return isSounding();
}

bool FluidSynthOutput::isSounding() const
{
    const std::lock_guard lock(engine_->mutex);
    return engine_->state == Engine::State::Ready;
}

bool FluidSynthOutput::isResting() const
{
    const std::lock_guard lock(engine_->mutex);
    OwnStream* const own = engine_->synthesizer.own.get();
    if (own == nullptr)
        return false;
    bool resting = false;
    own->stream->whileLocked([&] { resting = own->quiet->isResting(); });
    return resting;
}

std::string FluidSynthOutput::audioDriver() const
{
    const std::lock_guard lock(engine_->mutex);
    return engine_->synthesizer.driverName;
}

AudioBuffering FluidSynthOutput::buffering() const
{
    const std::lock_guard lock(engine_->mutex);
    return engine_->synthesizer.buffering;
}

bool FluidSynthOutput::render(int frames, float* left, float* right)
{
    if (engine_->config.playback != FluidSynthConfig::Playback::Offline || frames <= 0)
        return false;
    waitUntilReady();
    const std::lock_guard lock(engine_->mutex);
    if (engine_->state != Engine::State::Ready)
        return false;
    const Synthesizer& synthesizer = engine_->synthesizer;
    return synthesizer.fs.fluid_synth_write_float(synthesizer.synth, frames, left, 0, 1, right,
                                                  0, 1) == FLUID_OK;
}

} // namespace vonel
