#pragma once
// The reads of the standing's figures: a statement run with its values
// bound and its rows taken one by one, a failure thrown as EngineError in
// the engine's own words.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

namespace qf::status {

QSqlQuery runStatement(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {});

// The next row; a read error (a damaged page) is thrown, never taken for
// the end of the rows.
bool nextRow(QSqlQuery& q);

} // namespace qf::status
