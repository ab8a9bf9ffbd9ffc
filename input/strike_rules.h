// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When what the microphone hears is a key struck on the piano: the rules, on observations
// of the sound, with no audio or threads of their own.

#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace vonel {

// What the detectors say about one short stretch of sound (one hop).
struct HeardFrame {
    double timeMs = 0;       // end of the stretch, in the sound's own time
    bool onset = false;      // a sound began in this stretch...
    double onsetMs = 0;      // ...at this time (a little before timeMs)
    float pitch = 0;         // MIDI note number, fractional; 0 when no pitch was found
    float confidence = 0;    // how periodic the sound is, 0..1
    float levelDb = -120;    // loudness of the stretch, dB below full scale
    bool interrupted = false; // the sound stopped dead within the pitch window, as a stream that
                              //   stutters does: its pitch may be the stutter's, not a note's
};

// A key struck: its MIDI note and when the sound began.
struct Strike {
    int midiNote = 0;
    double onsetMs = 0;
    double decidedMs = 0;    // when the rules were sure
};

struct StrikeRulesConfig {
    int agreeingFrames = 4;         // consecutive frames on one note, no fewer
    float semitoneTolerance = 0.35f; // each frame this close to the note
    float maxSpread = 0.15f;         // and the frames this close to each other: no glide
    int bassBelowNote = 43;          // below this note, where the partials do not tell a string from
    float bassMaxSpread = 0.06f;     //   a voice, steadier still: a string's low note holds its pitch
                                     //   within 0.03 at once, a low voice glides
    float minConfidence = 0.5f;      // each frame at least this periodic
    float minLevelDb = -65;          // the strike at least this loud
    float minRiseDb = 6;             // and this much louder than just before it,
    float minRiseAgainDb = 6;        // or this much when it is the note already ringing
    float maxLevelSwingDb = 5;       // the agreeing frames' loudness this steady: a string dies away
                                     //   smoothly (a low note's hops beat with its period, by up to
                                     //   4.2 dB), a voice comes in pulses and syllables
    float attackWithinDb = 6;        // the first moments after the onset this close to the note's level:
    double attackMs = 17;            //   a struck string sounds at once, a voice swells into its vowel
    float heldNearSemitones = 1;     // a pitch this close to the note just before the onset in this
    int heldFrames = 2;              //   many frames: a voice going on, gliding through a consonant,
                                     //   unless steady on the note (the key ringing, struck again
    float heldRiseDb = 4;            //   when the note is this much louder than before)
    double confirmRingingAfterMs = 25; // the key ringing, struck again: still heard once the new
                                       //   sound fills the pitch window (not a neighbour under it)
    double pitchAfterOnsetMs = 12;   // a new sound's pitch takes this long to fill the pitch window:
                                     //   heard sooner, the sound was there before its onset
    double decideWithinMs = 250;     // an onset with no sure note by then presses nothing
    double sameKeyAgainMs = 200;     // the same key struck again, at most about 5 a second
    double ownVoiceBeforeMs = 100;   // Vonel's own note: strikes of it are not taken from
    double ownVoiceAfterMs = 1500;   //   this long before it was sent until this long after
                                     //   its sound reached the microphone (it rings loud that
                                     //   long, and a stream stuttering on a busy machine
                                     //   starts it again)...
    double ownVoiceArrivesWithinMs = 3000; // ...which can be this late after it was sent, on a
                                     //   busy machine: a sound stream waking for the note, the
                                     //   server's and the capture's buffers
    double listenFirstMs = 100;      // onsets this early in the sound are not strikes
    int lowestNote = 36;
    int highestNote = 83;
};

// Takes one frame after another and answers a strike once per struck note: when an onset
// is followed by a note held steady for a few frames, periodic, loud enough and rising from
// what came before it. A note that rings on, or wavers between two notes, presses nothing
// more; an uncertain detection presses nothing at all. A voice is told from a string by
// how it starts and goes on: it swells into its vowels, pulses, glides, and flows on from
// one sound to the next, where a struck string sounds at once and dies away smoothly.
class StrikeRules {
public:
    explicit StrikeRules(StrikeRulesConfig config = {});

    std::optional<Strike> frame(const HeardFrame& frame);
    // Vonel itself sounds `midiNote` from `timeMs` (in the sound's own time): the
    // microphone will hear it, and must not take it for a strike.
    void ownVoice(int midiNote, double timeMs);

    const StrikeRulesConfig& config() const { return config_; }

private:
    struct Pending {
        double onsetMs = 0;
        float levelBeforeDb = -120;
        int ringingNote = -1; // the note sounding just before the onset, if any
    };

    // Mean power, in dB, of the frames from `fromMs` (included) to `toMs` (excluded).
    float meanLevelDb(double fromMs, double toMs) const;
    // The pitch close to `note` heard just before the onset: in how many frames, and its range.
    struct Held {
        int frames = 0;
        float low = 0, high = 0;
    };
    Held heldBefore(int note, double onsetMs) const;
    // When the frames ending at `until` began holding `note` without a break.
    double heldSince(int note, double untilMs) const;

    Pending before(double onsetMs) const;
    std::optional<Strike> decide(const HeardFrame& latest);
    // True when a strike of `midiNote` at `onsetMs` is Vonel's own note heard: the first one
    // after a note was sent marks when that note's sound arrived.
    bool isOwnVoice(int midiNote, double onsetMs);

    struct Voiced {
        int midiNote = 0;
        double sentMs = 0;
        std::optional<double> heardMs; // when its sound reached the microphone, once heard
    };
    bool covers(const Voiced& voiced, double onsetMs) const;

    StrikeRulesConfig config_;
    std::deque<HeardFrame> recent_;
    std::optional<Pending> pending_;
    std::map<int, double> lastStrikeMs_;
    std::vector<Voiced> ownVoice_;
};

} // namespace vonel
