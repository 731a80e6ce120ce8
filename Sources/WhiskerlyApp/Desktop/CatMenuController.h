#pragma once

#include "Desktop/CatContextAction.h"
#include "Platform/Geometry.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace whiskerly {

class CatMenuDashboard;
class CatMenuFocus;
class CatMenuView;
class ScreenGeometry;
class SettingsStore;
class Popover;

// The cat's click menu: a frameless popup over the desktop cat, holding a new CatMenuView at
// every opening. The popup grabs the keyboard and the pointer while it is open: a click
// outside closes it (inside the application the click still reaches the window under it),
// Escape closes it and goes no further. Created on first use and kept. Main thread only.
class CatMenuController : public QObject {
    Q_OBJECT
public:
    static inline const QString windowName = QStringLiteral("qa.catMenu");

    enum class HopDown { hidden, offered };

    // Either model may be null (see CatMenuView); the store and the screens must outlive the
    // controller.
    CatMenuController(SettingsStore& store, const ScreenGeometry& screens, CatMenuFocus* focus,
                      CatMenuDashboard* dashboard, QObject* parent = nullptr);
    ~CatMenuController() override;

    // A still of the selected look in a clip, or nothing.
    std::function<std::optional<QImage>(const QString& clip)> catPose;
    // The commands that concern the whole application; the menu has closed before.
    std::function<void(CatContextAction)> onAction;
    // Bubbles wait while the menu is open and are replayed after it closed.
    std::function<void()> holdBubbles;
    std::function<void()> releaseBubbles;
    // Whether the main window can be shown; rows that open it are left out until it answers true.
    std::function<bool()> canShowMainWindow;

    // Opens the menu with its bottom centre on `at` (a global point, origin bottom left) inside
    // that screen's available area, or below the point when there is no room above. Nothing
    // opens while `anchor` (the cat's panel) is not in a shown window.
    void show(Point at, QWidget* anchor, HopDown hopDown);
    void close();
    bool isShown() const;

    QWidget* popup() const;
    // The content of the current opening; null while closed.
    CatMenuView* view() const { return view_; }
    bool holdsDashboard() const { return holdsDashboard_; }

    // Where a menu of `size` goes for a click at `click` (Qt coordinates) inside `available`.
    static QRect placement(QPointF click, QSize size, const QRect& available);

private:
    void popupHidden();
    void didClose();
    CatMenuView* buildView(HopDown hopDown);

    SettingsStore& store_;
    const ScreenGeometry& screens_;
    QPointer<CatMenuFocus> focus_;
    QPointer<CatMenuDashboard> dashboard_;
    std::unique_ptr<Popover> popup_;
    QPointer<CatMenuView> view_;
    bool holdsDashboard_ = false;
};

}  // namespace whiskerly
