#include "screens/lookups/formeventtype.h"

#include "rules/lookupactions.h"
#include "toolkit/datagrid.h"
#include "toolkit/widgets/navigator.h"

namespace qf::gui {

TFormEventType::TFormEventType(TDataModuleQF& dm, QWidget* parent)
    : LookupListForm(dm, dm.TableVolunteerEventsType, {"EventType", 29, "Event Type"}, parent) {
    setObjectName("FormEventType");
    grid()->setInsertHookEnabled(true);
    grid()->setDeleteHook([this] { deleteType(); });
    navigator()->setInsertHook([this] { grid()->insertHook(); });
    navigator()->setDeleteHook([this] { deleteType(); });
    m_postOnClose = {&dm.TableVolunteerEventsType};
    m_closeOnClose = {&dm.TableVolunteerEventsType};
}

bool TFormEventType::closeForm() {
    if (!LookupListForm::closeForm())
        return false;
    dm().QuerySearch.close();
    return true;
}

void TFormEventType::deleteType() {
    Table& t = table();
    if (!t.isOpen() || (t.isEmpty() && !t.isEditing()))
        return;
    if (!messages()->confirm(QStringLiteral("Delete record?"), ConfirmButtons::OkCancel))
        return;
    // The type to take off the events is the stored one, not a half-typed
    // change; a new row has no events at all.
    const bool newRow = t.state() == DataSetState::Insert;
    if (t.isEditing())
        t.cancel();
    if (!newRow)
        deleteEventType(dm());
    DataSource::of(t)->notify();
}

} // namespace qf::gui
