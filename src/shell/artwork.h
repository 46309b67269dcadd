#pragma once
// The program's own pictures, drawn with QPainter: the folder bar icons, the
// background of the empty content area, and the About box's logo and
// landscape. Everything is vector drawing, so it scales to any size.

#include "shell/folders.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;
class QPointF;

namespace qf::gui {

// The colours of the program's frame.
namespace theme {
inline const QColor FolderBar(0x24, 0x34, 0x3a);    // folder bar background
inline const QColor FolderHeader(0x3f, 0x6e, 0x5f); // folder captions
inline const QColor ItemSelected(0x4f, 0x86, 0x74); // the open screen's item
inline const QColor Heading(0x2d, 0x55, 0x4b);      // heading strip
inline const QColor Backdrop(0xee, 0xf3, 0xec);     // around the background picture
} // namespace theme

// The accent colour of a folder's icons.
QColor folderColour(int folder);

// An item's icon: a rounded tile in its folder's colour with a white sign.
QIcon itemIcon(const ItemDef& item);
// The icon drawn at a given size in pixels (device-independent).
QPixmap itemPixmap(const ItemDef& item, int size, qreal dpr = 1.0);

// The background picture of the empty content area, kept at its shape and
// scaled to fit inside area, on the backdrop colour.
void paintBackground(QPainter& p, const QRectF& area);

// A fern frond along the curve base -> control -> tip; pinna is the length
// of the longest side leaf.
void paintFrond(QPainter& p, const QPointF& base, const QPointF& control, const QPointF& tip,
                double pinna, const QColor& colour);

// The round logo of the About box and the window icon.
QPixmap logoPixmap(int size, qreal dpr = 1.0);
// A small landscape: hills, sun and ferns.
QPixmap landscapePixmap(int width, int height, qreal dpr = 1.0);

} // namespace qf::gui
