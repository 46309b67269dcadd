#pragma once
// Helpers of the record-rule tests: fixture rows by plain SQL, and rows
// written through a table object the way a screen writes them.

#include "testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>
#include <QtTest>

namespace qf::test {

// Runs one fixture statement; fails the test on an error.
inline bool sql(Chapter& c, const QString& statement, const QVariantList& binds = {}) {
    QSqlQuery q(c.dm->database());
    q.prepare(statement);
    for (const auto& b : binds)
        q.addBindValue(b);
    if (!q.exec()) {
        qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// Starts a new row of t, assigns the values and posts it. Returns what post
// returned; a refused row stays in editing for the caller to inspect.
inline bool addRow(Table& t, const QVariantMap& values) {
    if (!t.isOpen() && !t.open())
        return false;
    if (!t.append())
        return false;
    for (auto it = values.begin(); it != values.end(); ++it)
        t.setValue(it.key(), it.value());
    return t.post();
}

// Edits the current row of t with the values and posts it.
inline bool editRow(Table& t, const QVariantMap& values) {
    if (!t.edit())
        return false;
    for (auto it = values.begin(); it != values.end(); ++it)
        t.setValue(it.key(), it.value());
    return t.post();
}

// Makes a member the current row of TableMembers, as a member screen does.
inline bool selectMember(Chapter& c, int memberId) {
    Table& m = c.dm->TableMembers;
    if (!m.isOpen() && !m.open())
        return false;
    if (!m.locate("MemberID", memberId))
        return false;
    c.dm->state.CurrentPersonID = memberId;
    return true;
}

inline QDate d(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The stored value of one column, for compact assertions.
inline QVariant stored(Chapter& c, const QString& statement, const QVariantList& binds = {}) {
    return scalar(c.dm->database(), statement, binds);
}

} // namespace qf::test
