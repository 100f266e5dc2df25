// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// One window per settings store: a second start hands over to the window
// already open instead of opening another that would write the same
// settings, history and journal.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLockFile;
class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,  // this process holds the lock: it opens the window
        HandedOver,  // another one holds it and brought its window to the front
        NoAnswer,  // another one holds it and did not answer in time
    };

    // `settingsFile` names the store the instance guards; the lock and the
    // socket live in `folder` (the user's runtime folder).
    SingleInstance(const QString &settingsFile, const QString &folder);
    ~SingleInstance() override;

    // Takes the lock, or asks the process that holds it to show its window,
    // trying again for `waitMs` while it starts up or ends. Needs no
    // application object; First is also the answer when no lock can be made
    // at all (an unwritable folder), so that the pupil still gets a window.
    Claim claim(int waitMs);
    // The process id of the holder, once claim() found one.
    qint64 holder() const { return m_holder; }

    // After claim() gave First, once the application exists: answers the
    // later starts. Told when one asks for the window.
    void listen();
    std::function<void()> onShowRequested;

    // Where an instance of `settingsFile` listens: per user, per store, short
    // enough for a Unix socket's path.
    static QString socketPath(const QString &folder, const QString &settingsFile);
    // The user's runtime folder ($XDG_RUNTIME_DIR), or the temporary folder.
    static QString defaultFolder();

private:
    bool askToShow(int timeoutMs);
    void acceptAll();
    void answer(int client, QSocketNotifier *notifier, QByteArray &line);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    // A plain Unix socket and the event loop's notifiers: Qt's local sockets
    // would load QtNetwork and its Kerberos and proxy libraries at every start
    // for one short line.
    int m_listening = -1;
    QSocketNotifier *m_notifier = nullptr;
    qint64 m_holder = 0;
};
