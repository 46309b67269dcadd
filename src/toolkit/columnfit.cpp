#include "toolkit/columnfit.h"

#include "toolkit/datagrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace qf::gui {

ColumnFit::ColumnFit(DataGrid* grid, int spareColumn)
    : QObject(grid), m_grid(grid), m_viewport(grid->view()->viewport()), m_spare(spareColumn) {
    QHeaderView* h = grid->view()->horizontalHeader();
    h->setStretchLastSection(false);
    for (int c = 0; c < h->count(); ++c)
        h->setSectionResizeMode(c, QHeaderView::Interactive);
    grid->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->view()->viewport()->installEventFilter(this);
    grid->view()->verticalHeader()->installEventFilter(this);
    // Rows coming or going may change the room beside the row markers and
    // the scroll bar after the viewport's own resize has been handled: the
    // columns are laid out again once the view has settled.
    auto later = [this] {
        QMetaObject::invokeMethod(this, &ColumnFit::apply, Qt::QueuedConnection);
    };
    connect(grid->model(), &QAbstractItemModel::modelReset, this, later);
    connect(grid->model(), &QAbstractItemModel::rowsInserted, this, later);
    connect(grid->model(), &QAbstractItemModel::rowsRemoved, this, later);
}

void ColumnFit::apply() {
    QTableView* v = m_grid->view();
    const QList<GridColumn>& cols = m_grid->model()->columns();
    const int avail = v->viewport()->width();
    if (cols.isEmpty() || avail <= 0)
        return;
    const QFontMetrics fm = v->fontMetrics();
    const QFontMetrics titleFm = v->horizontalHeader()->fontMetrics();
    const int charW = fm.horizontalAdvance(QLatin1Char('0'));
    const int dateW = fm.horizontalAdvance(QStringLiteral("12/31/2026"));
    // Each column is at least as wide as its title and, for a date, a
    // whole date.
    QList<int> least, widths;
    int sum = 0, slack = 0;
    for (int i = 0; i < cols.size(); ++i) {
        int minimum = titleFm.horizontalAdvance(cols[i].title) + 14;
        const int fi = m_grid->model()->fieldIndex(i);
        if (fi >= 0 && m_grid->dataset().fields()[fi].type == FieldType::Date)
            minimum = std::max(minimum, dateW + 14);
        least << minimum;
        widths << std::max(cols[i].width * charW + 12, minimum);
        sum += widths.last();
        slack += widths.last() - minimum;
    }
    const bool spare = m_spare >= 0 && m_spare < widths.size();
    if (sum > avail) {
        // Too wide: the room above each column's least width is given
        // up in proportion.
        const double give = slack > 0 ? std::min(1.0, double(sum - avail) / slack) : 0.0;
        int used = 0;
        for (int i = 0; i < widths.size(); ++i) {
            widths[i] -= int(std::ceil((widths[i] - least[i]) * give));
            used += widths[i];
        }
        widths.last() += std::max(0, avail - used);
    } else if (spare) {
        widths[m_spare] += avail - sum;
    } else {
        const double scale = double(avail) / sum;
        int used = 0;
        for (int& w : widths) {
            w = int(std::floor(w * scale));
            used += w;
        }
        widths.last() += avail - used;
    }
    QHeaderView* h = v->horizontalHeader();
    for (int i = 0; i < widths.size(); ++i)
        h->resizeSection(i, widths[i]);
}

bool ColumnFit::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_viewport) {
        if (e->type() == QEvent::Resize)
            apply();
    } else if (e->type() == QEvent::Show || e->type() == QEvent::Hide ||
               e->type() == QEvent::Resize) {
        // The row markers take their room from the viewport once the view
        // has laid itself out again.
        QMetaObject::invokeMethod(this, &ColumnFit::apply, Qt::QueuedConnection);
    }
    return false;
}

} // namespace qf::gui
