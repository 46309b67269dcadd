// The Members screen's "Transfer Member" button.

#include "screens/people/formmembermain.h"
#include "store/datamodule.h"
#include "upkeep/transfer.h"

#include <QFileDialog>

namespace qf::gui {

void TFormMemberMain::ButtonTransferClick() {
    Table& members = dm().TableMembers;
    // Returns quietly with the table closed, with no current row and no insert under way, or with
    // no MemberID: there is no member to transfer.
    if (!members.isOpen() || (members.recNo() < 0 && !members.isEditing()) ||
        members.isNull("MemberID"))
        return;
    // A chooseTransferFolder hook, when one is set, replaces the folder dialog.
    const QString folder =
        chooseTransferFolder
            ? chooseTransferFolder()
            : QFileDialog::getExistingDirectory(
                  this, QStringLiteral("Choose the folder for TransferMember.txt and "
                                       "TransferHours.xml"));
    // An empty folder means the choice was cancelled.
    if (folder.isEmpty())
        return;
    transfer::transferOut(dm(), folder);
}

} // namespace qf::gui
