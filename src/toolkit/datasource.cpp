#include "toolkit/datasource.h"

#include <QHash>

namespace qf::gui {

namespace {
// Weak handles: the strong ones are held by the dataset's hooks, so a source
// disappears with its dataset, and a new dataset at the same address gets a
// new source.
QHash<const Dataset*, std::weak_ptr<DataSource>>& registry() {
    static QHash<const Dataset*, std::weak_ptr<DataSource>> r;
    return r;
}
} // namespace

DataSource::DataSource(Dataset& ds) : m_ds(&ds) {}

DataSource::~DataSource() = default;

DataSource* DataSource::of(Dataset& ds) {
    auto& reg = registry();
    if (auto existing = reg.value(&ds).lock())
        return existing.get();
    std::shared_ptr<DataSource> src(new DataSource(ds));
    reg.insert(&ds, src);
    // After-scroll covers open, refresh, moves, a successful post and a
    // successful delete; insert and cancel change the state without moving.
    const Hook h = [src](Dataset&) { src->notify(); };
    ds.afterScroll.add(h);
    ds.afterInsert.add([src](Dataset&) {
        src->m_touched = false; // a new row starts empty
        src->notify();
    });
    ds.afterCancel.add(h);
    DataSource* raw = src.get();
    ds.beforePost.add([raw](Dataset&) {
        if (!raw->guardsPass())
            throw Abort{};
    });
    return raw;
}

void DataSource::addPostGuard(QObject* owner, std::function<bool()> check) {
    m_guards.append({owner, std::move(check)});
}

bool DataSource::guardsPass() {
    m_guards.removeIf([](const Guard& g) { return g.owner.isNull(); });
    const QList<Guard> guards = m_guards;
    for (const auto& g : guards)
        if (g.owner && !g.check())
            return false;
    return true;
}

void DataSource::notify() {
    if (m_notifying) {
        // A listener's reaction caused another event: tell everyone again
        // once the present round is over, so that no listener keeps the
        // older picture.
        m_again = true;
        return;
    }
    if (m_ds->state() != DataSetState::Insert)
        m_touched = false;
    m_notifying = true;
    for (int round = 0; round < 4; ++round) {
        m_again = false;
        emit changed();
        if (!m_again)
            break;
    }
    m_notifying = false;
}

bool DataSource::beginEdit(bool allowInsert) {
    Dataset& ds = *m_ds;
    if (ds.isEditing())
        return true;
    if (!ds.isOpen())
        return false;
    bool ok;
    if (ds.isEmpty())
        ok = allowInsert && ds.append();
    else
        ok = ds.edit();
    notify();
    return ok;
}

} // namespace qf::gui
