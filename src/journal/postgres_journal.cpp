// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "postgres_journal.h"

#include "journal_rows.h"

#include "services.h"
#include "settings_keys.h"
#include "settings_store.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

// The steps from each version to the next, in order; step i takes version i to i + 1.
const char *const Migrations[] = {
    // 0 -> 1: the events of every machine. `id` is the key a row keeps from
    // the machine it happened on; `rang` is the order the server received
    // them in; `instant` is the moment in UTC, to order rows of several
    // machines as they happened (empty when the moment could not be read).
    "CREATE TABLE evenement ("
    " id TEXT PRIMARY KEY,"
    " rang BIGINT GENERATED ALWAYS AS IDENTITY UNIQUE,"
    " recu TIMESTAMPTZ NOT NULL DEFAULT now(),"
    " instant TIMESTAMPTZ,"
    " seance TEXT NOT NULL,"
    " numero BIGINT NOT NULL,"
    " moment TEXT NOT NULL,"
    " monotone_ms BIGINT NOT NULL,"
    " nom TEXT NOT NULL,"
    " prenom TEXT NOT NULL,"
    " nom_cle TEXT NOT NULL,"
    " prenom_cle TEXT NOT NULL,"
    " nature TEXT NOT NULL,"
    " texte TEXT NOT NULL,"
    " normal BOOLEAN NOT NULL,"
    " duree TEXT NOT NULL,"
    " montant INTEGER,"
    " phrase TEXT NOT NULL,"
    " bloc TEXT NOT NULL,"
    " bloc_juste BOOLEAN,"
    " serie INTEGER NOT NULL,"
    " monnaie TEXT NOT NULL,"
    " montant_max DOUBLE PRECISION NOT NULL,"
    " cheques_par_serie INTEGER NOT NULL,"
    " note DOUBLE PRECISION);"
    "CREATE INDEX evenement_eleve ON evenement (nom_cle, prenom_cle, instant, rang)",
    // 1 -> 2: amounts up to 999 999 999 999, beyond a four-byte integer.
    "ALTER TABLE evenement ALTER COLUMN montant TYPE BIGINT",
};
// The number of migration steps must equal SchemaVersion. Adding a step without raising the
// version, or the reverse, fails to compile.
static_assert(std::size(Migrations) == PostgresJournal::SchemaVersion);

// Any number, the same in every program: the migrations of two machines
// starting at once wait for each other.
constexpr qint64 MigrationLock = 0x50434E54;

// Statements of this many rows, so that 10 000 queued rows take 50 round trips.
constexpr int RowsPerStatement = 200;

// The order is shared by valuesOf, which writes these 22 values plus instant, and by eventFrom,
// which reads them back. A SELECT of these columns never fetches instant or rang.
const QString Columns = QStringLiteral(
    "id, seance, numero, moment, monotone_ms, nom, prenom, nom_cle, prenom_cle, nature, texte, normal, duree, "
    "montant, phrase, bloc, bloc_juste, serie, monnaie, montant_max, cheques_par_serie, note");

// PostgreSQL's text takes no NUL character; a row holding one would be
// refused for ever and hold back every row after it.
QVariant text(const QString &value)
{
    // A null string is sent as an empty one, never as a null value.
    QString t = value.isNull() ? QStringLiteral("") : value;
    // Each NUL becomes U+FFFD, the replacement character, so the rest of the text survives.
    t.replace(QChar(0), QChar(0xFFFD));
    return t;
}

template<typename T>
QVariant orNull(const std::optional<T> &value)
{
    // An empty optional becomes an invalid QVariant, which the driver formats as NULL.
    return value ? QVariant::fromValue(*value) : QVariant();
}

// A moment with an offset is converted to UTC: 10:00 at +02:00 is stored as 08:00Z. A moment
// without an offset is read as this machine's local time. An unreadable moment leaves instant
// NULL, which every ordering puts last.
QVariant instantOf(const QString &moment)
{
    const QDateTime at = QDateTime::fromString(moment, Qt::ISODate);
    return at.isValid() ? QVariant(at.toUTC().toString(Qt::ISODate)) : QVariant();
}

// Reads the Columns order. The nullable amount, blockRight and mark stay unset when the column is
// NULL, and the kind is rebuilt from its stored name.
JournalEvent eventFrom(const QSqlQuery &q)
{
    JournalEvent e;
    int i = 0;
    e.id = q.value(i++).toString();
    e.session = q.value(i++).toString();
    e.sequence = q.value(i++).toLongLong();
    e.moment = q.value(i++).toString();
    e.monotonicMs = q.value(i++).toLongLong();
    e.nom = q.value(i++).toString();
    e.prenom = q.value(i++).toString();
    e.nomKey = q.value(i++).toString();
    e.prenomKey = q.value(i++).toString();
    e.kind = kindFromName(q.value(i++).toString());
    e.text = q.value(i++).toString();
    e.normal = q.value(i++).toBool();
    e.duration = q.value(i++).toString();
    if (const QVariant v = q.value(i++); !v.isNull())
        e.amount = v.toLongLong();
    e.expected = q.value(i++).toString();
    e.block = q.value(i++).toString();
    if (const QVariant v = q.value(i++); !v.isNull())
        e.blockRight = v.toBool();
    e.series = q.value(i++).toInt();
    e.currency = q.value(i++).toString();
    e.maxAmount = q.value(i++).toDouble();
    e.chequesPerSeries = q.value(i++).toInt();
    if (const QVariant v = q.value(i++); !v.isNull())
        e.mark = v.toDouble();
    return e;
}

// The order must be Columns followed by instant. Every string passes through text(), and the kind
// is stored by its name.
QVariantList valuesOf(const JournalEvent &e)
{
    return {text(e.id),       text(e.session),  e.sequence,         text(e.moment),   e.monotonicMs,        text(e.nom),
            text(e.prenom),   text(e.nomKey),   text(e.prenomKey),  kindName(e.kind), text(e.text),         e.normal,
            text(e.duration), orNull(e.amount), text(e.expected),   text(e.block),    orNull(e.blockRight), e.series,
            text(e.currency), e.maxAmount,      e.chequesPerSeries, orNull(e.mark),   instantOf(e.moment)};
}

// One statement of many rows, its values written in by the driver's own
// quoting (libpq's escaping): the server parses it far faster than the
// same rows as thousands of parameters of a prepared statement.
QString insertStatement(const QSqlDriver &driver, const QList<JournalEvent> &events, qsizetype first, qsizetype count)
{
    // Builds the rows first through first + count - 1 as one multi-row VALUES list.
    QString sql = QStringLiteral("INSERT INTO evenement (") + Columns + QStringLiteral(", instant) VALUES ");
    for (qsizetype r = first; r < first + count; ++r) {
        sql += r == first ? QStringLiteral("(") : QStringLiteral(", (");
        const QVariantList values = valuesOf(events.at(r));
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values.at(i);
            // The field takes the value's own type, so formatValue quotes and escapes text but
            // writes numbers and booleans as literals.
            QSqlField field(QString(), v.metaType());
            field.setValue(v);
            if (i > 0)
                sql += QStringLiteral(", ");
            sql += driver.formatValue(field);
        }
        sql += QLatin1Char(')');
    }
    // A row whose id is already on the server is skipped. Sending the same events again therefore
    // adds nothing and does not fail, which the interface counts as written.
    sql += QStringLiteral(" ON CONFLICT (id) DO NOTHING");
    return sql;
}

// A value of the settings store, usable as one part of a connection: not
// empty, no blanks around it, nothing a person could not type.
std::optional<QString> plainValue(const QString &value)
{
    // Rejects an empty value, one with blanks around it, or one longer than 255 UTF-16 units.
    if (value.isEmpty() || value != value.trimmed() || value.size() > 255)
        return std::nullopt;
    // Control characters such as a tab, and format characters such as a zero-width space, make the
    // value unusable.
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return std::nullopt;
    return value;
}

}  // namespace

// Gives the form user@host:port/database.
QString ServerAddress::name() const { return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(database); }

QString ServerAddress::shown() const { return QStringLiteral("base « %1 » sur %2:%3").arg(database, host).arg(port); }

// Host, database and user must each pass plainValue, or no address is returned. The port is 5432
// when the setting is blank.
std::optional<ServerAddress> ServerAddress::from(const SettingsStore &settings)
{
    auto read = [&settings](const QString &key) {
        return settings.Read(Keys::AppPecunette, Keys::SectionServeur, key, QString());
    };
    const std::optional<QString> host = plainValue(read(Keys::ServeurHote));
    const std::optional<QString> database = plainValue(read(Keys::ServeurBase));
    const std::optional<QString> user = plainValue(read(Keys::ServeurUtilisateur));
    if (!host || !database || !user)
        return std::nullopt;
    ServerAddress address {*host, 5432, *database, *user};
    const QString port = read(Keys::ServeurPort);
    // A non-blank port must be a whole number from 1 to 65535. Otherwise the whole address is
    // refused instead of silently using 5432.
    if (!port.trimmed().isEmpty()) {
        const std::optional<int> number = parseWholeNumber(port, 1, 65535);
        if (!number)
            return std::nullopt;
        address.port = *number;
    }
    return address;
}

// A random UUID makes each instance's Qt connection name unique, so two journals never share or
// remove each other's connection.
PostgresJournal::PostgresJournal()
    : m_connection(QStringLiteral("serveur-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{ }

PostgresJournal::~PostgresJournal() { close(); }

bool PostgresJournal::isOpen() const
{
    // Passing false to database() only looks the connection up, without trying to open it.
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

void PostgresJournal::close()
{
    // The inner block destroys the local QSqlDatabase copy before removeDatabase. Qt warns about,
    // and keeps alive, a connection that still has copies in use.
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// Matches the lowercased message in English or in French. Login refusals are checked first, then a
// missing database. Any other text, a timeout included, counts as an unreachable server. For
// example, "password authentication failed for user" gives Password.
PostgresJournal::Opening PostgresJournal::classify(const ServerAddress &address, const QString &driverText)
{
    // libpq says why in English, or in French when its translations are
    // installed; the server's SQLSTATE does not reach Qt for a failed login.
    const QString t = driverText.toLower();
    const QString keep = QStringLiteral(
        "\nLes lignes restent dans le journal de ce poste ; elles seront envoyées quand le serveur les acceptera.");
    Opening o;
    if (t.contains(QLatin1String("password")) || t.contains(QLatin1String("mot de passe")) ||
        t.contains(QLatin1String("authentication failed")) || t.contains(QLatin1String("authentification")) ||
        (t.contains(QLatin1String("role")) && t.contains(QLatin1String("does not exist"))) ||
        (t.contains(QLatin1String("rôle")) && t.contains(QLatin1String("n'existe pas")))) {
        o.problem = Problem::Password;
        o.error = QStringLiteral("Le serveur de l'école (%1) refuse l'utilisateur « %2 » : mot de passe absent ou "
                                 "faux dans le fichier .pgpass, ou utilisateur inconnu.")
                      .arg(address.shown(), address.user);
    } else if ((t.contains(QLatin1String("database")) && t.contains(QLatin1String("does not exist"))) ||
               (t.contains(QLatin1String("base de données")) && t.contains(QLatin1String("n'existe pas")))) {
        o.problem = Problem::MissingDatabase;
        o.error = QStringLiteral("La base « %1 » n'existe pas sur le serveur de l'école (%2:%3).")
                      .arg(address.database, address.host)
                      .arg(address.port);
    } else {
        o.problem = Problem::Unreachable;
        o.error = QStringLiteral("Le serveur de l'école (%1) ne répond pas.").arg(address.shown());
    }
    // Every message ends with the note that rows stay local, followed by the driver's own words in
    // parentheses.
    o.error += keep + QStringLiteral("\n(") + driverText.trimmed() + QLatin1Char(')');
    return o;
}

// Closes any earlier connection and clears the previous problem. A connect timeout below one
// second is raised to one. Each of the three failure paths (missing driver, refused connection,
// failed migration) stores its problem and message and closes again. On success, ok is set and
// m_problem stays None.
PostgresJournal::Opening PostgresJournal::open(const ServerAddress &address, int connectTimeoutSeconds)
{
    close();
    m_address = address;
    m_problem = Problem::None;
    Opening opening;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
        // addDatabase returns an invalid handle when the QPSQL plugin cannot be loaded.
        if (!db.isValid()) {
            opening.problem = m_problem = Problem::Refused;
            opening.error = m_error =
                QStringLiteral("Le pilote PostgreSQL de Qt (paquet libqt6sql6-psql) n'est pas installé : "
                               "le serveur de l'école ne peut pas être joint.");
            close();
            return opening;
        }
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setDatabaseName(address.database);
        db.setUserName(address.user);
        // No password given: libpq reads ~/.pgpass or PGPASSFILE by itself.
        // A server that went away without a word is noticed by the keepalives.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=pecunette;keepalives=1;"
                                            "keepalives_idle=30;keepalives_interval=10;keepalives_count=3")
                                 .arg(qMax(1, connectTimeoutSeconds)));
        if (!db.open()) {
            // Prefers the server's or libpq's own message, falling back to Qt's fuller text when
            // that is empty.
            opening = classify(address, db.lastError().databaseText().isEmpty() ? db.lastError().text()
                                                                                : db.lastError().databaseText());
            m_problem = opening.problem;
            m_error = opening.error;
            // Drops this copy of the handle before close() removes the connection.
            db = QSqlDatabase();
            close();
            return opening;
        }
    }
    // Migrating on every open guarantees that an open journal has the current tables before the
    // first append.
    if (!migrate(opening)) {
        m_problem = opening.problem;
        m_error = opening.error;
        close();
        return opening;
    }
    opening.ok = true;
    return opening;
}

// Runs entirely inside one transaction, holding a transaction-scoped advisory lock. It reads or
// creates the version table, refuses a newer schema without touching it, and applies each missing
// step in turn. Any failure rolls back everything, and the failure's problem is Refused.
bool PostgresJournal::migrate(Opening &opening)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    auto failed = [&] {
        opening.problem = Problem::Refused;
        opening.error = QStringLiteral("Le serveur de l'école (%1) refuse de préparer ses tables : %2")
                            .arg(m_address.shown(), q.lastError().text());
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    // The lock is released only at COMMIT or ROLLBACK. When two machines open at once, the second
    // waits, then reads the version the first one wrote and has no steps left to run.
    if (!q.exec(QStringLiteral("BEGIN")) ||
        !q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(MigrationLock)))
        return failed();
    // Read first, in case the table is there and we may not create anything.
    int version = 0;
    // to_regclass yields NULL for a missing table instead of raising an error, so the check cannot
    // abort the transaction.
    if (!q.exec(QStringLiteral("SELECT to_regclass('pecunette_schema') IS NOT NULL")) || !q.next())
        return failed();
    if (q.value(0).toBool()) {
        if (!q.exec(QStringLiteral("SELECT max(version) FROM pecunette_schema")))
            return failed();
        // max() over an empty table is NULL, which reads as version 0.
        version = q.next() ? q.value(0).toInt() : 0;
    } else if (!q.exec(QStringLiteral("CREATE TABLE pecunette_schema (version INTEGER NOT NULL)")) ||
               !q.exec(QStringLiteral("INSERT INTO pecunette_schema (version) VALUES (0)"))) {
        return failed();
    }
    // For example, tables at version 3 opened by a program that knows 2 are rolled back untouched
    // and reported as NewerSchema.
    if (version > SchemaVersion) {
        q.exec(QStringLiteral("ROLLBACK"));
        opening.problem = Problem::NewerSchema;
        opening.error =
            QStringLiteral("La %1 du serveur de l'école a été préparée par une version plus récente de Pecunette "
                           "(tables en version %2, ce programme connaît la version %3). Elle n'a pas été modifiée.\n"
                           "Les lignes restent dans le journal de ce poste ; installez la même version de Pecunette "
                           "sur ce poste pour les envoyer.")
                .arg(m_address.shown())
                .arg(version)
                .arg(SchemaVersion);
        return false;
    }
    // One transaction for all the steps: a failure leaves the server as it was.
    for (; version < SchemaVersion; ++version) {
        // Steps are split on ';', so no statement inside a step may contain a semicolon, even in a
        // literal. Step 0 yields the CREATE TABLE and the CREATE INDEX. SkipEmptyParts drops any
        // empty piece left by a final ';'.
        for (const QString &statement :
             QString::fromLatin1(Migrations[version]).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!q.exec(statement))
                return failed();
        // With no WHERE clause, this sets the table's single row. Starting from 0, steps 0 and 1
        // run, writing 1 and then 2.
        if (!q.exec(QStringLiteral("UPDATE pecunette_schema SET version = %1").arg(version + 1)))
            return failed();
    }
    // The steps take effect only when this COMMIT succeeds. A failure goes through failed() and
    // rolls them all back.
    if (!q.exec(QStringLiteral("COMMIT")))
        return failed();
    return true;
}

// Always returns false, so callers can write return fail(...). The SELECT 1 probe decides between
// Refused, where the server is up and said no, and Unreachable, where the rows wait for a later
// attempt.
bool PostgresJournal::fail(const QString &driverText)
{
    // A broken connection is a server gone away, to be tried again later; a
    // refusal with the connection still up is the server's answer.
    const bool up = isOpen() && QSqlQuery(QSqlDatabase::database(m_connection, false)).exec(QStringLiteral("SELECT 1"));
    if (up) {
        m_problem = Problem::Refused;
        m_error =
            QStringLiteral("Le serveur de l'école (%1) a refusé des lignes : %2").arg(m_address.shown(), driverText);
    } else {
        m_problem = Problem::Unreachable;
        m_error = QStringLiteral("Le serveur de l'école (%1) ne répond plus. Les lignes restent dans le journal de ce "
                                 "poste ; elles seront envoyées quand il répondra.\n(%2)")
                      .arg(m_address.shown(), driverText.trimmed());
    }
    return false;
}

// An empty list succeeds without opening a transaction. Events go out in statements of up to
// RowsPerStatement rows inside one transaction: 450 events make statements of 200, 200 and 50, and
// any failure rolls all of them back.
bool PostgresJournal::appendAll(const QList<JournalEvent> &events)
{
    if (!isOpen()) {
        m_problem = Problem::Unreachable;
        m_error = QStringLiteral("Le serveur de l'école n'est pas joint.");
        return false;
    }
    if (events.isEmpty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN")))
        return fail(q.lastError().text());
    QSqlQuery insert(db);
    for (qsizetype first = 0; first < events.size(); first += RowsPerStatement) {
        const qsizetype rows = qMin<qsizetype>(RowsPerStatement, events.size() - first);
        if (!insert.exec(insertStatement(*db.driver(), events, first, rows))) {
            const QString why = insert.lastError().text();
            // Releases the failed query's result before the transaction is rolled back.
            insert.finish();
            q.exec(QStringLiteral("ROLLBACK"));
            return fail(why);
        }
    }
    insert.finish();
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const QString why = q.lastError().text();
        q.exec(QStringLiteral("ROLLBACK"));
        return fail(why);
    }
    // Success clears the problem, but m_error keeps the text of the last failure.
    m_problem = Problem::None;
    return true;
}

bool PostgresJournal::append(const JournalEvent &event) { return appendAll({event}); }

// The tail is appended after FROM evenement, and values bind its placeholders in order. A closed
// connection or a failed query both return an empty list, so an empty result alone does not prove
// there are no rows.
QList<JournalEvent> PostgresJournal::select(const QString &tail, const QList<QVariant> &values)
{
    QList<JournalEvent> list;
    if (!isOpen())
        return list;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Rows are only read once, front to back, so a forward-only cursor is enough.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM evenement ") + tail);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec()) {
        fail(q.lastError().text());
        return list;
    }
    while (q.next())
        list << eventFrom(q);
    return list;
}

QList<JournalEvent> PostgresJournal::events(qint64 offset, qint64 limit)
{
    // A negative limit becomes LIMIT ALL, and a negative offset is clamped to 0. Offset 400 with
    // limit 200 returns the 401st through 600th rows in the order the server received them.
    const QString page = limit < 0 ? QStringLiteral("ALL") : QString::number(limit);
    return select(QStringLiteral("ORDER BY rang LIMIT %1 OFFSET %2").arg(page).arg(qMax<qint64>(0, offset)), {});
}

QList<JournalEvent> PostgresJournal::eventsOfPupil(const QString &nom, const QString &prenom)
{
    // Both names are reduced to their matching keys. Rows without an instant come after dated
    // ones, and rang breaks ties.
    return select(QStringLiteral("WHERE nom_cle = ? AND prenom_cle = ? ORDER BY instant NULLS LAST, rang"),
                  {text(matchingKey(nom)), text(matchingKey(prenom))});
}

// An empty DayRange has both ends invalid, so dayBounds spans every day.
QList<PupilSummary> PostgresJournal::classSummary() { return classSummary(DayRange {}); }

namespace {
// The latest of a group's rows, whichever machine it was on and whenever it reached the server.
const QString Latest = QStringLiteral("ORDER BY instant DESC NULLS LAST, rang DESC");
}  // namespace

// Groups rows by the pair of keys, skipping rows where both keys are empty. Names and the last
// mark come from each group's latest row under Latest. Note rows count as series done and
// fin_cheque rows as cheques, while depot rows with bloc_juste false count as errors. The selected
// columns follow pupilSummaryFrom's order.
QList<PupilSummary> PostgresJournal::classSummary(const DayRange &range)
{
    QList<PupilSummary> list;
    if (!isOpen())
        return list;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // The keys sort byte by byte, as on a local journal.
    q.prepare(QStringLiteral("SELECT nom_cle, prenom_cle, (array_agg(nom %1))[1], (array_agg(prenom %1))[1],"
                             " count(*) FILTER (WHERE nature = 'note'),"
                             " count(*) FILTER (WHERE nature = 'fin_cheque'),"
                             " count(*) FILTER (WHERE nature = 'depot' AND bloc_juste = false),"
                             " (array_agg(note %1) FILTER (WHERE nature = 'note'))[1],"
                             " avg(note) FILTER (WHERE nature = 'note'), (array_agg(moment %1))[1]"
                             " FROM evenement WHERE (nom_cle <> '' OR prenom_cle <> '') AND %2"
                             " GROUP BY nom_cle, prenom_cle ORDER BY nom_cle COLLATE \"C\", prenom_cle COLLATE \"C\"")
                  .arg(Latest, dayInRange()));
    // The two bounds fill dayInRange's placeholders, the lower one first.
    const QVariantList bounds = dayBounds(range);
    for (int i = 0; i < bounds.size(); ++i)
        q.bindValue(i, bounds.at(i));
    if (!q.exec()) {
        fail(q.lastError().text());
        return list;
    }
    while (q.next()) {
        list << pupilSummaryFrom(q);
    }
    return list;
}

QList<JournalEvent> PostgresJournal::eventsOfPupil(const QString &nom, const QString &prenom, const DayRange &range)
{
    const QVariantList bounds = dayBounds(range);
    return select(QStringLiteral("WHERE nom_cle = ? AND prenom_cle = ? AND ") + dayInRange() +
                      QStringLiteral(" ORDER BY instant NULLS LAST, rang"),
                  {text(matchingKey(nom)), text(matchingKey(prenom)), bounds.at(0), bounds.at(1)});
}

QList<JournalEvent> PostgresJournal::eventsOfKind(HistoryEventKind kind, const DayRange &range)
{
    const QVariantList bounds = dayBounds(range);
    return select(QStringLiteral("WHERE nature = ? AND ") + dayInRange() +
                      QStringLiteral(" ORDER BY instant NULLS LAST, rang"),
                  {kindName(kind), bounds.at(0), bounds.at(1)});
}

// Rows with serie 0 are left out, and a group without a debut_cheque row is dropped. Names come
// from the highest numero, settings and start from the lowest. The mark is the largest note, and
// the duration the largest duree_totale compared as text. Series are ordered by pupil, then by
// their earliest instant.
QList<SeriesSummary> PostgresJournal::seriesOfClass(const DayRange &range)
{
    QList<SeriesSummary> list;
    if (!isOpen())
        return list;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // A series is its session's number for one pupil; only those where a
    // cheque began count. Its settings are those of its first row: within a
    // session, the rows' own numbers give their order, whatever the server's.
    q.prepare(QStringLiteral("SELECT nom_cle, prenom_cle, (array_agg(nom ORDER BY numero DESC))[1],"
                             " (array_agg(prenom ORDER BY numero DESC))[1], seance, serie,"
                             " (array_agg(moment ORDER BY numero))[1], (array_agg(monnaie ORDER BY numero))[1],"
                             " (array_agg(montant_max ORDER BY numero))[1],"
                             " (array_agg(cheques_par_serie ORDER BY numero))[1],"
                             " count(*) FILTER (WHERE nature = 'fin_cheque'),"
                             " count(*) FILTER (WHERE nature = 'depot' AND bloc_juste = false),"
                             " max(note) FILTER (WHERE nature = 'note'),"
                             " max(duree) FILTER (WHERE nature = 'duree_totale')"
                             " FROM evenement WHERE serie > 0 AND (nom_cle <> '' OR prenom_cle <> '') AND %1"
                             " GROUP BY nom_cle, prenom_cle, seance, serie"
                             " HAVING count(*) FILTER (WHERE nature = 'debut_cheque') > 0"
                             " ORDER BY nom_cle COLLATE \"C\", prenom_cle COLLATE \"C\", min(instant) NULLS LAST,"
                             " seance, serie")
                  .arg(dayInRange()));
    // Only dayInRange's two placeholders need values here.
    const QVariantList bounds = dayBounds(range);
    for (int i = 0; i < bounds.size(); ++i)
        q.bindValue(i, bounds.at(i));
    if (!q.exec()) {
        fail(q.lastError().text());
        return list;
    }
    while (q.next()) {
        list << seriesSummaryFrom(q);
    }
    return list;
}

// A plain read with no transaction. When the connection is not open, it returns -1 and sets the
// message but leaves the problem as it was.
qint64 PostgresJournal::rowsOfPupil(const QString &nom, const QString &prenom)
{
    if (!isOpen()) {
        m_error = QStringLiteral("Le serveur de l'école n'est pas joint.");
        return -1;
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT count(*) FROM evenement WHERE nom_cle = ? AND prenom_cle = ?"));
    q.bindValue(0, text(matchingKey(nom)));
    q.bindValue(1, text(matchingKey(prenom)));
    if (!q.exec() || !q.next()) {
        fail(q.lastError().text());
        return -1;
    }
    return q.value(0).toLongLong();
}

// Runs the statements between one BEGIN and COMMIT and returns the rows changed by the last
// statement. A failed statement or commit rolls everything back and is classified by fail().
qint64 PostgresJournal::changeInOneGo(const QList<std::pair<QString, QVariantList>> &statements)
{
    if (!isOpen()) {
        m_error = QStringLiteral("Le serveur de l'école n'est pas joint.");
        return -1;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        fail(db.lastError().text());
        return -1;
    }
    QString reason;
    const qint64 changed = runStatements(db, statements, reason);
    if (changed < 0) {
        db.rollback();
        fail(reason);
        return -1;
    }
    // A commit that fails is still rolled back, so the connection is not left inside an open
    // transaction.
    if (!db.commit()) {
        const QString reason = db.lastError().text();
        db.rollback();
        fail(reason);
        return -1;
    }
    return changed;
}

qint64 PostgresJournal::renamePupil(const QString &nom, const QString &prenom, const QString &newNom,
                                    const QString &newPrenom)
{
    // Names are stored trimmed, and the keys come from matchingKey. Rows already under the new
    // keys are left as they are, so renaming to a name that matches another pupil leaves one pupil
    // holding both sets of rows.
    return changeInOneGo({{QStringLiteral("UPDATE evenement SET nom = ?, prenom = ?, nom_cle = ?, prenom_cle = ?"
                                          " WHERE nom_cle = ? AND prenom_cle = ?"),
                           {text(newNom.trimmed()), text(newPrenom.trimmed()), text(matchingKey(newNom)),
                            text(matchingKey(newPrenom)), text(matchingKey(nom)), text(matchingKey(prenom))}}});
}

qint64 PostgresJournal::mergePupils(const QString &fromNom, const QString &fromPrenom, const QString &intoNom,
                                    const QString &intoPrenom)
{
    // Equal keys are refused before any statement is sent, with -1 and a message.
    if (matchingKey(fromNom) == matchingKey(intoNom) && matchingKey(fromPrenom) == matchingKey(intoPrenom)) {
        m_error = QStringLiteral("Un élève ne peut pas être fusionné avec lui-même.");
        return -1;
    }
    // The names `into` was last typed with, read in the same transaction as the change.
    const QString last = QStringLiteral("(SELECT %1 FROM evenement WHERE nom_cle = ? AND prenom_cle = ? %2 LIMIT 1)")
                             .arg(QStringLiteral("%1"), Latest);
    // The ten values bind in this order: the two subqueries (key pair each), the new keys, the
    // keys of from, then the EXISTS check on into.
    const QVariant intoKeyNom = text(matchingKey(intoNom));
    const QVariant intoKeyPrenom = text(matchingKey(intoPrenom));
    // last keeps a %1 that each .arg fills with a column name. The subqueries see the table as it
    // was when the statement began, so the rewritten rows of from do not count as into's latest.
    // If into has no rows, EXISTS is false and 0 rows change.
    return changeInOneGo(
        {{QStringLiteral("UPDATE evenement SET nom = ") + last.arg(QStringLiteral("nom")) +
              QStringLiteral(", prenom = ") + last.arg(QStringLiteral("prenom")) +
              QStringLiteral(", nom_cle = ?, prenom_cle = ? WHERE nom_cle = ? AND prenom_cle = ?"
                             " AND EXISTS (SELECT 1 FROM evenement WHERE nom_cle = ? AND prenom_cle = ?)"),
          {intoKeyNom, intoKeyPrenom, intoKeyNom, intoKeyPrenom, intoKeyNom, intoKeyPrenom, text(matchingKey(fromNom)),
           text(matchingKey(fromPrenom)), intoKeyNom, intoKeyPrenom}}});
}

// Returns the number of rows deleted, which is 0 for a pupil with no rows.
qint64 PostgresJournal::deletePupil(const QString &nom, const QString &prenom)
{
    return changeInOneGo({{QStringLiteral("DELETE FROM evenement WHERE nom_cle = ? AND prenom_cle = ?"),
                           {text(matchingKey(nom)), text(matchingKey(prenom))}}});
}
