// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/progress_words.h"

#include "progress/reading_level.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vonel {

namespace {

// Indexes the figures without a range check, so every caller passes a spelling index from 0 to
// kSpellingCount - 1.
const SpellingFigures& at(const ProgressFigures& figures, int index)
{
    return figures.spellings[static_cast<size_t>(index)];
}

// French agreement: 0 and 1 take the singular.
QString counted(int n, const QString& singular, const QString& plural, const QLocale& locale)
{
    // The number goes through the locale, so it is grouped and written as the locale writes it; 2
    // gives "2 trouvées" and 0 gives "0 trouvée".
    return locale.toString(n) + u' ' + (n > 1 ? plural : singular);
}

QString percent(double share, const QLocale& locale)
{
    // Rounds to a whole percent: a share of 0.874 gives 87, written "87 %". The non-breaking space
    // keeps the sign on the same line as the number.
    return locale.toString(static_cast<int>(std::lround(share * 100))) + QStringLiteral("\u00a0%");
}

} // namespace

QString spellingInWords(int index)
{
    // The octave counts from index 0, across both clefs.
    const int octave = index / kSpellingsPerOctave;
    const bool treble = index >= kFirstTrebleSpelling;
    // The treble's octaves start at octave 2 of the indices, so treble octave 3 becomes
    // octaveInClef 1 and is written "2e".
    const int octaveInClef = treble ? octave - 2 : octave;
    const QString clef = treble ? QStringLiteral("clé de sol") : QStringLiteral("clé de fa");
    // Only the first octave takes the feminine "1re"; any other octave n is written "(n + 1)e".
    const QString ordinal = octaveInClef == 0 ? QStringLiteral("1re") : QStringLiteral("%1e").arg(octaveInClef + 1);
    return QStringLiteral("%1 (%2, %3 octave)").arg(spellingName(index % kSpellingsPerOctave), clef, ordinal);
}

QString secondsInWords(int milliseconds, const QLocale& locale)
{
    // Keeps one decimal of the seconds: 3840 ms gives "3,8 s" in a French locale.
    return locale.toString(milliseconds / 1000.0, 'f', 1) + QStringLiteral("\u00a0s");
}

QString figuresInWords(const SpellingFigures& figures, const QLocale& locale)
{
    // A spelling never asked gets no counts at all, rather than "0 trouvée sur 0".
    if (figures.asked <= 0)
        return QStringLiteral("jamais demandée");
    QString words = QStringLiteral("%1 sur %2")
                        .arg(counted(figures.found, QStringLiteral("trouvée"), QStringLiteral("trouvées"), locale),
                             locale.toString(figures.asked));
    // The time is added only when a median exists, that is, when the spelling was found at least
    // once.
    if (figures.medianFoundMs)
        words += QStringLiteral(", ") + secondsInWords(*figures.medianFoundMs, locale);
    return words;
}

QString figuresTooltip(int index, const SpellingFigures& figures, const QLocale& locale)
{
    QString text = spellingInWords(index) + u'\n';
    // Returning here also keeps the share below from dividing by zero.
    if (figures.asked <= 0)
        return text + QStringLiteral("Jamais demandée sur cette période");
    text += QStringLiteral("%1 sur %2 (%3)")
                .arg(counted(figures.found, QStringLiteral("trouvée"), QStringLiteral("trouvées"), locale),
                     locale.toString(figures.asked),
                     percent(static_cast<double>(figures.found) / figures.asked, locale));
    if (figures.medianFoundMs)
        text += QStringLiteral("\nTemps médian pour la trouver : ") + secondsInWords(*figures.medianFoundMs, locale);
    return text;
}

std::vector<int> weakestSpellings(const ProgressFigures& figures, int count)
{
    // Only spellings that have a level below 1 are kept. Spellings never asked have no level and
    // are left out, and so are spellings read perfectly.
    std::vector<int> weak;
    for (int i = 0; i < kSpellingCount; ++i) {
        const std::optional<double> level = readingLevel(at(figures, i));
        if (level && *level < 1.0)
            weak.push_back(i);
    }
    // Among equal levels, the spelling asked more often comes first. For example, two spellings at
    // level 0.5 asked 4 and 10 times are ordered with the 10 first. Because the sort is stable,
    // full ties stay in index order.
    std::stable_sort(weak.begin(), weak.end(), [&](int a, int b) {
        // Dereferencing is sound here, because every index in weak had a level when it was kept.
        const double la = *readingLevel(at(figures, a));
        const double lb = *readingLevel(at(figures, b));
        if (la != lb)
            return la < lb;
        return at(figures, a).asked > at(figures, b).asked;
    });
    // Trims the list only when it has more than count entries, so a shorter list is returned
    // whole.
    if (weak.size() > static_cast<size_t>(count))
        weak.resize(static_cast<size_t>(count));
    return weak;
}

std::vector<int> mostWeighted(const NoteTable& table, int count)
{
    std::vector<int> order(kSpellingCount);
    std::iota(order.begin(), order.end(), 0);
    // When no weight is positive, the weights carry no order, so no spelling is named.
    if (std::all_of(table.begin(), table.end(), [](const NoteSpelling& s) { return s.Weight <= 0; }))
        return {};
    // The stable sort on an ascending index list keeps equal weights in table order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return table[static_cast<size_t>(a)].Weight > table[static_cast<size_t>(b)].Weight;
    });
    // The clamp keeps the size between 0 and the number of spellings, whatever count is.
    order.resize(static_cast<size_t>(std::clamp(count, 0, kSpellingCount)));
    return order;
}

QStringList weakestInWords(const ProgressFigures& figures, int count, const QLocale& locale)
{
    QStringList lines;
    for (int i : weakestSpellings(figures, count))
        lines.append(spellingInWords(i) + QStringLiteral(" : ") + figuresInWords(at(figures, i), locale));
    return lines;
}

QStringList mostWeightedInWords(const NoteTable& table, int count, const QLocale& locale)
{
    // Only positive weights count toward the total. When none is positive, mostWeighted returns no
    // index, so the division below never runs with a total of zero.
    const double total = std::accumulate(table.begin(), table.end(), 0.0,
                                         [](double sum, const NoteSpelling& s) { return sum + std::max(0, s.Weight); });
    QStringList lines;
    for (int i : mostWeighted(table, count)) {
        // Gives the share of all draws: a weight of 31 out of a total of 500 gives 6.2, written
        // "6,2 % des tirages".
        const double share = table[static_cast<size_t>(i)].Weight / total;
        lines.append(spellingInWords(i) + QStringLiteral(" : ") + locale.toString(share * 100, 'f', 1)
                     + QStringLiteral("\u00a0% des tirages"));
    }
    return lines;
}

QString summaryInWords(const ProgressFigures& figures, const QLocale& locale)
{
    // Answers are summed over the spellings, while practice minutes are summed over the days.
    int asked = 0;
    int found = 0;
    for (const SpellingFigures& s : figures.spellings) {
        asked += s.asked;
        found += s.found;
    }
    double minutes = 0;
    for (const DayFigures& day : figures.days)
        minutes += day.minutesPractised;
    QStringList parts;
    parts << counted(asked, QStringLiteral("note demandée"), QStringLiteral("notes demandées"), locale);
    // The found share is left out when nothing was asked, which also avoids a division by zero.
    if (asked > 0)
        parts << percent(static_cast<double>(found) / asked, locale) + QStringLiteral(" trouvées");
    // Minutes are rounded to a whole number before the singular or plural is chosen: 0.6 minutes
    // gives "1 minute d'entraînement".
    parts << counted(static_cast<int>(std::lround(minutes)), QStringLiteral("minute d'entraînement"),
                     QStringLiteral("minutes d'entraînement"), locale);
    parts << counted(figures.sessions, QStringLiteral("séance"), QStringLiteral("séances"), locale);
    return parts.join(QStringLiteral(" · "));
}

} // namespace vonel
