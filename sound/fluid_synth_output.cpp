#include "sound/fluid_synth_output.h"

#include "sound/quiet_sound_libraries.h"
#include "sound/short_message.h"

#include <fluidsynth.h>

#include <bitset>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace vonel {

namespace {

constexpr int kPanController = 10;
constexpr int kResetAllControllers = 121;
constexpr int kMidiChannels = 16;

// Far more than the program's two channels ever hold at once; each voice costs memory.
constexpr int kPolyphony = 64;

// 384 frames, 8 ms at 48 kHz: below the delay a player notices between key and sound, without
// asking for the smallest buffers a busy desktop might not keep fed. PulseAudio's target
// length is one write (period); ALSA's buffer holds all its periods.
constexpr int kBufferFrames = 384;

std::vector<std::string> existingFiles(const std::vector<std::string>& paths)
{
    std::vector<std::string> found;
    for (const std::string& path : paths) {
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            found.push_back(path);
    }
    return found;
}

// The channel's pan generator gets the Pan controller's shift a second time. A stereo
// sample pair (panned -50 % and +50 % in the SoundFont) is then centred where the controller
// asks and gathers wholly on one side at pan 0 or 127, where the controller alone would
// leave half of the pair in the middle. Mono samples reach the side sooner, and land on it
// at the extremes just the same.
float fullPanShift(int pan) { return (pan - 64) * 500.0f / 64.0f; }

void followPanController(fluid_synth_t* synth, int channel)
{
    int pan = 64;
    if (fluid_synth_get_cc(synth, channel, kPanController, &pan) == FLUID_OK)
        fluid_synth_set_gen(synth, channel, GEN_PAN, fullPanShift(pan));
}

// The SoundFont loads with no instrument chosen, so that only what a channel plays is read
// into memory (the drum kit alone costs megabytes). A channel that is used before any
// Program Change gets the instrument General MIDI gives it at power-on (the piano, or the
// standard kit on the percussion channel) on its first message.
class PresetChoice {
public:
    void beforePlaying(fluid_synth_t* synth, const ChannelMessage& message)
    {
        const std::size_t channel = message.channel;
        if (channel >= chosen_.size() || chosen_[channel])
            return;
        chosen_[channel] = true;
        if (message.kind != ChannelMessageKind::ProgramChange)
            fluid_synth_program_change(synth, message.channel, 0);
    }
    void reset() { chosen_.reset(); }

private:
    std::bitset<kMidiChannels> chosen_;
};

void play(fluid_synth_t* synth, const ChannelMessage& message)
{
    const int channel = message.channel;
    switch (message.kind) {
    case ChannelMessageKind::NoteOff:
        fluid_synth_noteoff(synth, channel, message.number);
        break;
    case ChannelMessageKind::NoteOn: // velocity 0 is a Note Off, as FluidSynth knows
        fluid_synth_noteon(synth, channel, message.number, message.value);
        break;
    case ChannelMessageKind::PolyPressure:
        fluid_synth_key_pressure(synth, channel, message.number, message.value);
        break;
    case ChannelMessageKind::ControlChange:
        fluid_synth_cc(synth, channel, message.number, message.value);
        if (message.number == kPanController || message.number == kResetAllControllers)
            followPanController(synth, channel);
        break;
    case ChannelMessageKind::ProgramChange:
        fluid_synth_program_change(synth, channel, message.number);
        break;
    case ChannelMessageKind::ChannelPressure:
        fluid_synth_channel_pressure(synth, channel, message.value);
        break;
    case ChannelMessageKind::PitchBend:
        fluid_synth_pitch_bend(synth, channel, message.value);
        break;
    }
}

void applyDriverChoice(fluid_settings_t* settings, const AudioDriverChoice& choice)
{
    fluid_settings_setstr(settings, "audio.driver", choice.name.c_str());
    const std::string deviceKey = "audio." + choice.name + ".device";
    if (fluid_settings_get_type(settings, deviceKey.c_str()) == FLUID_STR_TYPE)
        fluid_settings_setstr(settings, deviceKey.c_str(), choice.device.c_str());
    fluid_settings_setint(settings, "audio.period-size", choice.periodFrames);
    if (choice.periods >= 2)
        fluid_settings_setint(settings, "audio.periods", choice.periods);
}

} // namespace

FluidSynthConfig FluidSynthConfig::system()
{
    FluidSynthConfig config;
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

// The synthesizer and its audio driver, each null until started.
struct Synthesizer {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    std::string driverName;
    AudioBuffering buffering;

    void release()
    {
        if (driver != nullptr)
            delete_fluid_audio_driver(driver);
        if (synth != nullptr)
            delete_fluid_synth(synth);
        if (settings != nullptr)
            delete_fluid_settings(settings);
        *this = {};
    }
};

struct FluidSynthOutput::Engine {
    enum class State { Closed, Loading, Ready, Silent };

    explicit Engine(FluidSynthConfig c) : config(std::move(c)) {}

    bool start(Synthesizer& started) const;
    bool startAudioDriver(Synthesizer& started) const;
    bool loadSoundFont(fluid_synth_t* synth, const std::vector<std::string>& soundFonts) const;
    void startAndLoad(std::vector<std::string> soundFonts);
    void playLocked(const ChannelMessage& message);
    void releaseLocked();

    const FluidSynthConfig config;
    // Guards everything below against the loading thread; the owner's calls come from one
    // thread.
    mutable std::mutex mutex;
    State state = State::Closed;
    Synthesizer synthesizer;
    PresetChoice presets;
    std::vector<ChannelMessage> waiting; // sent while the synthesizer starts
    std::thread loader;
};

bool FluidSynthOutput::Engine::start(Synthesizer& started) const
{
    started.settings = new_fluid_settings();
    if (started.settings == nullptr)
        return false;
    fluid_settings_setnum(started.settings, "synth.sample-rate", config.sampleRate);
    fluid_settings_setint(started.settings, "synth.polyphony", kPolyphony);
    // Only the samples of the instruments selected on a channel are read and kept: a few
    // megabytes of piano rather than the whole SoundFont.
    fluid_settings_setint(started.settings, "synth.dynamic-sample-loading", 1);
    started.synth = new_fluid_synth(started.settings);
    if (started.synth == nullptr)
        return false;
    return config.playback == FluidSynthConfig::Playback::Offline || startAudioDriver(started);
}

bool FluidSynthOutput::Engine::startAudioDriver(Synthesizer& started) const
{
    for (const AudioDriverChoice& choice : config.audioDrivers) {
        applyDriverChoice(started.settings, choice);
        started.driver = new_fluid_audio_driver(started.settings, started.synth);
        if (started.driver == nullptr)
            continue;
        started.driverName = choice.name;
        double sampleRate = 0;
        fluid_settings_getint(started.settings, "audio.period-size",
                              &started.buffering.periodFrames);
        fluid_settings_getnum(started.settings, "synth.sample-rate", &sampleRate);
        started.buffering.periods = choice.periods;
        started.buffering.sampleRate = sampleRate;
        return true;
    }
    return false;
}

bool FluidSynthOutput::Engine::loadSoundFont(fluid_synth_t* synth,
                                             const std::vector<std::string>& soundFonts) const
{
    for (const std::string& path : soundFonts) {
        // No instrument is chosen yet: see PresetChoice.
        if (fluid_synth_sfload(synth, path.c_str(), 0) != FLUID_FAILED)
            return true;
    }
    return false;
}

// Runs on the loading thread: starting the synthesizer, its audio output and reading the
// SoundFont take tens of milliseconds that the window's start does not wait for.
void FluidSynthOutput::Engine::startAndLoad(std::vector<std::string> soundFonts)
{
    Synthesizer started;
    const bool sounds = start(started) && loadSoundFont(started.synth, soundFonts);

    const std::lock_guard lock(mutex);
    if (sounds) {
        synthesizer = started;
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
    presets.beforePlaying(synthesizer.synth, message);
    play(synthesizer.synth, message);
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
    quietSoundLibraries();

    // Nothing starts without a SoundFont to play.
    std::vector<std::string> soundFonts = existingFiles(e.config.soundFonts);
    if (soundFonts.empty())
        return;
    try {
        e.loader = std::thread(&Engine::startAndLoad, &e, std::move(soundFonts));
        e.state = Engine::State::Loading;
    } catch (const std::system_error&) {
        // No thread to start the synthesizer on: silent, like any other failure.
    }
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
    if (e.loader.joinable())
        e.loader.join();
    const std::lock_guard lock(e.mutex);
    e.releaseLocked();
    e.waiting.clear();
    e.state = Engine::State::Closed;
}

bool FluidSynthOutput::waitUntilReady()
{
    if (engine_->loader.joinable())
        engine_->loader.join();
    return isSounding();
}

bool FluidSynthOutput::isSounding() const
{
    const std::lock_guard lock(engine_->mutex);
    return engine_->state == Engine::State::Ready;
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
    return fluid_synth_write_float(engine_->synthesizer.synth, frames, left, 0, 1, right, 0, 1) == FLUID_OK;
}

} // namespace vonel
