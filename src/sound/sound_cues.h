// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Playing the sound cues from the program's side: the cues go to a child
// process, `pecunette-son` (sound_server.h), the only one that maps Qt
// Multimedia, and only once a cue is asked for.
#pragma once

#include "services.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

// The sentence the program shows, once, when sound goes off for the run.
QString soundOffMessage();

// Plays the cues in a child process, the helper `pecunette-son`, so that Qt Multimedia never runs in the process
// that holds the window and the pupil's history: whatever it does, crash or
// block, the window goes on. The child is started at the first cue and must
// say it is ready within `readyTimeoutMs`; cues asked for meanwhile wait, the
// latest only. If it cannot start, does not get ready or dies, sound is off
// for the run and onSoundOff is told once. A file the child could not play is
// never sent again in the run.
class ChildSoundPlayer final : public SoundPlayer {
public:
    explicit ChildSoundPlayer(QString program, QStringList arguments = {}, int readyTimeoutMs = 20000);
    ~ChildSoundPlayer() override;
    void play(const QString &fullPath) override;

    std::function<void(const QString &message)> onSoundOff;
    bool isOff() const { return m_off; }
    bool hasFailed(const QString &fullPath) const;

private:
    void start();
    void readReplies();
    void switchOff();
    void send(const QByteArray &line);

    QString m_program;
    QStringList m_arguments;
    int m_readyTimeoutMs;
    std::unique_ptr<QProcess> m_server;
    bool m_ready = false;
    bool m_off = false;
    QByteArray m_waiting;  // the cue asked for before the child was ready
    QByteArray m_replies;  // the child's output not yet read up to a line end
    QSet<QByteArray> m_failed;
};

// What the program and its sound server say to each other, a line each way.
struct SoundServerProtocol {
    static const QByteArray ReadyLine;  // the server's player is made
    static const QByteArray FailedPrefix;  // followed by the cue it could not play
};
