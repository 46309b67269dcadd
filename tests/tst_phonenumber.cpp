// The stored form of a phone number, shared by the phone boxes and the
// import: the shapes people and spreadsheets write, read strictly (a phone
// number or nothing) and leniently (a value written elsewhere, shown in a
// box).

#include "store/phonenumber.h"

#include <QtTest>

using namespace qf;

// Each row gives a text, its strict reading and its lenient reading; an empty result means no
// number.
class TestPhoneNumber : public QObject {
    Q_OBJECT
private slots:
    void storedForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("strict");
        QTest::addColumn<QString>("lenient");
        // Already-stored forms, with or without area code, come back unchanged from both readings.
        QTest::newRow("stored") << "(217)555-0101"
                                << "(217)555-0101"
                                << "(217)555-0101";
        QTest::newRow("stored without area code") << "(   )555-0101"
                                                  << "(   )555-0101"
                                                  << "(   )555-0101";
        // Strict reading accepts blanks, dashes, points, parentheses and a leading +1 around 7, 10
        // or 11 digits, and writes the result in the (AAA)EEE-NNNN form.
        QTest::newRow("spreadsheet") << "(217) 555-0101"
                                     << "(217)555-0101"
                                     << "(217)555-0101";
        QTest::newRow("dashes") << "217-555-0101"
                                << "(217)555-0101"
                                << "(217)555-0101";
        QTest::newRow("points") << "217.555.0101"
                                << "(217)555-0101"
                                << "(217)555-0101";
        QTest::newRow("country code") << "+1 217 555 0101"
                                      << "(217)555-0101"
                                      << "(217)555-0101";
        QTest::newRow("ten digits") << "2175550101"
                                    << "(217)555-0101"
                                    << "(217)555-0101";
        QTest::newRow("seven digits") << "555-0101"
                                      << "(   )555-0101"
                                      << "(   )555-0101";
        // Strict reading refuses eight digits. Lenient reading puts 55501010 right-aligned into
        // ten places: "  5", then "550", then "1010".
        QTest::newRow("eight digits") << "555-01010"
                                      << ""
                                      << "(  5)550-1010";
        // Eleven digits not starting with 1 fail strictly; leniently the last ten are kept.
        QTest::newRow("eleven digits not from 1") << "22175550101"
                                                  << ""
                                                  << "(217)555-0101";
        // Words make strict reading fail, while lenient reading takes the seven digits.
        QTest::newRow("words") << "call 555-0101"
                               << ""
                               << "(   )555-0101";
        // Text already in the boxed shape is kept as it is by lenient reading, even with blank
        // places.
        QTest::newRow("half typed in a box") << "(217)555-01  "
                                             << ""
                                             << "(217)555-01  ";
        // An empty box shape holds no digits, so both readings give empty text.
        QTest::newRow("no digits") << "(   )   -    "
                                   << ""
                                   << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // Only the digits 0 to 9 are taken.
        QTest::newRow("other digits") << "(217)555-٠١٠١"
                                      << ""
                                      << "(   ) 21-7555";
    }
    void storedForm() {
        QFETCH(QString, text);
        QFETCH(QString, strict);
        QFETCH(QString, lenient);
        // Without a second argument storedPhoneNumber reads strictly.
        QCOMPARE(storedPhoneNumber(text), strict);
        QCOMPARE(storedPhoneNumber(text, PhoneReading::Lenient), lenient);
    }
};

// Runs the slots with a non-GUI application object.
QTEST_GUILESS_MAIN(TestPhoneNumber)
#include "tst_phonenumber.moc"
