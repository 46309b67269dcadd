// Times `quillfern import` with the record rules: members first, then the
// members' volunteer hours, into a chapter that has the volunteer events.
// Runs the command line in this process, as the program does.
//
//   import_bench [--members N] [--hours M] [--runs R]
//
// Prints the rows per second of each import (the best of R runs, each on a
// fresh chapter).

#include "cli/cli.h"
#include "store/chapterdb.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

constexpr int Events = 40;

QString eventKey(int e) {
    return QStringLiteral("Event %1 %2")
        .arg(e)
        .arg(QDate(2020, 1, 1).addDays(e * 7).toString("M/d/yyyy"));
}

// The volunteer events: event e starts on 1 January 2020 + e weeks and runs
// for a year.
void addEvents(const QString& path) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_events");
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        db.transaction();
        q.prepare("INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd) "
                  "VALUES (?, ?, ?, ?)");
        for (int e = 0; e < Events; ++e) {
            const QDate start = QDate(2020, 1, 1).addDays(e * 7);
            q.addBindValue(eventKey(e));
            q.addBindValue(QStringLiteral("Event %1").arg(e));
            q.addBindValue(start.toString(Qt::ISODate));
            q.addBindValue(start.addDays(365).toString(Qt::ISODate));
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench_events");
}

void writeCsvs(const QString& members, const QString& hours, int n, int m) {
    QFile f(members);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(members));
    QTextStream s(&f);
    s << "MemberID,FirstName,LastName,DateJoined\n";
    for (int i = 1; i <= n; ++i)
        s << i << ",First" << i << ",Last" << (i % 997) << ",2019-12-01\n";
    s.flush();
    f.close();
    QFile h(hours);
    if (!h.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(hours));
    QTextStream t(&h);
    t << "MemberID,Event,EventDate,EventHours,TravelHours\n";
    // Row r: member r % n + 1, event and day from r / n, so no member has
    // two rows for the same event and day.
    for (int r = 0; r < m; ++r) {
        const int member = r % n + 1, k = r / n;
        const int e = k % Events;
        const QDate day = QDate(2020, 1, 1).addDays(e * 7 + (k / Events) % 300);
        t << member << ',' << eventKey(e) << ',' << day.toString(Qt::ISODate) << ','
          << (1 + r % 7) * 0.5 << ",0.5\n";
    }
    t.flush();
}

double importRun(const QString& db, const QString& table, const QString& csv) {
    QElapsedTimer timer;
    timer.start();
    const int rc = qf::cli::run({"quillfern", "--db", db, "import", table, csv}, nullptr);
    const double s = timer.nsecsElapsed() / 1e9;
    if (rc != 0)
        qFatal("import into %s failed", qPrintable(table));
    return s;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    int members = 10000, hours = 50000, runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const int v = args[i + 1].toInt();
        if (args[i] == "--members")
            members = v;
        else if (args[i] == "--hours")
            hours = v;
        else if (args[i] == "--runs")
            runs = v;
        else
            qFatal("unknown option %s", qPrintable(args[i]));
    }
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
    const QString membersCsv = dir.filePath("members.csv"), hoursCsv = dir.filePath("hours.csv");
    writeCsvs(membersCsv, hoursCsv, members, hours);
    double bestMembers = 1e9, bestHours = 1e9;
    for (int r = 0; r < runs; ++r) {
        const QString db = dir.filePath(QStringLiteral("chapter-%1.db").arg(r));
        QString error;
        if (!qf::createChapterDatabase(db, &error))
            qFatal("%s", qPrintable(error));
        addEvents(db);
        bestMembers = std::min(bestMembers, importRun(db, "Members", membersCsv));
        bestHours = std::min(bestHours, importRun(db, "VolunteerEventsParticipation", hoursCsv));
        QFile::remove(db);
    }
    out() << QStringLiteral("members: %1 rows in %2 s, %3 rows/s\n")
                 .arg(members)
                 .arg(bestMembers, 0, 'f', 2)
                 .arg(qRound(members / bestMembers));
    out() << QStringLiteral("volunteer hours: %1 rows in %2 s, %3 rows/s\n")
                 .arg(hours)
                 .arg(bestHours, 0, 'f', 2)
                 .arg(qRound(hours / bestHours));
    out() << QStringLiteral("best of %1 run(s), each on a fresh chapter\n").arg(runs);
    return 0;
}
