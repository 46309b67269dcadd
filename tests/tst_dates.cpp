// The one date and number convention, whatever the machine's LANG says
// (the tests run with LANG=de_DE.UTF-8).

#include "store/dates.h"

#include <QtTest>

using namespace qf;

// Checks the short M/D/YYYY form, the stored ISO form, and grouped hours and money, all
// independent of the machine's locale.
class TestDates : public QObject {
    Q_OBJECT
private slots:
    void shortDateText_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("single digits") << QDate(2007, 3, 9) << "3/9/2007";
        QTest::newRow("double digits") << QDate(2020, 12, 31) << "12/31/2020";
        // An invalid date prints as empty text; the round trip below skips it.
        QTest::newRow("invalid is empty") << QDate() << "";
    }
    void shortDateText() {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(shortDate(date), text);
        // Only valid dates are parsed back, and they must give the same date.
        if (date.isValid())
            QCOMPARE(parseShortDate(text), date);
    }

    void parseTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("padded") << "03/09/2007" << QDate(2007, 3, 9);
        // With two-digit years, 07 reads as 2007 and 85 as 1985.
        QTest::newRow("two-digit year") << "3/9/07" << QDate(2007, 3, 9);
        QTest::newRow("two-digit year last century") << "3/9/85" << QDate(1985, 3, 9);
        QTest::newRow("no such day") << "2/30/2007" << QDate();
        // The short parser refuses ISO text.
        QTest::newRow("iso is not short") << "2007-03-09" << QDate();
        QTest::newRow("garbage") << "soon" << QDate();
    }
    void parseTyped() {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QCOMPARE(parseShortDate(typed), date);
    }

    void storedText_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("padded") << QDate(2007, 2, 1) << "2007-02-01";
        // Years below 1000 are not padded to four digits.
        QTest::newRow("year below 1000") << QDate(999, 3, 9) << "999-03-09";
    }
    void storedText() {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(isoDate(date), text);
        QCOMPARE(parseStoredDate(text), date);
        // A midnight time after the date is read as well.
        QCOMPARE(parseStoredDate(text + " 00:00:00"), date);
    }

    void storedTextForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("date and time") << "2007-02-01T10:30:00" << QDate(2007, 2, 1);
        QTest::newRow("no such day") << "2007-02-30" << QDate();
        QTest::newRow("month 13") << "2007-13-01" << QDate();
        // An unpadded month and day are accepted, and so is a leading blank; trailing text is not.
        QTest::newRow("unpadded") << "2007-2-1" << QDate(2007, 2, 1);
        QTest::newRow("leading blank") << " 2007-02-01" << QDate(2007, 2, 1);
        QTest::newRow("trailing text") << "2007-02-01x" << QDate();
        // Negative years parse too.
        QTest::newRow("negative year") << "-44-03-15" << QDate(-44, 3, 15);
        QTest::newRow("empty") << "" << QDate();
    }
    void storedTextForms() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(parseStoredDate(text), date);
    }

    void numbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("money");
        QTest::newRow("zero") << 0.0 << "0.00"
                              << "$0.00";
        QTest::newRow("thousands") << 1234.5 << "1,234.50"
                                   << "$1,234.50";
        // The .125 rounds away from zero to .13.
        QTest::newRow("millions") << 1234567.125 << "1,234,567.13"
                                  << "$1,234,567.13";
        // Beyond the range kept exactly: shown as it is, not cut to the
        // range's edge.
        QTest::newRow("trillions") << 9999999999999.0 << "9,999,999,999,999.00"
                                   << "$9,999,999,999,999.00";
        QTest::newRow("negative") << -12.5 << "-12.50"
                                  << "-$12.50";
        // Rounded as the decimal that was stored, half away from zero.
        QTest::newRow("half of a cent") << 90.115 << "90.12"
                                        << "$90.12";
        // 1.005 is slightly less than 1.005 as a double, yet it must show as 1.01.
        QTest::newRow("binary below half") << 1.005 << "1.01"
                                           << "$1.01";
        // The minus sign comes before the dollar sign.
        QTest::newRow("negative half") << -0.125 << "-0.13"
                                       << "-$0.13";
    }
    void numbers() {
        QFETCH(double, value);
        QFETCH(QString, hours);
        QFETCH(QString, money);
        QCOMPARE(formatHours(value), hours);
        QCOMPARE(formatMoney(value), money);
    }
};

// These tests need only a core application, no GUI.
QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
