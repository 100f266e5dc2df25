// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The sound server, `pecunette-son`: the only executable that links Qt
// Multimedia, started by the program at its first cue (sound_cues.h).
#pragma once

#include "sound_cues.h"

class QAudioOutput;
class QMediaPlayer;

// QMediaPlayer + QAudioOutput, made at the first cue: creating them costs
// tens of milliseconds and megabytes that start-up should not pay. Qt
// Multimedia can crash while making them (GStreamer without its plugins, the
// ffmpeg backend without an audio device) and can hold its thread for a second
// on a file it cannot read: only the sound server child uses this class.
class MediaSoundPlayer final : public SoundPlayer {
public:
    MediaSoundPlayer();
    ~MediaSoundPlayer() override;
    void play(const QString &fullPath) override;
    // Makes the player now; false when Qt Multimedia has no backend to play with.
    bool prepare();
    // Called with the path of a file the player could not read or play.
    std::function<void(const QString &fullPath)> onFailure;

private:
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

// The child's side, all of `pecunette-son`. Reads one file a line on
// standard input (an encoded file URL), plays it, answers "echec <line>" for
// a file it cannot play; "pret" once its player is made. Ends with its input.
int runSoundServer(int argc, char **argv);
