#pragma once
// The program's report layouts by name. Layouts that take parameters are
// built from the request: its params name the field choices, the column
// count, the summary and the member sheet's values.

#include "reports/layout.h"
#include "reports/reportrequest.h"

#include <QString>
#include <QStringList>

namespace qf::reports {

// Keys of ReportRequest::params that layouts read.
namespace param {
// TFormQRPeople1: the fields at 0.00, 2.19 and 4.88 inches (QStringList, the
// name field first; an empty or missing entry prints nothing) and the column
// count (int; default three columns when only the name is shown, else one).
inline constexpr const char* Fields = "fields";
inline constexpr const char* Columns = "columns";
// TFormQRPeople2, TFormQRPeople3, TFormQRLabelMain, TFormQRLabelFriends:
// the name field (default WholeName; PrefixName when "Prefix" is ticked).
inline constexpr const char* NameField = "nameField";
// TFormQRPeople2, TFormQRPeople3: the phone field (default HomePhone; Phone
// for friends).
inline constexpr const char* PhoneField = "phoneField";
// TFormQREventList: whether the summary band prints (bool, default true),
// the member report type (int 0..9; types 1 to 8 hide "Travel Time", types
// 2, 6 and 7 hide "Hours"; default 0 shows both) and the record count that
// "Total Records: " prints (int; default the number of rows).
inline constexpr const char* Summary = "summary";
inline constexpr const char* ReportType = "reportType";
inline constexpr const char* RecordCount = "recordCount";
// TFormQRActivities: the member's values (QVariantMap by column name:
// WholeName, Address, CityStateZip, Course, Graduated, Certified, Active,
// DateJoined, LastActive, CurrentWaiver, BackgroundCheck, MemberPaid) and
// the ten hour figures (QVariantList of doubles: lifetime training, classes,
// field trips, volunteer events, volunteer travel, then the same five for
// the current year).
inline constexpr const char* Member = "member";
inline constexpr const char* Hours = "hours";
} // namespace param

// Every layout name, in catalogue order.
QStringList layoutNames();
bool hasLayout(const QString& name);

// The layout of that name for this request. An unknown name gives a layout
// with an empty name.
Layout layoutFor(const QString& name, const ReportRequest& request);

} // namespace qf::reports
