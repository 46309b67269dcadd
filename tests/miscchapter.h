/*
 * Fills a small, fixed chapter whose report figures can be traced by hand from the rows below.
 * Everything goes in through plain SQL, one multi-row INSERT per statement, and any failure stops
 * the test at once. Members per course: Basic 2024 has Ann and Di, Basic 2025 has Bo and Cy, and
 * the course 'Empty' has none. Only Ann and Bo are active. Di has left, Cy has no gender and Di
 * has no education. Only Ann is certified, with certification years 2024 and 2025; Di has a 2024
 * row as well.
 */
#pragma once
// A small chapter for the miscellaneous reports and the state report, every
// figure of which can be worked out by hand: four members (one left, one
// without gender), classes with a make-up, trainings, a trip, three
// volunteer events across 2023 to 2025, donations of 2024 to 2026 and a few
// applicants and non-member hours. Rows go in as SQL: the reports only read.

#include "testsupport.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qf::test {

// Statements run unprepared with exec. A failure is fatal and prints the statement and the
// driver's text, so a schema mismatch stops the test instead of leaving a short chapter behind.
inline void sqlOrDie(TDataModuleQF& dm, const QString& statement) {
    QSqlQuery q(dm.database());
    if (!q.exec(statement))
        qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
}

// Worked figures from these rows. Donations total 40 in 2024, 120.5 + 250 = 370.5 in 2025 and 75
// in 2026. Non-member hours for the Cleanup event are 5.5 + 0.1 = 5.6 from 3 volunteers, and the
// Fair's are 2.25 from 1. The Basic 2025 classes hold 2.5 + 3 = 5.5 hours. Cy's Botany 3/1/2025
// row is a make-up for the 2024 Botany class.
inline void fillMiscChapter(TDataModuleQF& dm) {
    // Volunteer hours by member: Ann has 2.3 + 7.8 + 4 = 14.1 event hours and 0.5 + 0.1 + 1 = 1.6
    // travel hours, while Bo has 29.9 + 3 = 32.9 and 1.25. The Survey event runs from 2024-12-20
    // to 2025-01-10. Its two participation dates therefore fall in different years: Bo's 3 hours
    // are in 2024 and Ann's 7.8 are in 2025. The Fair event has NULL miles and acres.
    const QStringList statements = {
        "INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) VALUES "
        "(1, 'Basic 2024', '2024-02-01', 40), (2, 'Basic 2025', '2025-02-01', 42), "
        "(3, 'Empty', '2023-02-01', 30)",
        "INSERT INTO Members (MemberID, FirstName, LastName, WholeName, ReverseName, Gender, Race, "
        "Education, Course, Active, Graduated, GraduationDate, Certified, MilestoneLevel, "
        "DateMilestoneReached, MemberLeft, BackgroundCheck, MemberPaid, CurrentWaiver) VALUES "
        "(1, 'Ann', 'Lee', 'Ann Lee', 'Lee, Ann', 'Female', 'White', 'College', 'Basic 2024', "
        "1, 1, '2024-05-01', 1, 'Bronze', '2025-03-10', 0, 1, 1, 0), "
        "(2, 'Bo', 'Ray', 'Bo Ray', 'Ray, Bo', 'Male', 'Black', 'High School', 'Basic 2025', 1, "
        "1, '2025-06-01', 0, 'None', NULL, 0, 1, 0, 1), "
        "(3, 'Cy', 'Moss', 'Cy Moss', 'Moss, Cy', NULL, 'White', 'College', 'Basic 2025', 0, 0, "
        "NULL, 0, 'None', NULL, 0, 0, 1, 1), "
        "(4, 'Di', 'Fox', 'Di Fox', 'Fox, Di', 'Female', 'Asian', NULL, 'Basic 2024', 0, 1, "
        "NULL, 0, 'None', NULL, 1, 1, 1, 1)",
        "INSERT INTO MemberCertifications (MemberID, Year) VALUES (1, 2024), (1, 2025), (4, 2024)",
        "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
        "('Basic 2025', 'Botany 3/1/2025', 'Botany', '2025-03-01', 2.5), "
        "('Basic 2025', 'Soils 4/1/2025', 'Soils', '2025-04-01', 3), "
        "('Basic 2024', 'Botany 3/1/2024', 'Botany', '2024-03-01', 2.5)",
        "INSERT INTO ClassParticipation (MemberID, Class, Recommend) VALUES "
        "(1, 'Botany 3/1/2025', 'Y'), (2, 'Botany 3/1/2025', 'N'), (3, 'Soils 4/1/2025', NULL), "
        "(1, 'Botany 3/1/2024', 'Y')",
        "INSERT INTO ClassMakeUp (MemberID, MakeUpClass, OriginalClass) VALUES "
        "(3, 'Botany 3/1/2025', 'Botany 3/1/2024')",
        "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate, TrainingHours) VALUES "
        "('Owls 5/1/2025', 'Owls', '2025-05-01', 1.25), ('Bats 6/1/2024', 'Bats', '2024-06-01', 2)",
        "INSERT INTO AdvancedTrainingParticipation (MemberID, Training, Recommend) VALUES "
        "(1, 'Owls 5/1/2025', 'Y'), (2, 'Owls 5/1/2025', 'Y'), (1, 'Bats 6/1/2024', NULL)",
        "INSERT INTO FieldTrips (Trip, TripName, TripDate, TripHours) VALUES "
        "('Marsh 7/1/2024', 'Marsh', '2024-07-01', 4)",
        "INSERT INTO FieldTripParticipation (MemberID, Trip, Recommend) VALUES "
        "(1, 'Marsh 7/1/2024', 'N'), (2, 'Marsh 7/1/2024', NULL)",
        "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd, EventCompleted, "
        "EventType, Miles, Acres, NumberReached, Males, Females, Adults, Juveniles, Asians, "
        "Blacks, Caucasians, Hispanics, Indians) VALUES "
        "('Cleanup 3/10/2025', 'Cleanup', '2025-03-10', '2025-03-12', 'Y', 'Trail', 1.5, 2.25, "
        "10, 4, 6, 7, 3, 1, 2, 5, 1, 1), "
        "('Survey 12/20/2024', 'Survey', '2024-12-20', '2025-01-10', 'N', 'Survey', 0.1, 0.2, "
        "5, 2, 3, 5, 0, 0, 0, 5, 0, 0), "
        "('Fair 8/1/2023', 'Fair', '2023-08-01', '2023-08-01', 'Y', 'Outreach', NULL, NULL, "
        "100, 40, 60, 80, 20, 10, 20, 50, 15, 5)",
        "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
        "TravelHours, Recommend) VALUES "
        "(1, 'Cleanup 3/10/2025', '2025-03-10', 2.3, 0.5, 'Y'), "
        "(2, 'Cleanup 3/10/2025', '2025-03-11', 29.9, 1.25, NULL), "
        "(1, 'Survey 12/20/2024', '2025-01-05', 7.8, 0.1, 'N'), "
        "(2, 'Survey 12/20/2024', '2024-12-20', 3, 0, NULL), "
        "(1, 'Fair 8/1/2023', '2023-08-01', 4, 1, 'Y')",
        "INSERT INTO Friends (FriendID, FirstName, LastName, WholeName, ReverseName, "
        "Organization) VALUES (1, 'Gail', 'Park', 'Gail Park', 'Park, Gail', 'Park Co'), "
        "(2, 'Hal', 'Ng', 'Hal Ng', 'Ng, Hal', NULL)",
        "INSERT INTO Donations (FriendID, Date, DonatedItem, Value) VALUES "
        "(1, '2025-02-01', 'Shovels', 120.5), (2, '2025-11-30', 'Cash', 250), "
        "(1, '2024-05-05', 'Gloves', 40), (2, '2026-01-15', 'Cash', 75)",
        "INSERT INTO Applications (ApplicationID, FirstName, LastName, WholeName, ReverseName, "
        "ApplicationReceived) VALUES (10, 'Ed', 'Roe', 'Ed Roe', 'Roe, Ed', '2025-09-01'), "
        "(11, 'Flo', 'Kim', 'Flo Kim', 'Kim, Flo', '2023-01-15')",
        "INSERT INTO NonMembers (MemberID, Event, EventDate, HoursVolunteers, NumberVolunteers) "
        "VALUES (1, 'Cleanup 3/10/2025', '2025-03-10', 5.5, 2), "
        "(1, 'Fair 8/1/2023', '2023-08-01', 2.25, 1), "
        "(2, 'Cleanup 3/10/2025', '2025-03-11', 0.1, 1)",
    };
    // Statements run in list order with no enclosing transaction.
    for (const QString& s : statements)
        sqlOrDie(dm, s);
}

} // namespace qf::test
