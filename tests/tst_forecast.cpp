// The recertification forecast on a chapter worked out by hand: who is at
// risk and why, the window's end and the hours still needed, and the report
// read back from its PDF.

#include "statusfixture.h"
#include "testsupport.h"

#include "reports/export_file.h"
#include "reports/forecastreport.h"
#include "status/forecast.h"

#include <QtTest>

using namespace qf;
using namespace qf::status;
using qf::test::StatusFixture;

class TestForecast : public QObject {
    Q_OBJECT

    // Today 3/15/2026, looking 90 days ahead (to 6/13/2026).
    static void chapter(StatusFixture& f) {
        f.dm->state.fixedToday = QDate(2026, 3, 15);
        f.course("Basic", 40);
        auto member = [&](int id, const QString& first, const QString& joined,
                          const QString& graduated, const QStringList& rows) {
            f.member(id, first, "Roe",
                     {{"Course", "Basic"}, {"DateJoined", joined}, {"GraduationDate", graduated}});
            f.activities(id, QStringList{"xfer Classes 2000-01-01 40"} + rows);
        };
        // Certified in 2025, 10 hours so far in 2026.
        member(1, "Ann", "2020-01-10", "2020-02-01",
               {"vol 2025-03-01 40", "train 2025-04-01 8", "vol 2026-02-01 10"});
        // Joined last year: the first certification is due by 5/1/2026
        // (graduation plus 12 months) and the last activity was 6/1/2025.
        member(2, "Bob", "2025-04-01", "2025-05-01", {"vol 2025-06-01 30"});
        // Certified last year and this year already.
        member(
            3, "Cy", "2020-01-10", "2020-02-01",
            {"vol 2025-03-01 40", "train 2025-04-01 8", "vol 2026-01-05 40", "train 2026-02-05 8"});
        // Not certified last year; inactive from 4/2/2026.
        member(4, "Dee", "2018-01-10", "2018-03-01", {"vol 2025-04-01 2"});
        // Inactive already.
        member(5, "Eve", "2018-01-10", "2018-03-01", {"vol 2024-01-01 2"});
        // Inactive from 9/2/2026, beyond the 90 days.
        member(6, "Fay", "2015-01-10", "2015-03-01", {"vol 2025-09-01 2"});
    }

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void atRiskWorkedOutByHand() {
        StatusFixture f;
        chapter(f);
        QString error;
        const std::optional<Forecast> fc = forecastMembers(*f.dm, 90, &error);
        QVERIFY2(fc, qPrintable(error));
        QStringList got;
        for (const ForecastRow& r : fc->members)
            got << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(r.name, isoDate(r.windowEnd), r.volunteerNeeded.text(),
                            r.trainingNeeded.text(), r.risks.join("; "));
        QCOMPARE(got, (QStringList{
                          "Ann Roe|2026-12-31|30.00|8.00|certified last year, short this year",
                          "Bob Roe|2026-05-01|10.00|8.00|first certification due by 5/1/2026; "
                          "inactive from 6/2/2026",
                          "Cy Roe|2026-12-31|0.00|0.00|",
                          "Dee Roe|2026-12-31|40.00|8.00|inactive from 4/2/2026",
                          "Eve Roe|2026-12-31|40.00|8.00|",
                          "Fay Roe|2026-12-31|40.00|8.00|",
                      }));
        QCOMPARE(fc->atRisk(), 3);
        // A shorter look ahead leaves Bob's limit date and inactivity out.
        const std::optional<Forecast> near = forecastMembers(*f.dm, 14, &error);
        QVERIFY(near);
        QCOMPARE(near->members[1].risks, QStringList{});
        QCOMPARE(near->atRisk(), 1);
    }

    void reportReadBack() {
        StatusFixture f;
        chapter(f);
        QString error;
        const std::optional<Forecast> fc = forecastMembers(*f.dm, 90, &error);
        QVERIFY(fc);
        reports::ForecastReport built = reports::buildForecastReport(*f.dm, *fc);
        QVERIFY2(built.ok, qPrintable(built.error));
        built.request.destination = reports::Destination::File;
        built.request.fileType = reports::FileType::Pdf;
        built.request.filePath = f.dir.filePath("forecast.pdf");
        QVERIFY2(reports::exportReport(reports::forecastLayout(built.request), built.data,
                                       built.request, &error),
                 qPrintable(error));
        const QString text =
            qf::test::poppler("pdftotext", {"-layout", built.request.filePath, "-"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(text.contains("Certification Forecast"), qPrintable(text));
        QVERIFY2(text.contains("As of 3/15/2026, looking 90 days ahead: 3 of 6 members at risk"),
                 qPrintable(text));
        const QRegularExpression bob("2\\s+Bob Roe\\s+5/1/2026\\s+10\\.00\\s+8\\.00\\s+first "
                                     "certification");
        QVERIFY2(text.contains(bob), qPrintable(text));
        QVERIFY2(
            text.contains(QRegularExpression("4\\s+Dee Roe\\s+12/31/2026\\s+40\\.00\\s+8\\.00\\s+"
                                             "inactive from 4/2/2026")),
            qPrintable(text));
        // Only the members at risk, by name.
        QVERIFY(text.indexOf("Ann Roe") < text.indexOf("Bob Roe"));
        QVERIFY(!text.contains("Cy Roe") && !text.contains("Eve Roe") && !text.contains("Fay Roe"));
    }
};

QTEST_MAIN(TestForecast)
#include "tst_forecast.moc"
