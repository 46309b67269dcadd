// The person name block: numbering, required names, derived fields, the
// duplicate-name look-up and rename propagation. Every statement binds its
// values, so names with apostrophes, quotes or any other character work.

#include "rules/names.h"
#include "rules/ruleutil.h"
#include "store/engine.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace qf::rules {

namespace {

QString engineText(const QSqlQuery& q) {
    return qf::engineText(q.lastError());
}

// Runs a read of the rules; a failure is reported and abandons the write.
void execOrRefuse(TDataModuleQF& dm, QSqlQuery& q, const QString& sql, const QVariantList& binds) {
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const auto& b : binds)
            q.addBindValue(b);
        ok = q.exec();
    }
    if (!ok)
        refuse(dm, engineText(q));
}

// As execOrRefuse, with the statement prepared once per connection: the
// duplicate-name check runs for every person written.
QSqlQuery& cachedReadOrRefuse(TDataModuleQF& dm, const QString& sql, const QVariantList& binds) {
    QSqlError error;
    QSqlQuery* q = dm.statements.prepared(dm.database(), sql, &error);
    if (!q)
        refuse(dm, qf::engineText(error));
    for (const auto& b : binds)
        q->addBindValue(b);
    if (!q->exec())
        refuse(dm, engineText(*q));
    return *q;
}

QString orUnknown(const QVariant& v) {
    return blank(v) ? QStringLiteral("Unknown") : v.toString();
}

} // namespace

bool present(const QVariant& v) {
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

int nextIdentifier(TDataModuleQF& dm, const QString& table, const QString& column) {
    QString error;
    const QVariant last = scalar(dm.database(),
                                 QStringLiteral("select max(%1) as LastID from %2")
                                     .arg(sqlName(dm, column), sqlName(dm, table)),
                                 {}, &error);
    if (!error.isEmpty())
        refuse(dm, error);
    return last.isNull() ? 1 : last.toInt() + 1;
}

int nextApplicantOrMemberId(TDataModuleQF& dm) {
    return std::max(nextIdentifier(dm, "Applications", "ApplicationID"),
                    nextIdentifier(dm, "Members", "MemberID"));
}

void requireNames(TDataModuleQF& dm, Dataset& row) {
    if (!present(row.value("FirstName")) || !present(row.value("LastName")))
        refuse(dm, "First and Last Names must be filled in!");
}

DerivedNames deriveNames(const QString& first, const QString& last, const QVariant& prefix,
                         const QVariant& suffix, bool commaBeforeSuffix) {
    DerivedNames n;
    n.reverseName = last + ", " + first;
    n.wholeName = first + " " + last;
    if (present(suffix)) {
        n.wholeName += (commaBeforeSuffix ? ", " : " ") + suffix.toString();
        n.reverseName += " " + suffix.toString();
    }
    n.prefixName = present(prefix) ? prefix.toString() + " " + n.wholeName : n.wholeName;
    return n;
}

void setDerivedNames(Dataset& row, bool commaBeforeSuffix) {
    const DerivedNames n = deriveNames(row.text("FirstName"), row.text("LastName"),
                                       row.value("Prefix"), row.value("Suffix"), commaBeforeSuffix);
    row.setValue("ReverseName", n.reverseName);
    row.setValue("WholeName", n.wholeName);
    row.setValue("PrefixName", n.prefixName);
}

QVariant cityStateZip(const QVariant& city, const QVariant& state, const QVariant& zip) {
    if (!present(city) || !present(state) || !present(zip))
        return {};
    return city.toString() + ", " + state.toString() + " " + zip.toString();
}

void setAddressLine(TDataModuleQF& dm, Dataset& row) {
    if (!present(row.value("State")) && !dm.state.options.ChapterState.isEmpty())
        row.setValue("State", dm.state.options.ChapterState);
    row.setValue("CityStateZip",
                 cityStateZip(row.value("City"), row.value("State"), row.value("ZipCode")));
}

void checkDuplicateName(TDataModuleQF& dm, const QString& wholeName, const QVariant& ownId,
                        const QString& table, const QString& idColumn, const QString& prefix,
                        const QVariant& formerId) {
    checkDuplicateNames(dm, wholeName, ownId, {{table, idColumn, prefix}}, formerId);
}

void checkDuplicateNames(TDataModuleQF& dm, const QString& wholeName, const QVariant& ownId,
                         const QList<NamePlace>& places, const QVariant& formerId) {
    // The whole table, not the rows of a master; compared here rather than in
    // SQL so that letter case is ignored beyond ASCII too (José, JOSÉ). Only
    // the candidates come from the engine, so that a write stays cheap in a
    // large chapter: a name of ASCII characters alone matches another such
    // name only when their ASCII lower case is equal (found by index), and
    // the few names with other characters (more bytes than characters) are
    // compared here when their length in characters is the same, since case
    // folding maps each character to one character. A new name with such
    // characters is compared with every name of its length. The candidates
    // of every table come in one statement (one round trip to a server),
    // each part found by its own index, tagged with the table's place.
    bool ascii = true;
    for (const QChar c : wholeName)
        ascii = ascii && c.unicode() < 0x80;
    const qlonglong length = wholeName.toUcs4().size();
    QStringList parts;
    QVariantList binds;
    for (int i = 0; i < places.size(); ++i) {
        const QString head =
            QStringLiteral("select %1, %2, WholeName from %3 where ")
                .arg(i)
                .arg(sqlName(dm, places[i].idColumn), sqlName(dm, places[i].table));
        const QString wide = head + QStringLiteral("length(WholeName) = ?");
        if (ascii) {
            parts << head + QStringLiteral("lower(WholeName) = lower(?)")
                  << wide + QStringLiteral(" and %1 - length(WholeName) > 0")
                                .arg(dm.engine().byteLength(QStringLiteral("WholeName")));
            binds << wholeName << length;
        } else {
            parts << wide;
            binds << length;
        }
    }
    struct Candidate {
        int place;
        QVariant id;
        QString name;
    };
    QList<Candidate> candidates;
    QSqlQuery& q = cachedReadOrRefuse(dm, parts.join(QStringLiteral(" union all ")), binds);
    while (q.next())
        candidates.append({q.value(0).toInt(), q.value(1), q.value(2).toString()});
    if (q.lastError().isValid())
        refuse(dm, engineText(q));
    q.finish();
    // By place, then in number order, as the person's own row may come
    // before another.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a.place != b.place)
            return a.place < b.place;
        return !a.id.isNull() && !b.id.isNull() ? a.id.toLongLong() < b.id.toLongLong()
                                                : a.id.isNull() && !b.id.isNull();
    });
    int settled = -1; // the place where the person's own row was found
    for (const Candidate& c : candidates) {
        if (c.place == settled || c.name.compare(wholeName, Qt::CaseInsensitive) != 0)
            continue;
        auto same = [&](const QVariant& id) {
            return !c.id.isNull() && !id.isNull() && c.id.toLongLong() == id.toLongLong();
        };
        if (same(ownId) || same(formerId)) {
            settled = c.place;
            continue;
        }
        const NamePlace& at = places[c.place];
        // The address of the person found, for the message.
        QSqlQuery a(dm.database());
        execOrRefuse(
            dm, a,
            QStringLiteral("select Address, CityStateZip from %1 where %2 "
                           "and WholeName = ?")
                .arg(sqlName(dm, at.table), dm.engine().sameValue(sqlName(dm, at.idColumn), "?")),
            {c.id, c.name});
        const bool have = a.next();
        refuse(dm, at.prefix + c.name + ", Address = " + orUnknown(have ? a.value(0) : QVariant()) +
                       ", CityStateZip = " + orUnknown(have ? a.value(1) : QVariant()));
    }
}

const QList<NameReference>& memberNameReferences() {
    static const QList<NameReference> refs = {
        {"AdvancedTraining", "Committee1"}, {"AdvancedTraining", "Committee2"},
        {"VolunteerEvents", "Committee1"},  {"VolunteerEvents", "Committee2"},
        {"FieldTrips", "Committee1"},       {"FieldTrips", "Committee2"},
        {"Classes", "Committee1"},          {"Classes", "Committee2"},
        {"Courses", "Committee1"},          {"Courses", "Committee2"},
        {"Committees", "Member"},           {"Officers", "Member"},
    };
    return refs;
}

const QList<NameReference>& contactNameReferences() {
    static const QList<NameReference> refs = {
        {"AdvancedTraining", "Contact1"}, {"AdvancedTraining", "Contact2"},
        {"AdvancedTraining", "Contact3"}, {"AdvancedTraining", "Contact4"},
        {"FieldTrips", "Contact1"},       {"FieldTrips", "Contact2"},
        {"FieldTrips", "Contact3"},       {"FieldTrips", "Contact4"},
        {"Classes", "Contact1"},          {"Classes", "Contact2"},
        {"Classes", "Contact3"},          {"Classes", "Contact4"},
        {"VolunteerEvents", "Contact"},   {"MonthlyMeetings", "Speaker"},
    };
    return refs;
}

void carryRename(TDataModuleQF& dm, const QList<NameReference>& refs, const QString& oldName,
                 const QString& newName) {
    for (const auto& ref : refs) {
        const QString table = sqlName(dm, ref.table), column = sqlName(dm, ref.column);
        // The spellings of the old name present in this column; usually just
        // the one the person's row had.
        QStringList spellings;
        {
            QSqlQuery q(dm.database());
            execOrRefuse(dm, q,
                         QStringLiteral("select distinct %1 from %2 where %1 is not null")
                             .arg(column, table),
                         {});
            while (q.next()) {
                const QString v = q.value(0).toString();
                if (v != newName && v.compare(oldName, Qt::CaseInsensitive) == 0)
                    spellings << v;
            }
        }
        for (const auto& s : spellings)
            dm.QueryCommand.execOrAbort(
                QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(table, column),
                {newName, s});
    }
}

} // namespace qf::rules
