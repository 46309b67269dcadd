// Hours are exact decimals: sums reach the thresholds people add them up
// to, and the shown value is rounded half away from zero.

#include "store/hours.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace qf;

// Checks the Hours value type against tables of doubles. Each value goes through Hours::fromDouble
// or fromVariant into whole millionths. Those millionths are summed with +=, compared, rounded to
// hundredths for display and turned back into a double. The rows show that sums are exact decimals
// rather than binary ones, that display rounds half away from zero, and that values beyond what
// millionths in a qint64 can hold saturate instead of wrapping.
class TestHours : public QObject {
    Q_OBJECT
private slots:
    // Each row: stored doubles, their exact sum in millionths, a threshold
    // the sum is compared with and whether it reaches it.
    void sums_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<bool>("reached");
        // Summed as doubles, 2.3 + 29.9 + 7.8 lands just below 40. As millionths, 2'300'000 +
        // 29'900'000 + 7'800'000 is exactly 40'000'000, so the threshold is reached.
        QTest::newRow("class hours reach 40")
            << QList<double>{2.3, 29.9, 7.8} << qint64(40'000'000) << 40.0 << true;
        QTest::newRow("training hours reach 8")
            << QList<double>{1.1, 4.1, 2.8} << qint64(8'000'000) << 8.0 << true;
        QTest::newRow("tenths to 250")
            << QList<double>{100.1, 99.9, 25.3, 24.7} << qint64(250'000'000) << 250.0 << true;
        QTest::newRow("a hundredth short")
            << QList<double>{39.99} << qint64(39'990'000) << 40.0 << false;
        QTest::newRow("a millionth short")
            << QList<double>{39.999999} << qint64(39'999'999) << 40.0 << false;
        // 249.99999999999997 rounds to the nearest millionth, 250.000000, so this value counts as
        // reaching 250.
        QTest::newRow("a stored binary sum is the decimal it prints as")
            << QList<double>{249.99999999999997} << qint64(250'000'000) << 250.0 << true;
        QTest::newRow("negative correction")
            << QList<double>{10.1, -0.1} << qint64(10'000'000) << 10.0 << true;
        QTest::newRow("nothing") << QList<double>{} << qint64(0) << 0.0 << true;
        // The NaN contributes zero units, which leaves only the 1'500'000 of 1.5 hours.
        QTest::newRow("not a number is nothing")
            << QList<double>{std::numeric_limits<double>::quiet_NaN(), 1.5} << qint64(1'500'000)
            << 1.5 << true;
    }
    void sums() {
        QFETCH(QList<double>, values);
        QFETCH(qint64, units);
        QFETCH(double, threshold);
        QFETCH(bool, reached);
        Hours sum;
        for (const double v : values)
            sum += Hours::fromDouble(v);
        QCOMPARE(sum.units(), units);
        // The threshold also goes through fromDouble, so both sides are compared as millionths and
        // never as doubles.
        QCOMPARE(sum >= Hours::fromDouble(threshold), reached);
    }

    void rounding_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("text");
        QTest::newRow("half up") << 90.115 << qint64(9012) << "90.12";
        // The double nearest 1.005 lies slightly below it, yet 101 hundredths are expected.
        // Rounding works on the decimal the double is written as, not on its exact binary value.
        QTest::newRow("binary below half") << 1.005 << qint64(101) << "1.01";
        QTest::newRow("below half") << 2.004999 << qint64(200) << "2.00";
        QTest::newRow("negative half away from zero") << -0.125 << qint64(-13) << "-0.13";
        // -0.004 rounds to zero hundredths, and the text then carries no minus sign.
        QTest::newRow("small negative") << -0.004 << qint64(0) << "0.00";
        QTest::newRow("whole") << 40.0 << qint64(4000) << "40.00";
        QTest::newRow("large") << 99999999999.0 << qint64(9999999999900) << "99999999999.00";
    }
    void rounding() {
        QFETCH(double, value);
        QFETCH(qint64, hundredths);
        QFETCH(QString, text);
        const Hours h = Hours::fromDouble(value);
        QCOMPARE(h.hundredths(), hundredths);
        QCOMPARE(h.text(), text);
        QCOMPARE(h.roundedToHundredths().units(), hundredths * 10'000);
    }

    // Beyond the range kept exactly the value saturates, and rounding keeps
    // it at the edge instead of overflowing.
    void beyondTheRange() {
        // In millionths these are 1e19, -1e19 and 9.5e18, all past qint64's limit of about
        // 9.22e18. So each saturates, and rounding leaves it unchanged.
        for (double v : {1e13, -1e13, 9.5e12}) {
            const Hours h = Hours::fromDouble(v);
            QVERIFY(!h.isExact());
            QCOMPARE(h.roundedToHundredths(), h);
        }
        // 8.9e12 hours is 8.9e18 millionths, which is just inside the range, so the value stays
        // exact.
        QVERIFY(Hours::fromDouble(8.9e12).isExact());
    }

    // The double given back is the one the decimal is written as.
    void backToDouble_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("result");
        QTest::newRow("sum of tenths") << QList<double>{2.3, 29.9, 7.8} << 40.0;
        // As doubles, 0.1 + 0.2 is 0.30000000000000004. The units 100'000 + 200'000 convert back
        // to exactly the double written as 0.3.
        QTest::newRow("point three") << QList<double>{0.1, 0.2} << 0.3;
        QTest::newRow("negative") << QList<double>{-1.1, -1.2} << -2.3;
        QTest::newRow("below one") << QList<double>{-0.75} << -0.75;
    }
    void backToDouble() {
        QFETCH(QList<double>, values);
        QFETCH(double, result);
        Hours sum;
        for (const double v : values)
            sum += Hours::fromDouble(v);
        QCOMPARE(sum.toDouble(), result);
    }

    void storedValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("units");
        QTest::newRow("null") << QVariant() << qint64(0);
        QTest::newRow("double") << QVariant(7.8) << qint64(7'800'000);
        QTest::newRow("whole") << QVariant(qlonglong(3)) << qint64(3'000'000);
        QTest::newRow("text") << QVariant(QStringLiteral("2.30")) << qint64(2'300'000);
        QTest::newRow("negative text") << QVariant(QStringLiteral("-0.5")) << qint64(-500'000);
        QTest::newRow("empty text") << QVariant(QString()) << qint64(0);
    }
    void storedValues() {
        QFETCH(QVariant, value);
        QFETCH(qint64, units);
        QCOMPARE(Hours::fromVariant(value).units(), units);
    }

    void saturates() {
        const Hours big = Hours::fromDouble(1e300);
        // Adding to a saturated value leaves it at the edge rather than wrapping round.
        QCOMPARE(big + Hours::whole(1), big);
        QVERIFY(Hours::fromDouble(-1e300) < Hours());
        QVERIFY(Hours::fromDouble(std::numeric_limits<double>::infinity()) > Hours::whole(5000));
    }
};

QTEST_APPLESS_MAIN(TestHours)
#include "tst_hours.moc"
