// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "sound_server.h"

#include "latest_line.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSet>
#include <QSocketNotifier>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

MediaSoundPlayer::MediaSoundPlayer() = default;
MediaSoundPlayer::~MediaSoundPlayer()
{
    if (m_player)
        m_player->stop();
}

bool MediaSoundPlayer::prepare()
{
    if (!m_player) {
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
        auto failed = [this] {
            if (onFailure)
                onFailure(m_player->source().toLocalFile());
        };
        QObject::connect(m_player.get(), &QMediaPlayer::errorOccurred, m_player.get(),
                         [failed](QMediaPlayer::Error error) {
                             if (error != QMediaPlayer::NoError)
                                 failed();
                         });
        QObject::connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, m_player.get(),
                         [failed](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::InvalidMedia)
                                 failed();
                         });
    }
    return m_player->isAvailable();
}

void MediaSoundPlayer::play(const QString &fullPath)
{
    // A missing file would only make the player report an error later: skip it.
    if (!QFileInfo(fullPath).isFile())
        return;
    prepare();
    // A new cue replaces the one still playing, so cues never pile up.
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(fullPath));
    m_player->play();
}

int runSoundServer(int argc, char **argv)
{
    // Ctrl+C in a terminal reaches the whole process group: the program itself
    // ends its server, by closing its input.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    QCoreApplication app(argc, argv);
    auto answer = [](const QByteArray &line) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    MediaSoundPlayer player;
    QSet<QByteArray> failed;
    QByteArray playing;
    player.onFailure = [&](const QString &fullPath) {
        if (playing.isEmpty() || failed.contains(playing) || QUrl::fromEncoded(playing).toLocalFile() != fullPath)
            return;
        failed.insert(playing);
        answer(SoundServerProtocol::FailedPrefix + playing);
    };
    // Where Qt Multimedia crashes, it is here, in making the player.
    if (!player.prepare())
        return 3;
    answer(SoundServerProtocol::ReadyLine);

    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    takeLatestLines(notifier, [&](const QByteArray &line) {
        if (line.isEmpty() || failed.contains(line))
            return;
        playing = line;
        player.play(QUrl::fromEncoded(line).toLocalFile());
    });
    return QCoreApplication::exec();
}
