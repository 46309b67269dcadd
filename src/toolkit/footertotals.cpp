/*
 * Keeps a grid's footer cells filled with sums from a statement run on the data module's shared
 * hours query. The constructor shows the footer, hooks the grid's data source and computes once;
 * each later change recomputes unless the dataset is editing.
 */
#include "toolkit/footertotals.h"

#include "store/datamodule.h"
#include "store/dates.h"
#include "toolkit/datagrid.h"

namespace qf::gui {

FooterTotals::FooterTotals(DataGrid* grid, TDataModuleQF& dm, const QString& statement,
                           QList<QPair<QString, int>> totals)
    : QObject(grid), m_grid(grid), m_dm(dm), m_statement(statement), m_totals(std::move(totals)) {
    grid->setFooterVisible(true);
    // Recomputed whenever the grid's rows change while its table is
    // browsing: moves, posts, refreshes, the master moving.
    if (DataSource* src = grid->source())
        connect(src, &DataSource::changed, this, [this] {
            if (m_grid && !m_grid->dataset().isEditing())
                recompute();
        });
    recompute();
}

QString FooterTotals::totalText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QStringLiteral("0.00");
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return QStringLiteral("0.00");
    // Printing with 7 significant digits and parsing back drops floating-point noise: 0.1+0.2
    // (0.30000000000000004) becomes 0.3 before formatting.
    const double rounded = QString::number(d, 'g', 7).toDouble();
    return formatHours(rounded);
}

void FooterTotals::recompute() {
    if (!m_grid)
        return;
    // The member comes from the member function when one is set, else from the members table's
    // MemberID when that table is open, else it is null.
    QVariant member = m_member ? m_member()
                      : m_dm.TableMembers.isOpen()
                          ? m_dm.TableMembers.value(QStringLiteral("MemberID"))
                          : QVariant();
    QString sql = m_statement.trimmed();
    // The member's number is bound, not written into the text.
    sql += QStringLiteral("?");
    Query& q = m_dm.QueryHours;
    q.close();
    q.setSql(sql, {member.isNull() ? QVariant() : QVariant(member.toInt())});
    const bool ok = q.open();
    for (const auto& t : m_totals) {
        QVariant v;
        // A failed open, an empty result or a missing column leaves v invalid, which totalText
        // shows as "0.00".
        if (ok && !q.isEmpty() && q.hasField(t.first))
            v = q.value(t.first);
        m_grid->setFooterText(t.second, m_text ? m_text(v) : totalText(v));
    }
    q.close();
}

} // namespace qf::gui
