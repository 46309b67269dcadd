/*
 * Builds and runs the friends screen on top of TPersonForm. build creates the widgets, lays them
 * out, binds them to TableFriends and sets the Tab and Enter order, and the constructor then lists
 * the tables to post, close and reorder on close. The donations grid shows TableDonations with a
 * FooterTotals under it that sums Value for the current FriendID. The total is recomputed when the
 * screen is shown and after every click on the donations navigator. deleteFriend removes the
 * current friend after a Yes/No question, and prepareForPicture moves to the friend with the most
 * donation rows.
 */
#include "screens/people/formfriend.h"

#include "store/query.h"
#include "toolkit/behaviours.h"
#include "toolkit/datagrid.h"
#include "toolkit/enteradvance.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/findrow.h"
#include "toolkit/footertotals.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/maskedbox.h"
#include "toolkit/widgets/navigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace qf::gui {

TFormFriend::TFormFriend(TDataModuleQF& dm, QWidget* parent) : TPersonForm(dm, parent) {
    setObjectName("FormFriend");
    build();
    // Friends and donations are both posted on close; for closing, donations is listed before
    // friends.
    m_postOnClose = {&dm.TableFriends, &dm.TableDonations};
    m_closeOnClose = {&dm.TableDonations, &dm.TableFriends, &dm.TableStates};
    m_restoreOrderOnClose = {&dm.TableDonations};
}

void TFormFriend::build() {
    TDataModuleQF& d = dm();
    createPersonControls(d.TableFriends, "FindFriend");
    // A friend has one phone: the home phone box serves as it.
    m_person.homePhone->setObjectName("EditPhone");
    // The work phone box is deleted and set to nullptr, so it is never laid out, bound or put in
    // the tab order here. Any code on this form that reads m_person.workPhone must allow for null.
    delete m_person.workPhone;
    m_person.workPhone = nullptr;
    m_organization = new QLineEdit(this);
    m_organization->setObjectName("EditOrganization");
    m_newsletter = new QCheckBox(QStringLiteral("Newsletter"), this);
    m_newsletter->setObjectName("CheckNewsletter");
    m_provides = new QPlainTextEdit(this);
    m_provides->setObjectName("MemoProvides");
    // Tab moves focus out of the Provides box instead of typing a tab character.
    m_provides->setTabChangesFocus(true);
    createNotesAndId("LabelFriendID");

    // The friend's donations, their total in the footer.
    m_donations = new DataGrid(d.TableDonations,
                               {{"DonatedItem", 35, "Item"},
                                {"Date", 12, "Date"},
                                // Wide enough for "$1,000.00" and the total under it.
                                {"Value", 11, "Value", false, true, GridColumn::Format::Money}},
                               this);
    m_donations->setObjectName("GridDonations");
    m_donations->setMessages(d.messages());
    m_donations->setKeyboard(false);
    m_donations->setInsertHookEnabled(true);
    m_donations->setSortPrefix(QStringList{"FriendID"});
    m_donations->setStretchColumn(0);
    installPostOnExit(m_donations, true);
    // The query text ends in FriendID= and is used with the id the member function gives. The
    // Total result is shown under grid column 2, which is Value.
    m_totals = new FooterTotals(m_donations, d,
                                QStringLiteral("select sum(Value) as Total from Donations where "
                                               "FriendID="),
                                {{"Total", 2}});
    // This yields the current FriendID, or a null QVariant when the friends table is closed or
    // empty.
    m_totals->setMemberFunction([&d]() -> QVariant {
        Table& f = d.TableFriends;
        return f.isOpen() && !f.isEmpty() ? f.value("FriendID") : QVariant();
    });
    // A null sum, as for a friend with no donations, is shown as 0.0 in money format rather than
    // left blank.
    m_totals->setTextFunction([](const QVariant& v) {
        return displayValue(v.isNull() ? QVariant(0.0) : v, GridColumn::Format::Money);
    });
    m_donationsNav = new DbNavigator(d.TableDonations, {}, this);
    m_donationsNav->setObjectName("NavigatorDonations");
    m_donationsNav->setMessages(d.messages());
    // Insert goes through the grid's own insertHook, then the viewport is repainted so the new row
    // is drawn.
    m_donationsNav->setInsertHook([this] {
        m_donations->insertHook();
        m_donations->view()->viewport()->update();
    });
    // Every button on the donations navigator triggers a recompute, not only Post or Delete.
    connect(m_donationsNav, &DbNavigator::clicked, m_totals, &FooterTotals::recompute);

    m_friendNav = new DbNavigator(d.TableFriends, {}, this);
    m_friendNav->setObjectName("NavigatorFriend");
    m_friendNav->setMessages(d.messages());
    m_friendNav->setDeleteHook([this] { deleteFriend(); });
    rememberOnNavigation(m_friendNav, d.TableFriends, "FriendID");

    // Layout: names and address on the left; phone, email, newsletter,
    // what the friend provides and notes beside them; the donations on the
    // right; the find box and the friend navigator along the bottom.
    QHBoxLayout* body = frameLayout(true);
    FieldColumn a(body), b(body);
    m_person.addNameAndAddress(a, m_organization);
    a.addStretch();
    b.add("Phone Number", m_person.homePhone);
    b.add("Email", m_person.email);
    b.layout()->addSpacing(4);
    b.addWidget(m_newsletter);
    b.add("Provides", m_provides);
    b.add("Notes", m_notes);
    b.layout()->setStretchFactor(m_provides, 1);
    b.layout()->setStretchFactor(m_notes, 2);
    // This list also sets the tab order below, so its order is the order Tab follows.
    const QList<QWidget*> fields = {m_person.prefix,    m_person.firstName, m_person.lastName,
                                    m_person.suffix,    m_organization,     m_person.address,
                                    m_person.city,      m_person.state,     m_person.zipCode,
                                    m_person.homePhone, m_person.email};
    for (QWidget* w : fields)
        w->setFixedWidth(190);
    m_provides->setFixedWidth(190);
    m_notes->setFixedWidth(190);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    body->addLayout(right, 1);
    auto* donationsLabel = new QLabel(QStringLiteral("Donations"), this);
    donationsLabel->setBuddy(m_donations);
    right->addWidget(donationsLabel);
    right->addWidget(m_donations, 1);
    auto* dnav = new QHBoxLayout;
    dnav->addWidget(m_donationsNav);
    dnav->addStretch(1);
    right->addLayout(dnav);
    m_donations->setMinimumWidth(320);

    addFindRow(QStringLiteral("Find Friend:"), m_friendNav);

    // Bindings.
    m_person.bindNameAndAddress(*m_binding);
    // Only names and address are bound through m_person, because the work phone box no longer
    // exists. The single phone box is bound here to the Phone field.
    m_binding->bind(m_person.homePhone, "Phone");
    m_binding->bind(m_organization, "Organization");
    m_binding->bind(m_newsletter, "Newsletter");
    m_binding->bind(m_provides, "Provides");
    m_binding->bind(m_notes, "Notes");
    m_binding->bindDisplay(m_id, "FriendID");
    installMailTo(m_person.email, d.messages());
    installNotesExit(m_notes, d.TableFriends, m_find);

    QList<QWidget*> order = {m_find};
    order << fields << m_newsletter << m_provides << m_notes << m_donations->view();
    chainTabOrder(order);
    // Enter-advance is left off the donations view and the newsletter box.
    for (QWidget* w : order)
        if (w != m_donations->view() && w != m_newsletter)
            enterAdvance()->install(w);

    setUpFind(d.TableFriends, "FriendID", nullptr, true);
}

void TFormFriend::showActions() {
    TDataModuleQF& d = dm();
    d.TableStates.open();
    fillStates(m_person.state, d);
    d.TableFriends.open();
    d.TableDonations.open();
    m_find->setNames(queryList(d, "select ReverseName from Friends order by ReverseName"));
    positionOnCurrentPerson(d.TableFriends, "FriendID", Positioning::ContactOrFriend);
    m_binding->load();
    // The total is recomputed after positioning and loading, so it belongs to the friend now
    // shown.
    m_totals->recompute();
    m_person.prefix->setFocus(Qt::OtherFocusReason);
}

void TFormFriend::prepareForPicture() {
    Table& t = dm().TableFriends;
    // This picks the FriendID with the most Donations rows, with the lowest id winning a tie; with
    // no donations at all the result is null and nothing moves.
    const QVariant id =
        scalar(dm().database(), QStringLiteral("select FriendID from Donations group by FriendID "
                                               "order by count(*) desc, FriendID limit 1"));
    if (id.isNull() || !t.isOpen() || t.isEditing() || !t.locate("FriendID", id))
        return;
    DataSource::of(t)->notify();
    m_binding->load();
}

// A new friend that was never stored is only cancelled. A stored friend is remembered by rowid,
// its edit is cancelled, the table is refreshed and the row found again before remove.
void TFormFriend::deleteFriend() {
    Table& t = dm().TableFriends;
    if (!t.isOpen() || (t.isEmpty() && !t.isEditing()))
        return;
    if (!messages()->confirm(
            QStringLiteral("Deleting record will delete all associated donations. Delete now?"),
            ConfirmButtons::YesNo))
        return;
    if (t.state() == DataSetState::Insert) {
        t.cancel();
    } else {
        const qint64 rowid = t.rows().value(t.recNo()).rowid;
        if (t.isEditing())
            t.cancel();
        t.refresh();
        if (rowid >= 0 && t.locateRowid(rowid))
            t.remove();
    }
    DataSource::of(t)->notify();
}

} // namespace qf::gui
