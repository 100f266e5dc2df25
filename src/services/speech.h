// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Reading the clerk's sentences aloud. The speech engine lives in a helper
// program of its own, `pecunette-parole`, the only one that loads Qt
// TextToSpeech: its engine takes seconds to start and can hang, and neither
// may ever hold the window up, nor make its start-up slower.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QProcess;

class Speaker {
public:
    virtual ~Speaker() = default;
    // Gets the engine ready now, so that the first sentence is not late.
    virtual void warmUp() = 0;
    // Says `text` and returns at once; a sentence still being said is cut.
    virtual void say(const QString &text) = 0;
    // Why reading aloud cannot work here, in French; empty while it may.
    virtual QString unavailableReason() const = 0;
};

// The helper's name, and where it is looked for: beside the program, then
// in the program's private folder of an installed system.
QString speechHelperPath(const QString &applicationDir);

// Runs `pecunette-parole` and sends it one sentence a line. It is started by
// warmUp() or the first sentence and must say it is ready within
// `readyTimeoutMs`; sentences asked for meanwhile wait, the latest only. If
// it cannot start, reports no engine, does not get ready or dies, reading
// aloud is off for the run and onOff is told once, in French.
class ChildSpeaker final : public Speaker {
public:
    explicit ChildSpeaker(QString program, QStringList arguments = {}, int readyTimeoutMs = 8000);
    ~ChildSpeaker() override;
    // Off from the start, with the reason, when the helper or every speech
    // engine is missing: a look at a few files, not a start of the engine.
    void checkInstallation();
    void warmUp() override;
    void say(const QString &text) override;
    QString unavailableReason() const override;

    std::function<void(const QString &message)> onOff;
    bool isOff() const { return m_off; }
    bool isReady() const { return m_ready; }

private:
    void start();
    void readReplies();
    void switchOff(const QString &reason);
    void send(const QString &text);

    QString m_program;
    QStringList m_arguments;
    int m_readyTimeoutMs;
    std::unique_ptr<QProcess> m_helper;
    bool m_ready = false;
    bool m_off = false;
    QString m_reason;
    QString m_waiting;  // the latest sentence asked for before the engine was ready
    bool m_hasWaiting = false;
    QByteArray m_replies;
};

// The lines between the program and its helper: a sentence travels
// percent-encoded, so that no character of it can break the line.
namespace SpeechLines {
inline constexpr const char *Ready = "pret";
inline constexpr const char *Unavailable = "indisponible ";  // followed by the reason, percent-encoded
inline QByteArray encode(const QString &text) { return QUrl::toPercentEncoding(text); }
inline QString decode(const QByteArray &line) { return QUrl::fromPercentEncoding(line); }
}  // namespace SpeechLines
