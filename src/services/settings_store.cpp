// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "settings_store.h"

#include "clean_text.h"
#include "settings_keys.h"

#include <QDir>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
QString path(const QString &section, const QString &key) { return section + QLatin1Char('/') + key; }

QSettings open(const QString &application)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, Keys::AppPecunette, application);
}
}  // namespace

QString QSettingsStore::fileName(const QString &application) { return open(application).fileName(); }

// The copy kept in memory, keyed "application/section/key", is looked up before the file, so a
// value written this run reads back as written even when saving it failed.
QString QSettingsStore::Read(const QString &application, const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    const auto written = m_written.constFind(application + QLatin1Char('/') + path(section, key));
    if (written != m_written.constEnd())
        return *written;
    // An invalid QVariant means the key is absent from the file, and only then does the caller's
    // default apply.
    const QVariant value = open(application).value(path(section, key));
    if (!value.isValid())
        return defaultValue;
    // A hand-edited file can hold a list ("a, b") where a text is expected.
    if (value.canConvert<QString>())
        return value.toString();
    // A value that cannot become one text is taken as a list and its items joined with ", ".
    return value.toStringList().join(QStringLiteral(", "));
}

void QSettingsStore::Write(const QString &application, const QString &section, const QString &key, const QString &value)
{
    // Kept in memory before the file is touched, so the choice holds for the run whatever the disk
    // does.
    m_written.insert(application + QLatin1Char('/') + path(section, key), value);
    QSettings settings = open(application);
    settings.setValue(path(section, key), value);
    // sync() writes now, so status() reflects this very write and not a later one.
    settings.sync();
    // Only the first failure is reported, since m_failureTold is never reset; later failures stay
    // silent.
    if (settings.status() == QSettings::NoError || m_failureTold)
        return;
    m_failureTold = true;
    // With no handler set, the failure is only recorded and the value lives on in memory.
    if (onSaveFailure)
        onSaveFailure(QStringLiteral("Les réglages ne peuvent pas être enregistrés dans le fichier\n%1.\n"
                                     "Les choix faits restent valables jusqu'à la fermeture du programme, "
                                     "mais ils seront perdus ensuite.")
                          .arg(QDir::toNativeSeparators(settings.fileName())));
}

std::optional<double> parseDecimal(const QString &text)
{
    bool ok = false;
    // Trimmed first, so blanks around the number are allowed; isfinite refuses infinities and NaN
    // should the parse yield them.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseWholeNumber(const QString &text, int minimum, int maximum)
{
    const std::optional<double> value = parseDecimal(text);
    // "3.7" fails the floor test and "2.0" passes as 2; the range is checked on the double before
    // the cast, so a huge value never overflows int.
    if (!value || *value != std::floor(*value) || *value < minimum || *value > maximum)
        return std::nullopt;
    return static_cast<int>(*value);
}

qint16 leadingNumber16(const QString &text)
{
    // Only spaces and tabs are skipped, not other whitespace.
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // Reading stops at the first non-digit, so "1 (oui)" reads as 1 and "oui" as 0.
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        // The limit is one above the 16-bit maximum so that "-32768" survives the loop; "40000"
        // gives 0 at its fifth digit, and long digit strings never grow the 64-bit value.
        if (value > std::numeric_limits<qint16>::max() + 1)
            return 0;
    }
    if (negative)
        value = -value;
    // "32768" without a minus is refused here, while "-32768" is kept.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return 0;
    return static_cast<qint16>(value);
}

int readIndex(const SettingsStore &store, const QString &key, int count, int fallback)
{
    // An absent key reads as the fallback's own digits and so parses back to the fallback.
    const QString stored = store.Read(Keys::AppPecunette, Keys::SectionDemarrage, key, QString::number(fallback));
    // Accepted values are 0 to count-1; with count 2, a stored "2" gives the fallback.
    return parseWholeNumber(stored, 0, count - 1).value_or(fallback);
}

Monnaie storedMonnaie(const SettingsStore &store)
{
    return readIndex(store, Keys::Monnaie, 2, 0) == 1 ? Monnaie::Euro : Monnaie::Franc;
}

NumberStyle storedStyle(const SettingsStore &store)
{
    NumberStyle style;
    style.monnaie = storedMonnaie(store);
    style.orthographe =
        readIndex(store, Keys::Orthographe, 2, 0) == 1 ? Orthographe::Rectifiee1990 : Orthographe::Traditionnelle;
    // Any index other than 1 or 2, including the fallback 0, is France.
    switch (readIndex(store, Keys::Pays, 3, 0)) {
    case 1: style.pays = Pays::Belgique; break;
    case 2: style.pays = Pays::Suisse; break;
    default: style.pays = Pays::France; break;
    }
    style.centimes = readIndex(store, Keys::Centimes, 2, 0) == 1;
    return style;
}

double montantMaxFor(int hasard, int classe)
{
    // Indexed by classe-1: 1 gives 1 000, 2 gives 10 000, 3 gives 999 999, 4 gives one milliard;
    // otherwise, for example, hasard 2 gives 10^3-1 = 999.
    static constexpr double Classes[] = {1'000, 10'000, 999'999, 1'000'000'000};
    if (classe >= 1 && classe < ClasseCount)
        return Classes[classe - 1];
    return std::pow(10.0, std::clamp(hasard, 0, HasardCount - 1) + 1) - 1;
}

long long MontantsEnseignant::plusGrand() const
{
    if (sorte == Sorte::Plage)
        return plage.maximum;
    // Starting at 100 centimes makes an empty list give 1; adding 99 rounds up, so a largest
    // amount of 1050 centimes gives 11.
    Centimes largest = 100;
    for (const Centimes amount : liste)
        largest = std::max(largest, amount);
    return (largest + 99) / 100;
}

MontantsEnseignant storedMontantsEnseignant(const SettingsStore &store)
{
    MontantsEnseignant montants;
    auto read = [&store](const QString &key) {
        return store.Read(Keys::AppPecunette, Keys::SectionDemarrage, key, QString()).toStdString();
    };
    // The count ClasseListe+1 accepts 0 to 6, and 1 to 4 fall to the default, leaving the sorte
    // Aucun.
    switch (readIndex(store, Keys::Classe, ClasseListe + 1, 0)) {
    case ClassePlage:
        // A range that does not read leaves Aucun, so storedMontantMax falls back to the classes
        // or Hasard.
        if (const PlageLue lue = LirePlage(read(Keys::PlageMin), read(Keys::PlageMax)); lue.plage) {
            montants.sorte = MontantsEnseignant::Sorte::Plage;
            montants.plage = *lue.plage;
        }
        break;
    case ClasseListe:
        // A list with a line that does not read is not the teacher's list any more: none of it is drawn.
        if (ListeLue lue = LireListe(read(Keys::Liste)); lue.refusees.empty() && !lue.montants.empty()) {
            montants.sorte = MontantsEnseignant::Sorte::Liste;
            montants.liste = std::move(lue.montants);
            // The order is read only once the list is taken.
            montants.melange = readIndex(store, Keys::ListeOrdre, 2, 0) == 1;
        }
        break;
    default: break;
    }
    return montants;
}

double storedMontantMax(const SettingsStore &store, int hasardFallback)
{
    // The teacher's range or list comes before both the class and Hasard.
    if (const MontantsEnseignant montants = storedMontantsEnseignant(store);
        montants.sorte != MontantsEnseignant::Sorte::Aucun)
        return static_cast<double>(montants.plusGrand());
    // Classe is read again with count 5, so a stored 5 or 6 whose range or list did not read gives
    // 0, and Hasard decides.
    return montantMaxFor(readIndex(store, Keys::Hasard, HasardCount, hasardFallback),
                         readIndex(store, Keys::Classe, ClasseCount, 0));
}

QString readLabel(const SettingsStore &store, const QString &key, const QString &defaultValue)
{
    return cleanLine(store.Read(Keys::AppPecunette, Keys::SectionDemarrage, key, defaultValue));
}
