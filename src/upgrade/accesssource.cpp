#include "upgrade/accesssource.h"

// glib first: libmdb's header needs its types.
#include <glib.h>

#include <mdbtools.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace qf::upgrade {

namespace {

// Long memo texts are read whole up to this size per value.
constexpr size_t BindSize = 1 << 18;

MdbHandle* handle(void* h) {
    return static_cast<MdbHandle*>(h);
}

// Access counts days from 30 December 1899; the fraction is the time of day,
// also for days before that (-1.25 is 29 December 1899, 6 o'clock), so the
// day is the whole part toward zero.
QDate dayOf(double stored) {
    if (!std::isfinite(stored) || std::fabs(stored) > 3.0e6)
        return {};
    return QDate(1899, 12, 30).addDays(qint64(std::trunc(stored)));
}

QString typeName(int type) {
    switch (type) {
    case MDB_BOOL:
        return "Boolean";
    case MDB_BYTE:
        return "Byte";
    case MDB_INT:
        return "Integer";
    case MDB_LONGINT:
        return "Long Integer";
    case MDB_MONEY:
        return "Currency";
    case MDB_FLOAT:
        return "Single";
    case MDB_DOUBLE:
        return "Double";
    case MDB_DATETIME:
        return "DateTime";
    case MDB_BINARY:
        return "Binary";
    case MDB_TEXT:
        return "Text";
    case MDB_OLE:
        return "OLE";
    case MDB_MEMO:
        return "Memo";
    case MDB_REPID:
        return "Replication ID";
    case MDB_NUMERIC:
        return "Numeric";
    default:
        return QStringLiteral("Type %1").arg(type);
    }
}

// The column types a carry-over reads; a column of another type (or of a
// type number a damaged file makes up) is refused by name.
bool knownType(int type) {
    switch (type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_NUMERIC:
        return true;
    default:
        return false;
    }
}

// The library writes its warnings straight to the standard error; while
// one of its calls runs they go to a scratch file instead, so that a
// damaged file cannot flood the terminal. The warnings are dropped.
class QuietLibrary {
public:
    QuietLibrary() {
        std::fflush(stderr);
        m_scratch = std::tmpfile();
        m_saved = m_scratch ? ::dup(STDERR_FILENO) : -1;
        if (m_saved >= 0)
            ::dup2(::fileno(m_scratch), STDERR_FILENO);
    }
    ~QuietLibrary() {
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
        if (m_scratch)
            std::fclose(m_scratch);
    }
    QuietLibrary(const QuietLibrary&) = delete;
    QuietLibrary& operator=(const QuietLibrary&) = delete;

private:
    std::FILE* m_scratch = nullptr;
    int m_saved = -1;
};

// The most rows a file of this size can hold: every row takes more than a
// few bytes, so a walk that yields more goes round in circles.
qint64 rowLimit(const QString& path) {
    return QFileInfo(path).size() / 4 + 16;
}

// The list of tables (the catalog), read as the library would, but without
// the properties of each object: a damaged property block sends the
// library's reader round without end. The entries are the library's own
// kind, freed by it when the file is closed.
bool readCatalog(MdbHandle* mdb, qint64 limit) {
    if (mdb->catalog)
        mdb_free_catalog(mdb);
    mdb->catalog = g_ptr_array_new();
    mdb->num_catalog = 0;
    MdbCatalogEntry msys{};
    msys.mdb = mdb;
    msys.object_type = MDB_TABLE;
    msys.table_pg = 2;
    std::snprintf(msys.object_name, sizeof msys.object_name, "%s", "MSysObjects");
    MdbTableDef* table = mdb_read_table(&msys);
    if (!table)
        return false;
    bool ok = mdb_read_columns(table) != nullptr;
    const size_t size = mdb->bind_size + 1;
    std::vector<char> id(size), name(size), type(size), flags(size);
    char idName[] = "Id", nameName[] = "Name", typeName[] = "Type", flagsName[] = "Flags";
    ok = ok && mdb_bind_column_by_name(table, idName, id.data(), nullptr) != -1 &&
         mdb_bind_column_by_name(table, nameName, name.data(), nullptr) != -1 &&
         mdb_bind_column_by_name(table, typeName, type.data(), nullptr) != -1 &&
         mdb_bind_column_by_name(table, flagsName, flags.data(), nullptr) != -1;
    if (ok) {
        mdb_rewind_table(table);
        qint64 rows = 0;
        while (ok && mdb_fetch_row(table)) {
            ok = ++rows <= limit;
            const int t = std::atoi(type.data());
            if (!ok || t != MDB_TABLE)
                continue;
            auto* entry = static_cast<MdbCatalogEntry*>(g_malloc0(sizeof(MdbCatalogEntry)));
            entry->mdb = mdb;
            std::snprintf(entry->object_name, sizeof entry->object_name, "%s", name.data());
            entry->object_type = t & 0x7F;
            entry->table_pg = std::strtoul(id.data(), nullptr, 10) & 0x00FFFFFF;
            entry->flags = int(std::strtol(flags.data(), nullptr, 10));
            mdb->num_catalog++;
            g_ptr_array_add(mdb->catalog, entry);
        }
    }
    mdb_free_tabledef(table);
    return ok;
}

// A table found by its stored name in the catalog read above. The
// library's own lookup reads the catalog again, properties and all, and a
// damaged property block sends it round without end.
MdbTableDef* readTable(MdbHandle* mdb, const QString& name) {
    if (!mdb->catalog)
        return nullptr;
    for (guint i = 0; i < mdb->catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && QString::fromUtf8(entry->object_name) == name)
            return mdb_read_table(entry);
    }
    return nullptr;
}

// Frees a table definition when it goes out of scope.
struct TableDef {
    MdbTableDef* t = nullptr;
    ~TableDef() {
        if (t)
            mdb_free_tabledef(t);
    }
};

} // namespace

AccessOldDatabase::~AccessOldDatabase() {
    if (m_handle)
        mdb_close(handle(m_handle));
}

std::unique_ptr<AccessOldDatabase> AccessOldDatabase::open(const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("Database file %1 does not exist.").arg(path));
    std::unique_ptr<AccessOldDatabase> db(new AccessOldDatabase);
    db->m_path = path;
    QuietLibrary quiet;
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb)
        return fail(QStringLiteral("%1 cannot be read as an Access database.").arg(path));
    db->m_handle = mdb;
    // Jet 3 files keep their text in the code page of the machine that wrote
    // them, which the file header names; libmdb assumes Windows-1252 unless
    // told otherwise.
    if (mdb->f->jet_version == MDB_VER_JET3 && mdb->f->code_page != 0 &&
        mdb->f->code_page != 1252) {
        qputenv("MDB_JET3_CHARSET", QByteArray("CP") + QByteArray::number(mdb->f->code_page));
        mdb_iconv_close(mdb);
        mdb_iconv_init(mdb);
    }
    mdb_set_bind_size(mdb, BindSize);
    if (!readCatalog(mdb, rowLimit(path)))
        return fail(QStringLiteral("%1 cannot be read: its list of tables is damaged.").arg(path));
    GPtrArray* catalog = mdb->catalog;
    for (guint i = 0; i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
            continue;
        const QString name = QString::fromUtf8(entry->object_name);
        if (name.startsWith("MSys", Qt::CaseInsensitive) || name.startsWith('~'))
            continue;
        db->m_tables << name;
    }
    return db;
}

QString AccessOldDatabase::formatName() const {
    const int v = jetVersion();
    return v ? QStringLiteral("Access (Jet %1)").arg(v) : QStringLiteral("Access");
}

int AccessOldDatabase::jetVersion() const {
    switch (handle(m_handle)->f->jet_version) {
    case MDB_VER_JET3:
        return 3;
    case MDB_VER_JET4:
        return 4;
    default:
        return 0;
    }
}

QString AccessOldDatabase::storedName(const QString& table) const {
    for (const QString& t : m_tables)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

const QList<AccessOldDatabase::Column>*
AccessOldDatabase::tableColumns(const QString& table) const {
    const QString name = storedName(table);
    if (name.isEmpty())
        return nullptr;
    auto it = m_columns.find(name);
    if (it != m_columns.end())
        return &*it;
    QuietLibrary quiet;
    TableDef def{readTable(handle(m_handle), name)};
    if (!def.t || !mdb_read_columns(def.t))
        return nullptr;
    QList<Column> cols;
    for (guint i = 0; i < def.t->columns->len; ++i) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(def.t->columns, i));
        cols.append({QString::fromUtf8(c->name), c->col_type});
    }
    return &*m_columns.insert(name, cols);
}

QStringList AccessOldDatabase::columns(const QString& table) const {
    QStringList out;
    if (const auto* cols = tableColumns(table))
        for (const Column& c : *cols)
            out << c.name;
    return out;
}

QString AccessOldDatabase::columnType(const QString& table, const QString& column) const {
    if (const auto* cols = tableColumns(table))
        for (const Column& c : *cols)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return typeName(c.type);
    return {};
}

qint64 AccessOldDatabase::rowCount(const QString& table, QString* error) {
    const QString name = storedName(table);
    QuietLibrary quiet;
    TableDef def{name.isEmpty() ? nullptr : readTable(handle(m_handle), name)};
    if (!def.t) {
        *error = QStringLiteral("The table %1 is missing.").arg(table);
        return -1;
    }
    return def.t->num_rows;
}

bool AccessOldDatabase::readRows(const QString& table, const QStringList& wanted, const RowFn& row,
                                 QString* error) {
    const QString name = storedName(table);
    if (name.isEmpty()) {
        *error = QStringLiteral("The table %1 is missing.").arg(table);
        return false;
    }
    MdbHandle* mdb = handle(m_handle);
    QuietLibrary quiet;
    TableDef def{readTable(mdb, name)};
    if (!def.t || !mdb_read_columns(def.t)) {
        *error = QStringLiteral("The table %1 cannot be read.").arg(table);
        return false;
    }
    struct Bound {
        MdbColumn* col = nullptr;
        std::vector<char> buf;
        int len = 0;
    };
    std::vector<Bound> bound(wanted.size());
    for (int w = 0; w < wanted.size(); ++w) {
        for (guint i = 0; i < def.t->columns->len; ++i) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(def.t->columns, i));
            if (QString::fromUtf8(c->name).compare(wanted[w], Qt::CaseInsensitive) == 0) {
                if (!knownType(c->col_type)) {
                    *error = QStringLiteral("The column %1.%2 is of a kind this program cannot "
                                            "read (%3).")
                                 .arg(table, QString::fromUtf8(c->name), typeName(c->col_type));
                    return false;
                }
                bound[w].col = c;
                bound[w].buf.assign(BindSize + 1, 0);
                mdb_bind_column(def.t, int(i) + 1, bound[w].buf.data(), &bound[w].len);
                break;
            }
        }
        if (!bound[w].col) {
            *error = QStringLiteral("The column %1.%2 is missing.").arg(table, wanted[w]);
            return false;
        }
    }
    mdb_rewind_table(def.t);
    QVariantList values;
    qint64 rowNo = 0;
    const qint64 limit = rowLimit(m_path);
    while (mdb_fetch_row(def.t)) {
        if (++rowNo > limit) {
            *error = QStringLiteral("The table %1 cannot be read: the file is damaged.").arg(table);
            return false;
        }
        values.clear();
        for (Bound& b : bound) {
            const int type = b.col->col_type;
            if (type == MDB_BOOL) {
                values << QVariant(b.buf[0] == '1');
                continue;
            }
            if (b.len <= 0) {
                values << QVariant();
                continue;
            }
            const QString text = QString::fromUtf8(b.buf.data(), qstrnlen(b.buf.data(), b.len));
            switch (type) {
            case MDB_BYTE:
            case MDB_INT:
            case MDB_LONGINT:
                values << text.toLongLong();
                break;
            case MDB_FLOAT:
                values << double(mdb_pg_get_single(mdb, b.col->cur_value_start));
                break;
            case MDB_DOUBLE:
                values << mdb_pg_get_double(mdb, b.col->cur_value_start);
                break;
            case MDB_MONEY:
            case MDB_NUMERIC:
                values << text.toDouble();
                break;
            case MDB_DATETIME: {
                const QDate d = dayOf(mdb_pg_get_double(mdb, b.col->cur_value_start));
                if (!d.isValid()) {
                    *error = QStringLiteral("Row %1 of %2: the date in %3 cannot be read.")
                                 .arg(rowNo)
                                 .arg(table, QString::fromUtf8(b.col->name));
                    return false;
                }
                values << d;
                break;
            }
            default:
                values << text;
            }
        }
        if (!row(values))
            return true;
    }
    return true;
}

} // namespace qf::upgrade
