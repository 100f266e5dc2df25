// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The parameters dialog, opened and driven as the teacher does, on a throw-away store.
#include "frm_param.h"
#include "layout_checks.h"
#include "look.h"
#include "settings_keys.h"
#include "test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {
// The real store, with a record of every write in order.
class RecordingStore final : public SettingsStore {
public:
    // The store that really holds the values. The Fixture constructor writes to it directly, so
    // seeding is not recorded.
    QSettingsStore store;
    // Kept in write order, so a case can compare the exact sequence of writes, or clear it to see
    // whether anything is written later.
    QStringList writes;  // "key=value"
    QString Read(const QString &application, const QString &section, const QString &key,
                 const QString &defaultValue) const override
    {
        return store.Read(application, section, key, defaultValue);
    }
    void Write(const QString &application, const QString &section, const QString &key, const QString &value) override
    {
        // Each write is logged before it is forwarded, including repeats of a value already
        // stored.
        writes << key + QLatin1Char('=') + value;
        store.Write(application, section, key, value);
    }
};

// Builds the dialog's Services from the recording store and the fake clock, sound, prompts and
// system information. It also holds the exercise state the dialog reads and changes, so cases can
// check both the store and the state.
struct Fixture {
    RecordingStore settings;
    TestServices fakes;
    // settings and fakes are declared before services, so both are already constructed when
    // services is initialised from them.
    Services services {settings, fakes.clock, fakes.sound, fakes.prompts, fakes.systemInfo};
    ExerciseState state;
    QPointer<FrmParam> dialog;

    explicit Fixture(const QList<QPair<QString, QString>> &stored = {})
    {
        // Seeding goes through settings.store rather than settings, so writes holds only what the
        // dialog itself writes.
        for (const auto &[key, value] : stored)
            settings.store.Write(Keys::AppPecunette, Keys::SectionDemarrage, key, value);
        // The state as start-up leaves it with nothing stored, in the middle of a series.
        state.NbCheques = 5;
        state.ChequesRestants = 2;
        // MontantMax 9 and ChequesRestants 2 differ from what opening with nothing stored gives
        // (99999 and 5), so nothingStored can see the dialog replace them. ErreursSerie 4 and
        // MotsJustes 7 are expected to survive.
        state.MontantMax = 9;
        state.ErreursSerie = 4;
        state.MotsJustes = 7;
    }
    ~Fixture()
    {
        delete dialog.data();
        applyLook(false);  // a case that chose high contrast leaves the next one the usual look
    }

    FrmParam *open()
    {
        // The dialog works on state directly, so its changes are visible to the case at once.
        dialog = new FrmParam(state, services);
        dialog->show();
        return dialog;
    }
    QComboBox *list(const char *name) { return dialog->findChild<QComboBox *>(QString::fromLatin1(name)); }
    QString stored(const QString &key)
    {
        // Reads go through RecordingStore::Read, which is not logged.
        return settings.Read(Keys::AppPecunette, Keys::SectionDemarrage, key, QStringLiteral("<absent>"));
    }
    bool closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
};
}  // namespace

class TestFrmParam : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    void init() { clearSettings(); }

    void nothingStored()
    {
        Fixture f;
        f.open();
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Paramètres"));
        QCOMPARE(f.list("saisieNiveau")->currentText(), QStringLiteral("120 secondes"));
        QCOMPARE(f.list("saisieHasard")->currentText(), QStringLiteral("99999 - 5 chiffres"));
        QCOMPARE(f.list("saisieExercice")->currentText(), QStringLiteral("5 chèques"));
        QCOMPARE(f.list("saisieSon")->currentText(), QStringLiteral("Non"));
        QCOMPARE(f.list("saisieMonnaie")->currentText(), QStringLiteral("Francs"));
        QCOMPARE(f.list("saisieEchelle")->currentText(), QStringLiteral("100 %"));
        QCOMPARE(f.list("saisieOrthographe")->currentText(), QStringLiteral("Traditionnelle"));
        QCOMPARE(f.list("saisiePays")->currentText(), QStringLiteral("France"));
        QCOMPARE(f.list("saisieCentimes")->currentText(), QStringLiteral("Sans"));
        QCOMPARE(f.list("saisieContraste")->currentText(), QStringLiteral("Non"));
        // Opening alone stores them all, in the order of the lists, and applies them.
        QCOMPARE(f.settings.writes,
                 (QStringList {QStringLiteral("Temporisation=3"), QStringLiteral("Hasard=4"),
                               QStringLiteral("Classe=0"), QStringLiteral("Exercice=0"), QStringLiteral("Son=0"),
                               QStringLiteral("Monnaie=0"), QStringLiteral("Orthographe=0"), QStringLiteral("Pays=0"),
                               QStringLiteral("Centimes=0"), QStringLiteral("Echelle=0"),
                               QStringLiteral("ListeOrdre=0"), QStringLiteral("ContrasteEleve=0")}));
        // 99999 is the largest amount with five digits, the entry selected.
        QCOMPARE(f.state.MontantMax, 99999.0);
        QCOMPARE(f.state.NbCheques, qint16(5));
        QCOMPARE(f.state.SonActif, qint16(0));
        // The series counts afresh from its full length; its errors and right drops stay.
        QCOMPARE(f.state.ChequesRestants, 5);
        QCOMPARE(f.state.ErreursSerie, 4);
        QCOMPARE(f.state.MotsJustes, 7.0);
    }

    // The order of entries matters because the index is what gets stored. In saisieHasard, entries
    // 0 to 4 are digit counts, 5 to 8 are classes, 9 is the free range and 10 is the teacher's
    // list; the classes, freeRange and teachersList cases rely on this.
    void listEntries()
    {
        Fixture f;
        f.open();
        auto entries = [&f](const char *name) {
            QStringList texts;
            for (int i = 0; i < f.list(name)->count(); ++i)
                texts << f.list(name)->itemText(i);
            return texts;
        };
        QCOMPARE(entries("saisieNiveau"), (QStringList {"30 secondes", "60 secondes", "90 secondes", "120 secondes"}));
        QCOMPARE(
            entries("saisieHasard"),
            (QStringList {"9 - 1 chiffre", "99 - 2 chiffres", "999 - 3 chiffres", "9999 - 4 chiffres",
                          "99999 - 5 chiffres", "CE1 (jusqu'à 1 000)", "CE2 (jusqu'à 10 000)", "CM1 (jusqu'à 999 999)",
                          "CM2 (jusqu'au milliard)", "Plage libre", "Liste de montants"}));
        QCOMPARE(entries("saisieOrthographe"), (QStringList {"Traditionnelle", "Rectifiée (1990)"}));
        QCOMPARE(entries("saisiePays"), (QStringList {"France", "Belgique", "Suisse"}));
        QCOMPARE(entries("saisieCentimes"), (QStringList {"Sans", "Avec"}));
        QCOMPARE(entries("saisieExercice"), (QStringList {"5 chèques", "10 chèques", "15 chèques", "20 chèques"}));
        QCOMPARE(entries("saisieSon"), (QStringList {"Non", "Oui"}));
        QCOMPARE(entries("saisieMonnaie"), (QStringList {"Francs", "Euros"}));
        QCOMPARE(entries("saisieEchelle"), (QStringList {"100 %", "150 %", "200 %"}));
        QCOMPARE(entries("saisieContraste"), (QStringList {"Non", "Oui"}));
    }

    // The display size is taken at start-up only: the dialog says so.
    void displaySizeSaysWhenItApplies()
    {
        Fixture f;
        f.open();
        auto *note = f.dialog->findChild<QLabel *>(QStringLiteral("Label7"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("La taille de l'affichage change au prochain démarrage de Pecunette."));
    }

    // "Contraste élevé" is stored and takes effect at once, both ways.
    void highContrastAtOnce()
    {
        Fixture f;
        f.open();
        // ~Fixture restores the usual look after each case, so every case starts without high
        // contrast.
        QVERIFY(!highContrastLook());
        // setCurrentIndex changes the selection without keys. The choice is stored and the look
        // applied on the change itself, before any OK.
        f.list("saisieContraste")->setCurrentIndex(1);
        QCOMPARE(f.stored(Keys::ContrasteEleve), QStringLiteral("1"));
        QVERIFY(highContrastLook());
        // In high contrast, the application's window colour is white and the dialog's text is
        // black. The layout must stay whole with that look.
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(f.dialog->palette().color(QPalette::WindowText), QColor(Qt::black));
        const QStringList faults = layout_checks::layoutFaults(f.dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        f.list("saisieContraste")->setCurrentIndex(0);
        QCOMPARE(f.stored(Keys::ContrasteEleve), QStringLiteral("0"));
        QVERIFY(!highContrastLook());
    }

    // What a stored text selects when the dialog opens, and what it stores back.
    void storedValue_data()
    {
        // The rows show the reading rule: the stored text is trimmed and must be a whole number
        // naming an entry, so " 2 " gives entry 2. Anything else ("7", "-1", "lent", "", "1.5", "1
        // (oui)", a number too large) gives the list's default: entry 3 for the delay, 4 for the
        // digits, and 0 for the others.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("selected");

        QTest::newRow("delay 60 s") << Keys::Temporisation << "1"
                                    << "saisieNiveau" << 1;
        QTest::newRow("delay with blanks") << Keys::Temporisation << " 2 "
                                           << "saisieNiveau" << 2;
        QTest::newRow("delay beyond the list") << Keys::Temporisation << "7"
                                               << "saisieNiveau" << 3;
        QTest::newRow("delay negative") << Keys::Temporisation << "-1"
                                        << "saisieNiveau" << 3;
        QTest::newRow("delay not a number") << Keys::Temporisation << "lent"
                                            << "saisieNiveau" << 3;
        QTest::newRow("delay empty") << Keys::Temporisation << ""
                                     << "saisieNiveau" << 3;
        QTest::newRow("delay fraction") << Keys::Temporisation << "1.5"
                                        << "saisieNiveau" << 3;
        QTest::newRow("one digit") << Keys::Hasard << "0"
                                   << "saisieHasard" << 0;
        QTest::newRow("digits beyond the list") << Keys::Hasard << "5"
                                                << "saisieHasard" << 4;
        QTest::newRow("digits huge") << Keys::Hasard << "99999999999999999999"
                                     << "saisieHasard" << 4;
        QTest::newRow("digits not a number") << Keys::Hasard << "x"
                                             << "saisieHasard" << 4;
        QTest::newRow("20 cheques") << Keys::Exercice << "3"
                                    << "saisieExercice" << 3;
        QTest::newRow("cheques beyond the list") << Keys::Exercice << "4"
                                                 << "saisieExercice" << 0;
        QTest::newRow("cheques not a number") << Keys::Exercice << "deux"
                                              << "saisieExercice" << 0;
        QTest::newRow("sound on") << Keys::Son << "1"
                                  << "saisieSon" << 1;
        QTest::newRow("sound 2 is not an entry") << Keys::Son << "2"
                                                 << "saisieSon" << 0;
        QTest::newRow("sound with words after") << Keys::Son << "1 (oui)"
                                                << "saisieSon" << 0;
        QTest::newRow("euros") << Keys::Monnaie << "1"
                               << "saisieMonnaie" << 1;
        QTest::newRow("currency not a number") << Keys::Monnaie << "euros"
                                               << "saisieMonnaie" << 0;
        QTest::newRow("1990 spelling") << Keys::Orthographe << "1"
                                       << "saisieOrthographe" << 1;
        QTest::newRow("spelling beyond the list") << Keys::Orthographe << "2"
                                                  << "saisieOrthographe" << 0;
        QTest::newRow("spelling not a number") << Keys::Orthographe << "rectifiée"
                                               << "saisieOrthographe" << 0;
        QTest::newRow("Switzerland") << Keys::Pays << "2"
                                     << "saisiePays" << 2;
        QTest::newRow("country beyond the list") << Keys::Pays << "3"
                                                 << "saisiePays" << 0;
        QTest::newRow("country negative") << Keys::Pays << "-1"
                                          << "saisiePays" << 0;
        QTest::newRow("with cents") << Keys::Centimes << "1"
                                    << "saisieCentimes" << 1;
        QTest::newRow("cents not a number") << Keys::Centimes << "oui"
                                            << "saisieCentimes" << 0;
        QTest::newRow("200 %") << Keys::Echelle << "2"
                               << "saisieEchelle" << 2;
        QTest::newRow("size beyond the list") << Keys::Echelle << "3"
                                              << "saisieEchelle" << 0;
        QTest::newRow("high contrast") << Keys::ContrasteEleve << "1"
                                       << "saisieContraste" << 1;
        QTest::newRow("contrast in words") << Keys::ContrasteEleve << "oui"
                                           << "saisieContraste" << 0;
        QTest::newRow("contrast beyond the list") << Keys::ContrasteEleve << "2"
                                                  << "saisieContraste" << 0;
    }
    void storedValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, list);
        QFETCH(int, selected);
        Fixture f({{key, stored}});
        f.open();
        QCOMPARE(f.list(qPrintable(list))->currentIndex(), selected);
        // The selected index is written back, so a bad stored text is replaced by the default's
        // index.
        QCOMPARE(f.stored(key), QString::number(selected));
    }

    // A choice of the teacher: stored at once and applied at once.
    void choice_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("montantMax");
        QTest::addColumn<int>("nbCheques");
        QTest::addColumn<int>("chequesRestants");
        QTest::addColumn<int>("sonActif");

        // Opening with nothing stored gives 99999, 5 cheques, no sound: the baseline of each row.
        QTest::newRow("90 seconds") << "saisieNiveau" << 2 << Keys::Temporisation << 99999.0 << 5 << 5 << 0;
        QTest::newRow("one digit") << "saisieHasard" << 0 << Keys::Hasard << 9.0 << 5 << 5 << 0;
        QTest::newRow("three digits") << "saisieHasard" << 2 << Keys::Hasard << 999.0 << 5 << 5 << 0;
        QTest::newRow("10 cheques") << "saisieExercice" << 1 << Keys::Exercice << 99999.0 << 10 << 10 << 0;
        QTest::newRow("20 cheques") << "saisieExercice" << 3 << Keys::Exercice << 99999.0 << 20 << 20 << 0;
        QTest::newRow("sound on") << "saisieSon" << 1 << Keys::Son << 99999.0 << 5 << 5 << 1;
        QTest::newRow("euros") << "saisieMonnaie" << 1 << Keys::Monnaie << 99999.0 << 5 << 5 << 0;
        QTest::newRow("150 %") << "saisieEchelle" << 1 << Keys::Echelle << 99999.0 << 5 << 5 << 0;
        QTest::newRow("1990 spelling") << "saisieOrthographe" << 1 << Keys::Orthographe << 99999.0 << 5 << 5 << 0;
        QTest::newRow("Belgium") << "saisiePays" << 1 << Keys::Pays << 99999.0 << 5 << 5 << 0;
        QTest::newRow("with cents") << "saisieCentimes" << 1 << Keys::Centimes << 99999.0 << 5 << 5 << 0;
    }

    // scaleFactor reads the stored size entry without any dialog. Entry 1 gives 1.5 and entry 2
    // gives 2.0. Nothing stored, or a text naming no entry, gives 1.0.
    void scaleFactor_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("factor");
        QTest::newRow("nothing stored") << "<absent>" << 1.0;
        QTest::newRow("150 %") << "1" << 1.5;
        QTest::newRow("200 %") << "2" << 2.0;
        QTest::newRow("not an entry") << "250" << 1.0;
    }
    void scaleFactor()
    {
        QFETCH(QString, stored);
        QSettingsStore store;
        // For the "<absent>" row nothing is written, so the key stays unwritten.
        if (stored != QStringLiteral("<absent>"))
            store.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::Echelle, stored);
        QTEST(FrmParam::scaleFactor(store), "factor");
    }
    void choice()
    {
        QFETCH(QString, list);
        QFETCH(int, index);
        QFETCH(QString, key);
        Fixture f;
        f.open();
        // Opening reset the count to 5. Setting 2 here lets the case tell whether the choice
        // resets it again.
        f.state.ChequesRestants = 2;  // three cheques of the series done since the dialog opened
        QComboBox *box = f.list(qPrintable(list));
        box->setFocus();
        // The keyboard moves the selection of a closed list one entry at a time, as a teacher would.
        while (box->currentIndex() != index)
            QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(f.stored(key), QString::number(index));
        QTEST(f.state.MontantMax, "montantMax");
        QTEST(int(f.state.NbCheques), "nbCheques");
        // Only whether sound is on is compared, as 0 or 1.
        QTEST(f.state.SonActif == 0 ? 0 : 1, "sonActif");
        // Only a new series length restarts the count, at the new length: choosing 10 cheques
        // leaves 10 to do.
        if (key == Keys::Exercice)
            QTEST(f.state.ChequesRestants, "chequesRestants");
        else
            QCOMPARE(f.state.ChequesRestants, 2);  // only the series length restarts the count
        // A choice stores and applies, but it leaves the dialog open.
        QVERIFY(!f.closed());
    }

    // A class is kept under a key of its own, so that the digits stored
    // before it are found again when the teacher goes back to them.
    void classes_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<double>("montantMax");
        QTest::newRow("CE1") << 5 << "1" << 1000.0;
        QTest::newRow("CE2") << 6 << "2" << 10000.0;
        QTest::newRow("CM1") << 7 << "3" << 999999.0;
        QTest::newRow("CM2") << 8 << "4" << 1e9;
        QTest::newRow("back to three digits") << 2 << "0" << 999.0;
    }
    void classes()
    {
        QFETCH(int, entry);
        // A stored class wins over the stored digits. Classe 2 shows entry 6, CE2, so a class n
        // from 1 to 4 shows entry 4 + n.
        Fixture f({{Keys::Hasard, QStringLiteral("1")}, {Keys::Classe, QStringLiteral("2")}});
        f.open();
        QCOMPARE(f.list("saisieHasard")->currentText(), QStringLiteral("CE2 (jusqu'à 10 000)"));
        QComboBox *box = f.list("saisieHasard");
        box->setFocus();
        // From entry 6 the keys step through every entry in between. Going to 2 passes 5, 4 and 3,
        // and each digits entry passed stores Hasard, so Hasard ends at the target. Going to 5, 7
        // or 8 passes no digits entry, so Hasard keeps its stored 1.
        while (box->currentIndex() != entry)
            QTest::keyClick(box, box->currentIndex() < entry ? Qt::Key_Down : Qt::Key_Up);
        // Classe holds entry - 4 for a class (CM2, entry 8, gives 4) and 0 for a digits entry.
        QTEST(f.stored(Keys::Classe), "classe");
        QCOMPARE(f.stored(Keys::Hasard), entry < 5 ? QString::number(entry) : QStringLiteral("1"));
        QTEST(f.state.MontantMax, "montantMax");
        // Opened again, it shows what was chosen.
        f.dialog->close();
        QVERIFY(f.closed());
        f.open();
        QCOMPARE(f.list("saisieHasard")->currentIndex(), entry);
    }

    void aClassThatIsNoEntryLeavesTheDigits_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::newRow("beyond the list") << "5";
        QTest::newRow("negative") << "-1";
        QTest::newRow("not a number") << "CM2";
    }
    void aClassThatIsNoEntryLeavesTheDigits()
    {
        QFETCH(QString, classe);
        // The stored digits 2 give entry 2 and 999. A class text that names no entry is replaced
        // by 0 in the store.
        Fixture f({{Keys::Hasard, QStringLiteral("2")}, {Keys::Classe, classe}});
        f.open();
        QCOMPARE(f.list("saisieHasard")->currentIndex(), 2);
        QCOMPARE(f.stored(Keys::Classe), QStringLiteral("0"));
        QCOMPARE(f.state.MontantMax, 999.0);
    }

    // The free range: filled from the level chosen until then, checked as
    // typed, stored and applied once it reads, refused clearly otherwise.
    void freeRange()
    {
        Fixture f({{Keys::Hasard, QStringLiteral("2")}});
        f.open();
        QLineEdit *from = f.dialog->findChild<QLineEdit *>(QStringLiteral("saisiePlageMin"));
        QLineEdit *to = f.dialog->findChild<QLineEdit *>(QStringLiteral("saisiePlageMax"));
        auto *refusal = f.dialog->findChild<QLabel *>(QStringLiteral("LabelRefus"));
        // The range boxes stay disabled until entry 9 is chosen.
        QVERIFY(!from->isEnabled());
        f.list("saisieHasard")->setCurrentIndex(9);
        QVERIFY(from->isEnabled() && to->isEnabled());
        // Entry 9 is stored as Classe 5.
        QCOMPARE(f.stored(Keys::Classe), QStringLiteral("5"));
        // The boxes are filled from the level in force before, 1 to 999. Here they are compared in
        // centimes, as 100 and 99900.
        QCOMPARE(LireMontant(from->text().toStdString()).centimes, 100);
        QCOMPARE(LireMontant(to->text().toStdString()).centimes, 99900);
        QCOMPARE(f.state.MontantMax, 999.0);

        to->selectAll();
        // The text is checked as it is typed. Once "2 000 000" reads, it is stored as typed,
        // spaces included, and MontantMax becomes its value in units.
        QTest::keyClicks(to, QStringLiteral("2 000 000"));
        QCOMPARE(f.stored(Keys::PlageMax), QStringLiteral("2 000 000"));
        QCOMPARE(f.state.MontantMax, 2e6);
        QVERIFY(refusal->text().isEmpty());

        from->selectAll();
        QTest::keyClicks(from, QStringLiteral("3000000"));
        // 3 000 000 is above the top of 2 000 000, so it is refused with a message saying how to
        // mend it.
        QCOMPARE(refusal->text(), QStringLiteral("Le plus petit montant dépasse le plus grand : échangez-les."));
        // What the exercise reads falls back to the digits until the range reads again.
        QCOMPARE(storedMontantMax(f.settings, 4), 999.0);
        // OK, Escape and the close box are tried in turn, and none may close or hide the dialog
        // while the range is refused. Posted events are flushed so that a deferred close would
        // show.
        for (int how = 0; how < 3; ++how) {
            if (how == 0)
                f.dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            else if (how == 1)
                QTest::keyClick(from, Qt::Key_Escape);
            else  // the close box: the window system asks the dialog's window to close
                f.dialog->windowHandle()->close();
            QCoreApplication::sendPostedEvents();
            QVERIFY2(!f.closed() && f.dialog->isVisible(), qPrintable(QString::number(how)));
        }
        from->selectAll();
        // 1 500 000 is below 2 000 000, so the refusal clears and the exercise reads 2e6 again,
        // the top of the range.
        QTest::keyClicks(from, QStringLiteral("1 500 000"));
        QVERIFY(refusal->text().isEmpty());
        QCOMPARE(storedMontantMax(f.settings, 4), 2e6);
        f.dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        QVERIFY(f.closed());
        f.open();
        // Reopened, the dialog shows the free range and the low bound exactly as typed.
        QCOMPARE(f.list("saisieHasard")->currentIndex(), 9);
        QCOMPARE(f.dialog->findChild<QLineEdit *>(QStringLiteral("saisiePlageMin"))->text(),
                 QStringLiteral("1 500 000"));
    }

    // The list: every bad line named by number and text, nothing dropped; the
    // dialog stays open until they are mended or removed.
    void teachersList()
    {
        Fixture f;
        f.open();
        auto *list = f.dialog->findChild<QPlainTextEdit *>(QStringLiteral("saisieListe"));
        auto *refusal = f.dialog->findChild<QLabel *>(QStringLiteral("LabelRefus"));
        QVERIFY(!list->isEnabled());
        // Entry 10 is stored as Classe 6. With the list still empty, it is refused at once.
        f.list("saisieHasard")->setCurrentIndex(10);
        QCOMPARE(f.stored(Keys::Classe), QStringLiteral("6"));
        QCOMPARE(refusal->text(), QStringLiteral("La liste est vide : tapez au moins un montant, un par ligne."));
        list->setFocus();
        list->insertPlainText(QStringLiteral("4521,30\n12 345\nvingt\n\n7.5.3"));
        QVERIFY(refusal->text().startsWith(QStringLiteral("2 lignes ne sont pas des montants :")));
        QVERIFY(refusal->text().contains(QStringLiteral("ligne 3 « vingt »")));
        QVERIFY(refusal->text().contains(QStringLiteral("ligne 5 « 7.5.3 »")));
        // Kept as typed: what is wrong stays there to be mended, and the exercise does not use it.
        QCOMPARE(f.stored(Keys::Liste), list->toPlainText());
        QCOMPARE(storedMontantsEnseignant(f.settings).sorte, MontantsEnseignant::Sorte::Aucun);
        // OK is refused while any line is bad, and focus goes to the list so the teacher can mend
        // it.
        f.dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        QVERIFY(!f.closed());
        QCOMPARE(f.dialog->focusWidget(), list);
        // The longest refusal (two lines named, then how many more) is read whole.
        list->setPlainText(QStringLiteral("douze mille trois cent quarante-cinq francs\n1,2,3\n-4\nx\ny"));
        QVERIFY(refusal->text().endsWith(QStringLiteral("et 3 autres lignes.")));
        const QStringList faults = layout_checks::layoutFaults(f.dialog);
        // When PECUNETTE_GRAB_DIR is set, a picture of the dialog is saved there before the layout
        // verdict.
        if (const QString dir = qEnvironmentVariable("PECUNETTE_GRAB_DIR"); !dir.isEmpty())
            f.dialog->grab().save(dir + QStringLiteral("/parametres-liste.png"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // Every line now reads, so the refusal clears; the blank line is skipped.
        list->setPlainText(QStringLiteral("4521,30\n12 345\n\n7,53"));
        QVERIFY(refusal->text().isEmpty());
        // Entry 1 of saisieOrdre is stored as the list being shuffled.
        f.list("saisieOrdre")->setCurrentIndex(1);
        const MontantsEnseignant read = storedMontantsEnseignant(f.settings);
        QCOMPARE(read.sorte, MontantsEnseignant::Sorte::Liste);
        // Amounts are kept in centimes, in the order typed: 4521,30 is 452130, 12 345 is 1234500
        // and 7,53 is 753.
        QCOMPARE(read.liste, (std::vector<Centimes> {452130, 1234500, 753}));
        QVERIFY(read.melange);
        // MontantMax is the largest amount in the list, in units: 12345.
        QCOMPARE(f.state.MontantMax, 12345.0);
        f.dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        QVERIFY(f.closed());
    }

    // A range or list the program cannot read, edited by hand, is no level:
    // the digits stored are used, and the dialog shows them.
    void corruptRangeOrListFallsBackToTheDigits_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // PlageMax is seeded at 100 in every row. A low bound of 500 turns the range upside down,
        // and an empty one leaves it without an end. A list with a bad line, or with only a blank
        // line, reads as no list.
        QTest::newRow("range upside down") << "5" << Keys::PlageMin << "500";
        QTest::newRow("range without an end") << "5" << Keys::PlageMin << "";
        QTest::newRow("list with a bad line") << "6" << Keys::Liste << "12\nabc";
        QTest::newRow("empty list") << "6" << Keys::Liste << "\n";
    }
    void corruptRangeOrListFallsBackToTheDigits()
    {
        QFETCH(QString, classe);
        QFETCH(QString, key);
        QFETCH(QString, value);
        Fixture f({{Keys::Hasard, QStringLiteral("2")},
                   {Keys::Classe, classe},
                   {Keys::PlageMax, QStringLiteral("100")},
                   {key, value}});
        // The readers fall back even before any dialog opens: no teacher's amounts, and 999 from
        // the stored digits 2.
        QCOMPARE(storedMontantsEnseignant(f.settings).sorte, MontantsEnseignant::Sorte::Aucun);
        QCOMPARE(storedMontantMax(f.settings, 4), 999.0);
        f.open();
        QCOMPARE(f.list("saisieHasard")->currentIndex(), 2);
        // The dialog shows entry 2 and stores Classe 0, but it leaves the broken text stored.
        QCOMPARE(f.stored(Keys::Classe), QStringLiteral("0"));
        QCOMPARE(f.state.MontantMax, 999.0);
        // The text is kept for the teacher to mend.
        QCOMPARE(f.stored(key), value);
    }

    void reopeningRestartsTheSeries()
    {
        // Exercice 1 is 10 cheques. Opening resets the remaining count to 10, and OK leaves it
        // there.
        Fixture f({{Keys::Exercice, QStringLiteral("1")}});
        f.state.NbCheques = 10;
        f.state.ChequesRestants = 7;
        f.open();
        f.dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        QVERIFY(f.closed());
        QCOMPARE(f.state.ChequesRestants, 10);
        f.state.ChequesRestants = 3;
        f.open();
        // Each opening restarts the series, whatever count was left.
        QCOMPARE(f.state.ChequesRestants, 10);
    }

    void closing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("OK clicked") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("Escape") << 2;
        QTest::newRow("close box") << 3;
    }
    void closing()
    {
        QFETCH(int, how);
        Fixture f;
        f.open();
        QComboBox *son = f.list("saisieSon");
        son->setFocus();
        // Down on the closed list picks "Oui", which is stored at once as Son=1. The log is
        // cleared after that, so only writes made while closing would show.
        QTest::keyClick(son, Qt::Key_Down);
        f.settings.writes.clear();
        // Each of the four ways must delete the dialog.
        switch (how) {
        case 0: QTest::mouseClick(f.dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton); break;
        case 1: QTest::keyClick(son, Qt::Key_Return); break;
        case 2: QTest::keyClick(son, Qt::Key_Escape); break;
        default: f.dialog->close(); break;
        }
        QVERIFY(f.closed());
        // Closing stores nothing more: each choice was stored when made.
        QVERIFY(f.settings.writes.isEmpty());
        QCOMPARE(f.stored(Keys::Son), QStringLiteral("1"));
    }

    void placedAndDrawnWhole()
    {
        Fixture f;
        f.open();
        // The lists and the teacher's amounts, then the classroom box below them.
        QCOMPARE(f.dialog->size(), QSize(700, 463));
        // The whole screen geometry is the reference for centring, not the available area.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Placed before the window frame exists: centred to within the frame's few pixels.
        const QPoint off = f.dialog->frameGeometry().center() - screen.center();
        // Up to 4 px off in each direction is allowed.
        QVERIFY2(qAbs(off.x()) <= 4 && qAbs(off.y()) <= 4,
                 qPrintable(QStringLiteral("off by %1, %2").arg(off.x()).arg(off.y())));
        const QStringList faults = layout_checks::layoutFaults(f.dialog);
        // PECUNETTE_GRAB_DIR keeps a picture to look at.
        if (const QString dir = qEnvironmentVariable("PECUNETTE_GRAB_DIR"); !dir.isEmpty())
            f.dialog->grab().save(dir + QStringLiteral("/parametres.png"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestFrmParam)
#include "test_frm_param.moc"
