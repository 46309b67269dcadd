// The sample chapter: the order of the work, the one way rows are written,
// and the people around the chapter (contacts, friends).

#include "demo/demobuilder.h"
#include "rules/lookupactions.h"
#include "store/engine.h"

#include <QSqlQuery>

namespace qf::demo {

namespace {

// Each list is built once, on the first call, as a function-local static.
const QStringList& expertise() {
    static const QStringList l = {"Botany",       "Entomology", "Soils",    "Plant pathology",
                                  "Horticulture", "Trees",      "Wildlife", "Public speaking"};
    return l;
}

const QStringList& interests() {
    static const QStringList l = {
        "Native plants",    "Vegetable gardens", "Teaching children", "Trail work",
        "Invasive species", "Composting",        "Pollinators",       "Hotline"};
    return l;
}

const QStringList& organizations() {
    static const QStringList l = {"County Extension Office", "State University",
                                  "City Parks Department",   "Soil and Water District",
                                  "Native Plant Society",    "Audubon Society",
                                  "Watershed Council",       "Community College"};
    return l;
}

const QStringList& businesses() {
    static const QStringList l = {"Green Acres Nursery",     "Valley Hardware",
                                  "Riverside Garden Center", "First Community Bank",
                                  "Main Street Books",       "Hilltop Farm Supply",
                                  "Sunrise Bakery",          "Willamette Seed Company"};
    return l;
}

} // namespace

// Sums the per-table figures. removeRow enters -1, so a table whose rows were written and then
// deleted adds only the rows it keeps.
int DemoStats::total() const {
    int n = 0;
    for (const auto& r : rows)
        n += r.second;
    return n;
}

Builder::Builder(TDataModuleQF& dm, const DemoOptions& options, DemoMessages& messages,
                 const std::function<void(const QString&)>& progress)
    : m_dm(dm), m_options(options), m_messages(messages), m_progress(progress),
      m_random(options.seed), m_today(dm.state.today()) {
    // With years 8, the chapter starts seven years before today's year; years of 0 or less count
    // as 1, so only the current year is built.
    m_firstYear = m_today.year() - qMax(options.years, 1) + 1;
}

void Builder::say(const QString& text) {
    if (m_progress)
        m_progress(text);
}

// m_counts holds each table's index in stats.rows. The first write of a table adds a pair in
// writing order; later writes, including -1 from removeRow, add to that pair.
void Builder::counted(const QString& table, int n) {
    auto it = m_counts.find(table);
    if (it == m_counts.end()) {
        m_counts[table] = int(stats.rows.size());
        stats.rows.append({table, n});
    } else {
        stats.rows[it->second].second += n;
    }
}

// Opens the table on first use and clears the collected messages, so that only this row's refusals
// are reported.
void Builder::put(Table& t, const Values& values) {
    if (!t.isOpen() && !t.open())
        throw DemoError{t.tableName() + ": the table cannot be opened."};
    m_messages.errors.clear();
    if (!t.append())
        throw DemoError{t.tableName() + ": a new row was refused: " + m_messages.errors.join(" ")};
    for (const auto& [column, value] : values)
        t.setValue(column, value);
    // The error lists the row's values. The reason is read before cancel(), so nothing cancel()
    // reports is mixed into it.
    if (!t.post()) {
        QStringList shown;
        for (const auto& [column, value] : values)
            shown << column + "=" + value.toString();
        const QString why = m_messages.errors.join(" ");
        t.cancel();
        throw DemoError{QStringLiteral("%1 refused the row (%2): %3")
                            .arg(t.tableName(), shown.join(", "), why)};
    }
    counted(t.tableName());
}

// Deletes the row of t whose column holds value; the table's figure counts
// the rows it keeps.
void Builder::removeRow(Table& t, const QString& column, const QVariant& value) {
    m_messages.errors.clear();
    // locate must find the row first; a missing row and a refused delete give the same error.
    if (!t.locate(column, value) || !t.remove())
        throw DemoError{t.tableName() + " refused a delete: " + m_messages.errors.join(" ")};
    counted(t.tableName(), -1);
}

void Builder::writeLookups() {
    for (const char* type : {"Garden", "Education", "Hotline", "Restoration", "Outreach",
                             "Research", "Administration", "Miscellaneous"})
        put(m_dm.TableVolunteerEventsType, {{"EventType", QString::fromLatin1(type)}});
    for (const QString& e : expertise())
        put(m_dm.TableContactExpertise, {{"Expertise", e}});
    // InterestID is given explicitly as the 1-based position in the list.
    for (int i = 0; i < interests().size(); ++i)
        put(m_dm.TableInterests, {{"InterestID", i + 1}, {"Interest", interests()[i]}});
}

// Every member gets a row for every interest, as the interest list's Update
// gives them, and rates a few of them.
void Builder::writeInterestLevels() {
    // A negative result means the update failed.
    if (updateInterestLevels(m_dm) < 0)
        throw DemoError{"InterestLevels refused a row: " + m_messages.errors.join(" ")};
    // Each member's rows follow the member (the master link).
    Table& members = m_dm.TableMembers;
    Table& levels = m_dm.TableInterestLevels;
    if (!members.open() || !levels.open())
        throw DemoError{"InterestLevels cannot be opened."};
    int rows = 0;
    // rows counts every level row visited across all members, so the figure is the full number of
    // rows, rated or not. About 35% get a level from 1 to 5, and a row whose edit is refused is
    // left as it is.
    for (members.first(); !members.eof(); members.next()) {
        for (levels.first(); !levels.eof(); levels.next()) {
            ++rows;
            if (!m_random.chance(0.35) || !levels.edit())
                continue;
            levels.setValue("InterestLevel", m_random.between(1, 5));
            if (!levels.post())
                throw DemoError{"InterestLevels refused a level: " + m_messages.errors.join(" ")};
        }
    }
    levels.close();
    counted("InterestLevels", rows);
}

void Builder::writeContacts() {
    Table& contacts = m_dm.TableContacts;
    Table& levels = m_dm.TableContactExpertiseLevels;
    if (!contacts.open() || !levels.open())
        throw DemoError{"Contacts cannot be opened."};
    // With the default 150 members this is 10 + 5 = 15 contacts; the count stops growing at 250.
    const int count = qMin(10 + m_options.members / 30, 250);
    for (int i = 0; i < count; ++i) {
        Person p = m_names.person(m_random, NameSpace::Contacts);
        put(contacts, {{"Prefix", p.prefix.isEmpty() ? QVariant() : QVariant(p.prefix)},
                       {"FirstName", p.first},
                       {"LastName", p.last},
                       {"Organization", m_random.pick(organizations())},
                       {"Address", p.address},
                       {"City", p.city},
                       {"State", p.state},
                       {"ZipCode", p.zip},
                       {"WorkPhone", p.phone},
                       {"Email", p.email},
                       {"Volunteer", m_random.chance(0.4)},
                       {"Training", m_random.chance(0.7)},
                       {"Class", m_random.chance(0.6)},
                       {"FieldTrip", m_random.chance(0.3)}});
        // The name is read back as the table stored it, falling back to the person's own whole
        // name when the column is empty.
        const QString name = contacts.text("WholeName");
        m_contacts << (name.isEmpty() ? p.whole() : name);
        // The new contact's expertise rows (made by the contact rules) get a
        // level or two.
        const int rated = m_random.between(1, 2);
        // Rated rows are picked at random among the open table's rows, so the same row can be
        // picked twice. These edits change existing rows and add nothing to the figures.
        for (int k = 0; k < rated && !levels.isEmpty(); ++k) {
            if (!levels.moveTo(m_random.below(levels.recordCount())) || !levels.edit())
                continue;
            levels.setValue("ExpertiseLevel", m_random.between(1, 5));
            if (!levels.post())
                throw DemoError{"ContactExpertiseLevels refused a level: " +
                                m_messages.errors.join(" ")};
        }
    }
    levels.close();
}

QString Builder::contact(Random& r) {
    // Empty text before any contact exists.
    return m_contacts.isEmpty() ? QString() : r.pick(m_contacts);
}

// A member who has joined by that day and still takes part, for committees
// and officers; empty when there is none yet.
QString Builder::activeMemberName(Random& r, const QDate& on) {
    if (m_members.empty())
        return {};
    // Up to 12 random draws. If none of them finds a member active on that day with a Steady or
    // higher profile, empty text is returned even when such a member exists. Steady, Keen and Star
    // qualify by the enum's order.
    for (int attempt = 0; attempt < 12; ++attempt) {
        const MemberPlan& m = m_members[r.below(int(m_members.size()))];
        if (m.joined <= on && m.stop >= on && m.profile >= Profile::Steady)
            return m.name;
    }
    return {};
}

void Builder::writeFriends() {
    Table& friends = m_dm.TableFriends;
    Table& donations = m_dm.TableDonations;
    if (!friends.open() || !donations.open())
        throw DemoError{"Friends cannot be opened."};
    // With 150 members this is 5 + 15 = 20 friends, capped at 600.
    const int count = qMin(5 + m_options.members / 10, 600);
    static const QStringList items = {"Cash",  "Plants",       "Garden tools", "Books",
                                      "Seeds", "Refreshments", "Mulch",        "Printing"};
    for (int i = 0; i < count; ++i) {
        Person p = m_names.person(m_random, NameSpace::Friends);
        const bool business = m_random.chance(0.3);
        put(friends,
            {{"Prefix", p.prefix.isEmpty() ? QVariant() : QVariant(p.prefix)},
             {"FirstName", p.first},
             {"LastName", p.last},
             {"Organization", business ? QVariant(m_random.pick(businesses())) : QVariant()},
             {"Address", p.address},
             {"City", p.city},
             {"State", p.state},
             {"ZipCode", p.zip},
             {"Phone", p.phone},
             {"Email", p.email},
             {"Newsletter", m_random.chance(0.6)}});
        const int gifts = m_random.between(1, 4);
        for (int g = 0; g < gifts; ++g) {
            const QDate first(m_firstYear, 1, 1);
            // A day from 1 January of the first year through today, both included.
            const QDate on = first.addDays(m_random.below(int(first.daysTo(m_today)) + 1));
            // Gift values run from 25 to 1000 in steps of 25.
            put(donations, {{"Date", on},
                            {"DonatedItem", m_random.pick(items)},
                            {"Value", m_random.between(1, 40) * 25.0}});
        }
    }
}

// planCourseDates must run before planCohorts, which reads m_courseDates, and both before the year
// loop. Member interests, friends and participation follow the years, so every member and activity
// exists by then.
void Builder::run() {
    say("Lookup lists and contacts");
    writeLookups();
    writeContacts();
    planCourseDates();
    planCohorts();
    for (int year = m_firstYear; year <= m_today.year(); ++year) {
        say(QStringLiteral("Year %1").arg(year));
        m_years.push_back(YearPlan{});
        // The reference is taken after push_back. A later push_back may move the elements, so it
        // is taken anew each year.
        YearPlan& y = m_years.back();
        y.year = year;
        // writeCourse comes first because writeCohort runs only when y.course is 0 or more
        // afterwards.
        if (auto c = m_courseDates.find(year); c != m_courseDates.end())
            writeCourse(y, c->second);
        writeEvents(y);
        writeTrainings(y);
        writeTrips(y);
        writeMeetings(y);
        if (y.course >= 0)
            writeCohort(y, m_cohortSizes[year]);
        writeTransfers(y);
        writeOfficers(y);
    }
    writePendingApplicants();
    say("Member interests");
    writeInterestLevels();
    say("Friends and donations");
    writeFriends();
    say("Participation");
    writeParticipation();
    // The meetings' attendance counts, as the meetings screen makes them.
    for (Table* meetings : {&m_dm.TableBoardMeetings, &m_dm.TableMonthlyMeetings})
        if (!updateMeetingAttendance(m_dm, *meetings))
            throw DemoError{meetings->tableName() +
                            " refused an attendance count: " + m_messages.errors.join(" ")};
}

bool buildDemoChapter(TDataModuleQF& dm, const DemoOptions& options, QString* error,
                      DemoStats* stats, const std::function<void(const QString&)>& progress) {
    // The user's message sink is swapped for DemoMessages, which collects errors and answers yes
    // to every confirmation. It is restored at the end along with CurrentPersonID and
    // SelectedOfficerYear.
    Messages* user = dm.messages();
    DemoMessages messages;
    dm.setMessages(&messages);
    const int person = dm.state.CurrentPersonID;
    const int officerYear = dm.state.SelectedOfficerYear;
    // The whole chapter is one transaction; in a file, a larger page cache
    // keeps it from spilling to the file before the end (a server keeps its
    // own cache).
    const bool inFile = dm.engine().kind() == EngineKind::Sqlite;
    // The old cache size is read only for a SQLite file and stays null otherwise; that null later
    // decides whether it is put back.
    const QVariant cacheSize = inFile ? scalar(dm.database(), "PRAGMA cache_size") : QVariant();
    if (inFile)
        QSqlQuery(dm.database()).exec("PRAGMA cache_size = -131072");
    QString failure;
    // If the transaction cannot start, the builder never runs and the reason comes from the
    // collected messages.
    if (!dm.beginTransaction(UnitKind::AllOrNothing)) {
        failure = messages.errors.join(" ");
    } else {
        // Only DemoError is caught, and its message becomes the failure; stats is filled only
        // after run() completes.
        try {
            Builder b(dm, options, messages, progress);
            b.run();
            if (stats)
                *stats = b.stats;
        } catch (const DemoError& e) {
            failure = e.message;
        }
        // The chapter is committed only when nothing failed; any failure rolls the whole chapter
        // back.
        if (failure.isEmpty()) {
            if (!dm.commit())
                failure = messages.errors.join(" ");
        } else {
            dm.rollback();
        }
    }
    // Tables are closed on every path, success or failure.
    dm.closeAllTables();
    if (!cacheSize.isNull())
        QSqlQuery(dm.database())
            .exec(QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize.toInt()));
    dm.setMessages(user);
    dm.state.CurrentPersonID = person;
    dm.state.SelectedOfficerYear = officerYear;
    // *error is written only on failure and only when a pointer is given.
    if (!failure.isEmpty() && error)
        *error = failure;
    return failure.isEmpty();
}

} // namespace qf::demo
