// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/strike_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace vonel {

namespace {

// Frames kept: enough for the level before an onset and a decision a quarter second later.
constexpr std::size_t kRecentFrames = 128;
// The level before an onset: the quietest frame in this stretch just before it.
constexpr double kBeforeMs = 30;
// Semitones from a note up to its 2nd to 8th harmonics.
constexpr std::array<int, 7> kOvertones = {12, 19, 24, 28, 31, 34, 36};
// The onset detector dates a strike up to about this late: what came before it ends earlier.
constexpr double kOnsetLateMs = 10;
// A pitch this periodic is heard, if not enough to decide on.
constexpr float kFaintConfidence = 0.3f;
// A note ringing this close to a new strike's level can mislead the pitch heard.
constexpr float kRingingLoudDb = 20;

} // namespace

StrikeRules::StrikeRules(StrikeRulesConfig config) : config_(config) {}

void StrikeRules::ownVoice(int midiNote, double timeMs)
{
    // Old notes no longer matter.
    std::erase_if(ownVoice_, [&](const Voiced& voiced) {
        const double lastMs = voiced.heardMs ? *voiced.heardMs + config_.ownVoiceAfterMs
                                             : voiced.sentMs + config_.ownVoiceArrivesWithinMs;
        return lastMs < timeMs;
    });
    ownVoice_.push_back(Voiced{midiNote, timeMs, std::nullopt});
}

bool StrikeRules::covers(const Voiced& voiced, double onsetMs) const
{
    if (onsetMs < voiced.sentMs - config_.ownVoiceBeforeMs)
        return false;
    // Its sound rings on a while after it arrived; until it has arrived, whenever that is,
    // the note is still to come.
    return voiced.heardMs ? onsetMs <= std::max(voiced.sentMs, *voiced.heardMs) + config_.ownVoiceAfterMs
                          : onsetMs <= voiced.sentMs + config_.ownVoiceArrivesWithinMs;
}

bool StrikeRules::isOwnVoice(int midiNote, double onsetMs)
{
    bool own = false;
    for (Voiced& voiced : ownVoice_) {
        // Vonel's piano heard an octave off is still Vonel's piano.
        const int distance = std::abs(voiced.midiNote - midiNote);
        if ((distance != 0 && distance != 12) || !covers(voiced, onsetMs))
            continue;
        if (!voiced.heardMs)
            voiced.heardMs = onsetMs;
        own = true;
    }
    return own;
}

StrikeRules::Pending StrikeRules::before(double onsetMs) const
{
    Pending pending{onsetMs, 0, -1};
    bool any = false;
    float level = 0;
    int ringing = -1;
    for (const HeardFrame& f : recent_) {
        if (f.timeMs < onsetMs - kBeforeMs || f.timeMs >= onsetMs)
            continue;
        level = any ? std::min(level, f.levelDb) : f.levelDb;
        // The note already sounding, when every frame before the onset holds it.
        const int note = static_cast<int>(std::lround(f.pitch));
        const bool onNote = f.pitch > 0 && std::fabs(f.pitch - static_cast<float>(note)) <= config_.semitoneTolerance
            && f.confidence >= config_.minConfidence;
        ringing = !onNote || (any && ringing != note) ? -2 : note;
        any = true;
    }
    pending.levelBeforeDb = any ? level : -120;
    pending.ringingNote = ringing >= 0 ? ringing : -1;
    return pending;
}

float StrikeRules::meanLevelDb(double fromMs, double toMs) const
{
    double power = 0;
    int count = 0;
    for (const HeardFrame& f : recent_)
        if (f.timeMs >= fromMs && f.timeMs < toMs) {
            power += std::pow(10.0, f.levelDb / 10.0);
            ++count;
        }
    return count > 0 && power > 1e-12 ? static_cast<float>(10.0 * std::log10(power / count)) : -120.0f;
}

StrikeRules::Held StrikeRules::heldBefore(int note, double onsetMs) const
{
    Held held;
    for (const HeardFrame& f : recent_) {
        if (f.timeMs < onsetMs - kOnsetLateMs - kBeforeMs || f.timeMs >= onsetMs - kOnsetLateMs || f.pitch <= 0
            || f.confidence < config_.minConfidence || std::fabs(f.pitch - static_cast<float>(note)) > config_.heldNearSemitones)
            continue;
        held.low = held.frames > 0 ? std::min(held.low, f.pitch) : f.pitch;
        held.high = held.frames > 0 ? std::max(held.high, f.pitch) : f.pitch;
        ++held.frames;
    }
    return held;
}

double StrikeRules::heldSince(int note, double untilMs) const
{
    double since = untilMs;
    for (auto f = recent_.rbegin(); f != recent_.rend(); ++f) {
        if (f->timeMs > untilMs)
            continue;
        // Heard at all: within half a semitone, however faintly periodic.
        if (f->pitch <= 0 || f->confidence < kFaintConfidence || std::fabs(f->pitch - static_cast<float>(note)) > 0.5f)
            break;
        since = f->timeMs;
    }
    return since;
}

std::optional<Strike> StrikeRules::frame(const HeardFrame& frame)
{
    recent_.push_back(frame);
    if (recent_.size() > kRecentFrames)
        recent_.pop_front();
    // A sound already going on when listening starts was struck before: not a strike.
    if (frame.onset && frame.onsetMs >= config_.listenFirstMs)
        pending_ = before(frame.onsetMs);
    if (!pending_)
        return std::nullopt;
    if (std::optional<Strike> strike = decide(frame))
        return strike;
    if (pending_ && frame.timeMs - pending_->onsetMs > config_.decideWithinMs)
        pending_.reset(); // never sure: no press
    return std::nullopt;
}

std::optional<Strike> StrikeRules::decide(const HeardFrame& latest)
{
    // The latest frames since the onset, newest last.
    std::vector<const HeardFrame*> since;
    for (const HeardFrame& f : recent_)
        if (f.timeMs >= pending_->onsetMs)
            since.push_back(&f);
    const auto needed = static_cast<std::size_t>(config_.agreeingFrames);
    if (since.size() < needed)
        return std::nullopt;

    // The first run of agreeing frames decides; a run that fails a check is an uncertain
    // note, and the onset presses nothing.
    int runNote = -1;
    std::size_t runLength = 0;
    for (std::size_t i = 0; i < since.size(); ++i) {
        const HeardFrame& f = *since[i];
        const int note = static_cast<int>(std::lround(f.pitch));
        const bool onNote = f.pitch > 0 && std::fabs(f.pitch - static_cast<float>(note)) <= config_.semitoneTolerance
            && f.confidence >= config_.minConfidence && !f.interrupted;
        if (!onNote) {
            runNote = -1;
            runLength = 0;
            continue;
        }
        runLength = note == runNote ? runLength + 1 : 1;
        runNote = note;
        if (runLength < needed)
            continue;

        const auto run = std::span(since).subspan(i + 1 - needed, needed);
        float low = run.front()->pitch, high = low, loudest = -120, quietest = 0;
        for (const HeardFrame* r : run) {
            low = std::min(low, r->pitch);
            high = std::max(high, r->pitch);
            loudest = std::max(loudest, r->levelDb);
            quietest = std::min(quietest, r->levelDb);
        }
        const double onsetMs = pending_->onsetMs;
        const float maxSpread = note < config_.bassBelowNote ? config_.bassMaxSpread : config_.maxSpread;
        const bool steady = high - low <= maxSpread && loudest - quietest <= config_.maxLevelSwingDb;
        // A note heard as the one already ringing is struck again only when clearly louder:
        // a quieter note over it may be taken for it (its octave above, for one).
        const float rise = note == pending_->ringingNote ? config_.minRiseAgainDb : config_.minRiseDb;
        const bool struck = loudest >= config_.minLevelDb && loudest >= pending_->levelBeforeDb + rise;
        const bool onKeyboard = note >= config_.lowestNote && note <= config_.highestNote;
        // One pitch is heard at a time: a new note over one still ringing loud is heard as
        // the root the two share, below them both. A note whose overtones hold the ringing
        // one is not sure, then.
        const int belowRinging = pending_->ringingNote - note;
        const bool rootOfRinging = pending_->ringingNote >= 0 && pending_->levelBeforeDb > loudest - kRingingLoudDb
            && std::find(kOvertones.begin(), kOvertones.end(), belowRinging) != kOvertones.end();
        // A string struck sounds at once; a voice swells from its consonant into the vowel.
        const float runLevel = meanLevelDb(run.front()->timeMs, latest.timeMs + 0.001);
        const bool sharp = meanLevelDb(onsetMs, onsetMs + config_.attackMs) >= runLevel - config_.attackWithinDb;
        // A pitch near the note already there before the onset is a voice going on through a
        // consonant, or the key ringing: a strike only when clearly louder than before.
        // Otherwise the note's pitch comes only once the new sound fills the pitch window; heard
        // sooner, it was a voice already going on, the onset a change within it.
        const Held held = heldBefore(note, onsetMs);
        const auto noteLevel = static_cast<float>(note);
        const bool heldSteady = held.high - held.low <= config_.maxSpread;
        const bool ringing = heldSteady && std::max(noteLevel - held.low, held.high - noteLevel) <= config_.semitoneTolerance;
        // Held steady on the key beside it, it is that key still ringing, as when a scale is
        // played: a voice glides into its next note where a string holds.
        const float heldKey = std::round((held.low + held.high) / 2);
        const bool neighbourRinging = heldSteady && heldKey != noteLevel
            && std::max(heldKey - held.low, held.high - heldKey) <= config_.semitoneTolerance;
        const bool goingOn = held.frames >= config_.heldFrames
            ? !(ringing || neighbourRinging)
                || runLevel < meanLevelDb(onsetMs - kOnsetLateMs - kBeforeMs, onsetMs - kOnsetLateMs) + config_.heldRiseDb
            : heldSince(note, run.back()->timeMs) < onsetMs + config_.pitchAfterOnsetMs;
        // Right after the onset the pitch window still holds the key ringing; a neighbour struck
        // over it reads as that key until the new sound fills the window: wait for it, and look.
        const bool struckAgain = held.frames >= config_.heldFrames && ringing;
        if (struckAgain && latest.timeMs < onsetMs + config_.confirmRingingAfterMs)
            return std::nullopt;
        const bool confirmed = !struckAgain || (latest.pitch > 0
            && std::fabs(latest.pitch - noteLevel) <= config_.semitoneTolerance);
        const auto last = lastStrikeMs_.find(note);
        const bool newStrike = last == lastStrikeMs_.end() || onsetMs - last->second >= config_.sameKeyAgainMs;
        pending_.reset();
        if (!steady || !struck || !sharp || goingOn || !confirmed || !onKeyboard || !newStrike || rootOfRinging || isOwnVoice(note, onsetMs))
            return std::nullopt;
        lastStrikeMs_[note] = onsetMs;
        return Strike{note, onsetMs, latest.timeMs};
    }
    return std::nullopt;
}

} // namespace vonel
