/*
 * Handles a mouse press on an on-screen piano key. In training, pressing the asked note's key
 * reveals its name, plays it and raises its score. In discovery, the key's default spelling is
 * named, drawn and played.
 */
#include "staff/key_response.h"

#include "sound/midi_voice.h"
#include "trainer/note_draw.h"

#include <QLabel>

namespace vonel {

void HandleKey(const KeyResponse& r, int32_t key)
{
    r.keyNames[0]->setText(QString());
    r.keyNames[1]->setText(QString());

    NoteSpelling& asked = (*r.table)[static_cast<size_t>(r.currentNote)];
    // Only the first right press scores: it shows the name, and a shown name blocks repeats.
    if (key == asked.Key && r.mode == Mode::Training && r.trainingName->isHidden()) {
        r.trainingName->setText(asked.Name);
        r.trainingName->setVisible(true);
        r.voice->PlayNote(asked.MidiNote);
        asked.Score = RewardedScore(asked.Score, r.scoreLimit);
    }

    if (r.mode != Mode::Discovery)
        return;

    const int32_t spelling = (*r.keys)[static_cast<size_t>(key)].DefaultSpelling;
    const NoteSpelling& shown = (*r.table)[static_cast<size_t>(spelling)];
    // Keys from kFirstTrebleKey up are named in the right label, lower keys in the left.
    QLabel* nameLabel = key >= kFirstTrebleKey ? r.keyNames[1] : r.keyNames[0];
    nameLabel->setText(shown.Name);
    ShowNote(r.staff, *r.table, spelling);
    r.voice->PlayNote(shown.MidiNote);
}

} // namespace vonel
