// init and query: making a new chapter database and reading one.

#include "cli/cli.h"
#include "cli/csv.h"
#include "store/chapterdb.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qf::cli {

namespace {

int cmdInit(Context&, const QStringList& args) {
    if (args.size() != 1)
        return usage("init needs one file name.");
    QString error;
    if (!createChapterDatabase(QFileInfo(args[0]).absoluteFilePath(), &error))
        return fail(error);
    out() << "Created " << args[0] << Qt::endl;
    return 0;
}

// Only statements that read: one select (or with ... select), nothing after it.
bool isSingleSelect(const QString& sql, QString* why) {
    QString s = sql.trimmed();
    while (s.endsWith(';'))
        s.chop(1);
    static const QRegularExpression start(QStringLiteral("^(select|with)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!start.match(s).hasMatch()) {
        *why = "query runs only SELECT statements; the database is not changed.";
        return false;
    }
    // A ';' outside quotes means a second statement.
    QChar quote;
    for (const QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            *why = "query runs one statement at a time.";
            return false;
        }
    }
    return true;
}

int cmdQuery(Context& ctx, const QStringList& args) {
    if (args.size() != 1)
        return usage("query needs one SELECT statement (in quotes).");
    QString why;
    if (!isSingleSelect(args[0], &why))
        return fail(why);
    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    QSqlQuery q(ctx.dm.database());
    q.setForwardOnly(true);
    if (!q.exec(args[0]))
        return fail(q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                           : q.lastError().databaseText());
    const QSqlRecord rec = q.record();
    QVariantList head;
    for (int i = 0; i < rec.count(); ++i)
        head << rec.fieldName(i);
    out() << csv::line(head) << '\n';
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i) {
            const QVariant v = q.value(i);
            row << (v.isNull() ? QVariant()
                    : v.typeId() == QMetaType::Double ? QVariant(QString::number(v.toDouble(), 'g', 15))
                                                      : v);
        }
        out() << csv::line(row) << '\n';
    }
    return 0;
}

} // namespace

void registerDatabaseCommands() {
    registerSubcommand({"init", "FILE", "create a new, empty chapter database (never overwrites)", cmdInit});
    registerSubcommand({"query", "\"SELECT ...\"",
                        "run one read-only statement and print the rows as CSV with a header",
                        cmdQuery});
}

} // namespace qf::cli
