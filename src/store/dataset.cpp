#include "store/dataset.h"

#include <QSet>

#include <QDate>
#include <QDebug>
#include <algorithm>
#include <cmath>
#include <utility>

namespace qf {

namespace {
// The datasets whose post is under way, before their row is written: the
// post's hooks may show a message and so run the window's events, and a
// post, cancel, new row or delete asked for meanwhile is refused.
QSet<const Dataset*>& postingNow() {
    static QSet<const Dataset*> datasets;
    return datasets;
}
} // namespace

int compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs) {
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // Values of one type, the common case when rows are sorted or sought,
    // are compared in place, without converting them.
    if (a.typeId() == b.typeId()) {
        const void *x = a.constData(), *y = b.constData();
        auto order = [](const auto& p, const auto& q) { return p < q ? -1 : (q < p ? 1 : 0); };
        switch (a.typeId()) {
        case QMetaType::QString:
            return QString::compare(*static_cast<const QString*>(x),
                                    *static_cast<const QString*>(y), cs);
        case QMetaType::QDate:
            return order(*static_cast<const QDate*>(x), *static_cast<const QDate*>(y));
        case QMetaType::Int:
            return order(*static_cast<const int*>(x), *static_cast<const int*>(y));
        case QMetaType::LongLong:
            return order(*static_cast<const qlonglong*>(x), *static_cast<const qlonglong*>(y));
        case QMetaType::Double:
            return order(*static_cast<const double*>(x), *static_cast<const double*>(y));
        default:
            break;
        }
    }
    switch (a.typeId()) {
    case QMetaType::QString:
        // Compared in place: sorting a large table compares often.
        if (b.typeId() == QMetaType::QString)
            return QString::compare(*static_cast<const QString*>(a.constData()),
                                    *static_cast<const QString*>(b.constData()), cs);
        return QString::compare(a.toString(), b.toString(), cs);
    case QMetaType::QDate: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default:
        return QString::compare(a.toString(), b.toString(), cs);
    }
}

Dataset::Dataset(QString objectName) : m_objectName(std::move(objectName)) {}

Dataset::~Dataset() = default;

int Dataset::fieldIndex(const QString& name) const {
    // Names are nearly always written as declared: compared exactly first,
    // which is much cheaper than ignoring case for every column.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name)
            return i;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef& Dataset::fieldDef(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) {
        static const FieldDef none;
        qWarning("%s: no column %s", qPrintable(m_objectName), qPrintable(name));
        return none;
    }
    return m_fields[i];
}

void Dataset::report(const QString& error) const {
    if (m_messages)
        m_messages->error(error);
    else
        qWarning("%s: %s", qPrintable(m_objectName), qPrintable(error));
}

bool Dataset::open() {
    if (isOpen())
        return true;
    updateOrderIdx();
    dropLocateIndexes();
    if (!fetch()) {
        m_rows.clear();
        return false;
    }
    m_state = DataSetState::Browse;
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    scrolled();
    return true;
}

void Dataset::close() {
    m_rows.clear();
    dropLocateIndexes();
    m_cur = -1;
    m_bof = m_eof = true;
    m_state = DataSetState::Inactive;
    m_buffer = {};
}

bool Dataset::refresh() {
    if (!isOpen())
        return open();
    // The details' pending rows belong to the current row: written first.
    if (!postDetails())
        return false;
    if (isEditing())
        cancel();
    const qint64 keepRowid = (m_cur >= 0 && m_cur < m_rows.size()) ? m_rows[m_cur].rowid : -1;
    const int keepIndex = m_cur;
    dropLocateIndexes();
    if (!fetch()) {
        m_rows.clear();
        m_cur = -1;
        m_bof = m_eof = true;
        return false;
    }
    m_cur = -1;
    if (keepRowid >= 0)
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].rowid == keepRowid) {
                m_cur = i;
                break;
            }
    if (m_cur < 0 && !m_rows.isEmpty())
        m_cur = std::clamp(keepIndex, 0, int(m_rows.size()) - 1);
    m_bof = m_cur <= 0;
    m_eof = m_rows.isEmpty();
    scrolled();
    return true;
}

void Dataset::setOrder(const QStringList& columns) {
    m_order = columns;
    updateOrderIdx();
    if (isOpen())
        refresh();
}

void Dataset::updateOrderIdx() {
    m_orderIdx.clear();
    for (const auto& c : m_order) {
        const int i = fieldIndex(c);
        if (i >= 0)
            m_orderIdx << i;
    }
}

bool Dataset::lessThan(const Row& a, const Row& b) const {
    static const QVariant none;
    for (int i : m_orderIdx) {
        const QVariant& x = i < a.values.size() ? a.values.at(i) : none;
        const QVariant& y = i < b.values.size() ? b.values.at(i) : none;
        const int c = compareValues(x, y, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
    }
    return false;
}

void Dataset::sortRows() {
    if (m_orderIdx.isEmpty())
        return;
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [this](const Row& a, const Row& b) { return lessThan(a, b); });
}

int Dataset::insertPosition(const Row& r) const {
    if (m_orderIdx.isEmpty())
        return m_rows.size();
    auto it = std::upper_bound(m_rows.begin(), m_rows.end(), r,
                               [this](const Row& a, const Row& b) { return lessThan(a, b); });
    return int(it - m_rows.begin());
}

void Dataset::placeRow(const Row& r, int oldIndex) {
    const bool stored = oldIndex >= 0 && oldIndex < m_rows.size();
    if (stored && m_orderIdx.isEmpty()) {
        // Without an order an edited row keeps its place.
        const Row old = m_rows[oldIndex];
        m_rows[oldIndex] = r;
        m_cur = oldIndex;
        rowWritten(oldIndex, &old);
        return;
    }
    // A row whose order is unchanged stays where it is: the same place the
    // search below would give it (after the rows it equals), without moving
    // the rows behind it.
    if (stored && (oldIndex == 0 || !lessThan(r, m_rows[oldIndex - 1])) &&
        (oldIndex + 1 == m_rows.size() || lessThan(r, m_rows[oldIndex + 1]))) {
        const Row old = std::exchange(m_rows[oldIndex], r);
        m_cur = oldIndex;
        rowWritten(oldIndex, &old);
        return;
    }
    Row old;
    if (stored)
        old = m_rows.takeAt(oldIndex);
    const int pos = insertPosition(r);
    m_rows.insert(pos, r);
    m_cur = pos;
    // The other rows keep their places when the row lands where it was, or
    // a new row comes last; otherwise the indexes are built again.
    if (stored ? pos == oldIndex : pos == m_rows.size() - 1)
        rowWritten(pos, stored ? &old : nullptr);
    else
        dropLocateIndexes();
}

void Dataset::scrolled() {
    afterScroll.run(*this);
    for (Dataset* d : m_details)
        if (d->isOpen())
            d->refresh();
}

bool Dataset::postDetails() {
    for (Dataset* d : m_details)
        if (d->isOpen() && !d->checkBrowseMode())
            return false;
    return true;
}

bool Dataset::checkBrowseMode() {
    if (!isEditing())
        return postDetails();
    return post();
}

bool Dataset::moveTo(int index) {
    if (!isOpen() || !checkBrowseMode())
        return false;
    if (m_rows.isEmpty()) {
        m_cur = -1;
        m_bof = m_eof = true;
        return false;
    }
    m_bof = index < 0;
    m_eof = index >= m_rows.size();
    const int c = std::clamp(index, 0, int(m_rows.size()) - 1);
    const bool moved = c != m_cur;
    m_cur = c;
    if (moved)
        scrolled();
    return !m_bof && !m_eof;
}

bool Dataset::first() {
    const bool ok = moveTo(0);
    m_bof = true;
    m_eof = m_rows.isEmpty();
    return ok;
}

bool Dataset::last() {
    const bool ok = moveTo(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.isEmpty();
    return ok;
}

// Next and prior count from where the pending row lands once written: a
// write may move it in the order.
bool Dataset::next() {
    if (!isOpen() || !checkBrowseMode())
        return false;
    if (m_rows.isEmpty() || m_cur + 1 >= m_rows.size()) {
        m_eof = true;
        return false;
    }
    return moveTo(m_cur + 1);
}

bool Dataset::prior() {
    if (!isOpen() || !checkBrowseMode())
        return false;
    if (m_rows.isEmpty() || m_cur <= 0) {
        m_bof = true;
        return false;
    }
    return moveTo(m_cur - 1);
}

bool Dataset::locate(const QStringList& columns, const QVariantList& values,
                     Qt::CaseSensitivity cs) {
    if (!isOpen() || columns.size() != values.size())
        return false;
    QList<int> idx;
    QVariantList want;
    for (int i = 0; i < columns.size(); ++i) {
        const int f = fieldIndex(columns[i]);
        if (f < 0)
            return false;
        idx << f;
        want << toFieldValue(m_fields[f], values[i]);
    }
    if (findRow(idx, want, cs) < 0)
        return false;
    // Writing the pending rows may reorder the rows (or change the very
    // values sought): look again afterwards.
    if (!checkBrowseMode())
        return false;
    const int r = findRow(idx, want, cs);
    if (r < 0)
        return false;
    m_bof = m_eof = false;
    if (r != m_cur) {
        m_cur = r;
        scrolled();
    }
    return true;
}

namespace {

// Kinds of value as look-ups compare them: values of one kind are compared
// as themselves, values of different kinds through conversions (text with
// numbers) that an index cannot follow.
enum class ValueKind { Null, Text, Number, Date, Other };

ValueKind kindOf(const QVariant& v) {
    if (v.isNull())
        return ValueKind::Null;
    switch (v.typeId()) {
    case QMetaType::QString:
        return ValueKind::Text;
    case QMetaType::QDate:
        return ValueKind::Date;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return ValueKind::Number;
    case QMetaType::Double:
        return std::isnan(v.toDouble()) ? ValueKind::Other : ValueKind::Number;
    default:
        return ValueKind::Other;
    }
}

// Equal values of one kind (compareValues) have equal hashes.
size_t lookupHash(const QVariant& v, ValueKind kind, Qt::CaseSensitivity cs) {
    switch (kind) {
    case ValueKind::Text: {
        const QString& t = *static_cast<const QString*>(v.constData());
        return cs == Qt::CaseInsensitive ? qHash(t.toCaseFolded()) : qHash(t);
    }
    case ValueKind::Number: {
        const double d = v.toDouble();
        return qHash(d == 0 ? 0.0 : d); // -0 equals 0
    }
    case ValueKind::Date:
        return qHash(v.toDate().toJulianDay()) ^ 0x5bd1e995u;
    default:
        return 0x27d4eb2du;
    }
}

} // namespace

bool Dataset::rowMatches(int row, const QList<int>& idx, const QVariantList& want,
                         Qt::CaseSensitivity cs) const {
    for (int i = 0; i < idx.size(); ++i) {
        const QVariant& v = m_rows[row].values[idx[i]];
        if (v.isNull() || want[i].isNull()) {
            if (!(v.isNull() && want[i].isNull()))
                return false;
        } else if (compareValues(v, want[i], cs) != 0) {
            return false;
        }
    }
    return true;
}

// Positions of the rows are kept per hash of the values; a hash names rows
// whose values may still differ, so each is compared before it is taken.
int Dataset::findRow(const QList<int>& idx, const QVariantList& want, Qt::CaseSensitivity cs) {
    // A few rows are searched faster than an index is built.
    constexpr int IndexFrom = 32;
    if (m_indexLocates && m_rows.size() >= IndexFrom) {
        // A single look-up between two writes that move rows (each one
        // searches twice) is no faster with an index: it is built from the
        // next one on.
        if (m_unindexedFinds <= 2)
            ++m_unindexedFinds;
        const bool build = m_unindexedFinds > 2;
        if (const LocateIndex* index = locateIndex(idx, cs, build)) {
            size_t h = 0;
            bool indexed = true;
            for (int i = 0; i < want.size() && indexed; ++i) {
                const ValueKind k = kindOf(want[i]);
                const int column = index->kinds.value(i, int(ValueKind::Null));
                indexed =
                    k != ValueKind::Other &&
                    (k == ValueKind::Null || column == int(ValueKind::Null) || column == int(k));
                h = h * 31 + lookupHash(want[i], k, cs);
            }
            if (indexed) {
                const auto it = index->rows.constFind(h);
                if (it == index->rows.constEnd())
                    return -1;
                for (int r : *it)
                    if (rowMatches(r, idx, want, cs))
                        return r;
                return -1;
            }
        }
    }
    for (int r = 0; r < m_rows.size(); ++r)
        if (rowMatches(r, idx, want, cs))
            return r;
    return -1;
}

Dataset::LocateIndex* Dataset::locateIndex(const QList<int>& idx, Qt::CaseSensitivity cs,
                                           bool build) {
    for (LocateIndex& index : m_locateIndexes)
        if (index.columns == idx && index.cs == cs)
            return index.usable ? &index : nullptr;
    if (!build)
        return nullptr;
    LocateIndex& index = m_locateIndexes.emplace_back();
    index.columns = idx;
    index.cs = cs;
    index.rows.reserve(m_rows.size());
    for (int r = 0; r < m_rows.size() && index.usable; ++r)
        indexRow(index, m_rows[r], r);
    return index.usable ? &index : nullptr;
}

namespace {
// The hash of a row's values in the index's columns; false when a value
// cannot be indexed (a kind the column has not had so far).
bool rowHash(const Row& row, const QList<int>& columns, Qt::CaseSensitivity cs, QList<int>* kinds,
             size_t* h) {
    *h = 0;
    for (int i = 0; i < columns.size(); ++i) {
        static const QVariant none;
        const QVariant& v = columns[i] < row.values.size() ? row.values[columns[i]] : none;
        const ValueKind k = kindOf(v);
        if (k == ValueKind::Other)
            return false;
        if (k != ValueKind::Null) {
            if ((*kinds)[i] == int(ValueKind::Null))
                (*kinds)[i] = int(k);
            else if ((*kinds)[i] != int(k))
                return false;
        }
        *h = *h * 31 + lookupHash(v, k, cs);
    }
    return true;
}
} // namespace

void Dataset::indexRow(LocateIndex& index, const Row& row, int position) {
    if (index.kinds.size() != index.columns.size())
        index.kinds = QList<int>(index.columns.size(), int(ValueKind::Null));
    size_t h = 0;
    if (!rowHash(row, index.columns, index.cs, &index.kinds, &h)) {
        // Values of mixed kinds are compared by conversion: searched in turn.
        index.usable = false;
        index.rows.clear();
        return;
    }
    QList<int>& at = index.rows[h];
    if (at.isEmpty() || at.last() < position)
        at.append(position);
    else
        at.insert(std::lower_bound(at.begin(), at.end(), position) - at.begin(), position);
}

void Dataset::unindexRow(LocateIndex& index, const Row& row, int position) {
    size_t h = 0;
    QList<int> kinds = index.kinds;
    if (!rowHash(row, index.columns, index.cs, &kinds, &h))
        return;
    const auto it = index.rows.find(h);
    if (it == index.rows.end())
        return;
    it->removeOne(position);
    if (it->isEmpty())
        index.rows.erase(it);
}

void Dataset::rowWritten(int position, const Row* old) {
    for (LocateIndex& index : m_locateIndexes) {
        if (!index.usable)
            continue;
        if (old)
            unindexRow(index, *old, position);
        indexRow(index, m_rows[position], position);
    }
}

bool Dataset::locateRowid(qint64 rowid) {
    if (!isOpen() || !checkBrowseMode())
        return false;
    // Rows in stored order (no order of their own, rows added last) are in
    // ascending row ids: a halving search finds the row. In any other order
    // it may miss, and the search in turn below finds it.
    for (qsizetype lo = 0, hi = m_rows.size(); lo < hi;) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const qint64 at = m_rows[mid].rowid;
        if (at == rowid)
            return moveTo(int(mid));
        if (at < rowid)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].rowid == rowid)
            return moveTo(r);
    return false;
}

QVariant Dataset::value(int index) const {
    if (index < 0 || index >= m_fields.size())
        return {};
    if (isEditing())
        return m_buffer.values.value(index);
    if (m_cur < 0 || m_cur >= m_rows.size())
        return {};
    return m_rows[m_cur].values.value(index);
}

QVariant Dataset::value(const QString& column) const {
    const int i = fieldIndex(column);
    if (i < 0)
        qWarning("%s: no column %s", qPrintable(m_objectName), qPrintable(column));
    return value(i);
}

QVariant Dataset::oldValue(const QString& column) const {
    const int i = fieldIndex(column);
    if (i < 0 || m_state == DataSetState::Insert || m_cur < 0 || m_cur >= m_rows.size())
        return {};
    return m_rows[m_cur].values.value(i);
}

void Dataset::setValue(int index, const QVariant& v) {
    if (!isEditing()) {
        qWarning("%s: a value was assigned outside editing", qPrintable(m_objectName));
        return;
    }
    if (index < 0 || index >= m_fields.size() || index >= m_buffer.values.size())
        return;
    m_buffer.values[index] = toFieldValue(m_fields[index], v);
}

void Dataset::setValue(const QString& column, const QVariant& v) {
    const int i = fieldIndex(column);
    if (i < 0) {
        qWarning("%s: no column %s", qPrintable(m_objectName), qPrintable(column));
        return;
    }
    setValue(i, v);
}

QVariantList Dataset::rowValues() const {
    QVariantList out;
    for (int i = 0; i < m_fields.size(); ++i)
        out << value(i);
    return out;
}

void Dataset::setRowValues(const QVariantList& values) {
    for (int i = 0; i < values.size() && i < m_fields.size(); ++i)
        if (!m_fields[i].calculated)
            setValue(i, values[i]);
}

bool Dataset::startInsert(bool atEnd) {
    if (!isOpen() || postingNow().contains(this) || !checkBrowseMode())
        return false;
    try {
        beforeInsert.run(*this);
    } catch (const Abort&) {
        return false;
    }
    m_buffer = Row{};
    for (int i = 0; i < m_fields.size(); ++i)
        m_buffer.values << QVariant();
    initNewRow(m_buffer);
    m_state = DataSetState::Insert;
    if (atEnd)
        m_eof = true;
    try {
        afterInsert.run(*this);
    } catch (const Abort&) {
        cancel();
        return false;
    }
    return true;
}

bool Dataset::insert() {
    return startInsert(false);
}
bool Dataset::append() {
    return startInsert(true);
}

bool Dataset::edit() {
    if (isEditing())
        return true;
    if (!isOpen() || m_cur < 0 || m_cur >= m_rows.size())
        return false;
    try {
        beforeEdit.run(*this);
    } catch (const Abort&) {
        return false;
    }
    m_buffer = m_rows[m_cur];
    m_state = DataSetState::Edit;
    return true;
}

bool Dataset::post() {
    if (!isEditing())
        return postDetails();
    // A hook of this post that shows a message runs the window's events; a
    // post, cancel or new row asked for meanwhile waits for this one.
    if (postingNow().contains(this))
        return false;
    if (!postDetails())
        return false;
    const bool inserting = m_state == DataSetState::Insert;
    const DataSetState before = m_state;
    const int oldIndex = inserting ? -1 : m_cur;
    if (!beginWrite())
        return false;
    postingNow().insert(this);
    Row saved;
    bool written = false;
    try {
        beforePost.run(*this);
        saved = m_buffer;
        Row r = m_buffer;
        if (!writeRow(r, inserting))
            throw Abort{};
        reloadRow(r);
        placeRow(r, oldIndex);
        written = true;
        postingNow().remove(this);
        m_state = DataSetState::Browse;
        m_buffer = {};
        m_bof = m_eof = false;
        afterPost.run(*this);
        if (!commitWrite())
            throw Abort{};
    } catch (const Abort&) {
        postingNow().remove(this);
        rollbackWrite();
        if (written) {
            // The row was written but a later step refused: the database has
            // been put back, so the rows are read again and the edit resumes.
            const qint64 id = saved.rowid;
            dropLocateIndexes();
            fetch();
            m_cur = -1;
            for (int i = 0; i < m_rows.size(); ++i)
                if (m_rows[i].rowid == id && !inserting)
                    m_cur = i;
            if (m_cur < 0)
                m_cur = m_rows.isEmpty() ? -1 : std::clamp(oldIndex, 0, int(m_rows.size()) - 1);
            m_buffer = saved;
            if (inserting)
                m_buffer.rowid = -1;
            m_state = before;
        }
        aborted();
        writeRefused();
        return false;
    }
    postingNow().remove(this);
    scrolled();
    return true;
}

void Dataset::aborted() {
    try {
        afterAbort.run(*this);
    } catch (const Abort&) {
        // The write has failed already and said why.
    }
}

void Dataset::cancel() {
    if (!isEditing() || postingNow().contains(this))
        return;
    m_buffer = {};
    m_state = DataSetState::Browse;
    if (m_cur >= m_rows.size())
        m_cur = int(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    afterCancel.run(*this);
}

bool Dataset::remove() {
    if (postingNow().contains(this))
        return false;
    if (m_state == DataSetState::Insert) {
        cancel();
        return true;
    }
    if (!isOpen() || m_cur < 0 || m_cur >= m_rows.size())
        return false;
    if (isEditing())
        cancel();
    if (!beginWrite())
        return false;
    try {
        beforeDelete.run(*this);
        if (!deleteRow(m_rows[m_cur]))
            throw Abort{};
        m_rows.removeAt(m_cur);
        dropLocateIndexes();
        if (m_cur >= m_rows.size())
            m_cur = int(m_rows.size()) - 1;
        m_eof = m_rows.isEmpty();
        afterDelete.run(*this);
        if (!commitWrite())
            throw Abort{};
    } catch (const Abort&) {
        rollbackWrite();
        refresh();
        aborted();
        return false;
    }
    scrolled();
    return true;
}

} // namespace qf
