// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/rendered_piano.h"

#include "sound/fluid_synth_library.h"
#include "sound/sound_library_log.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <bit>
#include <numbers>
#include <cmath>
#include <random>

namespace vonel::testing {

// Keeps the library together with the settings and synth created through it, so the destructor
// deletes both through the same library.
struct PianoRenderer::Synth {
    FluidSynthLibrary library;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

// A fixed path. open() returns nullopt when the file is absent.
QString generalMidiSoundFont()
{
    return QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
}

// Returns nullopt when the library does not load, the sound font is missing, or loading the font
// fails. In that last case the synth and settings already made are deleted first.
std::optional<PianoRenderer> PianoRenderer::open()
{
    std::optional<FluidSynthLibrary> library = FluidSynthLibrary::load(FluidSynthLibrary::systemFileName());
    if (!library || !QFileInfo::exists(generalMidiSoundFont()))
        return std::nullopt;
    logSoundLibrariesToCategory(*library);
    auto* synth = new Synth{*library};
    synth->settings = library->new_fluid_settings();
    // The sample rate is set on the settings before the synth is created from them, so rendered
    // sample counts match kRenderRate.
    library->fluid_settings_setnum(synth->settings, "synth.sample-rate", kRenderRate);
    synth->synth = library->new_fluid_synth(synth->settings);
    if (library->fluid_synth_sfload(synth->synth, generalMidiSoundFont().toLocal8Bit().constData(), 1) < 0) {
        library->delete_fluid_synth(synth->synth);
        library->delete_fluid_settings(synth->settings);
        delete synth;
        return std::nullopt;
    }
    // Program 0 on channel 0 is the General MIDI acoustic grand piano.
    library->fluid_synth_program_change(synth->synth, 0, 0);
    return PianoRenderer(synth);
}

PianoRenderer::PianoRenderer(Synth* synth) : synth_(synth) {}

// The source is left null, so its destructor releases nothing.
PianoRenderer::PianoRenderer(PianoRenderer&& other) noexcept : synth_(std::exchange(other.synth_, nullptr)) {}

// Swapping hands this object's old synth to other, which releases it when other is destroyed.
PianoRenderer& PianoRenderer::operator=(PianoRenderer&& other) noexcept
{
    std::swap(synth_, other.synth_);
    return *this;
}

PianoRenderer::~PianoRenderer()
{
    if (!synth_)
        return;
    synth_->library.delete_fluid_synth(synth_->synth);
    synth_->library.delete_fluid_settings(synth_->settings);
    delete synth_;
}

// Each note becomes two events: a note-on at its start and a release at start plus hold, with
// times converted to whole samples by truncation. The stable sort keeps events on the same sample
// in insertion order, so a note with zero hold is switched on before it is released.
Samples PianoRenderer::render(const std::vector<RenderedNote>& notes, double lengthMs)
{
    const FluidSynthLibrary& fluid = synth_->library;
    struct Event {
        std::size_t sample;
        int note;
        int velocity; // 0: release
    };
    std::vector<Event> events;
    const auto at = [](double ms) { return static_cast<std::size_t>(ms * kRenderRate / 1000.0); };
    for (const RenderedNote& n : notes) {
        events.push_back({at(n.startMs), n.midiNote, n.velocity});
        events.push_back({at(n.startMs + n.holdMs), n.midiNote, 0});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.sample < b.sample; });

    const std::size_t length = at(lengthMs);
    Samples left(length), right(length);
    std::size_t done = 0;
    // Renders from the last rendered sample up to end, clipped to length, into separate left and
    // right buffers. It never goes backwards, so events past length are still sent but render
    // nothing.
    const auto renderTo = [&](std::size_t end) {
        end = std::min(end, length);
        if (end > done)
            fluid.fluid_synth_write_float(synth_->synth, static_cast<int>(end - done), left.data(), static_cast<int>(done), 1,
                                          right.data(), static_cast<int>(done), 1);
        done = std::max(done, end);
    };
    // Each event takes effect exactly at its sample, because all output before it is rendered
    // first.
    for (const Event& e : events) {
        renderTo(e.sample);
        if (e.velocity > 0)
            fluid.fluid_synth_noteon(synth_->synth, 0, e.note, e.velocity);
        else
            fluid.fluid_synth_noteoff(synth_->synth, 0, e.note);
    }
    // Renders the tail after the last event up to the requested length. Only the left channel is
    // returned.
    renderTo(length);
    // Let every note die away before the next rendering.
    Samples scratchLeft(static_cast<std::size_t>(kRenderRate * 3)), scratchRight(scratchLeft.size());
    for (const Event& e : events)
        fluid.fluid_synth_noteoff(synth_->synth, 0, e.note);
    fluid.fluid_synth_write_float(synth_->synth, static_cast<int>(scratchLeft.size()), scratchLeft.data(), 0, 1,
                                  scratchRight.data(), 0, 1);
    return left;
}

// Builds Voss-McCartney noise from 16 rows plus a fresh white sample each step. The row updated is
// the count of trailing zero bits of i+1: i=0 gives row 0, i=1 gives row 1, i=3 gives row 2. The
// running sum keeps each step constant in cost, and the same seed gives the same noise.
Samples pinkNoise(double lengthMs, double level, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    const auto length = static_cast<std::size_t>(lengthMs * kRenderRate / 1000.0);
    Samples noise(length);
    std::array<float, 16> rows{};
    float sum = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // Voss-McCartney: row k changes every 2^k samples.
        const auto counter = static_cast<uint32_t>(i + 1);
        const int row = std::min(15, std::countr_zero(counter));
        sum -= rows[static_cast<std::size_t>(row)];
        rows[static_cast<std::size_t>(row)] = white(random);
        sum += rows[static_cast<std::size_t>(row)];
        noise[i] = sum + white(random);
    }
    // Turns the dB gap into an amplitude factor so that the whole signal's level equals level. For
    // example, a measured -10 dB with level -20 gives a factor of 10^(-10/20), about 0.316.
    const double gain = std::pow(10.0, (level - levelDb(noise)) / 20.0);
    for (float& s : noise)
        s = static_cast<float>(s * gain);
    return noise;
}

// Returns 10·log10 of the mean square, which is the RMS level in dB against full scale 1.0. The
// 1e-20 floor makes silence or an empty buffer read -200 dB. With loudest, it returns the best of
// windows one tenth of kRenderRate long, stepping a quarter window at a time, and -200 when the
// samples are shorter than one window.
double levelDb(const Samples& samples, bool loudest)
{
    const auto rms = [](const float* begin, std::size_t count) {
        double energy = 0;
        for (std::size_t i = 0; i < count; ++i)
            energy += static_cast<double>(begin[i]) * begin[i];
        return 10.0 * std::log10(std::max(1e-20, energy / static_cast<double>(std::max<std::size_t>(count, 1))));
    };
    if (!loudest)
        return rms(samples.data(), samples.size());
    const auto window = static_cast<std::size_t>(kRenderRate / 10);
    double best = -200;
    for (std::size_t i = 0; i + window <= samples.size(); i += window / 4)
        best = std::max(best, rms(samples.data() + i, window));
    return best;
}

// The result always has a's length. Samples of b beyond it are dropped, and a shorter b only adds
// over its own length.
Samples mixed(const Samples& a, const Samples& b)
{
    Samples sum = a;
    for (std::size_t i = 0; i < sum.size() && i < b.size(); ++i)
        sum[i] += b[i];
    return sum;
}

// Runs espeak-ng with the voice, options and text, and reads a WAV from its stdout. It returns
// nullopt when the program is absent, fails, runs longer than 120 s, or produces fewer than 44
// bytes or no data chunk.
std::optional<Samples> speech(const QString& text, const QString& voice, const QStringList& options)
{
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (espeak.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(espeak, QStringList{QStringLiteral("-v"), voice, QStringLiteral("--stdout")} + options + QStringList{text});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return std::nullopt;
    const QByteArray wav = process.readAllStandardOutput();
    // A plain 16-bit mono WAV: its rate at byte 24, its samples after the "data" chunk.
    const qsizetype data = wav.indexOf("data");
    if (wav.size() < 44 || data < 0)
        return std::nullopt;
    // Reads the rate little-endian from bytes 24 to 26. The samples start 8 bytes after the "data"
    // tag, past the tag and its size field.
    const uint32_t rate = static_cast<uint8_t>(wav[24]) | static_cast<uint8_t>(wav[25]) << 8
        | static_cast<uint8_t>(wav[26]) << 16;
    const auto* pcm = reinterpret_cast<const int16_t*>(wav.constData() + data + 8);
    const std::size_t count = static_cast<std::size_t>(wav.size() - data - 8) / 2;
    // Linear interpolation to the rendering rate.
    const double step = rate / kRenderRate;
    Samples out(static_cast<std::size_t>(static_cast<double>(count) / step));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double at = static_cast<double>(i) * step;
        const auto i0 = static_cast<std::size_t>(at);
        // Clamping to count-1 keeps the last output sample from reading past the final input
        // sample.
        const std::size_t i1 = std::min(i0 + 1, count - 1);
        const double f = at - static_cast<double>(i0);
        out[i] = static_cast<float>(((1 - f) * pcm[i0] + f * pcm[i1]) / 32768.0);
    }
    return out;
}

// Places a knock in the middle of each everyMs period. The envelope resets to 1 there and is
// multiplied by fall on every sample, so it drops 60 dB over decayMs. The sound is one-pole
// low-passed noise (times 4) when lowPassHz is positive, otherwise white noise. A 0.3 sine,
// detuned by up to half an octave each knock, is added when toneHz is positive.
Samples knocks(double lengthMs, double everyMs, double decayMs, double lowPassHz, double toneHz, double level,
               uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    std::uniform_real_distribution<double> detune(-0.5, 0.5); // octaves
    const auto length = static_cast<std::size_t>(lengthMs * kRenderRate / 1000.0);
    const auto every = static_cast<std::size_t>(everyMs * kRenderRate / 1000.0);
    const double fall = std::pow(10.0, -3.0 / (decayMs * kRenderRate / 1000.0)); // -60 dB over decayMs
    const double smooth = lowPassHz > 0 ? std::exp(-2.0 * std::numbers::pi * lowPassHz / kRenderRate) : 0.0;
    Samples sound(length);
    double envelope = 0, low = 0, phase = 0, step = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (i % every == every / 2) { // a knock
            envelope = 1;
            step = 2.0 * std::numbers::pi * toneHz * std::pow(2.0, detune(random)) / kRenderRate;
        }
        low = smooth * low + (1 - smooth) * white(random);
        const double noise = lowPassHz > 0 ? low * 4 : white(random);
        const double tone = toneHz > 0 ? std::sin(phase) * 0.3 : 0.0;
        phase += step;
        sound[i] = static_cast<float>(envelope * (noise + tone));
        envelope *= fall;
    }
    // Measures the loudest window of one hundredth of kRenderRate starting at each knock, then
    // scales the whole sound so that this peak level equals level.
    const auto window = static_cast<std::size_t>(kRenderRate / 100);
    double loudest = -200;
    for (std::size_t at = every / 2; at + window <= length; at += every)
        loudest = std::max(loudest, levelDb(Samples(sound.begin() + static_cast<std::ptrdiff_t>(at),
                                                      sound.begin() + static_cast<std::ptrdiff_t>(at + window))));
    const double gain = std::pow(10.0, (level - loudest) / 20.0);
    for (float& s : sound)
        s = static_cast<float>(s * gain);
    return sound;
}

// Clamps each sample to [-1, 1], scales it by 32767, rounds it, and stores it low byte first,
// which is the s16le layout pacat is given. For example, 0.5 becomes 16384, stored as bytes 0x00
// and 0x40.
QByteArray pcm16(const Samples& samples)
{
    QByteArray bytes(static_cast<qsizetype>(samples.size() * 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto value = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        bytes[static_cast<qsizetype>(2 * i)] = static_cast<char>(value & 0xff);
        bytes[static_cast<qsizetype>(2 * i + 1)] = static_cast<char>((value >> 8) & 0xff);
    }
    return bytes;
}

// The fundamental comes from the MIDI note, with 69 at 440 Hz, shifted by offsetCents; note 60
// with no offset gives about 261.6 Hz. Partial n sits at n·f·sqrt(1 + stiffness·n²) with amplitude
// proportional to 1/n, and partials stop at the first one at or above half kRenderRate. Peaks are
// scaled so that all partials together stay at or below -12 dBFS. Every partial decays by the same
// dB per second and starts with phase n radians, and samples before startMs stay silent.
Samples partialsTone(int midiNote, double stiffness, double offsetCents, int partials, double startMs,
                     double lengthMs, double decayDbPerSecond)
{
    const double fundamental = 440.0 * std::pow(2.0, (midiNote - 69) / 12.0 + offsetCents / 1200.0);
    Samples samples(static_cast<std::size_t>(lengthMs * kRenderRate / 1000));
    const auto start = static_cast<std::size_t>(startMs * kRenderRate / 1000);
    double amplitudes = 0;
    for (int n = 1; n <= partials; ++n)
        amplitudes += 1.0 / n;
    const double peak = std::pow(10.0, -12.0 / 20) / amplitudes;
    for (int n = 1; n <= partials; ++n) {
        const double hz = n * fundamental * std::sqrt(1 + stiffness * n * n);
        if (hz >= kRenderRate / 2)
            break;
        for (std::size_t i = start; i < samples.size(); ++i) {
            const double t = static_cast<double>(i - start) / kRenderRate;
            const double gain = std::pow(10.0, -decayDbPerSecond * t / 20);
            samples[i] += static_cast<float>(peak / n * gain * std::sin(2 * std::numbers::pi * hz * t + n));
        }
    }
    return samples;
}

} // namespace vonel::testing
