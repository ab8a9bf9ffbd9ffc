// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/rt_midi_input.h"

#include "input/midi_log.h"
#include "input/quiet_midi_libraries.h"
#include "input/rt_midi_jack_client.h"
#include "input/rt_midi_library.h"
#include "input/source_connection.h"
#include "runtime/deferred_start.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vonel {

namespace {

// How long the start waits once the event loop is first idle: a little after the sound's
// start, which the user hears, so that the two do not load their libraries at once.
constexpr std::chrono::milliseconds kSettleAfterIdle{100};

// Messages RtMidi keeps when the callback falls behind; a player's fastest trill is far
// below it.
constexpr unsigned int kQueueSize = 256;

const char* const kPortName = "Vonel in";

RtMidiApi rtMidiApi(MidiApi api) { return api == MidiApi::Alsa ? RTMIDI_API_LINUX_ALSA : RTMIDI_API_UNIX_JACK; }

bool alsaSequencerOpens(const RtMidiLibrary& rt)
{
    if (!rt.hasAlsa())
        return false;
    snd_seq_t* sequencer = nullptr;
    if (rt.snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, 0) < 0)
        return false;
    rt.snd_seq_close(sequencer);
    return true;
}

} // namespace

RtMidiInputConfig RtMidiInputConfig::system()
{
    RtMidiInputConfig config;
    config.library = RtMidiLibrary::systemFileName();
    config.apiSetting = qEnvironmentVariable(kMidiApiVariable).toStdString();
    return config;
}

struct RtMidiInput::Engine {
    explicit Engine(RtMidiInputConfig c)
        : config(std::move(c)), start(std::chrono::milliseconds(config.startAtLatestMs), kSettleAfterIdle)
    {
    }

    void run();
    bool waitToListAgain();
    void refresh();
    bool findSystem();
    std::vector<std::string> portNames(RtMidiInPtr device) const;
    std::vector<std::string> jackSources() const;
    std::optional<std::vector<std::string>> connectionsOf(const std::string& source) const;
    std::vector<std::string> jackConnections(const std::string& source) const;
    std::optional<std::vector<std::string>> alsaConnections(const std::string& source) const;
    RtMidiInPtr createDevice() const;
    void openSource(const std::string& name);
    void free(RtMidiInPtr device) const;
    void closeAll();
    static void onMessage(double, const unsigned char* bytes, size_t size, void* engine);
    static void onJackShutdown(void* engine);

    const RtMidiInputConfig config;
    std::function<void()> arrivalProbe;
    std::unique_ptr<KeyHandOver> handOver; // set before the thread starts, kept until it ends

    // The input's thread only.
    std::optional<RtMidiLibrary> rt;
    std::optional<MidiApi> api;                 // set while a lister is open
    RtMidiInPtr alsaLister = nullptr;
    jack_client_t* jackLister = nullptr;
    snd_seq_t* alsaWatcher = nullptr;           // reads the sequencer's subscriptions
    std::atomic<bool> jackServerGone = false;  // set on JACK's thread
    struct OpenSource {
        RtMidiInPtr device;
        SourceConnection connection;
    };
    std::map<std::string, OpenSource> sources; // open, by port name

    // Started and cancelled on the owner's thread; the input's thread waits on it between
    // listings, so that a stop ends the wait. Last, so that the thread ends before anything
    // it uses goes.
    DeferredStart start;
};

void RtMidiInput::Engine::onJackShutdown(void* engine)
{
    static_cast<Engine*>(engine)->jackServerGone = true;
}

void RtMidiInput::Engine::onMessage(double, const unsigned char* bytes, size_t size, void* engine)
{
    const auto* e = static_cast<const Engine*>(engine);
    if (e->arrivalProbe)
        e->arrivalProbe();
    e->handOver->message(bytes, size);
}

// False when the input is stopped meanwhile.
bool RtMidiInput::Engine::waitToListAgain()
{
    const int waitMs = api ? config.listEveryMs : config.lookForSystemEveryMs;
    return start.waitUnlessStopped(std::chrono::milliseconds(waitMs));
}

// Runs once the deferred start gives the go: the window's start (its libraries, fonts, first
// paint) does not wait for the MIDI system's.
void RtMidiInput::Engine::run()
{
    rt = RtMidiLibrary::load(config.library);
    if (!rt) {
        qCDebug(lcMidi, "no MIDI input: %s could not be loaded", config.library.c_str());
        return;
    }
    quietMidiLibraries(*rt);
    do
        refresh();
    while (waitToListAgain());
    closeAll();
}

RtMidiInPtr RtMidiInput::Engine::createDevice() const
{
    RtMidiInPtr device = rt->rtmidi_in_create(rtMidiApi(*api), config.clientName.c_str(), kQueueSize);
    if (device == nullptr)
        return nullptr;
    if (!device->ok || device->ptr == nullptr) {
        qCDebug(lcMidi, "RtMidi input not created: %s", device->msg != nullptr ? device->msg : "");
        free(device);
        return nullptr;
    }
    return device;
}

// RtMidi unregisters the port of a JACK input while its client is still active; libjack
// walks that client's list of ports on a thread of its own, without a lock, whenever the
// server asks it for its latencies (after any connection or client on the server changed):
// the port unregistered during the walk crashed the program. A client deactivated first is
// no longer asked, and its deactivation waits for the server, which waits for a walk under
// way to end.
void RtMidiInput::Engine::free(RtMidiInPtr device) const
{
    if (device == nullptr)
        return;
    if (api == MidiApi::Jack)
        if (jack_client_t* client = jackClientOfRtMidiInput(device))
            rt->jack_deactivate(client);
    rt->rtmidi_in_free(device);
}

std::vector<std::string> RtMidiInput::Engine::portNames(RtMidiInPtr device) const
{
    std::vector<std::string> names;
    device->ok = true;
    const unsigned int count = rt->rtmidi_get_port_count(device);
    if (!device->ok)
        return names;
    for (unsigned int i = 0; i < count; ++i) {
        int length = 0;
        device->ok = true;
        if (rt->rtmidi_get_port_name(device, i, nullptr, &length) < 0 || !device->ok || length <= 0)
            break; // the list changed under us: the next listing sees the new one
        std::string name(static_cast<size_t>(length), '\0');
        if (rt->rtmidi_get_port_name(device, i, name.data(), &length) < 0 || !device->ok)
            break;
        name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
        names.push_back(name);
    }
    return names;
}

// Lists the JACK server's MIDI sources as RtMidi's JACK input does, with a client of its own
// that is never activated: one that RtMidi opens is woken every period of the server (near
// two hundred times a second) even with nothing to do.
std::vector<std::string> RtMidiInput::Engine::jackSources() const
{
    std::vector<std::string> names;
    const char** ports = rt->jack_get_ports(jackLister, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    if (ports == nullptr)
        return names;
    for (const char** port = ports; *port != nullptr; ++port)
        names.emplace_back(*port);
    rt->jack_free(ports);
    return names;
}

// Opens what lists the sources of the MIDI system chosen now, if any: so that a JACK server
// started after the program, or started again, is found.
bool RtMidiInput::Engine::findSystem()
{
    // A JACK server runs when the lister's client opens (without starting a server: RtMidi's
    // own client would warn where none runs).
    const auto openJackLister = [this] {
        if (!rt->hasJack())
            return false;
        jack_status_t status{};
        jackServerGone = false;
        jackLister = rt->jack_client_open(config.clientName.c_str(), JackNoStartServer, &status);
        if (jackLister != nullptr)
            rt->jack_on_shutdown(jackLister, &Engine::onJackShutdown, this);
        return jackLister != nullptr;
    };
    api = chooseMidiApi(config.apiSetting, [this] { return alsaSequencerOpens(*rt); }, openJackLister);
    if (api == MidiApi::Alsa) {
        alsaLister = createDevice();
        if (alsaLister != nullptr && rt->hasAlsaSubscriptions() &&
            rt->snd_seq_open(&alsaWatcher, "default", SND_SEQ_OPEN_INPUT, 0) < 0)
            alsaWatcher = nullptr;
    }
    if (alsaLister == nullptr && jackLister == nullptr) {
        api.reset();
        return false;
    }
    qCDebug(lcMidi, "listening on %s", *api == MidiApi::Alsa ? "the ALSA sequencer" : "JACK");
    return true;
}

// The ports a JACK source sends to, by their full names.
std::vector<std::string> RtMidiInput::Engine::jackConnections(const std::string& source) const
{
    std::vector<std::string> names;
    const jack_port_t* port = rt->jack_port_by_name(jackLister, source.c_str());
    if (port == nullptr)
        return names;
    const char** ports = rt->jack_port_get_all_connections(jackLister, port);
    if (ports == nullptr)
        return names;
    for (const char** connected = ports; *connected != nullptr; ++connected)
        names.emplace_back(*connected);
    rt->jack_free(ports);
    return names;
}

// The sequencer addresses a source sends to; nothing when the subscriptions cannot be read.
std::optional<std::vector<std::string>> RtMidiInput::Engine::alsaConnections(const std::string& source) const
{
    const std::optional<SequencerAddress> address = sequencerAddressOf(source);
    if (alsaWatcher == nullptr || !address)
        return std::nullopt;
    snd_seq_query_subscribe_t* query = nullptr;
    if (rt->snd_seq_query_subscribe_malloc(&query) < 0)
        return std::nullopt;
    snd_seq_addr_t root{};
    root.client = static_cast<unsigned char>(address->client);
    root.port = static_cast<unsigned char>(address->port);
    rt->snd_seq_query_subscribe_set_root(query, &root);
    rt->snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_READ);
    rt->snd_seq_query_subscribe_set_index(query, 0);
    std::vector<std::string> names;
    while (rt->snd_seq_query_port_subscribers(alsaWatcher, query) >= 0) {
        const snd_seq_addr_t* subscriber = rt->snd_seq_query_subscribe_get_addr(query);
        names.push_back(std::to_string(subscriber->client) + ":" + std::to_string(subscriber->port));
        rt->snd_seq_query_subscribe_set_index(query, rt->snd_seq_query_subscribe_get_index(query) + 1);
    }
    rt->snd_seq_query_subscribe_free(query);
    return names;
}

// The ports a source sends to; nothing when the MIDI system cannot tell.
std::optional<std::vector<std::string>> RtMidiInput::Engine::connectionsOf(const std::string& source) const
{
    if (jackLister != nullptr)
        return jackConnections(source);
    return alsaConnections(source);
}

// Lists the sources, closes those gone or no longer connected to the input, and opens those
// new (a keyboard plugged back between two listings is both).
void RtMidiInput::Engine::refresh()
{
    if (jackServerGone) {
        qCDebug(lcMidi, "the JACK server has gone");
        closeAll();
    }
    if (!api && !findSystem())
        return;
    std::vector<std::string> listed;
    for (const std::string& name : alsaLister != nullptr ? portNames(alsaLister) : jackSources())
        if (isKeyboardSource(name, config.clientName))
            listed.push_back(name);

    for (auto it = sources.begin(); it != sources.end();) {
        const bool gone = std::find(listed.begin(), listed.end(), it->first) == listed.end();
        const std::optional<std::vector<std::string>> connections = gone ? std::nullopt : connectionsOf(it->first);
        const bool disconnected = connections && !it->second.connection.stillConnected(*connections);
        if (gone || disconnected) {
            qCDebug(lcMidi, "source %s: %s", gone ? "gone" : "no longer connected", it->first.c_str());
            free(it->second.device);
            it = sources.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::string& name : listed)
        if (sources.count(name) == 0 && !start.stopRequested())
            openSource(name);
}

// RtMidi opens a port by its number in a listing of its own: the number is looked up
// again, right before opening, in this input's listing, and a port missing from it is not
// opened (asked for a port that did not exist, RtMidi's JACK side was seen to crash).
void RtMidiInput::Engine::openSource(const std::string& name)
{
    RtMidiInPtr device = createDevice();
    if (device == nullptr)
        return;
    rt->rtmidi_in_ignore_types(device, true, true, true); // system exclusive, clock, sensing
    rt->rtmidi_in_set_callback(device, &Engine::onMessage, this);
    const std::vector<std::string> names = portNames(device);
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        free(device);
        return;
    }
    std::vector<std::string> connectedBefore = connectionsOf(name).value_or(std::vector<std::string>{});
    device->ok = true;
    rt->rtmidi_open_port(device, static_cast<unsigned int>(found - names.begin()), kPortName);
    if (!device->ok) {
        qCDebug(lcMidi, "source not opened: %s: %s", name.c_str(), device->msg != nullptr ? device->msg : "");
        free(device);
        return;
    }
    qCDebug(lcMidi, "source opened: %s", name.c_str());
    sources.emplace(name, OpenSource{device, SourceConnection(std::move(connectedBefore))});
}

void RtMidiInput::Engine::closeAll()
{
    for (auto& [name, source] : sources)
        free(source.device);
    sources.clear();
    free(alsaLister);
    alsaLister = nullptr;
    if (alsaWatcher != nullptr)
        rt->snd_seq_close(alsaWatcher);
    alsaWatcher = nullptr;
    if (jackLister != nullptr)
        rt->jack_client_close(jackLister);
    jackLister = nullptr;
    api.reset();
}

RtMidiInput::RtMidiInput(RtMidiInputConfig config) : engine_(std::make_unique<Engine>(std::move(config))) {}

RtMidiInput::~RtMidiInput() { stop(); }

void RtMidiInput::setArrivalProbe(std::function<void()> probe) { engine_->arrivalProbe = std::move(probe); }

void RtMidiInput::start(QObject* receiver, PressKey pressKey)
{
    Engine& e = *engine_;
    if (e.handOver)
        return;
    e.handOver = std::make_unique<KeyHandOver>(receiver, std::move(pressKey));
    // Without a thread to listen on there is no MIDI input, like any other failure.
    e.start.start([&e] { e.run(); });
}

void RtMidiInput::stop()
{
    Engine& e = *engine_;
    if (e.handOver)
        e.handOver->close();
    e.start.cancel();
}

std::unique_ptr<MidiInput> makeSystemMidiInput()
{
    RtMidiInputConfig config = RtMidiInputConfig::system();
    if (!chooseMidiApi(config.apiSetting, [] { return true; }, [] { return true; }))
        return nullptr; // switched off
    return std::make_unique<RtMidiInput>(std::move(config));
}

} // namespace vonel
