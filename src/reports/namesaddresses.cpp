/*
 * Builds the names-and-addresses lists. From a PeopleChoice it makes one SQL statement with its
 * binds and a title, runs it into ReportData, picks the list, card or label layout with its
 * parameters, and splits the rows into email addresses and names without one. peopleStatement
 * first normalises the choice, dropping settings that do not apply to the chosen group, then
 * checks the group and minimum level before handing over to a per-group builder. The ticked
 * columns drive the statement, the sort order and the layout choice alike, through columnList and
 * peopleFieldCount.
 */
#include "reports/namesaddresses.h"

#include "reports/layoutcatalogue.h"
#include "reports/peoplerows.h"
#include "store/datamodule.h"

namespace qf::reports {

const QStringList& peopleGroupItems() {
    static const QStringList items = {"Applicants", "Contacts", "Friends", "Members",
                                      "Newsletter Recipients"};
    return items;
}

const QStringList& memberTypeItems() {
    static const QStringList items = {"All Members", "Not Graduated",       "Graduated",
                                      "Certified",   "Member Left Chapter", "Membership Fee Paid"};
    return items;
}

const QStringList& memberActivityItems() {
    static const QStringList items = {"All Members", "Active", "Inactive"};
    return items;
}

namespace {

// Only Contacts and Friends carry an Organization column. columnList, peopleFieldCount and
// peopleListLayout all rely on this test.
bool hasOrganization(int group) {
    return group == Contacts || group == Friends;
}

// Friends keep their number in Phone, and every other group in HomePhone.
QString phoneColumn(int group) {
    return group == Friends ? QStringLiteral("Phone") : QStringLiteral("HomePhone");
}

// The columns of the statement, from the ticked boxes.
QString columnList(const PeopleChoice& c) {
    // The four name columns are always selected, so WholeName is there for peopleMail. Ticking
    // city adds four columns at once.
    QString cols = QStringLiteral("LastName,FirstName,WholeName,PrefixName");
    if (c.address)
        cols += QStringLiteral(",Address");
    if (c.city)
        cols += QStringLiteral(",City,State,ZipCode,CityStateZip");
    if (c.email)
        cols += QStringLiteral(",Email");
    if (c.phone)
        cols += ',' + phoneColumn(c.group);
    if (hasOrganization(c.group))
        cols += QStringLiteral(",Organization");
    return cols;
}

// An order by the columns of a list, each ascending with an empty value
// first (as a chapter file sorts), so that the list comes out in one order
// on every engine.
QString orderOf(const QString& columns) {
    // Example: "LastName,FirstName" gives "order by LastName nulls first,FirstName nulls first".
    return QStringLiteral("order by ") +
           columns.split(QLatin1Char(',')).join(QStringLiteral(" nulls first,")) +
           QStringLiteral(" nulls first");
}

// A stored yes/no flag; a missing value counts as no.
QString flag(const QString& column, bool yes) {
    // Example: flag("Active", true) gives "coalesce(Active,0)=1".
    return QStringLiteral("coalesce(%1,0)=%2").arg(column, yes ? "1" : "0");
}

// The condition on the selected expertise or interests (each with the
// minimum level, both bound) and the title's phrase naming them.
void levelCondition(const QStringList& selected, int minimum, const QString& table,
                    const QString& nameColumn, const QString& levelColumn, const QString& phrase,
                    QString* condition, QVariantList* binds, QString* title) {
    // Each item adds "(table.name=? and table.level>=?)", binding the item and the minimum, and
    // the items are joined by or. The title names at most four items; the fifth adds " or ...."
    // and later ones add nothing. Example: A to F with minimum 3 gives "... of 3 in A or B or C or
    // D or ....". With no items, the condition and title stay empty.
    for (int i = 0; i < selected.size(); ++i) {
        if (i > 0)
            *condition += QStringLiteral(" or ");
        *condition += QStringLiteral("(%1.%2=? and %1.%3>=?)").arg(table, nameColumn, levelColumn);
        *binds << selected[i] << minimum;
        if (i == 0)
            *title = phrase + QString::number(minimum) + QStringLiteral(" in ") + selected[i];
        else if (i < 4)
            *title += QStringLiteral(" or ") + selected[i];
        else if (i == 4)
            *title += QStringLiteral(" or ....");
    }
}

// The title's parts, one under the other with an empty line between.
QString titleOf(const QStringList& parts) {
    // Blank parts are dropped, so an unused phrase leaves no extra empty lines.
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p;
    return kept.join(QStringLiteral("\n\n"));
}

void contactsStatement(const PeopleChoice& c, const QString& abbrev, int minimum,
                       PeopleStatement* out) {
    QStringList types;
    QString phrase;
    const QList<std::tuple<bool, const char*, const char*>> boxes = {
        {c.events, "Volunteer", "Volunteer Events"},
        {c.training, "Training", "Advanced Training"},
        {c.classes, "Class", "Classes"},
        {c.trips, "FieldTrip", "Field Trips"}};
    // Each ticked box adds its flag test and its caption. Example: events and classes give
    // "Contact for Volunteer Events, Classes".
    for (const auto& [ticked, column, caption] : boxes) {
        if (!ticked)
            continue;
        types << flag(QString::fromLatin1(column), true);
        phrase += (phrase.isEmpty() ? QStringLiteral("Contact for ") : QStringLiteral(", ")) +
                  QString::fromLatin1(caption);
    }
    // All Contacts drops the type filter but keeps the phrase built from the ticked boxes.
    if (c.allContacts)
        types.clear();
    QString expertise, expertisePhrase;
    QVariantList binds;
    levelCondition(c.selected, minimum, "ContactExpertiseLevels", "Expertise", "ExpertiseLevel",
                   QStringLiteral("With a Minimum Expertise of "), &expertise, &binds,
                   &expertisePhrase);
    const QString cols = columnList(c);
    const QString t = types.join(QStringLiteral(" or "));
    QString sql;
    // With expertise, contacts are joined to their levels, and distinct lists a contact once even
    // when several levels match. The type tests and the level tests are each bracketed because
    // both are or-lists joined by and.
    if (!expertise.isEmpty()) {
        sql = "select distinct " + cols +
              " from Contacts,ContactExpertiseLevels where "
              "Contacts.ContactID=ContactExpertiseLevels.ContactID and " +
              (t.isEmpty() ? QString() : "(" + t + ") and ") + "(" + expertise + ") ";
    } else {
        sql = "select distinct " + cols + " from Contacts " +
              (t.isEmpty() ? QString() : "where " + t + " ");
    }
    // The other columns break ties.
    out->sql = sql + orderOf(cols);
    out->binds = binds;
    out->title = titleOf({"Contacts of the " + abbrev, expertisePhrase, phrase});
}

void membersStatement(const PeopleChoice& c, const QString& abbrev, int minimum,
                      PeopleStatement* out) {
    // Every member list except Member Left Chapter starts from members still in the chapter.
    QString cond = flag("MemberLeft", false);
    QString phrase;
    if (c.activity == ActiveMembers) {
        cond += " and " + flag("Active", true);
        phrase = QStringLiteral("Who Were Active in the Last Year");
    } else if (c.activity == InactiveMembers) {
        cond += " and " + flag("Active", false);
        phrase = QStringLiteral("Who Were Not Active in the Last Year");
    }
    // The first phrase part stands alone and later ones are joined on. Example: Active then
    // Graduated gives "Who Were Active in the Last Year and Have Graduated".
    auto append = [&phrase](const char* first, const char* more) {
        phrase = phrase.isEmpty() ? QString::fromLatin1(first) : phrase + QString::fromLatin1(more);
    };
    switch (c.memberType) {
    case NotGraduated:
        cond += " and " + flag("Graduated", false);
        append("That Have Not Graduated", " and Have Not Graduated");
        break;
    case Graduated:
        cond += " and " + flag("Graduated", true);
        append("That Have Graduated", " and Have Graduated");
        break;
    case Certified:
        cond += " and " + flag("Certified", true);
        append("That are Certified", " and are Certified");
        break;
    // This replaces the whole condition, so no activity or not-left filter applies. normalised has
    // already set activity to all for this type.
    case MemberLeft:
        cond = flag("MemberLeft", true);
        phrase = QStringLiteral("Who Have Left the Chapter");
        break;
    // Keeps the activity condition but replaces its phrase.
    case FeePaid:
        cond += " and " + flag("MemberPaid", true);
        phrase = QStringLiteral("Who Have Paid the Membership Fee");
        break;
    default:
        break;
    }
    QString interests, interestPhrase;
    QVariantList binds;
    levelCondition(c.selected, minimum, "InterestLevels", "Interest", "InterestLevel",
                   QStringLiteral("With a Minimum Interest of "), &interests, &binds,
                   &interestPhrase);
    const QString cols = columnList(c);
    // As with contacts, the join to InterestLevels plus distinct lists each member once, and the
    // or-list of interests is bracketed.
    if (!interests.isEmpty())
        out->sql = "select distinct " + cols +
                   " from Members,InterestLevels where Members.MemberID=InterestLevels.MemberID "
                   "and " +
                   cond + " and (" + interests + ") ";
    else
        out->sql = "select distinct " + cols + " from Members where " + cond + " ";
    out->sql += orderOf(cols);
    out->binds = binds;
    out->title = titleOf({"Members of the " + abbrev, interestPhrase, phrase});
}

} // namespace

// The name counts as one field whatever is ticked. Example: Friends with address, city and email
// give 1 + 1 + 1 + 1 + 1 (organization) = 5.
int peopleFieldCount(const PeopleChoice& c) {
    return 1 + int(c.address) + int(c.city) + int(c.phone) + int(c.email) +
           int(hasOrganization(c.group));
}

// Labels always carry the address and city lines and never phone or email. The group and the name
// choice stay as chosen.
PeopleChoice labelChoice(PeopleChoice c) {
    c.address = c.city = true;
    c.phone = c.email = false;
    return c;
}

// Email lists need only the name and address. Prefix is cleared, so WholeName is the name used.
PeopleChoice emailChoice(PeopleChoice c) {
    c.prefix = c.address = c.city = c.phone = false;
    c.email = true;
    return c;
}

// Member type and activity apply only to Members. The selected items and minimum apply only to
// Members and Contacts, and the activity boxes only to Contacts. Member Left Chapter forces all
// activity.
PeopleChoice normalised(PeopleChoice c) {
    if (c.group != Members) {
        c.memberType = c.activity = -1;
        if (c.group != Contacts) {
            c.selected.clear();
            c.minimum.clear();
        }
    }
    if (c.group != Contacts)
        c.training = c.classes = c.trips = c.events = c.allContacts = false;
    if (c.memberType == MemberLeft)
        c.activity = AllActivity;
    return c;
}

bool peopleStatement(const PeopleChoice& choice, const QString& abbrev, PeopleStatement* out,
                     QString* message) {
    // Normalising first means settings left over from another group neither filter nor fail the
    // statement.
    const PeopleChoice c = normalised(choice);
    if (c.group < Applicants || c.group > NewsletterRecipients) {
        *message = QStringLiteral("Choose a group first.");
        return false;
    }
    int minimum = 0;
    // The minimum is read only when items are selected. An empty entry, or one that is not a whole
    // number such as "2.5", stops with its message.
    if (!c.selected.isEmpty()) {
        const QString typed = c.minimum.trimmed();
        if (typed.isEmpty()) {
            *message = QString::fromLatin1(MinimumMissingMessage);
            return false;
        }
        bool ok = false;
        minimum = typed.toInt(&ok);
        if (!ok) {
            *message = QString::fromLatin1(MinimumNotWholeMessage);
            return false;
        }
    }
    *out = {};
    // out is reset only after every check passes, so a failed call leaves it as it was.
    switch (c.group) {
    case Applicants:
        // Applicants take the ticked columns, but rows keep their rowid order instead of being
        // sorted by those columns.
        out->sql = "select " + columnList(c) + " from Applications order by rowid";
        out->title = "Applicants to the " + abbrev;
        break;
    case Friends:
        out->sql =
            "select " + columnList(c) + " from Friends " + orderOf(columnList(c)) + ",FriendID";
        out->title = "Friends of the " + abbrev;
        break;
    case NewsletterRecipients:
        // Friends who want the newsletter and the active members who have
        // not left, in postcode order; the boxes do not change the columns.
        out->sql = "select WholeName,PrefixName,LastName,FirstName,Address,CityStateZip,ZipCode,"
                   "Email from Friends where " +
                   flag("Newsletter", true) +
                   " union select WholeName,PrefixName,LastName,FirstName,Address,CityStateZip,"
                   "ZipCode,Email from Members where " +
                   flag("MemberLeft", false) + " and " + flag("Active", true) + " " +
                   orderOf("ZipCode,LastName,FirstName,WholeName,PrefixName,Address,CityStateZip,"
                           "Email");
        break;
    case Contacts:
        contactsStatement(c, abbrev, minimum, out);
        break;
    case Members:
        membersStatement(c, abbrev, minimum, out);
        break;
    }
    return true;
}

PeopleReport buildPeopleReport(TDataModuleQF& dm, const PeopleChoice& c, const QString& abbrev) {
    PeopleReport r;
    PeopleStatement s;
    if (!peopleStatement(c, abbrev, &s, &r.message))
        return r;
    // Ready is set only after both the statement and the read succeed; either failure leaves its
    // message in r.
    if (!detail::readPeopleRows(dm, s.sql, s.binds, &r.data, &r.message))
        return r;
    r.title = s.title;
    r.outcome = PeopleReport::Ready;
    return r;
}

namespace {
QString nameField(const PeopleChoice& c) {
    return c.prefix ? QStringLiteral("PrefixName") : QStringLiteral("WholeName");
}
} // namespace

QString peopleListLayout(const PeopleChoice& c, ReportRequest* request) {
    QStringList found;
    if (hasOrganization(c.group))
        found << QStringLiteral("Organization");
    if (c.address)
        found << QStringLiteral("Address");
    if (c.city)
        found << QStringLiteral("CityStateZip");
    if (c.email)
        found << QStringLiteral("Email");
    if (c.phone)
        found << phoneColumn(c.group);
    request->params[param::Fields] = detail::listFields(nameField(c), found);
    // A list of names alone prints in three columns, and any other field count gives one. Friends
    // and Contacts never get three, because their organization counts as a field.
    request->params[param::Columns] = peopleFieldCount(c) == 1 ? 3 : 1;
    return QStringLiteral("TFormQRPeople1");
}

QString peopleCardsLayout(const PeopleChoice& c, ReportRequest* request) {
    request->params[param::NameField] = nameField(c);
    request->params[param::PhoneField] = phoneColumn(c.group);
    return (c.group == Applicants || c.group == Members) ? QStringLiteral("TFormQRPeople2")
                                                         : QStringLiteral("TFormQRPeople3");
}

QString peopleReportLayout(const PeopleChoice& c, ReportRequest* request) {
    // More than three fields go to cards. Example: Members with address, city and phone count 4,
    // so they go to cards. Friends with address alone count 3, so they stay a list.
    return peopleFieldCount(c) > 3 ? peopleCardsLayout(c, request) : peopleListLayout(c, request);
}

QString peopleLabelsLayout(const PeopleChoice& c, ReportRequest* request) {
    request->params[param::NameField] = nameField(c);
    // Applicants and Members share the main label layout, and every other group uses the Friends
    // one.
    return (c.group == Applicants || c.group == Members) ? QStringLiteral("TFormQRLabelMain")
                                                         : QStringLiteral("TFormQRLabelFriends");
}

PeopleMail peopleMail(const ReportData& data) {
    PeopleMail m;
    for (int r = 0; r < data.rows.size(); ++r) {
        // Each row's address is trimmed before the test. A row without a usable address
        // contributes its WholeName instead, so the two lists together cover every row.
        const QString address = data.value(r, "Email").toString().trimmed();
        if (detail::usableAddress(address))
            m.addresses << address;
        else
            m.missingNames << data.value(r, "WholeName").toString();
    }
    return m;
}

QString missingAddressMessage(const QStringList& names) {
    return QStringLiteral("The following selected names did not have an email address: ") +
           names.join(QStringLiteral(", "));
}

QString peopleReportSubject(const QString& group) {
    return QStringLiteral("Quillfern ") + group + QStringLiteral(" records");
}

QString peopleReportBody(const QString& group) {
    return QStringLiteral("The attached document contains the ") + group +
           QStringLiteral(" report. If you see anything incorrect, please contact the record "
                          "keeper immediately.");
}

} // namespace qf::reports
