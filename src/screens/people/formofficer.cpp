/*
 * Shows one year's executive board and committee members in two grids, over TableOfficers and
 * TableCommittee, and produces the officers report for that year or for every year. The year the
 * user sees is kept three times over: in the spin box, in m_shownYear and in the shared state's
 * SelectedOfficerYear. setYear keeps the three in step, and filterTo narrows both tables to that
 * year. showActions must run before the grids show anything, since it sets the first year and
 * opens the tables. Reports are either previewed, or exported to a file in the temp folder and
 * handed to the mail program.
 */
#include "screens/people/formofficer.h"

#include "reports/export_file.h"
#include "reports/officersreport.h"
#include "toolkit/behaviours.h"
#include "toolkit/datagrid.h"
#include "toolkit/reportexport.h"
#include "toolkit/reportpreview.h"
#include "toolkit/utilities.h"
#include "toolkit/widgets/navigator.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace qf::gui {

using namespace qf::reports;

namespace {
// Bounds both the spin box and every qBound on a year, so a date outside the range is pulled to
// the nearest end: today in 2101 gives 2100.
constexpr int FirstYear = 1996;
constexpr int LastYear = 2100;
// Each radio button's id is its index here, and ButtonEmailClick casts the checked id straight to
// FileType, so this order must follow that enum's order.
const QStringList FileTypeItems = {"HTML", "PDF", "RTF", "XLS"};
} // namespace

TFormOfficer::TFormOfficer(TDataModuleQF& dm, QWidget* parent) : TChildForm(dm, parent) {
    setObjectName("FormOfficer");

    // The year: shown in a box that takes no typing, changed by its arrows.
    m_year = new QSpinBox(this);
    m_year->setObjectName("SpinYear");
    m_year->setRange(FirstYear, LastYear);
    m_year->setSingleStep(1);
    m_year->setFocusPolicy(Qt::NoFocus); // not a tab stop
    m_year->setFixedWidth(90);
    // The spin box's inner editor is made read-only, which leaves its arrows as the only way to
    // change the year.
    if (auto* edit = m_year->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    // m_changingYear is raised around every value this code sets itself, so that only a user's
    // change reaches setYear.
    connect(m_year, &QSpinBox::valueChanged, this, [this](int y) {
        if (!m_changingYear)
            setYear(y);
    });

    // Member is column 1, which gets its pick list in showActions; columns 2 and 3 are the dates.
    // Office must be filled in, and the grid sorts by EndDate first.
    m_officers = makeGrid(dm.TableOfficers,
                          {{"Office", 27, "Office"},
                           {"Member", 25, "Member Name"},
                           {"StartDate", 18, "Start Date of Term"},
                           {"EndDate", 18, "End Date of Term"}},
                          "Office", "EndDate", "GridOfficers");
    m_committees = makeGrid(dm.TableCommittee,
                            {{"Committee", 30, "Committee"},
                             {"Member", 24, "Member Name"},
                             {"StartDate", 17, "Start Date of Term"},
                             {"EndDate", 17, "End Date of Term"}},
                            "Committee", "Committee", "GridCommittees");
    // Inserting from the navigator goes through the grid's own insert hook, so a new row is
    // started the same way from either control.
    auto navigatorFor = [this](DataGrid* grid, const char* name) {
        auto* nav = new DbNavigator(grid->dataset(), {}, this);
        nav->setObjectName(name);
        nav->setMessages(messages());
        nav->setInsertHook([grid] { grid->insertHook(); });
        return nav;
    };
    m_officersNav = navigatorFor(m_officers, "NavigatorOfficers");
    m_committeesNav = navigatorFor(m_committees, "NavigatorCommittees");

    m_history = new QPushButton(QStringLiteral("Complete History Report"), this);
    m_history->setObjectName("ButtonCompleteHistory");
    m_current = new QPushButton(QStringLiteral("Current Year Report"), this);
    m_current->setObjectName("ButtonCurrentYear");
    m_email = new QPushButton(QStringLiteral("Email Report"), this);
    m_email->setObjectName("ButtonEmail");
    m_email->setToolTip(QStringLiteral("Mails the year's report as a file of the chosen type."));
    connect(m_history, &QPushButton::clicked, this, &TFormOfficer::ButtonCompleteHistoryClick);
    connect(m_current, &QPushButton::clicked, this, &TFormOfficer::ButtonCurrentYearClick);
    connect(m_email, &QPushButton::clicked, this, &TFormOfficer::ButtonEmailClick);

    auto* fileBox = new QGroupBox(QStringLiteral("File Type"), this);
    fileBox->setObjectName("RadioGroupFileType");
    m_fileType = new QButtonGroup(fileBox);
    auto* fileLayout = new QHBoxLayout(fileBox);
    fileLayout->setContentsMargins(8, 2, 8, 4);
    for (int i = 0; i < FileTypeItems.size(); ++i) {
        auto* b = new QRadioButton(FileTypeItems[i], fileBox);
        m_fileType->addButton(b, i);
        fileLayout->addWidget(b);
    }
    // RTF is the file type chosen when the screen is built.
    m_fileType->button(int(FileType::Rtf))->setChecked(true);

    // Layout: the year at the top; the executive board, then the committee
    // members, each grid over its navigator; the report buttons at the foot.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(8);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("Select year of interest:"), this));
    yearRow->addWidget(m_year);
    yearRow->addStretch(1);
    root->addLayout(yearRow);
    auto addGroup = [&](const QString& title, DataGrid* grid, DbNavigator* nav) {
        auto* label = new QLabel(title, this);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        label->setBuddy(grid);
        root->addWidget(label);
        root->addWidget(grid, 1);
        auto* navRow = new QHBoxLayout;
        navRow->addWidget(nav);
        navRow->addStretch(1);
        root->addLayout(navRow);
    };
    addGroup(QStringLiteral("Executive Board"), m_officers, m_officersNav);
    addGroup(QStringLiteral("Committee Members"), m_committees, m_committeesNav);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_history);
    buttons->addWidget(m_current);
    buttons->addStretch(1);
    buttons->addWidget(fileBox);
    buttons->addWidget(m_email);
    root->addLayout(buttons);

    // The spin box takes no focus, so it has no place in this chain.
    setTabOrder(m_officers->view(), m_committees->view());
    setTabOrder(m_committees->view(), m_history);
    setTabOrder(m_history, m_current);

    // Both tables are handed to the base form, which posts them, closes them and restores their
    // order when the screen closes.
    m_postOnClose = {&dm.TableOfficers, &dm.TableCommittee};
    m_closeOnClose = {&dm.TableOfficers, &dm.TableCommittee};
    m_restoreOrderOnClose = {&dm.TableOfficers, &dm.TableCommittee};
}

// makeGrid gives both grids the same setup: column 3 wraps, columns 2 and 3 are dates, column 0
// takes the spare width, and the insert hook is on. nameField becomes the required field and
// sortFirst leads the sort.
DataGrid* TFormOfficer::makeGrid(Table& table, QList<GridColumn> columns, const QString& nameField,
                                 const QString& sortFirst, const char* objectName) {
    auto* grid = new DataGrid(table, std::move(columns), this);
    grid->setObjectName(objectName);
    grid->setMessages(messages());
    grid->setWrapColumn(3);
    grid->setDateColumns({2, 3});
    grid->setInsertHookEnabled(true);
    grid->setRequiredField(nameField);
    grid->setSortPrefix(QStringList{sortFirst});
    grid->setStretchColumn(0);
    return grid;
}

void TFormOfficer::showActions() {
    TDataModuleQF& d = dm();
    // The members table itself is not read here: the names list is one
    // column of it, and the rules look a name up on their own. Fetching
    // every member row would make the screen slow to open on a large
    // chapter.
    const QStringList names =
        queryList(d, QStringLiteral("select WholeName from Members order by WholeName"));
    // Both grids offer the same list of names in column 1.
    m_officers->model()->setPickItems(1, names);
    m_committees->model()->setPickItems(1, names);
    const int year = qBound(FirstYear, d.state.today().year(), LastYear);
    // The guard stops this setValue from reaching setYear. setYear could return early on an equal
    // year, or try to write rows, while the screen is still opening.
    m_changingYear = true;
    m_year->setValue(year);
    m_changingYear = false;
    d.state.SelectedOfficerYear = year;
    m_shownYear = year;
    filterTo(year);
    // The tables are opened only after filterTo has set their where clause, so they open already
    // narrowed to the year.
    for (Table* t : {&d.TableOfficers, &d.TableCommittee}) {
        t->open();
        t->first();
        DataSource::of(*t)->notify();
    }
}

// filterTo sets the where clause on both tables but notifies only the open ones; a closed table
// picks the clause up when it opens.
void TFormOfficer::filterTo(int year) {
    TDataModuleQF& d = dm();
    for (Table* t : {&d.TableOfficers, &d.TableCommittee}) {
        t->setWhere(QStringLiteral("Year = ?"), {year});
        if (t->isOpen())
            DataSource::of(*t)->notify();
    }
}

int TFormOfficer::year() const {
    return m_shownYear;
}

// Returns false when a row being typed could not be written. The year shown then stays as it was,
// spin box included.
bool TFormOfficer::setYear(int year) {
    TDataModuleQF& d = dm();
    year = qBound(FirstYear, year, LastYear);
    // Asking for the year already shown writes nothing and succeeds.
    if (year == m_shownYear)
        return true;
    // A row being typed belongs to the year it was typed under: it is
    // written before the year changes (the rules stamp the year shown).
    bool written = true;
    for (DataGrid* g : {m_officers, m_committees}) {
        // An inserted row that was never touched is dropped first, so an empty new row cannot
        // block the change. The loop stops at the first table that fails, so a failure in the
        // officers grid leaves the committees grid unwritten.
        g->dropUntouchedNewRow();
        Table& t = static_cast<Table&>(g->dataset());
        if (t.isOpen() && !t.checkBrowseMode()) {
            DataSource::of(t)->notify();
            written = false;
            break;
        }
    }
    if (!written) {
        m_changingYear = true;
        // Puts the spin box back on the year still shown, under the guard so that setYear is not
        // entered again.
        m_year->setValue(m_shownYear);
        m_changingYear = false;
        return false;
    }
    m_shownYear = year;
    d.state.SelectedOfficerYear = year;
    // The spin box already holds the year when the user changed it. It differs when setYear is
    // called directly, or when clamping changed the value: a call with 2200 shows 2100.
    if (m_year->value() != year) {
        m_changingYear = true;
        m_year->setValue(year);
        m_changingYear = false;
    }
    filterTo(year);
    for (Table* t : {&d.TableOfficers, &d.TableCommittee})
        if (t->isOpen()) {
            t->first();
            DataSource::of(*t)->notify();
        }
    return true;
}

// No year means every year; otherwise the report covers only the year shown.
void TFormOfficer::report(bool wholeHistory) {
    OfficersReport built =
        buildOfficersReport(dm(), wholeHistory ? std::nullopt : std::optional<int>(m_shownYear));
    if (!built.ok) {
        messages()->error(built.error);
        return;
    }
    built.request.destination = Destination::Preview;
    reportPreviewer()->preview(officersLayout(built.request), built.data, built.request, this,
                               messages());
}

void TFormOfficer::ButtonCurrentYearClick() {
    report(false);
}

void TFormOfficer::ButtonCompleteHistoryClick() {
    report(true);
}

// The mailed report always covers the year shown. The temp folder is created only on first need,
// and a cancelled export ends quietly without an error.
void TFormOfficer::ButtonEmailClick() {
    TDataModuleQF& d = dm();
    OfficersReport built = buildOfficersReport(d, m_shownYear);
    if (!built.ok) {
        messages()->error(built.error);
        return;
    }
    if (d.state.TempFolder.isEmpty())
        createTempFolder(d.state);
    built.request.destination = Destination::File;
    built.request.fileType = FileType(m_fileType->checkedId());
    built.request.filePath = exportFileName(d.state.TempFolder, QStringLiteral("Officers Report"),
                                            built.request.fileType);
    QString error;
    bool cancelled = false;
    if (!exportReportWithProgress(officersLayout(built.request), built.data, built.request, this,
                                  &error, &cancelled)) {
        if (!cancelled)
            messages()->error(error);
        return;
    }
    // No recipient address or name is given; the exported file is the attachment, and sendMail's
    // result is not checked.
    sendMail(messages(), QStringLiteral("Quillfern Officers records"),
             QStringLiteral("The attached document contains the Officers report for %1.")
                 .arg(m_shownYear),
             built.request.filePath, QString(), QString());
}

} // namespace qf::gui
