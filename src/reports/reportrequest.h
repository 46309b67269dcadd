#pragma once
// The report request: what a report screen tells a layout before it runs.
// Layouts only read it.

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace qf::reports {

enum class Destination { Preview, File };
// The index of the screens' "File Type" choice.
enum class FileType { Html = 0, Pdf = 1, Rtf = 2, Xls = 3 };
// The screen a shared layout serves.
enum class Origin { NamesAndAddresses, Miscellaneous, Attendance };

struct ReportRequest {
    Destination destination = Destination::Preview;
    FileType fileType = FileType::Rtf;
    QString filePath;
    QString titleText;
    QString datesLine; // empty unless a date range was given
    Origin origin = Origin::NamesAndAddresses;
    // The date the headings print; invalid: today.
    QDate printedOn;
    // Per-layout parameters (field choices, column count, totals, flags).
    QVariantMap params;
};

// The choice's caption ("HTML", "PDF", "RTF", "XLS") and the extension the
// file is written with: the spreadsheet is a real workbook, so "XLS" writes
// ".XLSX".
QString fileTypeCaption(FileType t);
QString fileTypeExtension(FileType t);

} // namespace qf::reports
