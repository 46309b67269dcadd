/*
 * Configures the alternate advanced training screen over the AdvancedTrainingAlt staging table,
 * with a training grid and a committee and instructor grid. After buildAlt it adds two rules to
 * the first grid. Title sorts are allowed only outside the Recommend column, and the name is
 * capitalised when the cursor leaves column 0.
 */
#include "screens/altentry/formtrainingalt.h"

#include "rules/rulelookup.h"
#include "toolkit/datagrid.h"
#include "toolkit/datasource.h"

namespace qf::gui {

TFormTrainingAlt::TFormTrainingAlt(TDataModuleQF& dm, QWidget* parent) : TAltEntryForm(dm, parent) {
    setObjectName("FormTrainingAlt");
    AltScreenSetup s;
    s.kind = AltEntry::AdvancedTraining;
    s.staging = &dm.TableAdvancedTrainingAlt;
    s.nameField = "TrainingName";
    s.dateField = "TrainingDate";
    s.keyField = "Training";
    s.activityWord = "class";
    s.deleteQuestion = "If any other members attended this class, their participation records "
                       "will be deleted as well. Delete now?";
    s.footerStatement = "select sum(TrainingHours) as SumHours from AdvancedTrainingAlt where "
                        "AdvancedTrainingAlt.MemberID=";
    // SumHours shows under column 2, TrainingHours.
    s.footerTotals = {{"SumHours", 2}};
    s.openOnShow = {&dm.TableMembers, &dm.TableContacts, &dm.TableAdvancedTraining,
                    &dm.TableAdvancedTrainingParticipation};

    AltGrid first;
    first.objectName = "GridTraining";
    first.columns = {{"TrainingName", 50, "Name"},
                     {"TrainingDate", 14, "Date"},
                     {"TrainingHours", 11, "Hours", false, true},
                     {"Location", 35, "Location"},
                     {"Recommend", 12, "Recommend"}};
    first.dateColumns = {1};
    first.editOnlyInDateColumns = true;
    first.columnZeroOnExit = true;
    first.heightShare = 3;

    AltGrid second;
    second.objectName = "GridInstructors";
    second.columns = {{"Committee1", 16, "Committee 1"}, {"Committee2", 16, "Committee 2"},
                      {"Contact1", 16, "Instructor 1"},  {"Contact2", 16, "Instructor 2"},
                      {"Contact3", 16, "Instructor 3"},  {"Contact4", 17, "Instructor 4"}};
    second.pickLists = {{0, AltPick::MemberNames},  {1, AltPick::MemberNames},
                        {2, AltPick::ContactNames}, {3, AltPick::ContactNames},
                        {4, AltPick::ContactNames}, {5, AltPick::ContactNames}};
    second.sorts = false;
    // This grid runs no key upkeep and no MemberID title sort; its changes only remember the row's
    // key.
    second.keyUpkeep = false;
    second.columnZeroOnExit = true;
    second.heightShare = 2;

    s.grids = {first, second};
    buildAlt(std::move(s));

    DataGrid* g = grid(0);
    // A title click while the cursor is in the Recommend column is ignored.
    g->setSortAllowed([g] { return g->currentColumn() < 4; });
    // m_lastColumn starts at 0. A move from column 0 to, say, column 1 triggers capitaliseName,
    // while moves between other columns do not.
    connect(g, &DataGrid::cellChanged, this, [this](int, int column) {
        if (m_lastColumn == 0 && column != 0)
            capitaliseName();
        m_lastColumn = column;
    });
}

void TFormTrainingAlt::capitaliseName() {
    Table& t = staging();
    const QVariant name = t.value("TrainingName");
    // A null or empty name is left alone.
    if (name.isNull() || name.toString().isEmpty())
        return;
    const QString tidy = rules::capitalised(name.toString(), 50);
    // An unchanged name returns before any edit begins, so the row is not put into editing.
    if (tidy == name.toString())
        return;
    DataSource* src = DataSource::of(t);
    // If the row cannot enter editing, the name stays as typed.
    if (!src->beginEdit(false))
        return;
    t.setValue("TrainingName", tidy);
    // Views are told that TrainingName changed, so the grid shows the tidied text.
    src->notifyValue("TrainingName");
}

} // namespace qf::gui
