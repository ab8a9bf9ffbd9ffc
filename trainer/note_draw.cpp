#include "trainer/note_draw.h"

namespace vonel {

NoteDraw::NoteDraw() = default;

bool NoteDraw::LoadScores(NoteTable&, const ScoreFile&, QString*) { return true; }

int32_t NoteDraw::DrawNote(NoteTable&, RandomSource&) { return 0; }

int32_t NoteDraw::Entry(int32_t) const { return 0; }

int32_t RewardedScore(int32_t score, int32_t) { return score; }

} // namespace vonel
