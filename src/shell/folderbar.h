#pragma once
// The folder bar at the main window's left edge: folder captions stacked
// like drawers; the active folder shows its items, each a large icon with
// its caption underneath (white text, the open screen's item in bold).

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qf::gui {

class FolderItemButton : public QAbstractButton {
    Q_OBJECT
public:
    FolderItemButton(const QString& caption, const QIcon& icon, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    int textHeight(int width) const;
    bool m_selected = false;
};

class FolderBar : public QWidget {
    Q_OBJECT
public:
    explicit FolderBar(QWidget* parent = nullptr);

    int addFolder(const QString& caption);
    FolderItemButton* addItem(int folder, const QString& caption, const QIcon& icon);

    int folderCount() const { return m_folders.size(); }
    int itemCount(int folder) const;
    QPushButton* folderButton(int folder) const;
    FolderItemButton* itemButton(int folder, int item) const;

    int activeFolder() const { return m_active; }
    // Shows a folder's items. A number outside the folders does nothing.
    // folderChanged is emitted when the folder changes and notify is set.
    void setActiveFolder(int folder, bool notify = true);
    // Shows one item in bold (-1: none).
    void setSelectedItem(int folder, int item);

signals:
    void folderChanged(int folder);
    void itemClicked(int folder, int item);

private:
    struct Folder {
        QPushButton* header = nullptr;
        QScrollArea* page = nullptr;
        QVBoxLayout* items = nullptr;
        QList<FolderItemButton*> buttons;
    };
    QList<Folder> m_folders;
    QVBoxLayout* m_layout = nullptr;
    int m_active = -1;
};

} // namespace qf::gui
