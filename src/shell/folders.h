#pragma once
// What the folder bar lists: six folders, each with its heading, and the
// items of each folder with the screen class they open and its heading.

#include <QList>
#include <QString>

namespace qf::gui {

// The picture drawn for an item of the folder bar.
enum class Glyph {
    Cap,
    Book,
    Books,
    Mountain,
    Meeting,
    Heart,
    Star,
    Bulb,
    Tag,
    Clipboard,
    Person,
    Clock,
    Transfer,
    PersonPlus,
    Card,
    Gift,
    Group,
    Medal,
    Magnifier,
    ChartPage,
    PersonPage,
    BarsPage,
    Envelope,
    Calendar
};

// A small sign drawn over the item's picture.
enum class Badge { None, Check, Plus };

struct FolderDef {
    QString caption; // "People"
    QString heading; // shown when the folder is selected
    QString slug;    // "people": file names of screenshots
};

struct ItemDef {
    int folder;
    QString caption;     // as shown; "\n" starts a second line
    QString screenClass; // "TFormMemberMain"
    QString heading;     // shown while the screen is open
    Glyph glyph;
    Badge badge = Badge::None;
};

inline constexpr int PeopleFolder = 3;

// The folders in bar order.
const QList<FolderDef>& folderDefs();
// Every item, grouped by folder in bar order, in order within each folder.
const QList<ItemDef>& itemDefs();
// The items of one folder, in order.
QList<ItemDef> folderItems(int folder);

// "people-members": the folder's and the item's captions in lower case with
// every run of other characters made one '-'.
QString screenSlug(const ItemDef& item);
QString slugOf(const QString& text);

} // namespace qf::gui
