// Cancelling the evaluation part way, at any point of its passes, leaves
// the chapter file byte for byte as it was; an evaluation run to its end
// afterwards writes what it would have written without the cancel.

#include "demo/demo.h"
#include "status/evaluation.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <QtTest>

using namespace qf;

namespace {

QString standing(test::Chapter& ch) {
    QSqlQuery q(ch.dm->database());
    QString s;
    if (!q.exec("SELECT MemberID, Active, Graduated, Certified, MilestoneLevel, LastActive FROM "
                "Members ORDER BY MemberID"))
        return QStringLiteral("error");
    while (q.next())
        for (int i = 0; i < 6; ++i)
            s += q.value(i).toString() + (i == 5 ? "\n" : "|");
    return s;
}

} // namespace

class TestStatusCancel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void cancelLeavesTheFileAsItWas_data() {
        QTest::addColumn<int>("after"); // progress texts before the cancel
        QTest::newRow("at once") << 1;
        QTest::newRow("in the first pass") << 25;
        QTest::newRow("in a later pass") << 150;
    }
    void cancelLeavesTheFileAsItWas() {
        QFETCH(int, after);
        test::Chapter ch;
        QString error;
        QVERIFY2(demo::buildDemoChapter(*ch.dm, {60, 3, 5}, &error), qPrintable(error));
        ch.dm->closeDatabase();
        const QByteArray before = test::digest(ch.path);
        QVERIFY(ch.dm->openDatabase(&error));

        int said = 0;
        QStringList texts;
        const status::EvaluationResult r = status::evaluateMemberStatus(
            *ch.dm, [&](const QString& t) { texts << t; }, {}, [&] { return ++said >= after; });
        QCOMPARE(r.outcome, status::EvaluationResult::Outcome::Cancelled);
        QVERIFY(ch.messages.errors.isEmpty());
        QCOMPARE(texts.last(), QString::fromLatin1(status::CancelledMessage));
        ch.dm->closeDatabase();
        QCOMPARE(test::digest(ch.path), before);

        // The next evaluation runs whole and agrees with one never cancelled.
        test::Chapter fresh;
        QVERIFY2(demo::buildDemoChapter(*fresh.dm, {60, 3, 5}, &error), qPrintable(error));
        QVERIFY(status::evaluateMemberStatus(*fresh.dm).ok());
        QVERIFY(ch.dm->openDatabase(&error));
        QVERIFY(status::evaluateMemberStatus(*ch.dm).ok());
        QCOMPARE(standing(ch), standing(fresh));
    }
};

QTEST_MAIN(TestStatusCancel)
#include "tst_status_cancel.moc"
