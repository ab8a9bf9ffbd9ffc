// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/note_draw.h"

#include "model/rounding.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vonel {

namespace {

constexpr int kQuadrupledNameLength = 2;
constexpr int32_t kQuadruple = 4;
constexpr int32_t kReward = 20;
constexpr int32_t kDecay = 10;
constexpr int64_t kCapacity = int64_t{NoteDraw::kLastIndex} + 1;

// Scores, weights and fill positions stay 32-bit: every step is done wide and checked.
std::optional<int32_t> asInt32(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// Names are counted in characters, so that "Ré" has 2 whichever way its accent is stored.
bool hasShortName(const NoteSpelling& spelling)
{
    return spelling.Name.normalized(QString::NormalizationForm_C).size() <= kQuadrupledNameLength;
}

// The weight of a spelling: the room below the highest score, plus one; four times that
// for the natural notes with two-letter names.
std::optional<int32_t> weightOf(int32_t score, int32_t highest, bool quadrupled)
{
    const std::optional<int32_t> room = asInt32(int64_t{highest} - score);
    if (!room)
        return std::nullopt;
    const std::optional<int32_t> weight = asInt32(int64_t{*room} + 1);
    if (!weight || !quadrupled)
        return weight;
    return asInt32(int64_t{*weight} * kQuadruple);
}

// Names the file the scores were read from, which may not be the one they are saved to.
QString tooSpreadMessage(const ScoreFile& file, int index, const NoteSpelling& spelling,
                         const QString& reason)
{
    return QStringLiteral("Le fichier des scores « %1 » ne peut pas servir au tirage des notes : "
                          "ses scores sont trop écartés, %2 (ligne %3, « %4 »). "
                          "Le fichier n'a pas été modifié.")
        .arg(QDir::toNativeSeparators(file.readPath()), reason, QString::number(index + 1), spelling.Name);
}

} // namespace

// The table's storage is reserved but left untouched: the system commits a page only when a
// build first writes it, so the program holds about 4 bytes per filled entry, not 320 MB.
NoteDraw::NoteDraw() : drawTable_(std::make_unique_for_overwrite<int32_t[]>(kCapacity)) {}

bool NoteDraw::LoadScores(NoteTable& table, const ScoreFile& file, QString* error)
{
    Scores scores{};
    if (!file.readScores(scores, error))
        return false;

    const int32_t highest = std::max(0, *std::max_element(scores.begin(), scores.end()));

    // Every weight and the total are checked before anything is changed, so that a file that
    // cannot be used leaves the table and the draw as they were.
    std::array<int32_t, kSpellingCount> weights{};
    int32_t total = 0;
    for (int i = 0; i < kSpellingCount; ++i) {
        const NoteSpelling& spelling = table[static_cast<size_t>(i)];
        const std::optional<int32_t> weight =
            weightOf(scores[static_cast<size_t>(i)], highest, hasShortName(spelling));
        const std::optional<int32_t> end = weight ? asInt32(int64_t{total} + *weight) : std::nullopt;
        if (!end) {
            if (error)
                *error = tooSpreadMessage(file, i, spelling,
                                          QStringLiteral("un poids dépasse les entiers de 32 bits"));
            return false;
        }
        if (*end > kCapacity) {
            if (error)
                *error = tooSpreadMessage(
                    file, i, spelling,
                    QStringLiteral("la table de tirage dépasserait ses 80 000 001 places"));
            return false;
        }
        weights[static_cast<size_t>(i)] = *weight;
        total = *end;
    }

    int32_t position = 0;
    for (int i = 0; i < kSpellingCount; ++i) {
        NoteSpelling& spelling = table[static_cast<size_t>(i)];
        spelling.Score = scores[static_cast<size_t>(i)];
        spelling.Weight = weights[static_cast<size_t>(i)];
        std::fill_n(drawTable_.get() + position, spelling.Weight, i);
        position += spelling.Weight;
    }
    drawTotal_ = total;
    // The limit follows the table's last index, divided in this order.
    scoreLimit_ = roundToInt32(static_cast<double>(kLastIndex) / kSpellingCount / 10 / 4 / 2);
    return true;
}

int32_t NoteDraw::DrawNote(NoteTable& table, RandomSource& random)
{
    Q_ASSERT(drawTotal_ > 0);
    if (drawTotal_ <= 0)
        return currentNote_; // nothing loaded: nothing to draw from
    do {
        // r < 1 keeps the product below DrawTotal; the bound guards against a faulty source.
        const double r = random.next();
        const auto index = static_cast<int32_t>(std::floor(r * drawTotal_));
        currentNote_ = drawTable_[static_cast<size_t>(std::clamp(index, 0, drawTotal_ - 1))];
    } while (currentNote_ == previousNote_);
    previousNote_ = currentNote_;
    int32_t& score = table[static_cast<size_t>(currentNote_)].Score;
    score = decayedScore(score, scoreLimit_);
    return currentNote_;
}

int32_t NoteDraw::Entry(int32_t index) const
{
    if (index < 0 || index >= drawTotal_)
        return -1;
    return drawTable_[static_cast<size_t>(index)];
}

int32_t rewardedScore(int32_t score, int32_t scoreLimit)
{
    return int64_t{score} < int64_t{scoreLimit} - kReward ? score + kReward : score;
}

int32_t decayedScore(int32_t score, int32_t scoreLimit)
{
    return int64_t{score} > int64_t{scoreLimit} + kDecay ? score - kDecay : score;
}

} // namespace vonel
