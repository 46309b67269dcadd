/*
 * Names the export file types, for display and as file extensions.
 */
#include "reports/reportrequest.h"

namespace qf::reports {

QString fileTypeCaption(FileType t) {
    switch (t) {
    case FileType::Html:
        return QStringLiteral("HTML");
    case FileType::Pdf:
        return QStringLiteral("PDF");
    case FileType::Rtf:
        return QStringLiteral("RTF");
    case FileType::Xls:
        return QStringLiteral("XLS");
    }
    // An out-of-range value gives an empty name.
    return {};
}

QString fileTypeExtension(FileType t) {
    // XLS is shown as "XLS" but saved with the extension XLSX; every other type reuses its
    // caption.
    return t == FileType::Xls ? QStringLiteral("XLSX") : fileTypeCaption(t);
}

} // namespace qf::reports
