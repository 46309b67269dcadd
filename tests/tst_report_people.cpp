// The names and addresses and attendance builders on a small chapter:
// the people each choice of group and filter lists (read from the rows the
// statement returns), the titles, the refused choices, the layout each
// action uses, the activity lists and the attendees' notes.

#include "peoplefixture.h"
#include "reports/attendancereport.h"
#include "reports/layoutcatalogue.h"
#include "reports/namesaddresses.h"

#include <QtTest>

using namespace qf;
using namespace qf::reports;
using qf::test::Chapter;

namespace {

// WholeName is read from each row in the order the report holds its rows, so every expected list
// in these rows also checks the order the report's statement sorted them into.
QStringList names(const ReportData& d) {
    QStringList out;
    for (int r = 0; r < d.rows.size(); ++r)
        out << d.value(r, "WholeName").toString();
    return out;
}

// "members certified active" etc. turned into a choice: the group, then
// words for the member type, activity and contact types.
PeopleChoice choiceOf(int group, const QStringList& words, const QStringList& selected = {},
                      const QString& minimum = {}) {
    // Each word below only switches a field on or sets a value. A word that none of the checks
    // match leaves the choice as it was, and when two activity words appear, the later one wins.
    PeopleChoice c;
    c.group = group;
    for (const QString& w : words) {
        if (w == "address")
            c.address = true;
        if (w == "city")
            c.city = true;
        if (w == "email")
            c.email = true;
        if (w == "phone")
            c.phone = true;
        if (w == "prefix")
            c.prefix = true;
        if (w == "training")
            c.training = true;
        if (w == "classes")
            c.classes = true;
        if (w == "trips")
            c.trips = true;
        if (w == "events")
            c.events = true;
        if (w == "all")
            c.allContacts = true;
        // indexOf gives -1 for a word not in memberTypeItems(), and t > 0 also skips entry 0. So
        // only a later entry sets memberType, to its position in that list; words such as
        // "Certified" or "Member Left Chapter" are meant to land here.
        const int t = memberTypeItems().indexOf(w);
        if (t > 0)
            c.memberType = t;
        // The activity words are matched with their capitals, so "Active" sets ActiveMembers but
        // "active" would pass through unnoticed.
        if (w == "Active")
            c.activity = ActiveMembers;
        if (w == "Inactive")
            c.activity = InactiveMembers;
    }
    // selected and minimum are stored as given, unchecked, so refused() can hand a blank, decimal
    // or wordy minimum straight to buildPeopleReport and see what it makes of it.
    c.selected = selected;
    c.minimum = minimum;
    return c;
}

} // namespace

// initTestCase_data() is QtTest's hook for global data, filled here by qf::test::engineRows(), so
// every test function and each of its data rows runs once for every global row it adds.
class TestReportPeople : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    // A fresh chapter is built and seeded before every test function and data row. Changes such as
    // the Email value overwritten in mailSplitsAddressesAndNames therefore never reach the next
    // row.
    void init() {
        chapter = std::make_unique<Chapter>(qf::test::Rules::None);
        qf::test::seedPeopleChapter(*chapter);
    }
    // Drops the chapter after each row; init() builds the next one from scratch.
    void cleanup() { chapter.reset(); }

    void listed_data();
    void listed();
    void refused_data();
    void refused();
    void layoutOfEachAction_data();
    void layoutOfEachAction();
    void mailSplitsAddressesAndNames();
    void activityLists_data();
    void activityLists();
    void attendees_data();
    void attendees();
    void attendanceRefusals();

private:
    // Owned here, created in init() and released in cleanup(); the tests reach its data module
    // through chapter->dm.
    std::unique_ptr<Chapter> chapter;
};

// Each row gives a group, the choice words, the selected interests or expertises with their
// minimum text, and the names and title the report must give. The title is the group's heading
// followed by each filter clause as its own paragraph after a blank line.
void TestReportPeople::listed_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("title");
    // The members' heading ends with the abbreviation "QFC" that listed() passes to
    // buildPeopleReport.
    const QString m = "Members of the QFC";
    QTest::newRow("members, all") << int(Members) << QStringList{} << QStringList{} << ""
                                  << QStringList{"Cy Adams", "Ann Lee", "Bo Ray"} << m;
    QTest::newRow("active") << int(Members) << QStringList{"Active"} << QStringList{} << ""
                            << QStringList{"Cy Adams", "Ann Lee"}
                            << m + "\n\nWho Were Active in the Last Year";
    // Bo Ray has no left flag stored, and is still listed among the inactive members rather than
    // dropped.
    QTest::newRow("inactive, a missing left flag counts as not left")
        << int(Members) << QStringList{"Inactive"} << QStringList{} << "" << QStringList{"Bo Ray"}
        << m + "\n\nWho Were Not Active in the Last Year";
    QTest::newRow("certified and active")
        << int(Members) << QStringList{"Certified", "Active"} << QStringList{} << ""
        << QStringList{"Ann Lee"} << m + "\n\nWho Were Active in the Last Year and are Certified";
    QTest::newRow("not graduated")
        << int(Members) << QStringList{"Not Graduated"} << QStringList{} << ""
        << QStringList{"Bo Ray"} << m + "\n\nThat Have Not Graduated";
    QTest::newRow("graduated, inactive")
        << int(Members) << QStringList{"Graduated", "Inactive"} << QStringList{} << ""
        << QStringList{} << m + "\n\nWho Were Not Active in the Last Year and Have Graduated";
    // With a left-chapter type the activity word is ignored: the title carries only the
    // left-chapter clause, and Di Fox, absent from every other member row, is the one listed.
    QTest::newRow("left the chapter, active falls back to all")
        << int(Members) << QStringList{"Member Left Chapter", "Active"} << QStringList{} << ""
        << QStringList{"Di Fox"} << m + "\n\nWho Have Left the Chapter";
    // As with the left-chapter row, Active is given but the title names only the fee clause, and
    // the list is just the one member who paid.
    QTest::newRow("fee paid") << int(Members) << QStringList{"Membership Fee Paid", "Active"}
                              << QStringList{} << "" << QStringList{"Ann Lee"}
                              << m + "\n\nWho Have Paid the Membership Fee";
    // The minimum arrives as text, and the apostrophe in the interest name comes through into the
    // title unchanged.
    QTest::newRow("interest with an apostrophe")
        << int(Members) << QStringList{} << QStringList{"Kids' Programs"} << "3"
        << QStringList{"Ann Lee"} << m + "\n\nWith a Minimum Interest of 3 in Kids' Programs";
    // The minimum " 2 " has blanks around it that are accepted and left out of the title. A member
    // who meets both interests still appears once, so the three names are each listed a single
    // time.
    QTest::newRow("either interest, each member once")
        << int(Members) << QStringList{} << QStringList{"Kids' Programs", "Birds"} << " 2 "
        << QStringList{"Cy Adams", "Ann Lee", "Bo Ray"}
        << m + "\n\nWith a Minimum Interest of 2 in Kids' Programs or Birds";
    // When both interests and an activity are chosen, the interest clause comes first in the title
    // and the activity clause after it.
    QTest::newRow("interest and activity")
        << int(Members) << QStringList{"Active"} << QStringList{"Kids' Programs"} << "2"
        << QStringList{"Cy Adams", "Ann Lee"}
        << m + "\n\nWith a Minimum Interest of 2 in Kids' Programs\n\nWho Were Active in the "
               "Last Year";
    // A level of 0 meets a minimum of 0, so the level is compared as at least the minimum, not
    // above it.
    QTest::newRow("level 0 counts at minimum 0")
        << int(Members) << QStringList{} << QStringList{"Ponds"} << "0" << QStringList{"Bo Ray"}
        << m + "\n\nWith a Minimum Interest of 0 in Ponds";
    // With six interests the title names the first four in the order given, joined by " or ", and
    // then " or ...." stands for the rest.
    QTest::newRow("six interests: the title names four")
        << int(Members) << QStringList{} << QStringList{"A", "B", "Birds", "C", "D", "E"} << "5"
        << QStringList{"Bo Ray"}
        << m + "\n\nWith a Minimum Interest of 5 in A or B or Birds or C or ....";

    // Contacts have their own heading; the contact-type clauses below start with "Contact for".
    const QString k = "Contacts of the QFC";
    // No contact type and no expertise means every contact is listed and the title is the heading
    // alone.
    QTest::newRow("contacts, no type")
        << int(Contacts) << QStringList{} << QStringList{} << ""
        << QStringList{"Eve Hart", "Gus Ink", "Hal Jay", "Ivy Kim"} << k;
    QTest::newRow("volunteer events")
        << int(Contacts) << QStringList{"events"} << QStringList{} << "" << QStringList{"Eve Hart"}
        << k + "\n\nContact for Volunteer Events";
    // Two contact types are joined with ", " as "Classes, Field Trips", and the expertise clause
    // is placed before the contact-type clause.
    QTest::newRow("classes or trips with either expertise at 3")
        << int(Contacts) << QStringList{"classes", "trips"} << QStringList{"Botany", "Geology"}
        << "3" << QStringList{"Eve Hart", "Gus Ink"}
        << k + "\n\nWith a Minimum Expertise of 3 in Botany or Geology\n\nContact for Classes, "
               "Field Trips";
    // "all" lists every contact whatever types are ticked, yet the title still names the Classes
    // type that was ticked beside it.
    QTest::newRow("all contacts overrides the types")
        << int(Contacts) << QStringList{"classes", "all"} << QStringList{} << ""
        << QStringList{"Eve Hart", "Gus Ink", "Hal Jay", "Ivy Kim"}
        << k + "\n\nContact for Classes";
    QTest::newRow("expertise only")
        << int(Contacts) << QStringList{} << QStringList{"Geology"} << "1"
        << QStringList{"Eve Hart", "Gus Ink"} << k + "\n\nWith a Minimum Expertise of 1 in Geology";

    // The phone word changes the columns only; friends take no filter clause, so the title is the
    // heading alone.
    QTest::newRow("friends") << int(Friends) << QStringList{"phone"} << QStringList{} << ""
                             << QStringList{"Jo Lane", "Kay Moss"} << "Friends of the QFC";
    // Newsletter recipients have an empty title, and, as the row name says, they are ordered by
    // postcode, which is why Ann Lee comes before Cy Adams here.
    QTest::newRow("newsletter: friends who want it and active members, by postcode")
        << int(NewsletterRecipients) << QStringList{"phone", "address"} << QStringList{} << ""
        << QStringList{"Ann Lee", "Cy Adams", "Jo Lane"} << "";
    // Applicants keep the order they were entered in, so Max Ode precedes Lu No.
    QTest::newRow("applicants, as entered")
        << int(Applicants) << QStringList{"email"} << QStringList{} << ""
        << QStringList{"Max Ode", "Lu No"} << "Applicants to the QFC";
}

// The empty message is checked first, so a row that fails shows the report's own message rather
// than a confusing mismatch of names.
void TestReportPeople::listed() {
    QFETCH(int, group);
    QFETCH(QStringList, words);
    QFETCH(QStringList, selected);
    QFETCH(QString, minimum);
    QFETCH(QStringList, expected);
    QFETCH(QString, title);
    // "QFC" is the abbreviation each heading ends with, as in "Members of the QFC".
    const PeopleReport r =
        buildPeopleReport(*chapter->dm, choiceOf(group, words, selected, minimum), "QFC");
    QCOMPARE(r.message, QString());
    QCOMPARE(r.outcome, PeopleReport::Ready);
    QCOMPARE(names(r.data), expected);
    QCOMPARE(r.title, title);
}

// Every row selects the interest Birds (see refused()), so a minimum must be given. Blank or
// blanks-only text gives the missing message; a point or comma decimal, a word, or a fragment of a
// condition gives the not-whole message.
void TestReportPeople::refused_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("message");
    QTest::newRow("no minimum") << int(Members) << "" << MinimumMissingMessage;
    // Blanks alone count as no minimum at all, not as a number that fails to parse.
    QTest::newRow("blanks only") << int(Contacts) << "  " << MinimumMissingMessage;
    QTest::newRow("decimal") << int(Members) << "2.5" << MinimumNotWholeMessage;
    QTest::newRow("decimal comma") << int(Contacts) << "2,5" << MinimumNotWholeMessage;
    QTest::newRow("words") << int(Members) << "three" << MinimumNotWholeMessage;
    // Text shaped like part of a condition is still simply not a whole number, and gets the same
    // message as "three".
    QTest::newRow("a statement") << int(Members) << "1) or (1=1" << MinimumNotWholeMessage;
}

// Only the outcome and the message are checked; the data of a refused report is not looked at.
void TestReportPeople::refused() {
    QFETCH(int, group);
    QFETCH(QString, minimum);
    QFETCH(QString, message);
    const PeopleReport r =
        buildPeopleReport(*chapter->dm, choiceOf(group, {}, {"Birds"}, minimum), "QFC");
    QCOMPARE(r.outcome, PeopleReport::Error);
    QCOMPARE(r.message, message);
}

// Each row gives the form peopleReportLayout must name. List forms also give their three field
// columns and column count; card forms, with fields empty, are checked for their phone field
// instead. The last two columns are the label form and name field for labelChoice of the same
// choice.
void TestReportPeople::layoutOfEachAction_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("name");
    // Name alone fills one field and leaves two blank, spreading the names over three columns.
    QTest::newRow("members, name only: three columns")
        << int(Members) << QStringList{} << "TFormQRPeople1" << QStringList{"WholeName", "", ""}
        << 3 << "TFormQRLabelMain"
        << "WholeName";
    // prefix switches the name column to PrefixName; for contacts the organisation fills the
    // second field, with one column.
    QTest::newRow("contacts, name: organisation beside it")
        << int(Contacts) << QStringList{"prefix"} << "TFormQRPeople1"
        << QStringList{"PrefixName", "Organization", ""} << 1 << "TFormQRLabelFriends"
        << "PrefixName";
    // Address and phone fill the second and third fields; a member's phone is HomePhone.
    QTest::newRow("members, address and phone")
        << int(Members) << QStringList{"address", "phone"} << "TFormQRPeople1"
        << QStringList{"WholeName", "Address", "HomePhone"} << 1 << "TFormQRLabelMain"
        << "WholeName";
    // Friends read their phone from Phone, not HomePhone, and carry the organisation beside the
    // name.
    QTest::newRow("friends, phone")
        << int(Friends) << QStringList{"phone"} << "TFormQRPeople1"
        << QStringList{"WholeName", "Organization", "Phone"} << 1 << "TFormQRLabelFriends"
        << "WholeName";
    // Three fields for members move to the card form TFormQRPeople2, while friends with only two
    // fields and newsletter recipients with three use TFormQRPeople3, the card form with the
    // organisation.
    QTest::newRow("members, three fields: cards")
        << int(Members) << QStringList{"address", "city", "email"} << "TFormQRPeople2"
        << QStringList{} << 0 << "TFormQRLabelMain"
        << "WholeName";
    QTest::newRow("friends, two fields: cards with organisation")
        << int(Friends) << QStringList{"address", "city"} << "TFormQRPeople3" << QStringList{} << 0
        << "TFormQRLabelFriends"
        << "WholeName";
    QTest::newRow("newsletter, three fields")
        << int(NewsletterRecipients) << QStringList{"address", "city", "email"} << "TFormQRPeople3"
        << QStringList{} << 0 << "TFormQRLabelFriends"
        << "WholeName";
}

// Both layout calls take the choice by value, and for each one the test checks the form name and
// the params written into a request.
void TestReportPeople::layoutOfEachAction() {
    QFETCH(int, group);
    QFETCH(QStringList, words);
    QFETCH(QString, report);
    QFETCH(QStringList, fields);
    QFETCH(int, columns);
    QFETCH(QString, labels);
    QFETCH(QString, name);
    const PeopleChoice c = choiceOf(group, words);
    ReportRequest request;
    // peopleReportLayout returns the form's name and fills request.params as well.
    QCOMPARE(peopleReportLayout(c, &request), report);
    // Card rows leave fields empty, so this branch checks PhoneField instead: Friends read "Phone"
    // and every other group "HomePhone", the same columns the list rows show as their third field.
    if (!fields.isEmpty()) {
        QCOMPARE(request.params.value(param::Fields).toStringList(), fields);
        QCOMPARE(request.params.value(param::Columns).toInt(), columns);
    } else {
        QCOMPARE(request.params.value(param::PhoneField).toString(),
                 group == Friends ? QString("Phone") : QString("HomePhone"));
    }
    // A fresh request, so params left by the report layout cannot satisfy the label checks by
    // accident.
    ReportRequest labelRequest;
    QCOMPARE(peopleLabelsLayout(labelChoice(c), &labelRequest), labels);
    QCOMPARE(labelRequest.params.value(param::NameField).toString(), name);
    // The label choice lists the address lines and nothing else.
    const PeopleChoice l = labelChoice(c);
    // labelChoice switches address and city on and phone and email off whatever the choice held,
    // but carries prefix over, as the next line checks.
    QVERIFY(l.address && l.city && !l.phone && !l.email);
    QCOMPARE(l.prefix, c.prefix);
}

void TestReportPeople::mailSplitsAddressesAndNames() {
    // emailChoice keeps the group but replaces the column words with email alone, so the prefix
    // and address given here are cleared.
    PeopleChoice c = emailChoice(choiceOf(Members, {"prefix", "address"}));
    QVERIFY(c.email && !c.prefix && !c.address && !c.city && !c.phone);
    // Row 0 of this report is Cy Adams, as the missing names below show.
    PeopleReport r = buildPeopleReport(*chapter->dm, c, "QFC");
    QCOMPARE(r.outcome, PeopleReport::Ready);
    // An address no mail program takes counts as none.
    r.data.rows[0][r.data.columnIndex("Email")] = "cy at example.org";
    // peopleMail walks the rows in order, putting a usable Email into addresses and the WholeName
    // of any other row into missingNames. Cy Adams' broken address and Bo Ray's absent one both
    // land among the names.
    const PeopleMail m = peopleMail(r.data);
    QCOMPARE(m.addresses, QStringList{"ann@example.org"});
    QCOMPARE(m.missingNames, (QStringList{"Cy Adams", "Bo Ray"}));
    // The names are joined with ", " after a fixed lead-in sentence.
    QCOMPARE(missingAddressMessage(m.missingNames),
             QString("The following selected names did not have an email address: Cy Adams, Bo "
                     "Ray"));
}

// sort is handed to attendanceActivities as a number. The rows show classes by name (0), by date
// (2) and by date descending (3), while monthly meetings follow date order whatever the number,
// and 1 turns them around.
void TestReportPeople::activityLists_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("sort");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("classes by name")
        << int(AttendClass) << 0 << QStringList{"Ants 11/5/2025", "Soils 10/1/2025"};
    // Date order puts Soils, on 10/1/2025, before Ants, on 11/5/2025, the reverse of name order.
    QTest::newRow("classes by date")
        << int(AttendClass) << 2 << QStringList{"Soils 10/1/2025", "Ants 11/5/2025"};
    QTest::newRow("classes by date, descending")
        << int(AttendClass) << 3 << QStringList{"Ants 11/5/2025", "Soils 10/1/2025"};
    // Meetings are sorted as dates, not text: 3/14/2008 comes before 1/8/2026 even though "3"
    // sorts after "1" as text.
    QTest::newRow("monthly meetings by date whatever the choice")
        << int(AttendMonthlyMeeting) << 2 << QStringList{"3/14/2008", "1/8/2026"};
    QTest::newRow("monthly meetings descending")
        << int(AttendMonthlyMeeting) << 1 << QStringList{"1/8/2026", "3/14/2008"};
    // Courses are listed by their name alone, with no date after it.
    QTest::newRow("courses") << int(AttendCourse) << 1 << QStringList{"Spring 2026", "Fall 2025"};
    QTest::newRow("board meetings") << int(AttendBoardMeeting) << 0 << QStringList{"2/3/2026"};
}

// The error text is not checked; only the returned success and the list it fills are.
void TestReportPeople::activityLists() {
    QFETCH(int, type);
    QFETCH(int, sort);
    QFETCH(QStringList, expected);
    QStringList list;
    QString error;
    QVERIFY(attendanceActivities(*chapter->dm, type, sort, &list, &error));
    QCOMPARE(list, expected);
}

// Each row names an activity as activityLists() lists it, with the attendees expected, the title
// (date, then name and kind) and the note mailed to them.
void TestReportPeople::attendees_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("note");
    // The closing sentence shared by every note except the course one, which ends with its own.
    const QString wrong = ". If this is incorrect, please contact the record keeper immediately.";
    // Ann Lee, entered twice for Soils, appears once in the list.
    QTest::newRow("class, a member entered twice listed once")
        << int(AttendClass) << "Soils 10/1/2025" << QStringList{"Ann Lee", "Bo Ray"}
        << "10/1/2025 Soils Class Attendees"
        << "You are receiving this email because our records show you attended the class Soils "
           "on 10/1/2025" +
               wrong;
    QTest::newRow("monthly meeting by its date")
        << int(AttendMonthlyMeeting) << "3/14/2008" << QStringList{"Ann Lee", "Bo Ray"}
        << "3/14/2008 Monthly Meeting Attendees"
        << "You are receiving this email because our records show you attended the monthly "
           "meeting on 3/14/2008" +
               wrong;
    QTest::newRow("board meeting")
        << int(AttendBoardMeeting) << "2/3/2026" << QStringList{"Cy Adams"}
        << "2/3/2026 Board Meeting Attendees"
        << "You are receiving this email because our records show you attended the board "
           "meeting on 2/3/2026" +
               wrong;
    // For a course the people are those who joined under it, so both the title and the note read
    // differently and close with their own sentence.
    QTest::newRow("course: who joined under it")
        << int(AttendCourse) << "Fall 2025" << QStringList{"Cy Adams", "Ann Lee"}
        << "Members from the Fall 2025 Course"
        << "You are receiving this email because our records show you joined this chapter under "
           "course Fall 2025. If this is incorrect, please let us know.";
    QTest::newRow("training") << int(AttendTraining) << "Owls 3/10/2026" << QStringList{"Cy Adams"}
                              << "3/10/2026 Owls Advanced Training Attendees"
                              << "You are receiving this email because our records show you "
                                 "attended the advanced training class Owls on 3/10/2026" +
                                     wrong;
    QTest::newRow("field trip") << int(AttendFieldTrip) << "Marsh 4/2/2026"
                                << QStringList{"Cy Adams", "Bo Ray"}
                                << "4/2/2026 Marsh Field Trip Attendees"
                                << "You are receiving this email because our records show you "
                                   "attended the field trip Marsh on 4/2/2026" +
                                       wrong;
    // Di Fox has left the chapter yet is still listed, and the volunteer-event note names the
    // event without a date.
    QTest::newRow("volunteer event, a member who left too")
        << int(AttendVolunteerEvent) << "Cleanup 3/1/2026" << QStringList{"Di Fox", "Ann Lee"}
        << "3/1/2026 Cleanup Volunteer Event Attendees"
        << "You are receiving this email because our records show you worked the volunteer "
           "event Cleanup" +
               wrong;
    // A class nobody attended still gives its title and note with an empty list, not an error
    // message.
    QTest::newRow("class nobody took")
        << int(AttendClass) << "Ants 11/5/2025" << QStringList{} << "11/5/2025 Ants Class Attendees"
        << "You are receiving this email because our records "
           "show you attended the class Ants on 11/5/2025" +
               wrong;
}

void TestReportPeople::attendees() {
    QFETCH(int, type);
    QFETCH(QString, activity);
    QFETCH(QStringList, expected);
    QFETCH(QString, title);
    QFETCH(QString, note);
    AttendanceChoice c;
    c.type = type;
    c.activity = activity;
    // With email asked for, the data must carry an Email column; no phone was asked for, so
    // HomePhone is absent (columnIndex -1).
    c.email = true;
    const AttendanceReport r = buildAttendanceReport(*chapter->dm, c);
    QCOMPARE(r.message, QString());
    QCOMPARE(names(r.data), expected);
    QCOMPARE(r.title, title);
    QCOMPARE(r.note, note);
    QVERIFY(r.data.columnIndex("Email") >= 0);
    QCOMPARE(r.data.columnIndex("HomePhone"), -1);
}

// The checks run in turn on one choice, changing only the field each step needs.
void TestReportPeople::attendanceRefusals() {
    AttendanceChoice c;
    c.activity = "Soils 10/1/2025";
    // A choice without a type is refused with NoActivityTypeMessage, even though the activity
    // named is a real class.
    QCOMPARE(buildAttendanceReport(*chapter->dm, c).message, QString(NoActivityTypeMessage));
    c.type = AttendClass;
    // An unknown class is quoted back in the message, in double quotes.
    c.activity = "Ghost 1/1/2020";
    QCOMPARE(buildAttendanceReport(*chapter->dm, c).message,
             QString("There is no class \"Ghost 1/1/2020\"."));
    c.type = AttendMonthlyMeeting;
    // A meeting date one day off the stored meeting is refused; only the outcome is checked, not
    // the wording.
    c.activity = "3/15/2008";
    QCOMPARE(buildAttendanceReport(*chapter->dm, c).outcome, AttendanceReport::Error);
    // The layouts: three columns for names only, cards above three fields.
    ReportRequest request;
    // A default AttendanceChoice asks for names only, which gives the three-column list form.
    AttendanceChoice n;
    QCOMPARE(attendanceReportLayout(n, &request), QString("TFormQRPeople1"));
    QCOMPARE(request.params.value(param::Columns).toInt(), 3);
    // Three fields switch to the card form. The same request is reused, so the Columns value from
    // the first call is not checked again.
    n.address = n.city = n.phone = true;
    QCOMPARE(attendanceReportLayout(n, &request), QString("TFormQRPeople2"));
    // attendanceBaseName appends " Attendance" to the activity text as given.
    QCOMPARE(attendanceBaseName("3/14/2008"), QString("3/14/2008 Attendance"));
}

// Runs without a GUI application object, since nothing here shows a window.
QTEST_GUILESS_MAIN(TestReportPeople)
#include "tst_report_people.moc"
