/*
 * Takes the cat's menu from click to cleanup. An opening builds a new view, wires its callbacks to
 * the settings store, the focus model, the dashboard and the application, and places the popup by
 * the click. Meanwhile bubbles are held and the dashboard has one holder more. Cleanup waits for
 * the next turn of the event loop: the popup's hide callback schedules didClose, which undoes both
 * holds and drops the view unless the menu is showing again by then.
 */
#include "Desktop/CatMenuController.h"

#include "Desktop/CatMenuDashboard.h"
#include "Desktop/CatMenuFocus.h"
#include "Desktop/CatMenuView.h"
#include "Platform/ScreenGeometry.h"
#include "Settings/SettingsStore.h"
#include "Theme/Theme.h"
#include "Theme/Popover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace whiskerly {

CatMenuController::CatMenuController(SettingsStore& store, const ScreenGeometry& screens, CatMenuFocus* focus,
                                     CatMenuDashboard* dashboard, QObject* parent)
    : QObject(parent), store_(store), screens_(screens), focus_(focus), dashboard_(dashboard) {}

CatMenuController::~CatMenuController() {
    if (popup_) {
        // Released first: the closing steps it schedules die with this object.
        Popover* popup = popup_.release();
        // Cleared before hiding, so the popup cannot call back into a controller that is being
        // destroyed.
        popup->onHidden = nullptr;
        popup->hide();
        delete popup;
    }
    // didClose will not run any more, so the hold taken in show() is given back here.
    if (holdsDashboard_ && dashboard_) dashboard_->stop();
}

QWidget* CatMenuController::popup() const { return popup_.get(); }

bool CatMenuController::isShown() const { return popup_ && popup_->isVisible(); }

QRect CatMenuController::placement(QPointF click, QSize size, const QRect& available) {
    return Popover::placeAbove(click, size, available);
}

CatMenuView* CatMenuController::buildView(HopDown hopDown) {
    const AppPreferences preferences = store_.preferences();
    CatMenuView::Opening opening;
    opening.focusEnabled = preferences.focus.enabled;
    opening.showsShadow = preferences.catShadow;
    opening.size = preferences.size;
    opening.showsHopDown = hopDown == HopDown::offered;
    // An unset callback counts as no, which leaves out the rows that need the main window.
    opening.opensMainWindow = canShowMainWindow && canShowMainWindow();

    QPointer<CatMenuController> self(this);
    auto* view = new CatMenuView(opening, focus_, dashboard_, [self](const QString& clip) -> std::optional<QImage> {
        if (!self || !self->catPose) return std::nullopt;
        return self->catPose(clip);
    });
    // Unlike the other callbacks this one leaves the menu open, so the size can be stepped
    // repeatedly.
    view->setSize = [self](double size) {
        if (!self) return;
        self->store_.update([size](AppPreferences& p) { p.size = size; });
    };
    view->doNow = [self](ReminderKind kind) {
        if (!self) return;
        self->close();
        // close() only schedules the cleanup, so the dashboard is still held here. The cache is
        // cleared before the refresh, or the refresh would keep the old suggestion.
        if (CatMenuDashboard* dashboard = self->dashboard_) {
            dashboard->doNow(kind);
            dashboard->clearSuggestionCache();
            dashboard->refresh();
        }
    };
    view->startFocusFromNudge = [self] {
        if (!self) return;
        self->close();
        if (self->focus_) self->focus_->start();
        if (self->dashboard_) self->dashboard_->focusNudgeTaken();
    };
    view->run = [self](CatContextAction action) {
        if (!self) return;
        self->close();
        if (self->onAction) self->onAction(action);
    };
    return view;
}

void CatMenuController::show(Point at, QWidget* anchor, HopDown hopDown) {
    // Without the cat's window there is nothing to open over; nothing is held either.
    if (!anchor || !anchor->window()->isVisible()) return;
    // Reopening in the same turn: the didClose scheduled by this close finds the new popup visible
    // and returns, so both holds carry over.
    if (isShown()) close();
    if (holdBubbles) holdBubbles();
    if (focus_) focus_->refreshToday();
    if (dashboard_ && !holdsDashboard_) {
        holdsDashboard_ = true;
        dashboard_->start();
    }

    if (!popup_) {
        popup_ = std::make_unique<Popover>(windowName, QStringLiteral("Cat menu"));
        popup_->onHidden = [this] { popupHidden(); };
    }
    if (view_) {
        view_->hide();
        // Deleted from the event loop, because this call may come from one of the old view's own
        // handlers.
        view_->deleteLater();
    }
    CatMenuView* view = buildView(hopDown);
    view_ = view;
    popup_->content()->addWidget(view);
    popup_->adjustSize();

    const QPointF click = screens_.toQt(at);
    std::optional<ScreenInfo> screen = screens_.screenContaining(at);
    // A point on no screen gets a second try with a 2 by 2 square around it, then the primary
    // screen.
    if (!screen) screen = screens_.screenFor(Rect(at.x - 1, at.y - 1, 2, 2));
    if (!screen) screen = screens_.primaryScreen();
    const QSize size = popup_->size();
    const QRect available = screen ? screens_.toQt(screen->visibleFrame).toAlignedRect()
                                   : QRect(QPoint(qRound(click.x()) - size.width(), qRound(click.y()) - size.height()),
                                           size * 2);
    popup_->setGeometry(placement(click, size, available));

    // Set before showing so the popup opens with a focus widget, and again once it is visible.
    if (QWidget* first = view->firstControl()) first->setFocus(Qt::PopupFocusReason);
    popup_->show();
    if (QWidget* first = view->firstControl()) first->setFocus(Qt::PopupFocusReason);
}

void CatMenuController::close() {
    if (isShown()) popup_->close();
}

void CatMenuController::popupHidden() {
    // On the next turn, and only when the menu was not opened again meanwhile.
    QTimer::singleShot(0, this, &CatMenuController::didClose);
}

void CatMenuController::didClose() {
    if (isShown()) return;
    if (releaseBubbles) releaseBubbles();
    if (holdsDashboard_) {
        // The flag pairs each stop() with one start(), however often the menu was reopened in
        // between.
        holdsDashboard_ = false;
        if (dashboard_) dashboard_->stop();
    }
    if (view_) {
        view_->hide();
        view_->deleteLater();
        view_ = nullptr;
    }
}

}  // namespace whiskerly
