#include "sound/fluid_synth_output.h"

#include "sound/fluid_synth_library.h"
#include "sound/quiet_sound_libraries.h"
#include "sound/short_message.h"

#include <QAbstractEventDispatcher>

#include <bitset>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace vonel {

namespace {

constexpr int kPanController = 10;
constexpr int kResetAllControllers = 121;
constexpr int kMidiChannels = 16;

// How long the sound's start waits once the event loop is first idle.
constexpr std::chrono::milliseconds kSettleAfterIdle{50};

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

// The synthesizer and its audio driver, each null until started, and the library they
// come from.
struct Synthesizer {
    FluidSynthLibrary fs;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    std::string driverName;
    AudioBuffering buffering;

    void release()
    {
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
    // When the loading thread may begin its work.
    enum class Go { Wait, AfterSettling, Now, Cancel };

    explicit Engine(FluidSynthConfig c) : config(std::move(c)) {}

    bool start(Synthesizer& started) const;
    bool startAudioDriver(Synthesizer& started) const;
    bool loadSoundFont(const Synthesizer& started,
                       const std::vector<std::string>& soundFonts) const;
    void run(std::vector<std::string> soundFonts);
    bool waitForTheGo();
    void signal(Go go);
    void startAndLoad(std::vector<std::string> soundFonts);
    void playLocked(const ChannelMessage& message);
    void releaseLocked();

    const FluidSynthConfig config;
    // Guards everything below against the loading thread; the owner's calls come from one
    // thread.
    mutable std::mutex mutex;
    std::condition_variable goChanged;
    Go go = Go::Wait;
    State state = State::Closed;
    Synthesizer synthesizer;
    PresetChoice presets;
    std::vector<ChannelMessage> waiting; // sent while the synthesizer starts

    // The owner's thread only.
    std::thread loader;
    QMetaObject::Connection whenIdle;
};

bool FluidSynthOutput::Engine::start(Synthesizer& started) const
{
    const std::optional<FluidSynthLibrary> library = FluidSynthLibrary::load(config.library);
    if (!library)
        return false;
    const FluidSynthLibrary& fs = started.fs = *library;
    quietSoundLibraries(fs);

    started.settings = fs.new_fluid_settings();
    if (started.settings == nullptr)
        return false;
    fs.fluid_settings_setnum(started.settings, "synth.sample-rate", config.sampleRate);
    fs.fluid_settings_setint(started.settings, "synth.polyphony", kPolyphony);
    // Only the samples of the instruments selected on a channel are read and kept: a few
    // megabytes of piano rather than the whole SoundFont.
    fs.fluid_settings_setint(started.settings, "synth.dynamic-sample-loading", 1);
    started.synth = fs.new_fluid_synth(started.settings);
    if (started.synth == nullptr)
        return false;
    return config.playback == FluidSynthConfig::Playback::Offline || startAudioDriver(started);
}

bool FluidSynthOutput::Engine::startAudioDriver(Synthesizer& started) const
{
    for (const AudioDriverChoice& choice : config.audioDrivers) {
        const FluidSynthLibrary& fs = started.fs;
        applyDriverChoice(fs, started.settings, choice);
        started.driver = fs.new_fluid_audio_driver(started.settings, started.synth);
        if (started.driver == nullptr)
            continue;
        started.driverName = choice.name;
        double sampleRate = 0;
        fs.fluid_settings_getint(started.settings, "audio.period-size",
                                 &started.buffering.periodFrames);
        fs.fluid_settings_getnum(started.settings, "synth.sample-rate", &sampleRate);
        started.buffering.periods = choice.periods;
        started.buffering.sampleRate = sampleRate;
        return true;
    }
    return false;
}

bool FluidSynthOutput::Engine::loadSoundFont(const Synthesizer& started,
                                             const std::vector<std::string>& soundFonts) const
{
    for (const std::string& path : soundFonts) {
        // No instrument is chosen yet: see PresetChoice.
        if (started.fs.fluid_synth_sfload(started.synth, path.c_str(), 0) != FLUID_FAILED)
            return true;
    }
    return false;
}

// The loading thread: waits for the go, then starts the sound.
void FluidSynthOutput::Engine::run(std::vector<std::string> soundFonts)
{
    if (waitForTheGo())
        startAndLoad(std::move(soundFonts));
}

// The window's start (its libraries, fonts and first paint) and the sound's (some forty
// libraries, the synthesizer, the SoundFont) slow each other down badly, even on two cores:
// the sound starts a moment after the owner's event loop is first idle (the window's first
// paint can still be on its way from the display server then), when the owner asks for it,
// or after startAtLatestMs whatever happens. False when the output was closed meanwhile.
bool FluidSynthOutput::Engine::waitForTheGo()
{
    std::unique_lock lock(mutex);
    const auto latest =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(config.startAtLatestMs);
    goChanged.wait_until(lock, latest, [this] { return go != Go::Wait; });
    if (go == Go::AfterSettling)
        goChanged.wait_for(lock, kSettleAfterIdle, [this] { return go != Go::AfterSettling; });
    return go != Go::Cancel;
}

void FluidSynthOutput::Engine::signal(Go next)
{
    {
        const std::lock_guard lock(mutex);
        // Only ever forward: Wait, then settling, then now; a cancel is final.
        if (go == Go::Cancel || go == Go::Now || (next == Go::AfterSettling && go != Go::Wait))
            return;
        go = next;
    }
    goChanged.notify_all();
}

// Runs on the loading thread: loading FluidSynth, starting the synthesizer and its audio
// output and reading the SoundFont take tens of milliseconds that the window's start does
// not wait for.
void FluidSynthOutput::Engine::startAndLoad(std::vector<std::string> soundFonts)
{
    Synthesizer started;
    const bool sounds = start(started) && loadSoundFont(started, soundFonts);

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
    presets.beforePlaying(synthesizer.fs, synthesizer.synth, message);
    play(synthesizer.fs, synthesizer.synth, message);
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
    QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
    {
        const std::lock_guard lock(e.mutex);
        if (e.state != Engine::State::Closed)
            return;
        e.state = Engine::State::Silent;
        // Nothing starts without a SoundFont to play.
        std::vector<std::string> soundFonts = existingFiles(e.config.soundFonts);
        if (soundFonts.empty())
            return;
        // A caller without an event loop has no idle moment to wait for.
        e.go = dispatcher != nullptr ? Engine::Go::Wait : Engine::Go::Now;
        try {
            e.loader = std::thread(&Engine::run, &e, std::move(soundFonts));
        } catch (const std::system_error&) {
            return; // no thread to start the synthesizer on: silent, like any other failure
        }
        e.state = Engine::State::Loading; // messages wait from now on
    }
    if (dispatcher != nullptr) {
        e.whenIdle = QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
            [&e] { e.signal(Engine::Go::AfterSettling); }, Qt::SingleShotConnection);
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
    QObject::disconnect(e.whenIdle);
    e.signal(Engine::Go::Cancel);
    if (e.loader.joinable())
        e.loader.join();
    const std::lock_guard lock(e.mutex);
    e.releaseLocked();
    e.waiting.clear();
    e.state = Engine::State::Closed;
}

bool FluidSynthOutput::waitUntilReady()
{
    engine_->signal(Engine::Go::Now);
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
    const Synthesizer& synthesizer = engine_->synthesizer;
    return synthesizer.fs.fluid_synth_write_float(synthesizer.synth, frames, left, 0, 1, right,
                                                  0, 1) == FLUID_OK;
}

} // namespace vonel
