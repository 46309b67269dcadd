/*
 * Seeds a small chapter for the names-and-addresses and attendance report tests by writing rows
 * straight into the tables with plain SQL, so no entry rule runs. seedPeopleChapter sends its
 * inserts one after another through peopleSql, which stops the whole test program at the first
 * failing statement. Each lookup table (interests, courses, expertise) is filled before the rows
 * that name it, and each activity table before its participation table. Participation names its
 * activity by text key rather than by id, so every named activity exists by the time its
 * participants are entered.
 */
#pragma once
// A small chapter for the names and addresses and attendance reports:
// members of every standing with interests (one named "Kids' Programs"),
// contacts of every type with expertise levels, friends with and without
// the newsletter, applicants, and activities of each type with their
// attendance (one member entered twice for the same class).

#include "testsupport.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qf::test {

// Uses the chapter's own connection. An error is fatal rather than a test failure, so no report
// ever runs over a half-seeded chapter.
inline void peopleSql(Chapter& c, const QString& statement) {
    QSqlQuery q(c.dm->database());
    if (!q.exec(statement))
        qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
}

// The ids are fixed literals (members 1 to 4, contacts 1 to 4, applications 9 and 10), so the
// function expects empty tables, and a second call writes the same ids again.
inline void seedPeopleChapter(Chapter& c) {
    // The doubled quote is SQL's escape for a single quote, so the stored interest is Kids'
    // Programs, a name with an apostrophe.
    peopleSql(c, "INSERT INTO Interests (InterestID, Interest) VALUES (1, 'Kids'' Programs'), "
                 "(2, 'Birds'), (3, 'Ponds')");
    // Members and Classes name a course by this text, not by CourseID.
    peopleSql(c, "INSERT INTO Courses (CourseID, Course, CourseDate) VALUES "
                 "(1, 'Fall 2025', '2025-09-15'), (2, 'Spring 2026', '2026-02-20')");
    // MemberID, first, last, Active, Graduated, Certified, MemberLeft, MemberPaid, email, zip
    peopleSql(c,
              "INSERT INTO Members (MemberID, Prefix, FirstName, LastName, ReverseName, WholeName, "
              "PrefixName, Address, City, State, ZipCode, CityStateZip, HomePhone, Email, Race, "
              "Gender, Education, Active, Graduated, Certified, MemberLeft, MemberPaid, Course) "
              "VALUES "
              "(1, 'Dr.', 'Ann', 'Lee', 'Lee, Ann', 'Ann Lee', 'Dr. Ann Lee', '12 Oak St', "
              "'Riverton', 'OR', '97201', 'Riverton, OR 97201', '555-0101', 'ann@example.org', "
              "'U', 'U', 'U', 1, 1, 1, 0, 1, 'Fall 2025'), "
              "(2, NULL, 'Bo', 'Ray', 'Ray, Bo', 'Bo Ray', 'Bo Ray', '3 Elm Rd', 'Salem', 'OR', "
              "'97301', 'Salem, OR 97301', NULL, NULL, 'U', 'U', 'U', 0, 0, 0, NULL, 0, "
              "'Spring 2026'), "
              "(3, NULL, 'Cy', 'Adams', 'Adams, Cy', 'Cy Adams', 'Cy Adams', '9 Fir Ln', "
              "'Riverton', 'OR', '97250', 'Riverton, OR 97250', NULL, 'cy@example.org', 'U', "
              "'U', 'U', 1, 1, 0, 0, NULL, 'Fall 2025'), "
              "(4, NULL, 'Di', 'Fox', 'Fox, Di', 'Di Fox', 'Di Fox', NULL, NULL, NULL, '97000', "
              "NULL, NULL, 'di@example.org', 'U', 'U', 'U', 1, 0, 0, 1, 0, NULL)");
    // Levels name the interest by text. Bo's Ponds row has level 0, and Di has no interest rows at
    // all.
    peopleSql(c, "INSERT INTO InterestLevels (MemberID, Interest, InterestLevel) VALUES "
                 "(1, 'Kids'' Programs', 4), (1, 'Birds', 2), (2, 'Birds', 5), "
                 "(3, 'Kids'' Programs', 2), (2, 'Ponds', 0)");
    peopleSql(c, "INSERT INTO ContactExpertise (ExpertiseID, Expertise) VALUES (1, 'Botany'), "
                 "(2, 'Geology')");
    // Eve is flagged for Volunteer and Class, Gus for FieldTrip, Hal for Training, and Ivy has
    // NULL in all four flags.
    peopleSql(c, "INSERT INTO Contacts (ContactID, FirstName, LastName, ReverseName, WholeName, "
                 "PrefixName, Organization, Email, Volunteer, Training, Class, FieldTrip) VALUES "
                 "(1, 'Eve', 'Hart', 'Hart, Eve', 'Eve Hart', 'Eve Hart', 'State Parks', "
                 "'eve@example.org', 1, 0, 1, 0), "
                 "(2, 'Gus', 'Ink', 'Ink, Gus', 'Gus Ink', 'Gus Ink', 'Rock Club', NULL, 0, 0, 0, "
                 "1), "
                 "(3, 'Hal', 'Jay', 'Jay, Hal', 'Hal Jay', 'Hal Jay', NULL, NULL, 0, 1, 0, 0), "
                 "(4, 'Ivy', 'Kim', 'Kim, Ivy', 'Ivy Kim', 'Ivy Kim', NULL, NULL, NULL, NULL, "
                 "NULL, NULL)");
    // Ivy has no expertise rows, while Eve has two.
    peopleSql(c, "INSERT INTO ContactExpertiseLevels (ContactID, Expertise, ExpertiseLevel) "
                 "VALUES (1, 'Botany', 3), (1, 'Geology', 1), (2, 'Geology', 4), (3, 'Botany', 5)");
    // Kay has no newsletter and no email; Jo has both.
    peopleSql(c, "INSERT INTO Friends (FriendID, FirstName, LastName, ReverseName, WholeName, "
                 "PrefixName, Organization, Address, CityStateZip, ZipCode, Phone, Email, "
                 "Newsletter) VALUES "
                 "(1, 'Kay', 'Moss', 'Moss, Kay', 'Kay Moss', 'Kay Moss', 'Garden Co', '1 A St', "
                 "'Salem, OR 97302', '97302', '555-0202', NULL, 0), "
                 "(2, 'Jo', 'Lane', 'Lane, Jo', 'Jo Lane', 'Jo Lane', NULL, '2 B St', "
                 "'Salem, OR 97300', '97300', NULL, 'jo@example.org', 1)");
    // The rows are inserted with id 10 before id 9, so insertion order and ApplicationID order
    // differ.
    peopleSql(c, "INSERT INTO Applications (ApplicationID, FirstName, LastName, ReverseName, "
                 "WholeName, PrefixName) VALUES (10, 'Max', 'Ode', 'Ode, Max', 'Max Ode', "
                 "'Max Ode'), (9, 'Lu', 'No', 'No, Lu', 'Lu No', 'Lu No')");
    // Activities: a class Ann took twice over (entered twice) and Bo took,
    // a second class, a training, a trip, an event and the two meetings.
    peopleSql(c, "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
                 "('Fall 2025', 'Soils 10/1/2025', 'Soils', '2025-10-01', 3), "
                 "('Fall 2025', 'Ants 11/5/2025', 'Ants', '2025-11-05', 2)");
    // Ann's two identical Soils rows are the duplicate entry; the Ants class has no participants.
    peopleSql(c, "INSERT INTO ClassParticipation (MemberID, Class) VALUES "
                 "(1, 'Soils 10/1/2025'), (1, 'Soils 10/1/2025'), (2, 'Soils 10/1/2025')");
    peopleSql(c, "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate) VALUES "
                 "('Owls 3/10/2026', 'Owls', '2026-03-10')");
    peopleSql(c, "INSERT INTO AdvancedTrainingParticipation (MemberID, Training) VALUES "
                 "(3, 'Owls 3/10/2026')");
    peopleSql(c, "INSERT INTO FieldTrips (Trip, TripName, TripDate) VALUES "
                 "('Marsh 4/2/2026', 'Marsh', '2026-04-02')");
    peopleSql(c, "INSERT INTO FieldTripParticipation (MemberID, Trip) VALUES "
                 "(2, 'Marsh 4/2/2026'), (3, 'Marsh 4/2/2026')");
    peopleSql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd, EventType) "
                 "VALUES ('Cleanup 3/1/2026', 'Cleanup', '2026-03-01', '2026-04-30', 'Misc')");
    // Ann has two rows on different days of the same event, 2 hours each, 4 hours in all; Di has
    // one row of 1 hour.
    peopleSql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, "
                 "EventHours) VALUES (1, 'Cleanup 3/1/2026', '2026-03-01', 2), "
                 "(1, 'Cleanup 3/1/2026', '2026-03-02', 2), (4, 'Cleanup 3/1/2026', "
                 "'2026-03-01', 1)");
    // A meeting's key is its date text, and participation names the meeting by that same text.
    peopleSql(c, "INSERT INTO MonthlyMeetings (Meeting) VALUES ('2008-03-14'), ('2026-01-08')");
    peopleSql(c, "INSERT INTO MonthlyMeetingParticipation (MemberID, Meeting) VALUES "
                 "(1, '2008-03-14'), (2, '2008-03-14'), (3, '2026-01-08')");
    // Cy is the only board meeting attendee.
    peopleSql(c, "INSERT INTO BoardMeetings (Meeting) VALUES ('2026-02-03')");
    peopleSql(c, "INSERT INTO BoardMeetingParticipation (MemberID, Meeting) VALUES "
                 "(3, '2026-02-03')");
}

} // namespace qf::test
