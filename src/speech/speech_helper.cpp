// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// pecunette-parole: reads one sentence a line on standard input (percent-
// encoded) aloud in French. Says "pret" once the engine is up, or
// "indisponible <reason>" and ends when there is none. Ends with its input.
#include "latest_line.h"
#include "speech.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSocketNotifier>
#include <QTextToSpeech>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
void answer(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int unavailable(const QString &reason)
{
    answer(SpeechLines::Unavailable + SpeechLines::encode(reason));
    return 3;
}

// speech-dispatcher first: it is the desktop's own, with espeak-ng's French voice.
QString chosenEngine()
{
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.contains(QStringLiteral("speechd")))
        return QStringLiteral("speechd");
    return engines.isEmpty() ? QString() : engines.first();
}
}  // namespace

int main(int argc, char **argv)
{
    // Ctrl+C in a terminal reaches the whole group: the program ends its helper itself.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QString engine = chosenEngine();
    if (engine.isEmpty())
        return unavailable(QStringLiteral("aucun moteur de synthèse vocale"));
    QTextToSpeech speech(engine);
    if (speech.state() == QTextToSpeech::Error)
        return unavailable(QStringLiteral("le moteur de synthèse vocale ne démarre pas"));
    QLocale french;
    bool found = false;
    for (const QLocale &locale : speech.availableLocales()) {
        if (locale.language() == QLocale::French && (!found || locale.territory() == QLocale::France)) {
            french = locale;
            found = true;
        }
    }
    if (!found)
        return unavailable(QStringLiteral("la synthèse vocale n'a pas de voix française"));
    speech.setLocale(french);
    // A child listens more easily a little slower than the engine's pace.
    speech.setRate(-0.15);
    QObject::connect(&speech, &QTextToSpeech::stateChanged, &app, [](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Error) {
            unavailable(QStringLiteral("le moteur de synthèse vocale s'est arrêté"));
            QCoreApplication::exit(3);
        }
    });
    answer(SpeechLines::Ready);

    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    takeLatestLines(notifier, [&](const QByteArray &line) {
        const QString sentence = SpeechLines::decode(line);
        if (sentence.isEmpty())
            return;
        speech.stop();
        speech.say(sentence);
    });
    return QCoreApplication::exec();
}
