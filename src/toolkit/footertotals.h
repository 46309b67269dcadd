#pragma once
// Footer totals: one small sum statement per refresh of a grid, run on the
// data module's hours query for the current member, each result shown in
// the footer cell of its column ("0.00" when there is no row).

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace qf {
class TDataModuleQF;
}

namespace qf::gui {

class DataGrid;

class FooterTotals : public QObject {
    Q_OBJECT
public:
    // statement ends in "MemberID=" (the member's number is bound after it);
    // totals pairs a result column of the statement with a grid column.
    FooterTotals(DataGrid* grid, TDataModuleQF& dm, const QString& statement,
                 QList<QPair<QString, int>> totals);

    // The member whose totals are shown (default: the current member of
    // the members table).
    void setMemberFunction(std::function<QVariant()> member) { m_member = std::move(member); }

    // How a total is written (default totalText); a money column shows
    // its own format.
    void setTextFunction(std::function<QString(const QVariant&)> text) {
        m_text = std::move(text);
        recompute();
    }

    // Runs the statement again and fills the footer.
    void recompute();

    // A total as the footer shows it: "0.00" for no value, otherwise two
    // decimals with thousands separators after rounding to 7 significant
    // digits (1234.5 -> "1,234.50").
    static QString totalText(const QVariant& v);

private:
    QPointer<DataGrid> m_grid;
    TDataModuleQF& m_dm;
    QString m_statement;
    QList<QPair<QString, int>> m_totals;
    std::function<QVariant()> m_member;
    std::function<QString(const QVariant&)> m_text;
};

} // namespace qf::gui
