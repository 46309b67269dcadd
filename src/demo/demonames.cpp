/*
 * Makes up the sample chapter's people from fixed lists. person draws a gender, first and last
 * name and a rare suffix until the case-folded full name is new to the chosen space, then adds a
 * title, an address from address and an email built from the names. Each Names object keeps one
 * set of used names per NameSpace, so a name can recur across spaces but not within one. Every
 * choice comes from the Random passed in, so the same Random state and used sets give the same
 * person.
 */
#include "demo/demonames.h"

#include <QStringList>

namespace qf::demo {

namespace {

// The name lists are function-local statics, built once on first call and returned by reference
// for Random::pick.
const QStringList& womenNames() {
    static const QStringList l = {
        "Ann",     "Barbara", "Carol",  "Diane",   "Elaine",   "Frances",  "Grace",   "Helen",
        "Irene",   "Janet",   "Karen",  "Linda",   "Margaret", "Nancy",    "Olivia",  "Patricia",
        "Ruth",    "Susan",   "Teresa", "Valerie", "Wendy",    "Alice",    "Beverly", "Cynthia",
        "Deborah", "Emily",   "Gloria", "Heather", "Joan",     "Kathleen", "Laura",   "Marilyn",
        "Nora",    "Pamela",  "Rita",   "Sandra",  "Tina",     "Victoria", "Yvonne",  "Amy",
        "Brenda",  "Claire",  "Donna",  "Eleanor", "Fiona",    "Gail",     "Holly",   "Ingrid",
        "Judith",  "Kim",     "Lois",   "Maria",   "Naomi",    "Paula",    "Rosa",    "Sharon",
        "Theresa", "Vera",    "Joyce",  "Marsha"};
    return l;
}

// Drawn when the gender draw in person comes out male.
const QStringList& menNames() {
    static const QStringList l = {
        "Adam",    "Bruce",  "Charles", "David",  "Edward",  "Frank",   "George",  "Henry",
        "Isaac",   "James",  "Kenneth", "Larry",  "Michael", "Neil",    "Oscar",   "Paul",
        "Richard", "Steven", "Thomas",  "Victor", "Walter",  "Albert",  "Brian",   "Carl",
        "Dennis",  "Eugene", "Gary",    "Harold", "Jack",    "Keith",   "Leonard", "Martin",
        "Norman",  "Peter",  "Ralph",   "Samuel", "Timothy", "Vincent", "William", "Alan",
        "Bernard", "Craig",  "Donald",  "Eric",   "Fred",    "Gordon",  "Howard",  "Jerome",
        "Kevin",   "Lewis",  "Mark",    "Nathan", "Philip",  "Roger",   "Stanley", "Terry",
        "Wayne",   "Dale",   "Glenn",   "Roy"};
    return l;
}

// Shared by both genders; together with the first-name lists it bounds how many plain full names
// one space can hold before middle initials are added.
const QStringList& lastNames() {
    static const QStringList l = {
        "Anderson", "Baker",     "Carter",   "Dawson",   "Ellis",     "Fisher",   "Garcia",
        "Harper",   "Ingram",    "Jensen",   "Keller",   "Larson",    "Morgan",   "Nelson",
        "Olsen",    "Parker",    "Quinn",    "Reyes",    "Schmidt",   "Turner",   "Underwood",
        "Vasquez",  "Walker",    "Young",    "Abbott",   "Bennett",   "Chavez",   "Dixon",
        "Evans",    "Foster",    "Gibson",   "Holland",  "Irwin",     "Jordan",   "Kramer",
        "Lawson",   "Mitchell",  "Nguyen",   "Owens",    "Peterson",  "Ramsey",   "Sullivan",
        "Thornton", "Vaughn",    "Warren",   "Yates",    "Adams",     "Brooks",   "Collins",
        "Douglas",  "Edwards",   "Fleming",  "Graham",   "Hughes",    "Jacobs",   "Kennedy",
        "Lambert",  "Marshall",  "Norris",   "Ortiz",    "Powell",    "Reed",     "Sanders",
        "Tucker",   "Vance",     "Wheeler",  "Bishop",   "Crawford",  "Dunn",     "Erickson",
        "Franklin", "Griffin",   "Hansen",   "Jenkins",  "Knight",    "Lowe",     "Murphy",
        "Newton",   "Oliver",    "Palmer",   "Riley",    "Stewart",   "Tanaka",   "Wagner",
        "Barnes",   "Coleman",   "Delgado",  "Ferguson", "Gutierrez", "Hayes",    "Johnston",
        "Kim",      "Lindqvist", "Meyer",    "Nakamura", "O'Brien",   "Patel",    "Romero",
        "Snyder",   "Thompson",  "Whitaker", "Alvarez",  "Burke",     "Cooper",   "Duncan",
        "Fowler",   "Gray",      "Hoffman",  "Jackson",  "Lopez",     "McCarthy", "Norton",
        "Perry",    "Russell",   "Shaw",     "Torres",   "Webb",      "Wolfe",    "Zimmerman",
        "Berg",     "Castillo",  "Dalton",   "Emerson",  "Hale",      "Kowalski", "Moreno",
        "Price",    "Singh"};
    return l;
}

// Each street is joined to a drawn house number by address.
const QStringList& streets() {
    static const QStringList l = {"Oak St",      "Maple Ave",     "Cedar Ln",  "Willow Dr",
                                  "Elm St",      "Birch Rd",      "Alder Way", "Juniper Ct",
                                  "Spruce St",   "Hawthorne Ave", "Fir Loop",  "Aspen Pl",
                                  "Orchard Rd",  "Meadow Ln",     "River Rd",  "Hillcrest Dr",
                                  "Valley View", "Mill St",       "Church St", "Garden Way"};
    return l;
}

// A town kept with its own zip, so a drawn town always gets the matching code.
struct Town {
    const char* name;
    const char* zip;
};
const Town towns[] = {{"Corvallis", "97330"},  {"Albany", "97321"},      {"Philomath", "97370"},
                      {"Lebanon", "97355"},    {"Monmouth", "97361"},    {"Independence", "97351"},
                      {"Sweet Home", "97386"}, {"Brownsville", "97327"}, {"Adair Village", "97330"},
                      {"Tangent", "97389"}};

} // namespace

// Fills p's address fields in place, drawing the town first, then the house number and street,
// then the phone digits; this fixed order of draws keeps the output repeatable for a given seed.
void Names::address(Random& r, Person& p) {
    const Town& t = towns[r.below(int(std::size(towns)))];
    // between includes both ends, so house numbers run from 100 to 9899; a draw of 250 on Oak St
    // gives "250 Oak St".
    p.address = QStringLiteral("%1 %2").arg(r.between(100, 9899)).arg(r.pick(streets()));
    p.city = QString::fromLatin1(t.name);
    p.state = QStringLiteral("OR");
    p.zip = QString::fromLatin1(t.zip);
    // The last two digits are zero-padded to width 2, so a draw of 7 gives 541-555-0107 and every
    // number has the same length.
    p.phone = QStringLiteral("541-555-01%1").arg(r.below(100), 2, 10, QChar('0'));
}

// Each attempt redraws gender, names and suffix from scratch, and the loop ends only once the key
// is inserted into the space's used set.
Person Names::person(Random& r, NameSpace space) {
    std::set<QString>& used = m_used[int(space)];
    Person p;
    for (int attempt = 0;; ++attempt) {
        // About 56% of people come out women; the gender also picks the first-name list here and
        // the Ms. or Mr. title below.
        const bool woman = r.chance(0.56);
        p.gender = woman ? QStringLiteral("Female") : QStringLiteral("Male");
        p.first = r.pick(woman ? womenNames() : menNames());
        p.last = r.pick(lastNames());
        // When the plain names run short, a middle initial tells people apart.
        if (attempt > 20)
            p.first += QStringLiteral(" %1.").arg(QChar('A' + r.below(26)));
        // Roughly 1.5 in 100 get Jr., which is part of the uniqueness key through whole().
        p.suffix = r.chance(0.015) ? QStringLiteral("Jr.") : QString();
        // Case folding makes names that differ only in letter case clash, e.g. "Ann Baker" and
        // "ann baker".
        const QString key = p.whole().toCaseFolded();
        if (used.insert(key).second)
            break;
    }
    // The title is chosen after the uniqueness loop, so it never affects the key. One draw of 0–99
    // decides it: 0–3 give Dr. (4%), 4–29 give Ms. or Mr. by gender (26%), and the other 70% get
    // none.
    const int title = r.below(100);
    p.prefix = title < 4    ? QStringLiteral("Dr.")
               : title < 30 ? (p.gender == "Female" ? "Ms." : "Mr.")
                            : QString();
    address(r, p);
    // Only the part of first before its first space is used, so an added middle initial is
    // dropped: "Ann B." with "O'Brien" becomes "ann.obrien" once the apostrophe is removed.
    QString mail = (p.first.section(' ', 0, 0) + "." + p.last).toLower();
    mail.remove('\'');
    p.email = mail + "@example.org";
    return p;
}

} // namespace qf::demo
