// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "teacher_code.h"

#include "background.h"
#include "settings_keys.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// FrmNouveauCode refuses codes shorter than this, counting QString characters (UTF-16 units); an
// empty code is not refused but removes the code.
constexpr int MinimumLength = 4;
// Wrong tries allowed before any wait; the dialog's constructor tests the same count as a literal
// 3.
constexpr int FreeTries = 3;
constexpr qint64 FirstWaitMs = 5000;
// The doubling wait never goes beyond this, five minutes.
constexpr qint64 LongestWaitMs = 300000;

// Every teacher-code value lives in this one section; a missing key reads as an empty string,
// which isSet and readStored treat as absent.
QString read(const SettingsStore &settings, const QString &key)
{
    return settings.Read(Keys::AppPecunette, Keys::SectionEnseignant, key, QString());
}

// Every byte compared, so the time taken does not tell how much was right.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // The early return only tells a length, and opens already refuses a stored digest that is not
    // DigestBytes long.
    if (a.size() != b.size())
        return false;
    // Differences are ORed together instead of returning at the first mismatch, so the loop always
    // runs over every byte.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

QString seconds(qint64 milliseconds)
{
    // Rounds up, so a wait is never shown shorter than it is: 1 ms and 1000 ms give "1 seconde",
    // 1001 ms gives "2 secondes", and zero or less still reads "1 seconde".
    const qint64 s = (milliseconds + 999) / 1000;
    return s <= 1 ? QStringLiteral("1 seconde") : QStringLiteral("%1 secondes").arg(s);
}
}  // namespace

namespace {
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    // PBKDF2 (RFC 8018) with HMAC-SHA-256, written here on QtCore rather than
    // taken from QtNetwork, whose eight libraries every start would load for it.
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password);
    // Built block by block; with SHA-256's 32-byte output and DigestBytes of 32, one block is
    // enough.
    QByteArray key;
    for (quint32 block = 1; key.size() < length; ++block) {
        // The block number goes after the salt as four big-endian bytes, counting from 1.
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        // reset drops the data fed so far but keeps the password as the HMAC key, so one object
        // serves every round.
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(index, 4);
        QByteArray u = hmac.result();
        // T gathers U1 XOR U2 XOR ... XOR Uc; with iterations of 1 it stays equal to U1.
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        key += t;
    }
    // Cuts the last block when length is not a multiple of 32.
    return key.left(length);
}
}  // namespace

namespace TeacherCode {

QByteArray digest(const QString &code, const QByteArray &salt, int iterations)
{
    // The code is hashed as UTF-8, so the same characters give the same digest whatever the
    // platform's encoding.
    return pbkdf2Sha256(code.toUtf8(), salt, iterations, DigestBytes);
}

// Only the digest key decides: a salt or count left without a digest counts as no code.
bool isSet(const SettingsStore &settings) { return !read(settings, Keys::Empreinte).isEmpty(); }

Stored make(const QString &code, int iterations)
{
    Stored made;
    // Fresh random bytes from the system source for each code, so two equal codes give different
    // digests.
    made.salt.resize(SaltBytes);
    QRandomGenerator::system()->generate(made.salt.begin(), made.salt.end());
    made.iterations = iterations;
    // The slow step; it reads no settings and no widget, which is what lets the windows run it off
    // their thread.
    made.digest = digest(code, made.salt, iterations);
    return made;
}

bool opens(const Stored &stored, const QString &code)
{
    // What the program never writes opens nothing: the administrator resets it.
    if (stored.digest.size() != DigestBytes || stored.salt.isEmpty() || stored.iterations < 1)
        return false;
    // The digest is recomputed with the stored salt and count, so a code stored with another
    // iteration count still checks.
    return sameBytes(digest(code, stored.salt, stored.iterations), stored.digest);
}

Stored readStored(const SettingsStore &settings)
{
    Stored stored;
    // Base64 text that does not decode gives bytes that fail opens' length test rather than an
    // error.
    stored.digest = QByteArray::fromBase64(read(settings, Keys::Empreinte).toLatin1());
    stored.salt = QByteArray::fromBase64(read(settings, Keys::Sel).toLatin1());
    bool ok = false;
    const int iterations = read(settings, Keys::Iterations).toInt(&ok);
    // A count that is not a number becomes 0, which opens refuses.
    stored.iterations = ok ? iterations : 0;
    return stored;
}

void write(SettingsStore &settings, const Stored &stored)
{
    // Stored as Base64 text because the store holds strings; the digest is written last, and isSet
    // looks only at it.
    settings.Write(Keys::AppPecunette, Keys::SectionEnseignant, Keys::Sel, QString::fromLatin1(stored.salt.toBase64()));
    settings.Write(Keys::AppPecunette, Keys::SectionEnseignant, Keys::Iterations, QString::number(stored.iterations));
    settings.Write(Keys::AppPecunette, Keys::SectionEnseignant, Keys::Empreinte,
                   QString::fromLatin1(stored.digest.toBase64()));
}

// Runs make on the calling thread, so it takes as long as one digest.
void set(SettingsStore &settings, const QString &code, int iterations) { write(settings, make(code, iterations)); }

void clear(SettingsStore &settings)
{
    // Empty strings rather than removed keys: isSet reads an empty digest as no code.
    for (const QString &key : {Keys::Empreinte, Keys::Sel, Keys::Iterations})
        settings.Write(Keys::AppPecunette, Keys::SectionEnseignant, key, QString());
}

// Reads the store and hashes on the caller's thread, for the whole of a digest's time.
bool matches(const SettingsStore &settings, const QString &code) { return opens(readStored(settings), code); }

qint64 waitAfterFailures(int failures)
{
    // Example: failures 0, 1 and 2 give no wait; 3 gives 5000 ms, 4 gives 10000, 8 gives 160000,
    // and 9 would give 320000 but is capped to 300000.
    if (failures < FreeTries)
        return 0;
    // Capping the shift at 10 keeps 5000 << doublings far within qint64 however large the failure
    // count grows.
    const int doublings = std::min(failures - FreeTries, 10);
    return std::min(FirstWaitMs << doublings, LongestWaitMs);
}

}  // namespace TeacherCode

FrmCodeEnseignant::FrmCodeEnseignant(Services &services, TeacherAttempts &attempts, const QString &purpose,
                                     QWidget *parent)
    : QDialog(parent)
    , m_services(services)
    , m_attempts(attempts)
{
    setObjectName(QStringLiteral("frmCodeEnseignant"));
    setWindowTitle(QStringLiteral("Code de l'enseignant"));
    // The box deletes itself when closed, while m_attempts refers to the caller's counter, so the
    // count and lock outlive it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(purpose + QStringLiteral("\nTapez le code de l'enseignant :"), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("saisieCode"));
    m_code->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_code);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(m_message);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FrmCodeEnseignant::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_wait = new QTimer(this);
    m_wait->setSingleShot(true);
    connect(m_wait, &QTimer::timeout, this, &FrmCodeEnseignant::endOfWait);
    setMinimumWidth(360);
    // A wait begun in an earlier box goes on in this one.
    const qint64 left = m_attempts.lockedUntilMs - m_services.clock.elapsedMs();
    // Example: lockedUntilMs 42000 and clock 39500 with 3 failures leave 2500 ms: the message says
    // "3 secondes" and field and OK stay disabled for 2500 ms; once the clock is past, the box
    // opens ready.
    if (m_attempts.failures >= 3 && left > 0) {
        m_message->setText(QStringLiteral("Trop d'essais : attendez %1 avant de réessayer.").arg(seconds(left)));
        startWait(left);
    }
}

void FrmCodeEnseignant::startWait(qint64 milliseconds)
{
    m_code->setEnabled(false);
    m_ok->setEnabled(false);
    // The wait is at most LongestWaitMs, well within int.
    m_wait->start(int(milliseconds));
}

void FrmCodeEnseignant::endOfWait()
{
    // Stopping matters when this slot is called before the timer fires; otherwise the later
    // timeout would run it again.
    m_wait->stop();
    m_code->setEnabled(true);
    m_ok->setEnabled(true);
    m_message->setText(QStringLiteral("Vous pouvez réessayer."));
    m_code->setFocus();
}

void FrmCodeEnseignant::cmdOK_Click()
{
    // Enter or a second click during a wait or a running check does nothing, so only one check
    // runs at a time.
    if (!m_code->isEnabled() || m_checking)
        return;
    // Read here, on the window's thread; the background work gets copies and touches neither
    // settings nor widgets.
    const TeacherCode::Stored stored = TeacherCode::readStored(m_services.settings);
    const QString code = m_code->text();
    // The field is emptied at once so the typed code does not stay in the widget.
    m_code->clear();
    m_checking = true;
    m_code->setEnabled(false);
    m_ok->setEnabled(false);
    m_message->setText(QStringLiteral("Vérification du code…"));
    inBackground(
        this, [stored, code] { return TeacherCode::opens(stored, code); }, [this](bool right) { takeVerdict(right); });
}

void FrmCodeEnseignant::takeVerdict(bool right)
{
    // Field and OK come back before the count is raised; startWait disables them again when a wait
    // follows.
    m_checking = false;
    m_code->setEnabled(true);
    m_ok->setEnabled(true);
    m_message->clear();
    // Emitted before accept, so listeners get the verdict while the box is still open.
    Q_EMIT checked(right);
    if (right) {
        // A right code resets both the count and the lock for the rest of the run.
        m_attempts = {};
        accept();
        return;
    }
    m_code->setFocus();
    m_attempts.failures += 1;
    const qint64 wait = TeacherCode::waitAfterFailures(m_attempts.failures);
    if (wait == 0) {
        m_message->setText(QStringLiteral("Ce n'est pas le bon code. Vérifiez-le et réessayez."));
        return;
    }
    // The lock's end is on the monotonic scale, so moving the wall clock does not shorten it.
    m_attempts.lockedUntilMs = m_services.clock.elapsedMs() + wait;
    m_message->setText(QStringLiteral("Ce n'est pas le bon code. Après %1 essais, attendez %2 avant de réessayer.")
                           .arg(m_attempts.failures)
                           .arg(seconds(wait)));
    startWait(wait);
}

void withTeacherCode(QWidget *parent, Services &services, TeacherAttempts &attempts, const QString &purpose,
                     const std::function<void()> &then)
{
    if (!TeacherCode::isSet(services.settings)) {
        then();
        return;
    }
    auto *box = new FrmCodeEnseignant(services, attempts, purpose, parent);
    // The connection belongs to the box, so then goes with it; a rejected box never calls it.
    QObject::connect(box, &QDialog::accepted, box, then);
    box->open();
}

FrmNouveauCode::FrmNouveauCode(Services &services, QWidget *parent, int iterations)
    : QDialog(parent)
    , m_services(services)
    , m_iterations(iterations)
{
    setObjectName(QStringLiteral("frmNouveauCode"));
    setWindowTitle(QStringLiteral("Code de l'enseignant"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("Le code protège la fenêtre Classe, les corrections du journal et les "
                                           "paramètres. Laissez les deux champs vides pour ne plus en avoir."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addWidget(new QLabel(QStringLiteral("Nouveau code (4 caractères au moins) :"), this));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("saisieCode"));
    m_code->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_code);
    layout->addWidget(new QLabel(QStringLiteral("Le même code, une seconde fois :"), this));
    m_confirmation = new QLineEdit(this);
    m_confirmation->setObjectName(QStringLiteral("saisieConfirmation"));
    m_confirmation->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_confirmation);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(m_message);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FrmNouveauCode::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

void FrmNouveauCode::cmdOK_Click()
{
    if (m_working)
        return;
    const QString code = m_code->text();
    // Compared first, so one field empty and the other filled gives this message, not a removal.
    if (code != m_confirmation->text()) {
        m_message->setText(QStringLiteral("Les deux codes ne sont pas les mêmes."));
        return;
    }
    // Both empty: the code is cleared at once, with no hashing and no background work.
    if (code.isEmpty()) {
        TeacherCode::clear(m_services.settings);
        Q_EMIT stored();
        accept();
        return;
    }
    if (code.size() < MinimumLength) {
        m_message->setText(QStringLiteral("Le code doit avoir au moins %1 caractères.").arg(MinimumLength));
        return;
    }
    m_working = true;
    m_code->setEnabled(false);
    m_confirmation->setEnabled(false);
    m_message->setText(QStringLiteral("Enregistrement du code…"));
    // Copied to a local so the background work captures plain values, not this.
    const int iterations = m_iterations;
    inBackground(
        this, [code, iterations] { return TeacherCode::make(code, iterations); },
        [this](const TeacherCode::Stored &made) {
            // Written in the completion step, on the window's thread, as only the settings access
            // stays there.
            TeacherCode::write(m_services.settings, made);
            Q_EMIT stored();
            accept();
        });
}
