// The people lists, cards and mailing labels, shared by the names and
// addresses, miscellaneous and attendance screens.

#include "reports/layoutbuilders.h"
#include "reports/layoutcatalogue.h"

namespace qf::reports::detail {

namespace {
QString nameField(const ReportRequest& request) {
    const QString f = request.params.value(param::NameField).toString();
    return f.isEmpty() ? QStringLiteral("WholeName") : f;
}
} // namespace

Layout peopleListLayout(const ReportRequest& request) {
    QStringList chosen = request.params.value(param::Fields).toStringList();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        chosen.insert(0, QStringLiteral("WholeName"));
    chosen = chosen.mid(0, 3);
    bool onlyName = true;
    for (int i = 1; i < chosen.size(); ++i)
        onlyName = onlyName && chosen[i].isEmpty();
    const int columns = request.params.value(param::Columns, onlyName ? 3 : 1).toInt();

    Layout l;
    l.name = QStringLiteral("TFormQRPeople1");
    l.dataSet = QStringLiteral("QuerySearch");
    l.header = HeaderKind::TitleBlock;
    l.columnHeader = false;
    l.columns = qMax(1, columns);
    static const double positions[] = {0.00, 2.19, 4.88};
    for (int i = 0; i < chosen.size(); ++i) {
        if (chosen[i].isEmpty() || (l.columns > 1 && i > 0))
            continue;
        l.fields.append(column(positions[i], QString(), chosen[i]));
    }
    return l;
}

Layout peopleCardsLayout(const ReportRequest& request, bool withOrganization) {
    const QString phone = request.params.value(param::PhoneField).toString();
    Layout l;
    l.name = withOrganization ? QStringLiteral("TFormQRPeople3") : QStringLiteral("TFormQRPeople2");
    l.dataSet = QStringLiteral("QuerySearch");
    l.header = HeaderKind::TitleBlock;
    l.columnHeader = false;
    l.isGrid = true;
    l.grid.columns = 3;
    l.grid.cellWidth = 2.5;
    l.grid.cellHeight = withOrganization ? 1.30 : 1.135;
    l.grid.lineStep = 0.1875;
    l.grid.wraps = true;
    l.grid.lines = {nameField(request)};
    if (withOrganization)
        l.grid.lines.append(QStringLiteral("Organization"));
    l.grid.lines << QStringLiteral("Address") << QStringLiteral("CityStateZip")
                 << (phone.isEmpty() ? QStringLiteral("HomePhone") : phone)
                 << QStringLiteral("Email");
    return l;
}

Layout labelsLayout(const ReportRequest& request, bool friends) {
    Layout l;
    l.name = friends ? QStringLiteral("TFormQRLabelFriends") : QStringLiteral("TFormQRLabelMain");
    l.dataSet = QStringLiteral("QuerySearch");
    l.page.marginTop = l.page.marginBottom = 0.5;
    l.page.marginLeft = l.page.marginRight = 0.25;
    l.header = HeaderKind::None;
    l.columnHeader = false;
    l.isGrid = true;
    l.grid.columns = 3;
    l.grid.cellWidth = 2.58;
    l.grid.cellHeight = 1.0;
    l.grid.gap = 0.13;
    l.grid.lineLeft = 0.10;
    if (friends) {
        l.grid.lineTops = {0.125, 0.3125, 0.5, 0.6875};
        l.grid.lines = {nameField(request), QStringLiteral("Organization"),
                        QStringLiteral("Address"), QStringLiteral("CityStateZip")};
        l.grid.wraps = false;
    } else {
        l.grid.lineTops = {0.125, 0.375, 0.625};
        l.grid.lines = {nameField(request), QStringLiteral("Address"),
                        QStringLiteral("CityStateZip")};
        l.grid.wraps = true;
    }
    return l;
}

} // namespace qf::reports::detail
