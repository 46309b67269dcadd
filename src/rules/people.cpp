// Record rules of the person tables: applicants, members, contacts, friends,
// and the donations and non-member rows that hang off them. They number new
// people, require first and last names, derive the name and address fields,
// fill defaults, refuse a second person of the same name and carry a changed
// member or contact name into every column that names that person.

#include "rules/names.h"
#include "rules/recordrules.h"
#include "rules/ruleutil.h"

#include <memory>

namespace qf::rules {

namespace {

// What the person rules remember between the events of one row. The name a
// row had when its edit began is kept per table, so that a member edit and a
// contact edit can never take each other's name (the program-wide
// NameBeforeEdit is kept up to date as well, for whoever shows it).
struct PersonRuleState {
    QString memberNameBeforeEdit, contactNameBeforeEdit;
    bool memberPostIsInsert = false, contactPostIsInsert = false;
    bool contactInsertOpen = false; // a new contact has been started, not yet written
};
using StatePtr = std::shared_ptr<PersonRuleState>;

const char* const ApplicantExists = "An applicant with this name already exists. Name = ";
const char* const MemberExists = "A member with this name already exists. Name = ";
const char* const ContactExists = "A contact with this name already exists. Name = ";
const char* const FriendExists = "A friend with this name already exists. Name = ";

// The number spaces, as the message of used-up numbers names them.
const char* const SharedSpace = "member and applicant";

void defaultTo(Dataset& ds, const char* column, const QVariant& value) {
    if (ds.isNull(column))
        ds.setValue(column, value);
}

void defaultText(Dataset& ds, const char* column, const QString& value) {
    if (blank(ds.value(column)))
        ds.setValue(column, value);
}

// Applicants ------------------------------------------------------------

// When the numbers are used up the row is started without one; writing it
// says why.
void TableApplicantsAfterInsert(TDataModuleQF& dm, Dataset& ds) {
    if (!ds.isNull("ApplicationID"))
        return;
    const int id = nextApplicantOrMemberId(dm);
    if (numberLeft(id))
        assignNumber(dm, ds, "ApplicationID", id, SharedSpace);
}

void TableApplicantsBeforePost(TDataModuleQF& dm, Dataset& ds) {
    // A number emptied after the row was started is drawn again rather than
    // stored as no number at all.
    if (ds.isNull("ApplicationID"))
        assignNumber(dm, ds, "ApplicationID", nextApplicantOrMemberId(dm), SharedSpace);
    requireNames(dm, ds);
    setDerivedNames(ds, false);
    setAddressLine(dm, ds);
    checkNumbers(dm, ds, "ApplicationID", "Applications", "applicant", "Members", "MemberID",
                 "member");
    checkDuplicateNames(
        dm, ds.text("WholeName"), ds.value("ApplicationID"),
        {{"Applications", "ApplicationID", ApplicantExists}, {"Members", "MemberID", MemberExists}},
        formerNumber(ds, "ApplicationID"));
}

// Members ---------------------------------------------------------------

void TableMembersAfterInsert(TDataModuleQF& dm, PersonRuleState& st) {
    st.memberNameBeforeEdit.clear();
    dm.state.NameBeforeEdit = QString("");
}

void TableMembersBeforeEdit(TDataModuleQF& dm, PersonRuleState& st, Dataset& ds) {
    st.memberNameBeforeEdit = ds.isNull("WholeName") ? QString("") : ds.text("WholeName");
    dm.state.NameBeforeEdit = st.memberNameBeforeEdit;
}

void memberDefaults(Dataset& ds) {
    defaultText(ds, "Race", "Unknown");
    defaultText(ds, "Gender", "Unknown");
    defaultText(ds, "Education", "Unknown");
    defaultText(ds, "MilestoneLevel", "0");
    for (const char* flag : {"Active", "Graduated", "Certified", "CurrentWaiver"})
        defaultTo(ds, flag, false);
}

void TableMembersBeforePost(TDataModuleQF& dm, PersonRuleState& st, Dataset& ds) {
    st.memberPostIsInsert = ds.state() == DataSetState::Insert;
    if (ds.isNull("MemberID"))
        assignNumber(dm, ds, "MemberID", nextApplicantOrMemberId(dm), SharedSpace);
    requireNames(dm, ds);
    memberDefaults(ds);
    setDerivedNames(ds, false);
    setAddressLine(dm, ds);
    // A member may be given another free number; the rows that hang off the
    // member follow it through the database's cascades.
    checkNumbers(dm, ds, "MemberID", "Members", "member", "Applications", "ApplicationID",
                 "applicant");
    checkDuplicateNames(
        dm, ds.text("WholeName"), ds.value("MemberID"),
        {{"Members", "MemberID", MemberExists}, {"Applications", "ApplicationID", ApplicantExists}},
        formerNumber(ds, "MemberID"));
}

// A change of letter case alone counts as a new name, so that the columns
// naming the member take the new spelling too.
void TableMembersAfterPost(TDataModuleQF& dm, PersonRuleState& st, Dataset& ds) {
    dm.state.CurrentPersonID = ds.value("MemberID").toInt();
    const QString before = st.memberNameBeforeEdit;
    const QString now = ds.text("WholeName");
    if (st.memberPostIsInsert || before.isEmpty() || now == before)
        return;
    carryRename(dm, memberNameReferences(), before, now);
}

// Contacts --------------------------------------------------------------

void TableContactsAfterInsert(TDataModuleQF& dm, PersonRuleState& st, Dataset& ds) {
    if (ds.isNull("ContactID")) {
        const int id = nextIdentifier(dm, "Contacts", "ContactID");
        if (numberLeft(id))
            assignNumber(dm, ds, "ContactID", id, "contact");
    }
    dm.state.AllowExpertiseLevelInsert = true;
    st.contactInsertOpen = true;
    st.contactNameBeforeEdit.clear();
    dm.state.NameBeforeEdit = QString("");
}

void TableContactsBeforeEdit(TDataModuleQF& dm, PersonRuleState& st, Dataset& ds) {
    st.contactInsertOpen = false;
    st.contactNameBeforeEdit = ds.isNull("WholeName") ? QString("") : ds.text("WholeName");
    dm.state.NameBeforeEdit = st.contactNameBeforeEdit;
}

void TableContactsBeforePost(TDataModuleQF& dm, PersonRuleState& st, Dataset& ds) {
    st.contactPostIsInsert = ds.state() == DataSetState::Insert;
    if (ds.isNull("ContactID"))
        assignNumber(dm, ds, "ContactID", nextIdentifier(dm, "Contacts", "ContactID"), "contact");
    requireNames(dm, ds);
    setDerivedNames(ds, false);
    setAddressLine(dm, ds);
    checkNumber(dm, ds, "ContactID", "Contacts", "contact");
    checkDuplicateName(dm, ds.text("WholeName"), ds.value("ContactID"), "Contacts", "ContactID",
                       ContactExists, formerNumber(ds, "ContactID"));
}

// Gives a newly written contact one unrated row per kind of expertise,
// unless it has some already.
void addExpertiseRows(TDataModuleQF& dm, const QVariant& contactId) {
    QString error;
    const QVariant any =
        scalar(dm.database(), "select Expertise from ContactExpertiseLevels where ContactID = ?",
               {contactId}, &error);
    if (!error.isEmpty())
        refuse(dm, error);
    if (!any.isNull())
        return;
    dm.QueryCommand.execOrAbort(
        "insert into ContactExpertiseLevels (ContactID, Expertise, ExpertiseLevel) "
        "select ?, Expertise, null from ContactExpertise order by Expertise",
        {contactId});
}

void TableContactsAfterPost(TDataModuleQF& dm, PersonRuleState& st, Dataset& ds) {
    const QVariant id = ds.value("ContactID");
    dm.state.CurrentPersonID = id.toInt();
    const QString before = st.contactNameBeforeEdit;
    const QString now = ds.text("WholeName");
    if (!st.contactPostIsInsert && !before.isEmpty() && now != before)
        carryRename(dm, contactNameReferences(), before, now);
    // The expertise rows belong to a new contact only; an edited contact
    // whose rows were removed on purpose does not get them back.
    if (st.contactPostIsInsert) {
        addExpertiseRows(dm, id);
        dm.state.AllowExpertiseLevelInsert = false;
        st.contactInsertOpen = false;
    }
}

// A new contact given up before it was written must not leave expertise
// rows allowed for whatever comes next.
void TableContactsAfterCancel(TDataModuleQF& dm, PersonRuleState& st) {
    if (!st.contactInsertOpen)
        return;
    st.contactInsertOpen = false;
    dm.state.AllowExpertiseLevelInsert = false;
}

// Friends ---------------------------------------------------------------

void TableFriendsAfterInsert(TDataModuleQF& dm, Dataset& ds) {
    if (!ds.isNull("FriendID"))
        return;
    const int id = nextIdentifier(dm, "Friends", "FriendID");
    if (numberLeft(id))
        assignNumber(dm, ds, "FriendID", id, "friend");
}

void TableFriendsBeforePost(TDataModuleQF& dm, Dataset& ds) {
    if (ds.isNull("FriendID"))
        assignNumber(dm, ds, "FriendID", nextIdentifier(dm, "Friends", "FriendID"), "friend");
    requireNames(dm, ds);
    setDerivedNames(ds, true);
    setAddressLine(dm, ds);
    defaultTo(ds, "Newsletter", false);
    checkNumber(dm, ds, "FriendID", "Friends", "friend");
    checkDuplicateName(dm, ds.text("WholeName"), ds.value("FriendID"), "Friends", "FriendID",
                       FriendExists, formerNumber(ds, "FriendID"));
}

// Donations and non-member volunteers ----------------------------------

void TableDonationsBeforePost(Dataset& ds) {
    defaultTo(ds, "Value", 0.0);
}

void TableNonMembersBeforePost(Dataset& ds) {
    defaultTo(ds, "HoursVolunteers", 0.0);
}

} // namespace

void installPersonRules(TDataModuleQF& dm) {
    auto st = std::make_shared<PersonRuleState>();
    TDataModuleQF* m = &dm;

    dm.TableApplicants.afterInsert.add([m](Dataset& ds) { TableApplicantsAfterInsert(*m, ds); });
    dm.TableApplicants.beforePost.add([m](Dataset& ds) { TableApplicantsBeforePost(*m, ds); });

    dm.TableMembers.afterInsert.add([m, st](Dataset&) { TableMembersAfterInsert(*m, *st); });
    dm.TableMembers.beforeEdit.add([m, st](Dataset& ds) { TableMembersBeforeEdit(*m, *st, ds); });
    dm.TableMembers.beforePost.add([m, st](Dataset& ds) { TableMembersBeforePost(*m, *st, ds); });
    dm.TableMembers.afterPost.add([m, st](Dataset& ds) { TableMembersAfterPost(*m, *st, ds); });

    dm.TableContacts.afterInsert.add(
        [m, st](Dataset& ds) { TableContactsAfterInsert(*m, *st, ds); });
    dm.TableContacts.beforeEdit.add([m, st](Dataset& ds) { TableContactsBeforeEdit(*m, *st, ds); });
    dm.TableContacts.beforePost.add([m, st](Dataset& ds) { TableContactsBeforePost(*m, *st, ds); });
    dm.TableContacts.afterPost.add([m, st](Dataset& ds) { TableContactsAfterPost(*m, *st, ds); });
    dm.TableContacts.afterCancel.add([m, st](Dataset&) { TableContactsAfterCancel(*m, *st); });

    dm.TableFriends.afterInsert.add([m](Dataset& ds) { TableFriendsAfterInsert(*m, ds); });
    dm.TableFriends.beforePost.add([m](Dataset& ds) { TableFriendsBeforePost(*m, ds); });

    dm.TableDonations.beforePost.add([](Dataset& ds) { TableDonationsBeforePost(ds); });
    dm.TableNonMembers.beforePost.add([](Dataset& ds) { TableNonMembersBeforePost(ds); });
}

} // namespace qf::rules
