/*
 * Applicant screen on TPersonForm. build creates, lays out and binds the controls to
 * TableApplicants and sets up the find box, and showActions fills the state and course lists and
 * loads the remembered applicant. checkDateOrder runs when any date box is left and clears pairs
 * in the wrong order. deleteApplicant replaces the navigator's delete, and Create member turns the
 * applicant into a Members row with interest-level rows, then removes the application.
 */
#include "screens/people/formapps.h"

#include "rules/lookupactions.h"

#include "toolkit/behaviours.h"
#include "toolkit/enteradvance.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/findrow.h"
#include "toolkit/widgets/datebox.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/maskedbox.h"
#include "toolkit/widgets/navigator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qf::gui {

TFormApps::TFormApps(TDataModuleQF& dm, QWidget* parent) : TPersonForm(dm, parent) {
    setObjectName("FormApps");
    build();
    // Only the applicant table is posted on close; courses and states are closed too.
    m_postOnClose = {&dm.TableApplicants};
    m_closeOnClose = {&dm.TableApplicants, &dm.TableCourses, &dm.TableStates};
}

void TFormApps::build() {
    TDataModuleQF& d = dm();
    createPersonControls(d.TableApplicants, "FindApplicant");
    m_course = new QComboBox(this);
    m_course->setObjectName("ComboCourse");
    m_course->setEditable(true);
    // The combo takes typed text but adds nothing to its list and shows no completion popup.
    m_course->setInsertPolicy(QComboBox::NoInsert);
    m_course->setCompleter(nullptr);
    m_received = new DateBox(this);
    m_letterSent = new DateBox(this);
    m_declined = new DateBox(this);
    m_received->setObjectName("DateReceived");
    m_letterSent->setObjectName("DateLetterSent");
    m_declined->setObjectName("DateDeclined");
    for (DateBox* b : {m_received, m_letterSent, m_declined}) {
        // Each date box gets today from the data module's state, and leaving any of them runs the
        // order check.
        b->setTodayFunction([&d] { return d.state.today(); });
        connect(b, &DateBox::exited, this, &TFormApps::checkDateOrder);
    }
    createNotesAndId("LabelApplicationID");

    m_nav = new DbNavigator(d.TableApplicants, {}, this);
    m_nav->setMessages(d.messages());
    // Delete on the navigator goes to deleteApplicant, which asks first and handles an unsaved new
    // applicant.
    m_nav->setDeleteHook([this] { deleteApplicant(); });
    rememberOnNavigation(m_nav, d.TableApplicants, "ApplicationID", true);
    m_create = new QPushButton(QStringLiteral("Create member"), this);
    m_create->setObjectName("ButtonCreateMember");
    m_create->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    connect(m_create, &QPushButton::clicked, this, [this] { ButtonCreateMemberClick(); });

    // Layout: names and address on the left; course, email, phones and the
    // progress dates beside them; notes on the right; find box, navigator
    // and Create member along the bottom.
    QHBoxLayout* body = frameLayout(true);
    FieldColumn a(body), b(body);
    m_person.addNameAndAddress(a);
    a.addStretch();
    b.add("Assigned Course", m_course);
    b.add("Email", m_person.email);
    b.add("Home Phone", m_person.homePhone);
    b.add("Work Phone", m_person.workPhone);
    b.add("Received Date", m_received);
    b.add("Letter Sent", m_letterSent);
    b.add("Declined Date", m_declined);
    b.addStretch();
    // The same list fixes every field at 200 pixels and, after the find box, sets the tab order.
    const QList<QWidget*> fields = {m_person.prefix, m_person.firstName, m_person.lastName,
                                    m_person.suffix, m_person.address,   m_person.city,
                                    m_person.state,  m_person.zipCode,   m_course,
                                    m_person.email,  m_person.homePhone, m_person.workPhone,
                                    m_received,      m_letterSent,       m_declined};
    for (QWidget* w : fields)
        w->setFixedWidth(200);
    auto* notesColumn = new QVBoxLayout;
    notesColumn->setSpacing(2);
    auto* notesLabel = new QLabel(QStringLiteral("Notes"), this);
    notesLabel->setBuddy(m_notes);
    notesColumn->addWidget(notesLabel);
    notesColumn->addWidget(m_notes, 1);
    body->addLayout(notesColumn, 1);

    addFindRow(QStringLiteral("Find Applicant:"), m_nav)->addWidget(m_create);

    // Bindings.
    m_person.bind(*m_binding);
    m_binding->bind(m_course, "Course");
    m_binding->bind(m_received, "ApplicationReceived");
    m_binding->bind(m_letterSent, "LetterSentDate");
    m_binding->bind(m_declined, "DeclinedDate");
    m_binding->bind(m_notes, "Notes");
    m_binding->bindDisplay(m_id, "ApplicationID");
    installMailTo(m_person.email, d.messages());
    installNotesExit(m_notes, d.TableApplicants, m_find);

    // The tab and Enter order is find box, then the fields in list order, then notes.
    QList<QWidget*> order = {m_find};
    order << fields << m_notes;
    chainTabOrder(order);
    for (QWidget* w : order)
        enterAdvance()->install(w);

    setUpFind(d.TableApplicants, "ApplicationID", &d.state.CurrentPersonID, false);
}

void TFormApps::showActions() {
    TDataModuleQF& d = dm();
    d.TableStates.open();
    fillStates(m_person.state, d);
    d.TableCourses.open();
    QStringList courses;
    // Courses are opened only to read their names, skipping null ones, and are closed again at
    // once.
    const int ci = d.TableCourses.fieldIndex("Course");
    for (const Row& r : d.TableCourses.rows())
        if (!r.values.value(ci).isNull())
            courses << r.values.value(ci).toString();
    fillList(m_course, courses);
    d.TableCourses.close();
    d.TableApplicants.open();
    m_find->setNames(queryList(d, "select ReverseName from Applications order by ReverseName"));
    // Positions on the remembered person before the binding loads, so the controls show that
    // applicant.
    positionOnCurrentPerson(d.TableApplicants, "ApplicationID", Positioning::Person);
    m_binding->load();
}

void TFormApps::checkDateOrder() {
    // The flag makes a call that arrives while a check runs return at once, since the check itself
    // clears fields and moves focus.
    if (m_checkingDates)
        return;
    m_checkingDates = true;
    struct Test {
        DateBox *earlier, *later;
        const char* message;
        DateBox *emptyA, *emptyB, *focus;
    };
    // Each test fires only when both dates are valid and the later box holds a strictly earlier
    // date; equal dates pass. E.g. received 10 March and letter sent 5 March fail the first test,
    // so both dates are cleared and the received box takes focus.
    const Test tests[] = {
        {m_received, m_letterSent,
         "Application received date cannot be later than the letter sent date!", m_received,
         m_letterSent, m_received},
        {m_received, m_declined,
         "Application received date cannot be later than the declined date!", m_declined,
         m_received, m_received},
        {m_letterSent, m_declined, "Letter sent date cannot be later than the declined date!",
         m_declined, m_letterSent, m_letterSent},
    };
    for (const Test& t : tests) {
        const QDate first = t.earlier->date(), second = t.later->date();
        if (!first.isValid() || !second.isValid() || !(second < first))
            continue;
        messages()->error(QString::fromLatin1(t.message));
        for (DateBox* box : {t.emptyA, t.emptyB}) {
            // Clearing goes through the binding so the table field is emptied; only when that
            // fails is the box emptied directly.
            const QString field = m_binding->fieldOf(box);
            if (!m_binding->clearField(field))
                box->setDate(QDate());
        }
        t.focus->setFocus(Qt::OtherFocusReason);
    }
    m_checkingDates = false;
}

void TFormApps::deleteApplicant() {
    Table& t = dm().TableApplicants;
    // Nothing happens when the table is closed, or empty with no row being edited.
    if (!t.isOpen() || (t.isEmpty() && !t.isEditing()))
        return;
    if (!messages()->confirm(QStringLiteral("Deleting applicant cannot be undone. Delete now?"),
                             ConfirmButtons::YesNo))
        return;
    // In insert state the row exists only in the edit, so cancelling removes it.
    if (t.state() == DataSetState::Insert) {
        // A new applicant is not stored yet: dropping it is the whole delete.
        t.cancel();
    } else {
        // The current row's rowid is taken before the refresh so that the same row is found again
        // afterwards; a negative rowid skips the search and removes the current row.
        const qint64 rowid = t.rows().value(t.recNo()).rowid;
        t.refresh();
        if (rowid < 0 || t.locateRowid(rowid))
            t.remove();
    }
    // Notifying the data source updates the bound controls after either branch.
    DataSource::of(t)->notify();
}

bool TFormApps::ButtonCreateMemberClick() {
    Table& apps = dm().TableApplicants;
    // Returns false with nothing done when the table is closed, no applicant ID is set, or the
    // user declines.
    if (!apps.isOpen() || apps.isNull("ApplicationID"))
        return false;
    if (!messages()->confirm(QStringLiteral("Creating member record will delete application "
                                            "record. Create record now?"),
                             ConfirmButtons::YesNo))
        return false;
    const bool ok = createMember();
    // The data source is notified whatever createMember returned, so the screen shows the
    // applicant table as it ended.
    DataSource::of(apps)->notify();
    return ok;
}

bool TFormApps::createMember() {
    TDataModuleQF& d = dm();
    Table& apps = d.TableApplicants;
    Table& courses = d.TableCourses;
    Table& members = d.TableMembers;
    // The applicant on screen is written first (a new one is not stored
    // yet); when its rules refuse, nothing is converted.
    if (!apps.checkBrowseMode())
        return false;
    // The permission is raised for the conversion, and Cleanup's destructor lowers it again on
    // every return, cancels a pending member edit and closes the tables.
    d.state.AllowInterestLevelInsert = true;
    // Whatever happens below, the permission is lowered again and the
    // tables opened for the conversion are closed.
    struct Cleanup {
        TDataModuleQF& d;
        ~Cleanup() {
            d.state.AllowInterestLevelInsert = false;
            if (d.TableMembers.isEditing())
                d.TableMembers.cancel();
            d.TableInterests.close();
            d.TableInterestLevels.close();
            d.TableCourses.close();
            d.TableMembers.close();
            d.QuerySearch.close();
        }
    } cleanup{d};

    courses.open();
    // A null or empty course gets the course table's last row; the applicant is edited and posted,
    // and a failure at either step stops the conversion.
    if (apps.isNull("Course") || apps.text("Course").isEmpty()) {
        // An applicant without a course joins the latest one.
        if (!courses.isEmpty()) {
            courses.last();
            if (!DataSource::of(apps)->beginEdit(false))
                return false;
            apps.setValue("Course", courses.value("Course"));
            if (!apps.post())
                return false;
        }
    }

    const QVariant id = apps.value("ApplicationID");
    QVariant joined;
    // DateJoined is the CourseDate of the applicant's course when that course is found; otherwise
    // it stays a null QVariant.
    if (!apps.isNull("Course") && courses.locate("Course", apps.value("Course")))
        joined = courses.value("CourseDate");

    members.open();
    if (!members.append())
        return false;
    // The member keeps the application's ID as MemberID; 17 fields are copied, 9 set to null and 6
    // flags set to false.
    members.setValue("MemberID", id);
    for (const char* f : {"Prefix", "FirstName", "LastName", "Suffix", "ReverseName", "WholeName",
                          "PrefixName", "Address", "City", "State", "ZipCode", "CityStateZip",
                          "HomePhone", "WorkPhone", "Email", "Course", "Notes"})
        members.setValue(f, apps.value(f));
    for (const char* f : {"Education", "Race", "Gender", "DateOfBirth", "GraduationDate",
                          "MilestoneLevel", "DateMilestoneReached", "LastActive", "MemberPaid"})
        members.setNull(f);
    for (const char* f :
         {"Graduated", "Active", "Certified", "CurrentWaiver", "MemberLeft", "BackgroundCheck"})
        members.setValue(f, false);
    members.setValue("DateJoined", joined);
    if (!members.post())
        return false; // the member rules said why; the applicant stays
    // The remembered person becomes the new member.
    d.state.CurrentPersonID = id.toInt();

    // One interest-level row per interest, unless the member has some.
    d.state.AllowInterestLevelInsert = true;
    // Interest rows are added only when the member has no InterestLevels rows under that ID.
    const QStringList existing = queryList(
        d, QStringLiteral("select Interest from InterestLevels where MemberID=?"), {id.toInt()});
    if (existing.isEmpty())
        addInterestRowsForMember(d, id);
    // The applicant is now a member: its application row goes, and no
    // other.
    if (apps.isEditing())
        apps.cancel();
    if (apps.value("ApplicationID") != id && !apps.locate("ApplicationID", id))
        return false;
    apps.remove();
    return true;
}

} // namespace qf::gui
