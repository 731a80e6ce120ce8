#include "Desktop/CatMenuController.h"

#include "Desktop/CatMenuDashboard.h"
#include "Desktop/CatMenuFocus.h"
#include "Desktop/CatMenuView.h"
#include "Platform/ScreenGeometry.h"
#include "Settings/SettingsStore.h"
#include "Theme/Theme.h"
#include "Theme/ThemeBackground.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace whiskerly {

// The popup window: the themed backdrop under the current view; tells its owner when it hides.
class CatMenuController::Popup final : public ThemeBackground {
public:
    explicit Popup(CatMenuController& owner) : owner_(owner) {
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        setObjectName(CatMenuController::windowName);
        setAccessibleName(QStringLiteral("Cat menu"));
        // Qt 6.4 on X11 drops the press that closes a popup; it is handed on below instead, and
        // Qt's own replay stays off so that no platform gets it twice.
        setAttribute(Qt::WA_NoMouseReplay, true);
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(0);
        layout_->setSizeConstraint(QLayout::SetFixedSize);
    }
    QVBoxLayout* content() const { return layout_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        ThemeBackground::paint(painter, rect(), this);
        // A hairline edge keeps the menu apart from a desktop of the same colour.
        painter.setPen(QPen(Theme::cardBorder.resolve(this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint())) {
            ThemeBackground::mousePressEvent(event);
            return;
        }
        event->accept();
        const QPointF global = event->globalPosition();
        close();
        // A press on another of our windows closes the menu and still acts there; a press on
        // another program's window never reaches us while the popup holds the pointer.
        QWidget* target = QApplication::widgetAt(global.toPoint());
        if (!target || target->window() == this) return;
        QWindow* window = target->window()->windowHandle();
        if (!window) return;
        const QPointF local = window->mapFromGlobal(global);
        QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, local, local, global,
                                                            event->button(), event->buttons(), event->modifiers(),
                                                            event->pointingDevice()));
    }
    void hideEvent(QHideEvent* event) override {
        ThemeBackground::hideEvent(event);
        owner_.popupHidden();
    }

private:
    CatMenuController& owner_;
    QVBoxLayout* layout_;
};

CatMenuController::CatMenuController(SettingsStore& store, const ScreenGeometry& screens, CatMenuFocus* focus,
                                     CatMenuDashboard* dashboard, QObject* parent)
    : QObject(parent), store_(store), screens_(screens), focus_(focus), dashboard_(dashboard) {}

CatMenuController::~CatMenuController() {
    if (filtering_) qApp->removeEventFilter(this);
    filtering_ = false;
    if (popup_) {
        // Released first: the closing steps it schedules die with this object.
        Popup* popup = popup_.release();
        popup->hide();
        delete popup;
    }
    if (holdsDashboard_ && dashboard_) dashboard_->stop();
}

QWidget* CatMenuController::popup() const { return popup_.get(); }

bool CatMenuController::isShown() const { return popup_ && popup_->isVisible(); }

QRect CatMenuController::placement(QPointF click, QSize size, const QRect& available) {
    double x = click.x() - size.width() / 2.0;
    double y = click.y() - size.height();
    // No room above the point: the menu opens below it.
    if (y < available.top()) y = click.y();
    const double maxX = available.left() + available.width() - size.width();
    const double maxY = available.top() + available.height() - size.height();
    x = qMax<double>(available.left(), qMin(x, maxX));
    y = qMax<double>(available.top(), qMin(y, maxY));
    return {qRound(x), qRound(y), size.width(), size.height()};
}

CatMenuView* CatMenuController::buildView(HopDown hopDown) {
    const AppPreferences preferences = store_.preferences();
    CatMenuView::Opening opening;
    opening.focusEnabled = preferences.focus.enabled;
    opening.showsShadow = preferences.catShadow;
    opening.size = preferences.size;
    opening.showsHopDown = hopDown == HopDown::offered;
    opening.opensMainWindow = canShowMainWindow && canShowMainWindow();

    QPointer<CatMenuController> self(this);
    auto* view = new CatMenuView(opening, focus_, dashboard_, [self](const QString& clip) -> std::optional<QImage> {
        if (!self || !self->catPose) return std::nullopt;
        return self->catPose(clip);
    });
    view->setSize = [self](double size) {
        if (!self) return;
        self->store_.update([size](AppPreferences& p) { p.size = size; });
    };
    view->doNow = [self](ReminderKind kind) {
        if (!self) return;
        self->close();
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
    if (isShown()) close();
    if (holdBubbles) holdBubbles();
    if (focus_) focus_->refreshToday();
    if (dashboard_ && !holdsDashboard_) {
        holdsDashboard_ = true;
        dashboard_->start();
    }

    if (!popup_) popup_ = std::make_unique<Popup>(*this);
    if (view_) {
        view_->hide();
        view_->deleteLater();
    }
    CatMenuView* view = buildView(hopDown);
    view_ = view;
    popup_->content()->addWidget(view);
    popup_->adjustSize();

    const QPointF click = screens_.toQt(at);
    std::optional<ScreenInfo> screen = screens_.screenContaining(at);
    if (!screen) screen = screens_.screenFor(Rect(at.x - 1, at.y - 1, 2, 2));
    if (!screen) screen = screens_.primaryScreen();
    const QSize size = popup_->size();
    const QRect available = screen ? screens_.toQt(screen->visibleFrame).toAlignedRect()
                                   : QRect(QPoint(qRound(click.x()) - size.width(), qRound(click.y()) - size.height()),
                                           size * 2);
    popup_->setGeometry(placement(click, size, available));

    if (QWidget* first = view->firstControl()) first->setFocus(Qt::PopupFocusReason);
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    popup_->show();
    if (QWidget* first = view->firstControl()) first->setFocus(Qt::PopupFocusReason);
}

void CatMenuController::close() {
    if (isShown()) popup_->close();
}

bool CatMenuController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && isShown() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (type == QEvent::ShortcutOverride) {
            // Claimed here, so no shortcut takes it; the key press that follows closes.
            event->accept();
            return true;
        }
        close();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CatMenuController::popupHidden() {
    if (filtering_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    // On the next turn, and only when the menu was not opened again meanwhile.
    QTimer::singleShot(0, this, &CatMenuController::didClose);
}

void CatMenuController::didClose() {
    if (isShown()) return;
    if (releaseBubbles) releaseBubbles();
    if (holdsDashboard_) {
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
