// quillfern explain: on an evaluated sample chapter, the explanation of every
// member agrees with the standing the evaluation wrote; the text and the
// object for scripts; wrong arguments. quillfern forecast on the same
// chapter, in every format.

#include "clisupport.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

using qf::test::runProgram;

namespace {

// Passed as --today to every run, so the evaluation written in sample() and each later explain or
// forecast use the same reference date.
const QString Today = "2026-12-12";

} // namespace

// One temporary directory lives as long as the test object and holds the generated sample and
// every copy of it. Evaluated copies are kept per engine and reused across test functions.
class TestCliExplain : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // dir is declared before chapters, so it is built first and is ready when chapters is
    // constructed from it.
    qf::test::CliChapters chapters{dir};
    // Set by initTestCase to the generated, unevaluated demo. sample() copies this file once for
    // each engine.
    QString sampleFile;
    QHash<int, QString> samples; // the evaluated sample on each engine

    // The sample on the engine of the current row, evaluated there.
    QString sample() {
        // On the first call for an engine, sample() copies the demo and runs evaluate on the copy.
        // Later calls return that same copy, so evaluate runs once per engine rather than once per
        // test. A failed evaluate only warns, and the checks that read the copy then fail.
        const int engine = int(qf::test::engineUnderTest());
        if (!samples.contains(engine)) {
            const QString at = chapters.copyOf(sampleFile);
            const auto evaluated = runProgram({"--db", at, "--today", Today, "evaluate"});
            if (evaluated.exitCode != 0)
                qWarning("evaluate: %s", qPrintable(evaluated.err));
            samples.insert(engine, at);
        }
        return samples.value(engine);
    }

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void initTestCase() {
        sampleFile = dir.filePath("sample.db");
        // A fixed --seed of 26 with 300 members over 6 years gives the same sample on every run.
        // The counts of 300 checked below depend on these arguments.
        const auto made = runProgram({"--db", sampleFile, "--today", Today, "demo", "--members",
                                      "300", "--years", "6", "--seed", "26"});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    }

    // Reads the standing the evaluation stored for each member, then asks explain --json about
    // that member and requires the two to agree field by field.
    void agreesWithTheEvaluationForEveryMember() {
        struct Stored {
            int id;
            bool active, certified, graduated;
            QString level;
        };
        QList<Stored> members;
        for (const QString& row :
             qf::test::sqlAt(sample(), "SELECT MemberID, Active, Certified, Graduated, "
                                       "MilestoneLevel FROM Members ORDER BY MemberID")) {
            // sqlAt returns each row as its fields joined by '|'. Booleans come back as "1" or
            // "0", hence the comparisons with "1".
            const QStringList v = row.split('|');
            QCOMPARE(v.size(), 5);
            members.append({v[0].toInt(), v[1] == "1", v[2] == "1", v[3] == "1", v[4]});
        }
        QCOMPARE(members.size(), 300);
        int certified = 0, active = 0, levels = 0;
        for (const Stored& m : members) {
            const auto r = runProgram({"--db", sample(), "--today", Today, "explain", "--member",
                                       QString::number(m.id), "--json"});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QJsonParseError error;
            const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
            const QString who = QStringLiteral("member %1").arg(m.id);
            QVERIFY2(o["active"].toBool() == m.active, qPrintable(who));
            QVERIFY2(o["certified"].toBool() == m.certified, qPrintable(who));
            QVERIFY2(o["graduated"].toBool() == m.graduated, qPrintable(who));
            QVERIFY2(o["milestoneLevel"].toString() == m.level, qPrintable(who));
            // All four hour figures must be JSON numbers, even when they are zero.
            for (const char* key :
                 {"volunteerHours", "trainingHours", "volunteerHoursNeeded", "trainingHoursNeeded"})
                QVERIFY2(o[key].isDouble(), qPrintable(who + " " + key));
            // Certified this year: nothing missing; otherwise something is.
            const bool missing =
                o["volunteerHoursNeeded"].toDouble() > 0 || o["trainingHoursNeeded"].toDouble() > 0;
            // A certified member must need nothing further. A graduated, uncertified member whose
            // explanation has a windowStart and no note must lack some hours. Other members are
            // not checked on this point.
            if (m.certified)
                QVERIFY2(!missing, qPrintable(who));
            else if (m.graduated && !o["windowStart"].isNull() && !o.contains("note"))
                QVERIFY2(missing, qPrintable(who));
            // Adding bools counts the true ones. These totals feed the checks after the loop.
            certified += m.certified;
            active += m.active;
            levels += m.level != "None";
        }
        // The sample has every kind of member.
        QVERIFY(certified > 0 && certified < 300);
        QVERIFY(active > 0 && active < 300);
        QVERIFY(levels > 0);
    }

    void plainText() {
        // Without --json, explain prints plain text. The date in its heading is Today written as
        // month/day/year.
        const auto r = runProgram({"--db", sample(), "--today", Today, "explain", "--member", "1"});
        QCOMPARE(r.exitCode, 0);
        for (const char* heading : {"Active: ", "Graduated: ", "Certified: ", "Milestone level: ",
                                    "(member 1), as of 12/12/2026"})
            QVERIFY2(r.out.contains(QLatin1String(heading)), qPrintable(r.out));
    }

    void forecastInEveryFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("pdf") << "pdf";
        QTest::newRow("html") << "html";
        QTest::newRow("rtf") << "rtf";
        QTest::newRow("xlsx") << "xlsx";
    }
    void forecastInEveryFormat() {
        QFETCH(QString, format);
        // The file goes in the shared directory, so each format row writes its own forecast file.
        const QString file = dir.filePath("forecast." + format);
        const auto r = runProgram({"--db", sample(), "--today", Today, "forecast", "--within-days",
                                   "60", "--format", format, "--out", file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // MultilineOption lets ^ and $ match at every line of stdout, so the count line may appear
        // anywhere in the output.
        const QRegularExpression counted("^Members at risk: (\\d+) of 300$",
                                         QRegularExpression::MultilineOption);
        const auto m = counted.match(r.out);
        QVERIFY2(m.hasMatch(), qPrintable(r.out));
        QVERIFY(m.captured(1).toInt() > 0);
        QVERIFY(QFileInfo(file).size() > 0);
        QString text;
        // Only PDF, read through pdftotext, and HTML, read as text, are checked for their content.
        // RTF and xlsx are checked only for a non-empty file and leave at the early return.
        if (format == "pdf") {
            QString error;
            text = qf::test::poppler("pdftotext", {"-layout", file, "-"}, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else if (format == "html") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(f.readAll());
        } else {
            return;
        }
        QVERIFY2(text.contains("Certification Forecast"), qPrintable(text.left(2000)));
        // The heading sentence in the file must carry the same at-risk count that stdout printed.
        QVERIFY2(text.contains(QStringLiteral("looking 60 days ahead: %1 of 300 members at risk")
                                   .arg(m.captured(1))),
                 qPrintable(text.left(2000)));
    }

    // Usage mistakes are expected to exit with 2 and a member that does not exist with 1. Each row
    // gives the message stderr must contain.
    void wrongArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no member") << QStringList{"explain"} << 2 << "explain needs --member ID.";
        QTest::newRow("not a number") << QStringList{"explain", "--member", "x1"} << 2
                                      << "--member wants a member number, not \"x1\".";
        QTest::newRow("unknown option") << QStringList{"explain", "--member", "1", "--xml"} << 2
                                        << "unknown explain option --xml.";
        QTest::newRow("forecast without a file") << QStringList{"forecast", "--within-days", "30"}
                                                 << 2 << "forecast: --out FILE is needed.";
        QTest::newRow("forecast, days not a number")
            << QStringList{"forecast", "--within-days", "soon", "--out", "x.pdf"} << 2
            << "--within-days wants a number of days from 0 to 3660, not \"soon\".";
        QTest::newRow("no such member") << QStringList{"explain", "--member", "99999"} << 1
                                        << "There is no member number 99999.";
    }
    void wrongArguments() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Every row runs against the evaluated sample with the same --today, placed before the
        // row's own arguments.
        const auto r = runProgram(QStringList{"--db", sample(), "--today", Today} + args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // An error must leave stdout empty, so scripts reading it never get partial output.
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliExplain)
#include "tst_cli_explain.moc"
