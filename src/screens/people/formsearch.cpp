/*
 * Finds people in one of four person tables by the beginning of one column, running a fresh query
 * on each keystroke. Tables and Fields are indexed by the Database and Field enum values, and
 * m_database and m_field pick one entry from each. Choosing a table or a field empties the search
 * box under m_quiet and lists the whole table, sorted by that field. search builds a where clause
 * with the typed text as a bound LIKE pattern. run rebuilds and reopens the query, and each change
 * of its data source stores the selected row's number as the current person.
 */
#include "screens/people/formsearch.h"

#include "store/engine.h"
#include "toolkit/datagrid.h"
#include "toolkit/enteradvance.h"
#include "toolkit/formparts.h"
#include "toolkit/widgets/navigator.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <iterator>

namespace qf::gui {

namespace {

// One person table: its radio caption, its table name, its key column and whether it has an
// Organization column.
struct PersonTable {
    const char* caption;
    const char* table;
    const char* idField;
    bool hasOrganization;
};
// The order must match the Database enum (Applicants 0 to Members 3), because m_database indexes
// this array directly.
const PersonTable Tables[] = {{"Applicants", "Applications", "ApplicationID", false},
                              {"Contacts", "Contacts", "ContactID", true},
                              {"Friends", "Friends", "FriendID", true},
                              {"Members", "Members", "MemberID", false}};

// One searchable column: its radio caption and its column name.
struct SearchField {
    const char* caption;
    const char* field;
};
// The order must match the Field enum (FirstName 0 to ZipCode 5), because orderOf and search index
// Fields with m_field.
const SearchField Fields[] = {
    {"First Name", "FirstName"}, {"Last Name", "LastName"}, {"Organization", "Organization"},
    {"Address", "Address"},      {"City", "City"},          {"ZipCode", "ZipCode"}};

// The text as a LIKE pattern that matches it literally at the beginning
// of the value: the escape character, "%" and "_" lose their meaning.
QString beginsWithPattern(const QString& text) {
    // Example: "O_B%" becomes "O\_B\%%". Each special character is preceded by a backslash and one
    // "%" is appended. Empty text gives "%", which matches every non-null value.
    QString p;
    // Only a size hint; each escaped character adds one more.
    p.reserve(text.size() + 1);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

} // namespace

TFormSearch::TFormSearch(TDataModuleQF& dm, QWidget* parent) : TChildForm(dm, parent) {
    setObjectName("FormSearch");
    QStringList tableItems, fieldItems;
    for (const PersonTable& t : Tables)
        tableItems << QString::fromLatin1(t.caption);
    for (const SearchField& f : Fields)
        fieldItems << QString::fromLatin1(f.caption);
    QGroupBox *tableBox = nullptr, *fieldBox = nullptr;
    // The clicked id is used as an index into Tables and Fields, so the button ids must follow the
    // order of the items.
    m_databaseGroup = radioGroup("RadioGroupDatabase", QStringLiteral("Database to search"),
                                 tableItems, this, &tableBox);
    m_fieldGroup = radioGroup("RadioGroupSearch", QStringLiteral("Field to search"), fieldItems,
                              this, &fieldBox);
    connect(m_databaseGroup, &QButtonGroup::idClicked, this, &TFormSearch::chooseDatabase);
    connect(m_fieldGroup, &QButtonGroup::idClicked, this, &TFormSearch::chooseField);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName("EditSearch");
    m_edit->setMinimumWidth(240);
    // Clearing the box from code also emits textChanged. m_quiet keeps that from running a search
    // before the screen runs its own unfiltered query.
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (!m_quiet)
            search();
    });
    enterAdvance()->install(m_edit);

    m_grid = new DataGrid(dm.QuerySearch,
                          {{"FirstName", 14, "First Name", true},
                           {"LastName", 16, "Last Name", true},
                           {"Organization", 22, "Organization", true},
                           {"Address", 24, "Address", true},
                           {"City", 14, "City", true},
                           {"ZipCode", 10, "ZipCode", true}},
                          this);
    m_grid->setObjectName("DBGridTraining");
    m_grid->setMessages(dm.messages());
    m_grid->setKeyboard(false);
    m_grid->setSortPrefix(QStringList{});
    // Column 3 is Address, which takes the spare width.
    m_grid->setStretchColumn(3);
    m_nav = new DbNavigator(dm.QuerySearch,
                            {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last},
                            this);
    m_nav->setObjectName("DBNavigator1");
    m_nav->setMessages(dm.messages());
    // Every move or reload of the query reaches rememberRow, so the current person follows the
    // grid's selection.
    connect(DataSource::of(dm.QuerySearch), &DataSource::changed, this, &TFormSearch::rememberRow);

    // Layout: the two choices side by side with the search box beside
    // them; the rows found under them, the navigator at the foot.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(tableBox);
    top->addWidget(fieldBox);
    auto* editColumn = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Type search parameter here"), this);
    caption->setBuddy(m_edit);
    editColumn->addWidget(caption);
    editColumn->addWidget(m_edit);
    editColumn->addStretch(1);
    top->addLayout(editColumn);
    top->addStretch(1);
    root->addLayout(top);
    root->addWidget(m_grid, 1);
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(m_nav);
    navRow->addStretch(1);
    root->addLayout(navRow);

    // Tab from the search box goes straight into the grid's table view.
    setTabOrder(m_edit, m_grid->view());
}

void TFormSearch::setChecked(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

// Examples: Last Name gives "LastName, FirstName", City gives "City, LastName", and Organization
// is sorted by itself only.
QString TFormSearch::orderOf(int field) const {
    if (field == LastName)
        return QStringLiteral("LastName, FirstName");
    if (field == Organization)
        return QStringLiteral("Organization");
    return QString::fromLatin1(Fields[field].field) + QStringLiteral(", LastName");
}

// where must be empty or begin with a space, because it is appended directly after the table name.
// order must not be empty, or the statement ends in "order by ". Example with Members and no
// filter: "select MemberID, FirstName, LastName, Address, City, ZipCode from Members order by
// LastName, FirstName".
void TFormSearch::run(const QString& where, const QVariantList& binds, const QString& order) {
    Query& q = dm().QuerySearch;
    q.close();
    // A title sort of the last result does not outlive it.
    q.setOrder({});
    // The columns the grid shows and the person's number, not every column:
    // the rows of a large members table come back several times faster.
    const PersonTable& t = Tables[m_database];
    QString columns = QString::fromLatin1(t.idField) + QStringLiteral(", FirstName, LastName");
    if (t.hasOrganization)
        columns += QStringLiteral(", Organization");
    columns += QStringLiteral(", Address, City, ZipCode");
    q.setSql(QStringLiteral("select ") + columns + QStringLiteral(" from ") +
                 QString::fromLatin1(t.table) + where + QStringLiteral(" order by ") + order,
             binds);
    // The query is moved to the first row and its source notified, so the grid redraws and
    // rememberRow stores the first person found.
    q.open();
    q.first();
    DataSource::of(q)->notify();
}

// Each showing resets the screen to Members and Last Name with an empty box and lists every
// member.
void TFormSearch::showActions() {
    m_quiet = true;
    m_database = Members;
    m_field = LastName;
    setChecked(m_databaseGroup, m_database);
    setChecked(m_fieldGroup, m_field);
    m_edit->clear();
    m_quiet = false;
    run(QString(), {}, orderOf(LastName));
    m_edit->setFocus(Qt::OtherFocusReason);
}

// A table without Organization runs no query at all, so the grid keeps its last result.
void TFormSearch::search() {
    // Table and column names come from the screen's own lists; the typed
    // text is a bound value matched literally.
    if (m_field == Organization && !Tables[m_database].hasOrganization)
        return;
    // Letter case does not matter, on a server as in a file.
    const Engine& engine = engineOf(dm().database());
    // Example: "mc" with Last Name searches the caseless LastName like the caseless bound value
    // "mc%", with backslash declared as the escape character that beginsWithPattern uses.
    run(QStringLiteral(" where ") + engine.caseless(QString::fromLatin1(Fields[m_field].field)) +
            QStringLiteral(" like ") + engine.caseless(QStringLiteral("?")) +
            QStringLiteral(" escape '\\'"),
        {beginsWithPattern(m_edit->text())}, orderOf(m_field));
}

void TFormSearch::chooseDatabase(int database) {
    // Ids outside the table list are ignored, leaving the screen as it was.
    if (database < 0 || database >= int(std::size(Tables)))
        return;
    m_database = database;
    m_field = LastName;
    m_quiet = true;
    setChecked(m_databaseGroup, database);
    setChecked(m_fieldGroup, m_field);
    m_edit->clear();
    m_quiet = false;
    m_edit->setFocus(Qt::OtherFocusReason);
    // Focus moves to the box before the query runs, so the user can type at once.
    run(QString(), {}, orderOf(LastName));
}

void TFormSearch::chooseField(int field) {
    if (field < 0 || field >= int(std::size(Fields)))
        return;
    // Asking for Organization on applicants or members shows an error and falls back to First
    // Name, which is the radio checked afterwards.
    if (field == Organization && !Tables[m_database].hasOrganization) {
        messages()->error(QStringLiteral("Organization only valid for Contacts and Friends"));
        field = FirstName;
    }
    m_field = field;
    m_quiet = true;
    setChecked(m_fieldGroup, field);
    m_edit->clear();
    m_quiet = false;
    run(QString(), {}, orderOf(field));
}

void TFormSearch::rememberRow() {
    Query& q = dm().QuerySearch;
    // The query can change while the screen is hidden or empty; in those cases the current person
    // is left as it was.
    if (!isShown() || !q.isOpen() || q.isEmpty())
        return;
    // The key column differs per table, so it is looked up by name. A missing column or a null
    // number stores nothing.
    const QString id = QString::fromLatin1(Tables[m_database].idField);
    if (q.fieldIndex(id) >= 0 && !q.isNull(id))
        dm().state.CurrentPersonID = q.value(id).toInt();
}

bool TFormSearch::closeForm() {
    // Any grid sort is dropped before the base class closes the screen.
    dm().QuerySearch.setOrder({});
    return TChildForm::closeForm();
}

void TFormSearch::prepareForPicture() {
    // The first letter of the last name of the person shown first.
    Query& q = dm().QuerySearch;
    if (!q.isOpen() || q.isEmpty())
        return;
    // Setting the text with m_quiet off runs a search on the current field for that single letter.
    q.first();
    const QString last = q.value("LastName").toString();
    if (!last.isEmpty())
        m_edit->setText(last.left(1));
}

} // namespace qf::gui
