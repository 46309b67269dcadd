/*
 * Draws the folder bar as stacked header buttons, each followed by a scroll page of
 * FolderItemButtons; only the active folder's page is visible and takes the spare height. Item
 * buttons paint their own icon and wrapped caption and report a height for their width, found by
 * laying the caption out line by line, so the layout gives each item exactly the rows it needs.
 * Clicks on headers switch the active folder. Clicks on items are re-emitted as itemClicked with
 * their folder and index, and setSelectedItem marks at most one item in bold across all folders.
 */
#include "shell/folderbar.h"

#include "shell/artwork.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>

namespace qf::gui {

namespace {
// Item layout in pixels: top padding, icon, gap, caption, bottom padding; heightForWidth and
// paintEvent both use these values, so they must agree.
constexpr int IconSize = 32;
constexpr int PadTop = 5;
constexpr int Gap = 3;
constexpr int PadBottom = 6;
constexpr int PadSide = 3;

QFont boldOf(QFont f) {
    f.setBold(true);
    return f;
}

// Captions wrap between words, and inside a word only when the word alone
// is wider than the item, so no caption is ever cut off.
QTextOption captionOption() {
    QTextOption o(Qt::AlignHCenter | Qt::AlignTop);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// Counts the lines the caption takes at the given width by running QTextLayout over each paragraph
// with the same wrapping as painting; an empty text still counts one line. Example: three lines at
// 15.5 px line spacing give ceil(46.5) = 47.
int captionHeight(const QFont& font, const QString& text, qreal width) {
    const QFontMetricsF fm(font);
    int lines = 0;
    for (const QString& paragraph : text.split('\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(captionOption());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
    }
    return qCeil(qMax(1, lines) * fm.lineSpacing());
}
} // namespace

FolderItemButton::FolderItemButton(const QString& caption, const QIcon& icon, QWidget* parent)
    : QAbstractButton(parent) {
    setText(caption);
    setIcon(icon);
    setIconSize(QSize(IconSize, IconSize));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    // The accessible name joins the caption's lines with spaces.
    setAccessibleName(QString(caption).replace('\n', ' '));
    // Captions a little smaller than the body text keep the bar narrow.
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.92);
    setFont(f);
}

void FolderItemButton::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

int FolderItemButton::textHeight(int width) const {
    // Room for the bold caption too, so that selecting an item never moves
    // the items below it.
    const qreal w = qMax(10, width - 2 * PadSide);
    return qMax(captionHeight(font(), text(), w), captionHeight(boldOf(font()), text(), w));
}

int FolderItemButton::heightForWidth(int width) const {
    return PadTop + IconSize + Gap + textHeight(width) + PadBottom;
}

QSize FolderItemButton::sizeHint() const {
    // Width 100 is only a nominal hint; the real height follows heightForWidth at the width the
    // layout gives.
    return QSize(100, heightForWidth(100));
}

QSize FolderItemButton::minimumSizeHint() const {
    // The widest word must fit on a line of its own.
    const QFontMetrics fm(boldOf(font()));
    int widest = IconSize;
    for (const QString& w : text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        widest = qMax(widest, fm.horizontalAdvance(w));
    // Example: a widest bold word of 60 px gives 60 + 6 + 2 = 68; words narrower than the icon
    // still leave room for the 32-px icon.
    return QSize(widest + 2 * PadSide + 2, heightForWidth(widest + 2 * PadSide + 2));
}

void FolderItemButton::enterEvent(QEnterEvent* e) {
    // Repaints so the hover background appears and disappears, since paintEvent reads underMouse.
    update();
    QAbstractButton::enterEvent(e);
}

void FolderItemButton::leaveEvent(QEvent* e) {
    update();
    QAbstractButton::leaveEvent(e);
}

void FolderItemButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Selection takes precedence over hover and press, so a selected item keeps its colour even
    // under the mouse.
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme::ItemSelected);
        p.drawRoundedRect(box, 6, 6);
    } else if (isEnabled() && (underMouse() || isDown())) {
        p.setPen(Qt::NoPen);
        // A pressed item darkens the selection colour; a hovered one lightens the bar colour.
        p.setBrush(isDown() ? theme::ItemSelected.darker(120) : theme::FolderBar.lighter(135));
        p.drawRoundedRect(box, 6, 6);
    }
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    // The icon is centred horizontally, and the caption starts Gap pixels below it.
    const QRect iconRect((width() - IconSize) / 2, PadTop, IconSize, IconSize);
    icon().paint(&p, iconRect, Qt::AlignCenter, mode);

    // Bold only when selected; textHeight already reserved room for the bold wrap, so the height
    // does not change.
    p.setFont(m_selected ? boldOf(font()) : font());
    p.setPen(isEnabled() ? QColor(255, 255, 255) : QColor(0x8d, 0x9c, 0xa0));
    const QRectF textRect(PadSide, PadTop + IconSize + Gap, width() - 2 * PadSide,
                          height() - PadTop - IconSize - Gap);
    p.drawText(textRect, text(), captionOption());

    // Focus shows as a dotted outline just inside the background box.
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
    }
}

FolderBar::FolderBar(QWidget* parent) : QWidget(parent) {
    setObjectName("LOBMain");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::FolderBar);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

int FolderBar::addFolder(const QString& caption) {
    // The new folder's index is its position in m_folders; the header's click lambda captures it.
    const int index = m_folders.size();
    Folder f;
    f.header = new QPushButton(caption, this);
    f.header->setObjectName(QStringLiteral("folderHeader%1").arg(index));
    f.header->setFlat(true);
    f.header->setCursor(Qt::PointingHandCursor);
    f.header->setFocusPolicy(Qt::TabFocus);
    f.header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    f.header->setMinimumHeight(26);
    f.header->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold;"
                       " border: none; border-top: 1px solid %2; border-bottom: 1px solid %3;"
                       " padding: 4px 2px; }"
                       "QPushButton:hover { background: %4; }"
                       "QPushButton:focus { border-left: 3px solid %5; }")
            .arg(theme::FolderHeader.name(), theme::FolderHeader.lighter(130).name(),
                 theme::FolderBar.darker(130).name(), theme::FolderHeader.lighter(115).name(),
                 QColor(0xe8, 0xc8, 0x72).name()));
    connect(f.header, &QPushButton::clicked, this, [this, index] { setActiveFolder(index); });

    f.page = new QScrollArea(this);
    f.page->setFrameShape(QFrame::NoFrame);
    f.page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.page->setWidgetResizable(true);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(true);
    // The inner widget and the page copy the bar's palette, so the scroll area shows the bar
    // colour instead of the default window colour.
    inner->setPalette(palette());
    f.items = new QVBoxLayout(inner);
    f.items->setContentsMargins(1, 4, 1, 4);
    f.items->setSpacing(2);
    // A trailing stretch keeps items packed at the top; addItem inserts before it.
    f.items->addStretch(1);
    f.page->setWidget(inner);
    f.page->setPalette(palette());
    f.page->hide();

    m_layout->addWidget(f.header);
    m_layout->addWidget(f.page, 1);
    m_folders << f;
    // The first folder added becomes active without emitting folderChanged.
    if (m_active < 0)
        setActiveFolder(0, false);
    return index;
}

FolderItemButton* FolderBar::addItem(int folder, const QString& caption, const QIcon& icon) {
    // Precondition: folder must be an index returned by addFolder.
    Folder& f = m_folders[folder];
    auto* b = new FolderItemButton(caption, icon);
    // The item's index is its position within its folder, captured by the click lambda.
    const int index = f.buttons.size();
    f.items->insertWidget(f.items->count() - 1, b); // before the closing stretch
    f.buttons << b;
    connect(b, &QAbstractButton::clicked, this,
            [this, folder, index] { emit itemClicked(folder, index); });
    // Wide enough for every word of every caption.
    setMinimumWidth(qMax(minimumWidth(), b->minimumSizeHint().width() + 2));
    return b;
}

int FolderBar::itemCount(int folder) const {
    return folder >= 0 && folder < m_folders.size() ? m_folders[folder].buttons.size() : 0;
}

QPushButton* FolderBar::folderButton(int folder) const {
    return folder >= 0 && folder < m_folders.size() ? m_folders[folder].header : nullptr;
}

FolderItemButton* FolderBar::itemButton(int folder, int item) const {
    if (folder < 0 || folder >= m_folders.size())
        return nullptr;
    // value returns null for an item index out of range.
    return m_folders[folder].buttons.value(item, nullptr);
}

void FolderBar::setActiveFolder(int folder, bool notify) {
    // Choosing the folder that is already active does nothing and emits no signal.
    if (folder < 0 || folder >= m_folders.size() || folder == m_active)
        return;
    if (m_active >= 0)
        m_folders[m_active].page->hide();
    m_active = folder;
    m_folders[folder].page->show();
    if (notify)
        emit folderChanged(folder);
}

void FolderBar::setSelectedItem(int folder, int item) {
    // Passing -1, or any index outside a folder, clears every item's selection, since no pair
    // matches.
    for (int f = 0; f < m_folders.size(); ++f)
        for (int i = 0; i < m_folders[f].buttons.size(); ++i)
            m_folders[f].buttons[i]->setSelected(f == folder && i == item);
}

} // namespace qf::gui
