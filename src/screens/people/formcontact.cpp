/*
 * Builds and runs the contacts screen on top of TPersonForm. The constructor runs build, which
 * creates the widgets, lays them out, binds them to TableContacts fields and sets the Tab and
 * Enter order, and then lists the tables to post, close and reorder when the screen closes.
 * showActions opens the states, contacts and expertise-level tables, refills the find list and
 * positions on the current person before loading the binding. deleteContact and
 * ButtonResetExpertiseClick write rows directly and raise the data module's AllowExpertiseLevel
 * flags only around their own writes. showActions lowers those flags each time the screen is
 * shown.
 */
#include "screens/people/formcontact.h"

#include "store/query.h"
#include "toolkit/behaviours.h"
#include "toolkit/datagrid.h"
#include "toolkit/enteradvance.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/findrow.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/maskedbox.h"
#include "toolkit/widgets/navigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace qf::gui {

TFormContact::TFormContact(TDataModuleQF& dm, QWidget* parent) : TPersonForm(dm, parent) {
    setObjectName("FormContact");
    build();
    // Only the contacts table is posted on close; the expertise-level table is closed and has its
    // order restored, but it is not posted.
    m_postOnClose = {&dm.TableContacts};
    m_closeOnClose = {&dm.TableContacts, &dm.TableStates, &dm.TableContactExpertiseLevels};
    m_restoreOrderOnClose = {&dm.TableContactExpertiseLevels};
}

void TFormContact::build() {
    TDataModuleQF& d = dm();
    // This runs before everything else in build, because the later steps place, bind and order the
    // m_person boxes and the find box.
    createPersonControls(d.TableContacts, "FindContact");
    m_organization = new QLineEdit(this);
    m_organization->setObjectName("EditOrganization");
    m_class = new QCheckBox(QStringLiteral("Classes"), this);
    m_fieldTrip = new QCheckBox(QStringLiteral("Field Trips"), this);
    m_training = new QCheckBox(QStringLiteral("Advanced Training"), this);
    m_volunteer = new QCheckBox(QStringLiteral("Volunteer Events"), this);
    m_class->setObjectName("CheckClass");
    m_fieldTrip->setObjectName("CheckFieldTrip");
    m_training->setObjectName("CheckTraining");
    m_volunteer->setObjectName("CheckVolunteer");
    // The id label gets the object name passed here; m_notes and m_id are laid out and bound
    // further down.
    createNotesAndId("LabelContactID");

    // The expertise levels of the contact: only the level is typed here.
    m_expertise = new DataGrid(d.TableContactExpertiseLevels,
                               {{"Expertise", 36, "Expertise", true},
                                {"ExpertiseLevel", 14, "Expertise Level", false, true}},
                               this);
    m_expertise->setObjectName("GridExpertise");
    m_expertise->setMessages(d.messages());
    m_expertise->setKeyboard(false);
    m_expertise->setStretchColumn(0);
    installPostOnExit(m_expertise, false);
    // This navigator has no Insert or Delete button, so a contact's set of level rows changes only
    // through Reset Expertise, deleteContact or the guarded table itself.
    m_expertiseNav =
        new DbNavigator(d.TableContactExpertiseLevels,
                        {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                         NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh},
                        this);
    m_expertiseNav->setObjectName("NavigatorExpertise");
    m_expertiseNav->setMessages(d.messages());
    m_reset = new QPushButton(QStringLiteral("Reset Expertise"), this);
    m_reset->setObjectName("ButtonResetExpertise");
    m_reset->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    m_reset->setToolTip(
        QStringLiteral("This resets all expertise levels for the contact to null."));
    connect(m_reset, &QPushButton::clicked, this, &TFormContact::ButtonResetExpertiseClick);

    // The empty button list contrasts with the expertise navigator's explicit list. Delete on this
    // navigator is routed to deleteContact rather than a plain remove.
    m_contactNav = new DbNavigator(d.TableContacts, {}, this);
    m_contactNav->setObjectName("NavigatorContact");
    m_contactNav->setMessages(d.messages());
    m_contactNav->setDeleteHook([this] { deleteContact(); });
    rememberOnNavigation(m_contactNav, d.TableContacts, "ContactID");

    // Layout: names and address on the left; email, phones and the kinds
    // of contact beside them, notes under those; the expertise levels on
    // the right; the find box and the contact navigator along the bottom.
    QHBoxLayout* body = frameLayout(true);
    FieldColumn a(body), b(body);
    m_person.addNameAndAddress(a, m_organization);
    a.addStretch();
    b.add("Email", m_person.email);
    b.add("Home Phone", m_person.homePhone);
    b.add("Work Phone", m_person.workPhone);
    auto* kinds = new QGroupBox(QStringLiteral("Contact for:"), this);
    kinds->setObjectName("GroupContactFor");
    auto* kindsLayout = new QVBoxLayout(kinds);
    kindsLayout->setContentsMargins(8, 4, 8, 6);
    kindsLayout->setSpacing(2);
    for (QCheckBox* c : {m_class, m_fieldTrip, m_training, m_volunteer})
        kindsLayout->addWidget(c);
    b.layout()->addSpacing(6);
    b.addWidget(kinds);
    b.add("Notes", m_notes);
    b.layout()->setStretchFactor(m_notes, 1);
    // The same list is reused for the tab order below, so its order is also the order in which Tab
    // moves through these boxes.
    const QList<QWidget*> fields = {m_person.prefix, m_person.firstName, m_person.lastName,
                                    m_person.suffix, m_organization,     m_person.address,
                                    m_person.city,   m_person.state,     m_person.zipCode,
                                    m_person.email,  m_person.homePhone, m_person.workPhone};
    // The left-hand boxes, the group box and the notes box all share a fixed width of 190. Only
    // the right-hand layout, added with stretch 1, widens with the window.
    for (QWidget* w : fields)
        w->setFixedWidth(190);
    kinds->setFixedWidth(190);
    m_notes->setFixedWidth(190);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    body->addLayout(right, 1);
    auto* expertiseLabel = new QLabel(QStringLiteral("Expertise Levels"), this);
    expertiseLabel->setBuddy(m_expertise);
    right->addWidget(expertiseLabel);
    right->addWidget(m_expertise, 1);
    auto* enav = new QHBoxLayout;
    enav->addWidget(m_expertiseNav);
    enav->addStretch(1);
    right->addLayout(enav);
    auto* resetRow = new QHBoxLayout;
    resetRow->addWidget(m_reset);
    resetRow->addStretch(1);
    right->addLayout(resetRow);
    m_expertise->setMinimumWidth(300);

    addFindRow(QStringLiteral("Find Contact:"), m_contactNav);

    // Bindings.
    m_person.bind(*m_binding);
    m_binding->bind(m_organization, "Organization");
    m_binding->bind(m_class, "Class");
    m_binding->bind(m_fieldTrip, "FieldTrip");
    m_binding->bind(m_training, "Training");
    m_binding->bind(m_volunteer, "Volunteer");
    m_binding->bind(m_notes, "Notes");
    m_binding->bindDisplay(m_id, "ContactID");
    installMailTo(m_person.email, d.messages());
    installNotesExit(m_notes, d.TableContacts, m_find);

    // Tab order: the find box, the fields, the four kinds, the notes, the
    // expertise grid. Enter-advance on all but the check boxes and the grid.
    QList<QWidget*> order = {m_find};
    // The grid's inner view is the tab stop, not the DataGrid wrapper.
    order << fields << m_class << m_fieldTrip << m_training << m_volunteer << m_notes
          << m_expertise->view();
    chainTabOrder(order);
    // The grid view is excluded by pointer and the four check boxes by type, so Enter-advance is
    // installed on everything else in the order.
    for (QWidget* w : order)
        if (w != m_expertise->view() && !qobject_cast<QCheckBox*>(w))
            enterAdvance()->install(w);

    setUpFind(d.TableContacts, "ContactID", nullptr, true);
}

// The screen runs this each time it is shown. Both expertise flags are lowered first, so the level
// guards refuse deletes and inserts until a method on this form raises them.
void TFormContact::showActions() {
    TDataModuleQF& d = dm();
    d.state.AllowExpertiseLevelDelete = false;
    d.state.AllowExpertiseLevelInsert = false;
    // States are opened and loaded into the state box before the contacts table opens, so the box
    // already has its items when the binding loads.
    d.TableStates.open();
    fillStates(m_person.state, d);
    d.TableContacts.open();
    d.TableContactExpertiseLevels.open();
    // The find list is read from the database again on every show, in ReverseName order, so it
    // picks up contacts added elsewhere.
    m_find->setNames(queryList(d, "select ReverseName from Contacts order by ReverseName"));
    positionOnCurrentPerson(d.TableContacts, "ContactID", Positioning::ContactOrFriend);
    m_binding->load();
    m_person.prefix->setFocus(Qt::OtherFocusReason);
}

// The query counts each contact's level rows that hold a level and takes the highest count, with
// the lowest ContactID winning a tie. For example, contact 7 and contact 4 both with 3 rated rows
// gives 4.
void TFormContact::prepareForPicture() {
    Table& t = dm().TableContacts;
    const QVariant id =
        scalar(dm().database(), QStringLiteral("select ContactID from ContactExpertiseLevels where "
                                               "ExpertiseLevel is not null group by ContactID "
                                               "order by count(*) desc, ContactID limit 1"));
    // Nothing moves in four cases: no contact has a rated level, the table is closed, a row is
    // being edited, or the id cannot be located.
    if (id.isNull() || !t.isOpen() || t.isEditing() || !t.locate("ContactID", id))
        return;
    // After locate, the data source is notified and the binding reloaded so the boxes show the
    // located row.
    DataSource::of(t)->notify();
    m_binding->load();
}

// This returns at once when the table is closed, or when it is empty and nothing is being
// inserted; otherwise it asks Yes/No first.
void TFormContact::deleteContact() {
    TDataModuleQF& d = dm();
    Table& t = d.TableContacts;
    if (!t.isOpen() || (t.isEmpty() && !t.isEditing()))
        return;
    if (!messages()->confirm(QStringLiteral("Deleting contact will delete all associated "
                                            "instructor records. Delete now?"),
                             ConfirmButtons::YesNo))
        return;
    if (t.state() == DataSetState::Insert) {
        // A new contact is not stored yet: dropping it is the whole delete.
        t.cancel();
    } else {
        // The row is remembered by rowid before cancel and refresh reload the rows, then found
        // again by that rowid. QList::value gives a default Row if recNo is out of range, and the
        // rowid >= 0 test keeps remove from running on a row that was not found.
        const qint64 rowid = t.rows().value(t.recNo()).rowid;
        if (t.isEditing())
            t.cancel();
        // Refresh after cancel reloads the stored rows, so remove acts on the row as it is in the
        // database.
        t.refresh();
        // The database removes the contact's level rows with it; the guard
        // on those rows lets them go while the flag is raised.
        d.state.AllowExpertiseLevelDelete = true;
        if (rowid >= 0 && t.locateRowid(rowid))
            t.remove();
        // The flag is lowered whether or not the row was found and removed.
        d.state.AllowExpertiseLevelDelete = false;
    }
    DataSource::of(t)->notify();
}

// For contact 12 with levels for three of five expertise kinds, the three rows are deleted and
// five rows for contact 12 are appended, one per TableContactExpertise row, each with a null
// level.
void TFormContact::ButtonResetExpertiseClick() {
    TDataModuleQF& d = dm();
    Table& contacts = d.TableContacts;
    Table& levels = d.TableContactExpertiseLevels;
    if (!contacts.isOpen() || (contacts.isEmpty() && !contacts.isEditing()))
        return;
    // A new or changed contact is written first: its levels hang on its
    // number. A refused contact stays as it is (the rule has said why).
    if (contacts.isEditing() && !contacts.post()) {
        DataSource::of(contacts)->notify();
        return;
    }
    // A contact with no number has no level rows to reset.
    if (contacts.isNull("ContactID"))
        return;
    const QVariant contactId = contacts.value("ContactID");
    // A pending edit on the levels table is cancelled, not posted, before the rows are replaced.
    if (!levels.isOpen())
        levels.open();
    if (levels.isEditing())
        levels.cancel();
    // One unit of work: the contact never ends up with part of its rows.
    d.beginTransaction();
    // Both flags stay raised only between beginTransaction and the commit or rollback. Every path
    // past this point lowers them at the end.
    d.state.AllowExpertiseLevelDelete = true;
    d.state.AllowExpertiseLevelInsert = true;
    // The contact's rows go (the next row becomes current after each).
    bool ok = true;
    // The scan covers the whole levels table, not just this contact's rows. A failed remove sets
    // ok to false and stops the scan, and a failed next also stops it.
    levels.first();
    while (!levels.isEmpty() && !levels.eof()) {
        if (levels.value("ContactID") == contactId) {
            if (!(ok = levels.remove()))
                break;
        } else if (!levels.next()) {
            break;
        }
    }
    // One row per expertise, in Expertise order, without a level.
    Table& expertise = d.TableContactExpertise;
    // The expertise table is opened only to copy its rows and is closed again if it was closed
    // before, so its open state is unchanged afterwards.
    const bool wasOpen = expertise.isOpen();
    if (!wasOpen)
        expertise.open();
    // fi is the position of the Expertise column within each Row's values.
    const int fi = expertise.fieldIndex("Expertise");
    const QList<Row> all = expertise.rows();
    if (!wasOpen)
        expertise.close();
    // Once ok is false no more rows are appended. A row that fails to post is cancelled, and the
    // loop ends on its next turn.
    for (const Row& r : all) {
        if (!ok || !(ok = levels.append()))
            break;
        levels.setValue("ContactID", contactId);
        levels.setValue("Expertise", r.values.value(fi));
        levels.setNull("ExpertiseLevel");
        if (!(ok = levels.post()))
            levels.cancel();
    }
    d.state.AllowExpertiseLevelDelete = false;
    d.state.AllowExpertiseLevelInsert = false;
    // On any failure the rollback takes back this transaction's deletes and appends, and refresh
    // reloads levels to match the database.
    if (ok) {
        d.commit();
    } else {
        d.rollback();
        levels.refresh();
    }
    // In both cases levels goes back to its first row and its data source is notified.
    levels.first();
    DataSource::of(levels)->notify();
}

} // namespace qf::gui
