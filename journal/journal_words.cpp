// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_words.h"

namespace vonel {

// Stopped and any value outside the enum both fall through to the return after the switch, so the
// result is always one of the three words the file keeps.
QString endingWord(AnswerEnding ending)
{
    switch (ending) {
    case AnswerEnding::Found:
        return QStringLiteral("found");
    case AnswerEnding::TimedOut:
        return QStringLiteral("timed_out");
    case AnswerEnding::Stopped:
        break;
    }
    return QStringLiteral("stopped");
}

// Microphone and any unlisted value end on "microphone" after the switch.
QString sourceWord(KeySource source)
{
    switch (source) {
    case KeySource::Mouse:
        return QStringLiteral("mouse");
    case KeySource::MidiKeyboard:
        return QStringLiteral("midi_keyboard");
    case KeySource::Microphone:
        break;
    }
    return QStringLiteral("microphone");
}

// NeverAsked is kept in the file as "unasked", not as its enum name; any unlisted value gives the
// same word.
QString outcomeWord(SessionOutcome outcome)
{
    switch (outcome) {
    case SessionOutcome::Kept:
        return QStringLiteral("kept");
    case SessionOutcome::NotKept:
        return QStringLiteral("not_kept");
    case SessionOutcome::NeverAsked:
        break;
    }
    return QStringLiteral("unasked");
}

// Reads back the words endingWord writes; comparisons are exact and case-sensitive, and anything
// else, the empty string included, is returned unchanged so the export still shows a value.
QString frenchEnding(const QString& word)
{
    if (word == QLatin1String("found"))
        return QStringLiteral("trouvée");
    if (word == QLatin1String("timed_out"))
        return QStringLiteral("temps écoulé");
    if (word == QLatin1String("stopped"))
        return QStringLiteral("entraînement arrêté");
    return word;
}

QString frenchSource(const QString& word)
{
    if (word == QLatin1String("mouse"))
        return QStringLiteral("souris");
    if (word == QLatin1String("midi_keyboard"))
        return QStringLiteral("clavier MIDI");
    if (word == QLatin1String("microphone"))
        return QStringLiteral("microphone");
    return word;
}

// "unasked" becomes "jamais demandé"; an unknown word passes through as it is.
QString frenchOutcome(const QString& word)
{
    if (word == QLatin1String("kept"))
        return QStringLiteral("oui");
    if (word == QLatin1String("not_kept"))
        return QStringLiteral("non");
    if (word == QLatin1String("unasked"))
        return QStringLiteral("jamais demandé");
    return word;
}

} // namespace vonel
