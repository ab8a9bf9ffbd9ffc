#include "sound/fluid_synth_output.h"

#include "sound/quiet_sound_libraries.h"
#include "sound/short_message.h"

#include <fluidsynth.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace vonel {

namespace {

constexpr int kPanController = 10;
constexpr int kResetAllControllers = 121;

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

struct FluidSynthOutput::Engine {
    enum class State { Closed, Loading, Ready, Silent };

    explicit Engine(FluidSynthConfig c) : config(std::move(c)) {}

    bool start();
    bool startAudioDriver();
    void load(std::vector<std::string> soundFonts);
    void releaseLocked();

    const FluidSynthConfig config;
    // Guards everything below against the loading thread; the owner's calls come from one
    // thread.
    mutable std::mutex mutex;
    State state = State::Closed;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    std::string driverName;
    AudioBuffering buffering;
    std::vector<ChannelMessage> waiting; // sent while the SoundFont loads
    std::thread loader;
};

bool FluidSynthOutput::Engine::start()
{
    settings = new_fluid_settings();
    if (settings == nullptr)
        return false;
    fluid_settings_setnum(settings, "synth.sample-rate", config.sampleRate);
    // Only the samples of the instruments selected on a channel are read and kept: a few
    // megabytes of piano rather than the whole SoundFont.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    synth = new_fluid_synth(settings);
    if (synth == nullptr)
        return false;
    return config.playback == FluidSynthConfig::Playback::Offline || startAudioDriver();
}

bool FluidSynthOutput::Engine::startAudioDriver()
{
    for (const AudioDriverChoice& choice : config.audioDrivers) {
        applyDriverChoice(settings, choice);
        driver = new_fluid_audio_driver(settings, synth);
        if (driver == nullptr)
            continue;
        driverName = choice.name;
        double sampleRate = 0;
        fluid_settings_getint(settings, "audio.period-size", &buffering.periodFrames);
        fluid_settings_getnum(settings, "synth.sample-rate", &sampleRate);
        buffering.periods = choice.periods;
        buffering.sampleRate = sampleRate;
        return true;
    }
    return false;
}

void FluidSynthOutput::Engine::load(std::vector<std::string> soundFonts)
{
    bool loaded = false;
    for (const std::string& path : soundFonts) {
        if (fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED) {
            loaded = true;
            break;
        }
    }

    const std::lock_guard lock(mutex);
    if (loaded) {
        for (const ChannelMessage& message : waiting)
            play(synth, message);
        state = State::Ready;
    } else {
        releaseLocked();
        state = State::Silent;
    }
    waiting.clear();
}

void FluidSynthOutput::Engine::releaseLocked()
{
    if (driver != nullptr)
        delete_fluid_audio_driver(driver);
    if (synth != nullptr)
        delete_fluid_synth(synth);
    if (settings != nullptr)
        delete_fluid_settings(settings);
    driver = nullptr;
    synth = nullptr;
    settings = nullptr;
    driverName.clear();
    buffering = {};
}

FluidSynthOutput::FluidSynthOutput(FluidSynthConfig config)
    : engine_(std::make_unique<Engine>(std::move(config)))
{
}

FluidSynthOutput::~FluidSynthOutput() { close(); }

void FluidSynthOutput::open()
{
    Engine& e = *engine_;
    {
        const std::lock_guard lock(e.mutex);
        if (e.state != Engine::State::Closed)
            return;
        e.state = Engine::State::Silent;
    }
    quietSoundLibraries();

    // Nothing starts without a SoundFont to play.
    std::vector<std::string> soundFonts = existingFiles(e.config.soundFonts);
    if (soundFonts.empty())
        return;

    const std::lock_guard lock(e.mutex);
    if (!e.start()) {
        e.releaseLocked();
        return;
    }
    // Reading the SoundFont takes a noticeable time: the caller goes on meanwhile.
    try {
        e.loader = std::thread(&Engine::load, &e, std::move(soundFonts));
        e.state = Engine::State::Loading;
    } catch (const std::system_error&) {
        e.releaseLocked();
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
        play(e.synth, *message);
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
    return engine_->driverName;
}

AudioBuffering FluidSynthOutput::buffering() const
{
    const std::lock_guard lock(engine_->mutex);
    return engine_->buffering;
}

bool FluidSynthOutput::render(int frames, float* left, float* right)
{
    if (engine_->config.playback != FluidSynthConfig::Playback::Offline || frames <= 0)
        return false;
    waitUntilReady();
    const std::lock_guard lock(engine_->mutex);
    if (engine_->state != Engine::State::Ready)
        return false;
    return fluid_synth_write_float(engine_->synth, frames, left, 0, 1, right, 0, 1) == FLUID_OK;
}

} // namespace vonel
