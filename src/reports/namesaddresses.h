#pragma once
// The names and addresses report: the chapter's applicants, contacts,
// friends, members or newsletter recipients, chosen and filtered as the
// screen's boxes say, as a result set with its title and the layout that
// shows it (list, cards or mailing labels). Every value the user chose is
// bound. Free of widgets, so the screen and the command line share it.

#include "reports/reportdata.h"
#include "reports/reportrequest.h"

#include <QStringList>

namespace qf {
class TDataModuleQF;
}

namespace qf::reports {

enum PeopleGroup { Applicants = 0, Contacts, Friends, Members, NewsletterRecipients };
// "Applicants", "Contacts", "Friends", "Members", "Newsletter Recipients".
const QStringList& peopleGroupItems();
// "All Members", "Not Graduated", "Graduated", "Certified", "Member Left
// Chapter", "Membership Fee Paid".
const QStringList& memberTypeItems();
enum MemberType { AllMemberTypes = 0, NotGraduated, Graduated, Certified, MemberLeft, FeePaid };
// "All Members", "Active", "Inactive".
const QStringList& memberActivityItems();
enum MemberActivity { AllActivity = 0, ActiveMembers, InactiveMembers };

inline constexpr const char* MinimumMissingMessage =
    "Minimum value must be set or selection(s) removed!";
inline constexpr const char* MinimumNotWholeMessage =
    "Minimum value must be a whole number, such as 3!";

// The screen's choices.
struct PeopleChoice {
    int group = -1; // PeopleGroup; -1: none chosen
    // Data fields.
    bool prefix = false, address = false, city = false, email = false, phone = false;
    // Contact types.
    bool training = false, classes = false, trips = false, events = false, allContacts = false;
    int memberType = -1; // MemberType; -1: none chosen
    int activity = -1;   // MemberActivity; -1: none chosen
    // The selected expertise or interests in list order, and the minimum
    // level as typed.
    QStringList selected;
    QString minimum;
};

// 1 (the name) plus one per ticked data field, plus one for contacts and
// friends (their organisation is always listed).
int peopleFieldCount(const PeopleChoice& c);

// The choices "Preview Labels" works with: address and city ticked, phone
// and e-mail cleared. And those of "Email People": only the e-mail ticked.
PeopleChoice labelChoice(PeopleChoice c);
PeopleChoice emailChoice(PeopleChoice c);
// "Member Left Chapter" lists everyone who left, active or not: the
// activity falls back to "All Members".
PeopleChoice normalised(PeopleChoice c);

// The statement built from the choices, with its bound values and title.
struct PeopleStatement {
    QString sql;
    QVariantList binds;
    QString title;
};

struct PeopleReport {
    enum Outcome { Ready, Error } outcome = Error;
    QString message; // why not Ready
    ReportData data;
    QString title;
};

// Checks the choices (a group; a minimum level when something is
// selected, a whole number) and builds the statement; false with the
// message to show when the choices are refused.
bool peopleStatement(const PeopleChoice& c, const QString& abbrev, PeopleStatement* out,
                     QString* message);

// Runs the statement: the listed people with their columns. abbrev is the
// chapter's abbreviation of the titles.
PeopleReport buildPeopleReport(TDataModuleQF& dm, const PeopleChoice& c, const QString& abbrev);

// The layout of "Preview Report" (the list in one or three columns, or
// cards) and of "Preview Labels", with their parameters set in *request.
QString peopleReportLayout(const PeopleChoice& c, ReportRequest* request);
QString peopleLabelsLayout(const PeopleChoice& c, ReportRequest* request);
// The list (TFormQRPeople1) or the cards, whatever the field count.
QString peopleListLayout(const PeopleChoice& c, ReportRequest* request);
QString peopleCardsLayout(const PeopleChoice& c, ReportRequest* request);

// The mail to the listed people: the addresses of those who have one, and
// the names of those who have none (or an address no mail program takes).
struct PeopleMail {
    QStringList addresses;
    QStringList missingNames;
};
PeopleMail peopleMail(const ReportData& data);
// "The following selected names did not have an email address: " + names.
QString missingAddressMessage(const QStringList& names);

// The e-mail of an exported report.
QString peopleReportSubject(const QString& group);
QString peopleReportBody(const QString& group);

} // namespace qf::reports
