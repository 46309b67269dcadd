/*
 * Copies a whole chapter from one database into another inside one write transaction on the
 * target. copyChapter checks both locations and versions and opens the two connections through
 * Connections, which closes them on every return. It takes a read snapshot of the source and makes
 * sure the target holds no rows of its own. It then begins writing, makes the tables if needed,
 * and clears the states and version rows before calling copyTable for each schema table in turn.
 * copyTable reads each table in rowid order and hands rows in batches to writeBatch, which retries
 * them one by one to name a refused row; a failure after writing began rolls everything back.
 */
#include "upkeep/chaptercopy.h"

#include "store/chapterdb.h"
#include "store/engine.h"
#include "store/fielddef.h"
#include "store/jobcontrol.h"
#include "store/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>

namespace qf::upkeep {

namespace {

// The two connections of a copy, closed (and a file made for it removed
// when the copy did not finish) whatever way the copy ends.
struct Connections {
    // Each copy gets connection names of its own, so it does not take over a connection of another
    // open chapter or another copy in the same process.
    QString source = "qf_copyfrom_" + QUuid::createUuid().toString(QUuid::Id128);
    QString target = "qf_copyto_" + QUuid::createUuid().toString(QUuid::Id128);
    // Set only when copyChapter created the target file itself; a file that already existed is
    // never removed here.
    QString madeFile;
    // Set only after COMMIT succeeds; until then the destructor deletes a file made for the copy
    // and its -journal file.
    bool finished = false;
    ~Connections() {
        closeConnection(source);
        closeConnection(target);
        if (!finished && !madeFile.isEmpty()) {
            QFile::remove(madeFile);
            QFile::remove(madeFile + QStringLiteral("-journal"));
        }
    }
};

// A stored value as it is bound into the other engine. Texts go over as
// they are (never cut to the column's width: a target that cannot hold one
// refuses the copy instead).
QVariant copiedValue(const Engine& target, const FieldDef& f, const QVariant& stored) {
    // A null of any field type is bound as a null QString variant, whatever the field's own type.
    if (stored.isNull())
        return QVariant(QMetaType::fromType<QString>());
    // Texts skip the conversion round trip so they reach the target unchanged, even when longer
    // than the column's declared width.
    if (f.type == FieldType::Text || f.type == FieldType::Memo)
        return stored.toString();
    // Other types are read with the field's conversion and written back with it, then shaped for
    // the target by its engine's boundValue.
    return target.boundValue(f, toSqlValue(f, fromSqlValue(f, stored)));
}

QString failureText(const QSqlError& e) {
    return engineMessage(e).trimmed();
}

// The first table of the target holding a row of its own (apart from the
// states and the version row that a new chapter has), or empty.
bool firstFilledTable(const QSqlDatabase& db, QString* table, QString* error) {
    // Queries are built with the source-independent table names of the schema, passed through the
    // target engine's naming.
    const Engine& engine = engineOf(db);
    for (const auto& t : schemaTables()) {
        if (t.name == QLatin1String("States") || t.name == QLatin1String("LocalInformation"))
            continue;
        QSqlQuery q(db);
        // LIMIT 1 reads at most one row of each table, so the check costs the same whatever the
        // table's size.
        if (!q.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(engine.name(t.name)))) {
            *error = failureText(q.lastError());
            return false;
        }
        // The search ends at the first table with a row; *table is left untouched when none has
        // one, so the caller passes it empty.
        if (q.next()) {
            *table = t.name;
            return true;
        }
        // next() returning false may be a read failure rather than an empty table, so the query's
        // error is checked before going on.
        if (q.lastError().isValid()) {
            *error = failureText(q.lastError());
            return false;
        }
    }
    return true;
}

// Rows bound into one INSERT on a server: each statement is a round trip,
// so rows go over in batches (the engine takes at most 65,535 values in one
// statement).
int batchRows(const Engine& target, int columns) {
    // Targets other than PostgreSQL write one row per statement.
    if (target.kind() != EngineKind::Postgres)
        return 1;
    // 30000 values per statement at most, and 500 rows at most. For 21 columns, 30000/21 is 1428,
    // capped to 500. For 120 columns it is 250 rows, exactly 30000 values.
    return std::max(1, std::min(500, 30000 / std::max(1, columns)));
}

QString insertStatement(const Engine& target, const TableDef& t, const QStringList& writeCols,
                        int rows) {
    // For 3 columns and 2 rows this gives "INSERT INTO T (a, b, rowid) VALUES (?, ?, ?), (?, ?,
    // ?)".
    QStringList marks(writeCols.size(), QStringLiteral("?"));
    const QString one = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList groups(rows, one);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(target.name(t.name), writeCols.join(QStringLiteral(", ")),
             groups.join(QStringLiteral(", ")));
}

// Writes the rows read (values in the table's field order, then the rowid)
// with one statement. When the engine refuses them, they are written again
// one by one after the batch is undone, so the message names the row.
bool writeBatch(const TableDef& t, QSqlDatabase& to, const QStringList& writeCols, QSqlQuery& batch,
                const QList<QVariantList>& rows, QString* error) {
    const Engine& target = engineOf(to);
    // A single row needs no savepoint: its own failure already names the row.
    const bool several = rows.size() > 1;
    QSqlQuery mark(to);
    // The savepoint lets a refused batch be undone without ending the copy's surrounding
    // transaction, which on PostgreSQL a failed statement would otherwise leave aborted.
    if (several && !mark.exec(QStringLiteral("SAVEPOINT copy_batch"))) {
        *error = QStringLiteral("%1: %2").arg(t.name, failureText(mark.lastError()));
        return false;
    }
    int at = 0;
    // Values are bound by position across all rows, so every row must hold exactly
    // writeCols.size() values to match the prepared placeholders.
    for (const QVariantList& row : rows)
        for (const QVariant& v : row)
            batch.bindValue(at++, v);
    if (batch.exec()) {
        if (several && !mark.exec(QStringLiteral("RELEASE SAVEPOINT copy_batch"))) {
            *error = QStringLiteral("%1: %2").arg(t.name, failureText(mark.lastError()));
            return false;
        }
        return true;
    }
    const QString whole = failureText(batch.lastError());
    // With one row, or when the batch cannot be undone, the message names the first row's rowid,
    // which is the last value of each row.
    if (!several || !mark.exec(QStringLiteral("ROLLBACK TO SAVEPOINT copy_batch"))) {
        *error =
            QStringLiteral("%1, row %2: %3").arg(t.name, rows.first().last().toString(), whole);
        return false;
    }
    // A one-row statement is prepared only on this slow path, after a refused batch.
    QSqlQuery single(to);
    if (!single.prepare(insertStatement(target, t, writeCols, 1))) {
        *error = QStringLiteral("%1: %2").arg(t.name, failureText(single.lastError()));
        return false;
    }
    // The first row refused on its own stops the copy with its rowid in the message.
    for (const QVariantList& row : rows) {
        for (int i = 0; i < row.size(); ++i)
            single.bindValue(i, row[i]);
        if (!single.exec()) {
            *error = QStringLiteral("%1, row %2: %3")
                         .arg(t.name, row.last().toString(), failureText(single.lastError()));
            return false;
        }
    }
    // Written one by one after all: the batch's refusal was no row's own.
    return true;
}

// Copies one table and adds the rows written to *rows, which the caller keeps adding to across all
// tables.
bool copyTable(const TableDef& t, const QSqlDatabase& from, QSqlDatabase& to, qint64* rows,
               QString* error) {
    const Engine& source = engineOf(from);
    const Engine& target = engineOf(to);
    // rowid is read first (column 0) but written last, matching the row layout of fields then
    // rowid; the field values are read at i + 1.
    QStringList readCols{QStringLiteral("rowid")}, writeCols;
    for (const auto& f : t.fields) {
        readCols << source.name(f.name);
        writeCols << target.name(f.name);
    }
    writeCols << target.name(QStringLiteral("rowid"));
    QSqlQuery read(from);
    read.setForwardOnly(true);
    // ORDER BY rowid writes the rows in their stored order, each keeping its rowid.
    if (!read.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                       .arg(readCols.join(", "), source.name(t.name)))) {
        *error = QStringLiteral("%1: %2").arg(t.name, failureText(read.lastError()));
        return false;
    }
    const int perBatch = batchRows(target, int(writeCols.size()));
    // full is prepared once for whole batches; rest is prepared for the remainder's exact size,
    // since a statement's placeholder count is fixed.
    QSqlQuery full(to), rest(to);
    if (!full.prepare(insertStatement(target, t, writeCols, perBatch))) {
        *error = QStringLiteral("%1: %2").arg(t.name, failureText(full.lastError()));
        return false;
    }
    QList<QVariantList> pending;
    pending.reserve(perBatch);
    // Rows are counted only after writeBatch succeeds, and pending is emptied for the next batch.
    auto flush = [&](QSqlQuery& statement) {
        if (pending.isEmpty())
            return true;
        if (!writeBatch(t, to, writeCols, statement, pending, error))
            return false;
        *rows += pending.size();
        pending.clear();
        return true;
    };
    while (read.next()) {
        QVariantList row;
        row.reserve(writeCols.size());
        for (int i = 0; i < t.fields.size(); ++i)
            row << copiedValue(target, t.fields[i], read.value(i + 1));
        row << read.value(0).toLongLong();
        pending << row;
        if (pending.size() == perBatch && !flush(full))
            return false;
    }
    // read.next() returning false may be a read failure, not the end of the rows.
    if (read.lastError().isValid()) {
        *error = QStringLiteral("%1: %2").arg(t.name, failureText(read.lastError()));
        return false;
    }
    if (!pending.isEmpty()) {
        if (!rest.prepare(insertStatement(target, t, writeCols, int(pending.size())))) {
            *error = QStringLiteral("%1: %2").arg(t.name, failureText(rest.lastError()));
            return false;
        }
        if (!flush(rest))
            return false;
    }
    // New rows of a server's table number on after the copied ones.
    if (target.kind() == EngineKind::Postgres) {
        QSqlQuery q(to);
        const QString table = target.name(t.name);
        // setval with false makes the sequence's next value max(rowid) + 1: after rows up to 40
        // the next new row gets 41, and an empty table starts at 1.
        if (!q.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'rowid'), "
                                   "coalesce((SELECT max(rowid) FROM %1), 0) + 1, false)")
                        .arg(table))) {
            *error = QStringLiteral("%1: %2").arg(t.name, failureText(q.lastError()));
            return false;
        }
    }
    return true;
}

// Server addresses are compared as trimmed text; files by absolute path, so "a.qf" and "./a.qf"
// count as the same place.
bool sameLocation(const QString& a, const QString& b) {
    if (isServerLocation(a) || isServerLocation(b))
        return a.trimmed() == b.trimmed();
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

qint64 copyChapter(const QString& from, const QString& to, const JobControl& control,
                   QString* error) {
    auto fail = [&](const QString& why) {
        *error = why;
        return qint64(-1);
    };
    // Checked before opening anything, so a chapter is never opened twice for a copy onto itself.
    if (sameLocation(from, to))
        return fail(QStringLiteral("A chapter cannot be copied onto itself."));
    // Every return from here on closes both connections, and before c.finished is set also removes
    // a file made for the copy.
    Connections c;
    QString why, version;
    if (!openChapterDatabase(c.source, from, OpenMode::ReadOnly, &why, &version))
        return fail(why);
    // Only a chapter of the current schema version is copied.
    if (version != QLatin1String(SchemaVersion))
        return fail(QStringLiteral("%1 is of version %2; carry it over to version %3 first "
                                   "(quillfern upgrade).")
                        .arg(from, version, QLatin1String(SchemaVersion)));

    bool needsTables = false;
    if (isServerLocation(to)) {
        if (!openServerConnection(c.target, to, OpenMode::ReadWrite, &why))
            return fail(why);
        QStringList present;
        if (!postgresEngine().tableNames(QSqlDatabase::database(c.target, false), &present, &why))
            return fail(QStringLiteral("%1 cannot be read (%2).").arg(to, why));
        bool any = false;
        for (const auto& t : schemaTables())
            any = any || present.contains(t.name, Qt::CaseInsensitive);
        // A server holding none of the chapter's tables gets them made later, inside the copy's
        // transaction.
        needsTables = !any;
        // Any chapter table present means the server is reopened as a chapter, which reports its
        // version; a partial or older set of tables is refused there.
        if (any) {
            // A chapter is there: it must be a whole one, and empty.
            closeConnection(c.target);
            QString found;
            if (!openChapterDatabase(c.target, to, OpenMode::ReadWrite, &why, &found))
                return fail(why);
            if (found != QLatin1String(SchemaVersion))
                return fail(QStringLiteral("%1 holds a chapter of version %2; a chapter is "
                                           "copied only into an empty database.")
                                .arg(to, found));
        }
    } else {
        if (!QFileInfo::exists(to)) {
            if (!createChapterDatabase(to, &why))
                return fail(why);
            // The absolute path is kept so the removal does not depend on the working directory.
            c.madeFile = QFileInfo(to).absoluteFilePath();
        }
        QString found;
        if (!openChapterDatabase(c.target, to, OpenMode::ReadWrite, &why, &found))
            return fail(why);
        if (found != QLatin1String(SchemaVersion))
            return fail(QStringLiteral("%1 holds a chapter of version %2; a chapter is copied "
                                       "only into an empty database.")
                            .arg(to, found));
        // Checked after the open succeeded, so an unwritable target is refused before any write
        // starts.
        if (!notWritableReason(to).isEmpty())
            return fail(notWritableReason(to));
    }
    QSqlDatabase target = QSqlDatabase::database(c.target, false);
    const QSqlDatabase source = QSqlDatabase::database(c.source, false);
    // Every table is read from one state of the chapter, whatever another
    // program writes meanwhile.
    {
        // The snapshot is taken before the first table is read and holds for every table read
        // after it.
        QSqlQuery snapshot(source);
        if (!snapshot.exec(engineOf(source).beginSnapshot()))
            return fail(failureText(snapshot.lastError()));
    }
    // Tables made by this copy are known to be empty, so only an existing chapter is searched for
    // rows.
    if (!needsTables) {
        QString filled;
        if (!firstFilledTable(target, &filled, &why))
            return fail(QStringLiteral("%1 cannot be read (%2).").arg(to, why));
        if (!filled.isEmpty())
            return fail(QString::fromLatin1(CopyTargetNotEmpty).arg(to, filled));
    }

    const Engine& engine = engineOf(target);
    QSqlQuery q(target);
    // Everything written from here on, including the tables made for a server, is one transaction.
    if (!q.exec(engine.beginWriting()))
        return fail(failureText(q.lastError()));
    auto abandon = [&](const QString& reason) {
        // A rollback before failing leaves the target as it was; Connections then removes a file
        // made for it.
        QSqlQuery(target).exec(QStringLiteral("ROLLBACK"));
        return fail(reason);
    };
    if (needsTables) {
        why = createSchemaIn(target);
        if (!why.isEmpty())
            return abandon(why);
    }
    // The states and version row of a new chapter are removed, so the target ends up holding only
    // the source's rows of these tables.
    for (const char* table : {"States", "LocalInformation"})
        if (!q.exec(QStringLiteral("DELETE FROM %1").arg(engine.name(QLatin1String(table)))))
            return abandon(failureText(q.lastError()));
    const qint64 steps = schemaTables().size();
    qint64 rows = 0, step = 0;
    for (const auto& t : schemaTables()) {
        if (!copyTable(t, source, target, &rows, &why))
            return abandon(why);
        // Progress counts tables, not rows; a cancel takes effect only between tables.
        control.advance(++step, steps);
        if (control.cancelled())
            return abandon(QStringLiteral("The copy was cancelled; %1 is as it was.").arg(to));
    }
    // Only a successful COMMIT marks the copy finished, which keeps a made file on disk.
    if (!q.exec(QStringLiteral("COMMIT")))
        return abandon(failureText(q.lastError()));
    c.finished = true;
    return rows;
}

} // namespace qf::upkeep
