#pragma once

#include "CatPacks/CatSelection.h"
#include "Settings/CatTileBadge.h"
#include "Settings/SquareTileRow.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace whiskerly {

class AddCatTile;
class AddingCatTile;
class CatLookTile;
class DownloadRing;

// A set of looks as a grid of square tiles: each shows the look's picture and name, marks the
// chosen one, carries its badge and offers choosing, updating and removing. It holds no model:
// everything comes in through apply(). Hovering is its only state.
class CatPickerView : public QWidget {
    Q_OBJECT
public:
    static constexpr double maxSide = 130;
    static constexpr double minSide = 70;
    static constexpr double minSpacing = 12;
    static constexpr int gridInset = 2;

    struct AddTile {
        QString help;
        std::function<void()> action;
    };
    struct Properties {
        std::vector<CatCatalogEntry> cats;
        std::optional<QString> selectedID;
        std::function<std::optional<QImage>(const QString&)> preview;
        std::function<void(const QString&)> onSelect;
        int columns = 5;
        std::optional<double> nameFontSize;
        std::function<std::optional<CatTileBadge>(const QString&)> badge;
        std::function<bool(const QString&)> canRemove;
        std::function<void(const QString&)> onRemove;
        std::function<void(const QString&)> onUpdate;
        QString removeTitle;
        bool keepsColumnWidth = false;
        bool trashOnHover = false;
        std::optional<double> addingProgress;
        std::optional<AddTile> addTile;
    };

    explicit CatPickerView(QWidget* parent = nullptr);

    // Tiles are kept while their ids stay; each one reads its state again.
    void apply(Properties properties);
    const Properties& properties() const { return properties_; }
    // A look's picture arrived.
    void refreshPicture(const QString& id);
    // Badges or selection may have changed.
    void refreshTiles();

    const std::optional<QString>& hoveredID() const { return hoveredID_; }
    void tileEntered(const QString& id);
    void tileLeft(const QString& id);

    CatLookTile* tile(const QString& id) const;
    const std::vector<CatLookTile*>& tiles() const { return tiles_; }
    AddCatTile* addTile() const { return addTile_; }
    AddingCatTile* addingTile() const { return addingTile_; }
    SquareTileRow* grid() const { return grid_; }
    double inset() const { return properties_.columns < 5 ? 10 : 6; }

private:
    void rebuild();
    Properties properties_;
    SquareTileRow* grid_;
    std::vector<CatLookTile*> tiles_;
    AddCatTile* addTile_ = nullptr;
    AddingCatTile* addingTile_ = nullptr;
    std::optional<QString> hoveredID_;
};

// One look's tile; a click asks the picker to choose it, whatever its badge.
class CatLookTile : public QAbstractButton {
    Q_OBJECT
public:
    CatLookTile(CatPickerView& picker, CatCatalogEntry entry);
    const CatCatalogEntry& entry() const { return entry_; }
    void refresh();
    void refreshPicture();

    bool isSelectedTile() const { return selected_; }
    const std::optional<CatTileBadge>& badge() const { return badge_; }
    bool showsPicture() const { return !picture_.isNull(); }
    bool dimsPicture() const;
    // The status symbol in the picture's corner, none when hidden.
    std::optional<QString> statusSymbol() const;
    // The caption under the picture, and whether it is the warning style.
    std::optional<QString> caption() const;
    bool captionIsWarning() const;
    QWidget* cornerButton() const { return corner_; }
    DownloadRing* ring() const { return ring_; }
    // The commands of its context menu; the menu is not shown without any.
    QStringList contextCommands() const;
    static QString accessibleLabel(const QString& name, const std::optional<CatTileBadge>& badge);
    QRectF pictureArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void nextCheckState() override {}

private:
    void placeChildren();
    QFont nameFont() const;
    CatPickerView& picker_;
    CatCatalogEntry entry_;
    bool selected_ = false;
    std::optional<CatTileBadge> badge_;
    QPixmap picture_;
    double pictureRatio_ = 1;
    QWidget* corner_ = nullptr;
    int cornerKind_ = 0;  // 0 none, 1 update, 2 trash (enabled), 3 trash (refused)
    DownloadRing* ring_ = nullptr;
};

// The tile that adds a custom cat: a plus in a dashed square.
class AddCatTile : public QAbstractButton {
    Q_OBJECT
public:
    AddCatTile(const QString& help, std::function<void()> action, QWidget* parent = nullptr);
    bool isHovering() const { return hovering_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovering_ = false;
};

// The tile of a custom cat being added: a faint cat with the progress ring. Not a button.
class AddingCatTile : public QWidget {
    Q_OBJECT
public:
    AddingCatTile(double progress, bool compact, QWidget* parent = nullptr);
    void setProgress(double progress);
    void setCompact(bool compact);
    DownloadRing* ring() const { return ring_; }
    static QString accessibleLabel(double progress);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF symbolArea() const;
    double progress_;
    bool compact_;
    DownloadRing* ring_;
};

}  // namespace whiskerly
