#pragma once
// Column definitions shared by the schema, the table objects and the
// in-memory result sets.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qf {

enum class FieldType { Text, Memo, Int16, Int32, Real, Bool, Date };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0;           // characters, for Text only
    bool required = false;   // NOT NULL in the database
    bool calculated = false; // derived by the table object, never stored
};

// Converts any value to the representation a field of this type holds in
// memory: QString (cut to width), int, double, bool or QDate; null stays null.
// A blank text in a number column is null; a text that is no number at all
// ("lots") is kept as the text, never read as 0, for the record rules to
// refuse when it is entered.
QVariant toFieldValue(const FieldDef& f, const QVariant& v);

// Converts an in-memory value to what is bound into SQLite: ISO date text,
// 0/1 for booleans.
QVariant toSqlValue(const FieldDef& f, const QVariant& v);

// Converts a value read from SQLite back to the in-memory representation.
QVariant fromSqlValue(const FieldDef& f, const QVariant& v);

QString fieldTypeName(FieldType t);

} // namespace qf
