#include "MainWindow/MainWindowController.h"

#include "Desktop/CatMenuDashboard.h"
#include "MainWindow/MainWindowRouter.h"
#include "Platform/Log.h"
#include "Platform/UserDefaults.h"
#include "Platform/WindowActivation.h"
#include "Reminders/ReminderCoordinator.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QDataStream>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <malloc.h>

namespace whiskerly {

MainWindowController::MainWindowController(Collaborators c, QObject* parent)
    : QObject(parent), router_(std::make_unique<MainWindowRouter>()), dashboard_(c.dashboard), defaults_(c.defaults) {
    c.models.router = router_.get();
    view_ = std::make_unique<MainWindowView>(c.models, std::move(c.spotlightTimers));
    QWidget* window = view_.get();
    // A normal application window: in the taskbar and the window switcher, framed by the
    // window manager.
    window->setWindowFlags(Qt::Window);
    window->setObjectName(windowName);
    window->setWindowTitle(QStringLiteral("Mewtide"));
    window->setWindowIcon(QGuiApplication::windowIcon());
    window->setMinimumSize(minimumSize);
    window->setMaximumSize(maximumSize);
    window->installEventFilter(this);
    restoreFrame();

    requestActivation = [](QWidget* w) { return WindowActivation::request(w); };

    frameSave_.setSingleShot(true);
    frameSave_.setInterval(frameSaveDelayMs);
    connect(&frameSave_, &QTimer::timeout, this, &MainWindowController::saveFrame);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (everShown_) saveFrame();
        });

    view_->onPainted = [this] { painted(); };
    view_->onPageChosen = [this](AppPage page) {
        measuredPage_ = page;
        pageTimer_.start();
    };

    // After whatever listened before; the reminder settings follow only a visible window.
    if (ReminderCoordinator* coordinator = c.coordinator) {
        QPointer<MainWindowController> self(this);
        coordinator->onChange = [self, earlier = std::move(coordinator->onChange)] {
            if (earlier) earlier();
            if (self && self->view_->isVisible() && self->refreshFromCoordinator) self->refreshFromCoordinator();
        };
    }
}

MainWindowController::~MainWindowController() {
    view_->removeEventFilter(this);
    if (holdsDashboard_ && dashboard_) dashboard_->stop();
}

void MainWindowController::show(AppPage page, std::optional<QString> spotlight) {
    router_->setPage(page);
    router_->setSpotlight(std::move(spotlight));
    if (!holdsDashboard_ && dashboard_) {
        holdsDashboard_ = true;
        dashboard_->start();
    }
    if (refreshModels) refreshModels();

    QWidget* window = view_.get();
    if (window->windowState() & Qt::WindowMinimized) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible()) {
        showTimer_.start();
        // Laid out before it maps, so the first frame is the finished one.
        view_->rebuildContent();
        window->ensurePolished();
        if (QLayout* layout = window->layout()) layout->activate();
        window->show();
        everShown_ = true;
        if (SidebarRow* row = view_->row(router_->page())) row->setFocus(Qt::ActiveWindowFocusReason);
    }
    window->raise();
    window->activateWindow();
    // A window manager that keeps focus with the window the user was in is asked as a pager.
    QPointer<QWidget> target(window);
    QTimer::singleShot(activationCheckMs, this, [this, target] {
        if (!target || !target->isVisible() || target->isActiveWindow()) return;
        if (requestActivation && requestActivation(target))
            qCDebug(Log::launch) << "Main window: asked the window manager to activate it";
    });
}

void MainWindowController::saveFrame() {
    if (!defaults_) return;
    defaults_->set(frameKey, view_->saveGeometry());
}

std::optional<QRect> MainWindowController::storedFrame(const QByteArray& geometry) {
    // saveGeometry()'s layout: a magic number, two version numbers, then the frame.
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    stream >> magic >> major >> minor >> frame;
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || !frame.isValid()) return std::nullopt;
    return frame;
}

void MainWindowController::restoreFrame() {
    const std::optional<QByteArray> stored = defaults_ ? defaults_->data(frameKey) : std::nullopt;
    const std::optional<QRect> frame = stored ? storedFrame(*stored) : std::nullopt;
    if (frame) {
        // A frame left on a screen that is gone is no frame at all; Qt would only pull it in.
        const bool onScreen = std::ranges::any_of(QGuiApplication::screens(), [&](const QScreen* screen) {
            return screen->availableGeometry().contains(frame->center());
        });
        if (onScreen && view_->restoreGeometry(*stored)) return;
        qCInfo(Log::launch) << "Main window: the stored frame is off every screen or broken; using the default";
    } else if (defaults_ && defaults_->contains(frameKey)) {
        qCInfo(Log::launch) << "Main window: the stored frame cannot be restored; using the default";
    }
    defaultFrame();
}

void MainWindowController::defaultFrame() {
    QWidget* window = view_.get();
    window->resize(defaultSize);
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    QRect frame(QPoint(0, 0), defaultSize);
    frame.moveCenter(primary->availableGeometry().center());
    window->move(frame.topLeft());
}

bool MainWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_.get()) {
        switch (event->type()) {
        case QEvent::Hide:
            // Minimising keeps the window, its hold and its page.
            if (!event->spontaneous()) windowHidden();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (view_->isVisible()) frameSave_.start();
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MainWindowController::windowHidden() {
    frameSave_.stop();
    saveFrame();
    view_->releaseContent();
    // The window's pixels (4 bytes a pixel of its frame) stay with Qt while it is hidden; a
    // one-pixel store lets them go, and the first paint after a show sizes it to the window again.
    if (QBackingStore* store = view_->backingStore(); store && store->size() != QSize(1, 1)) store->resize(QSize(1, 1));
    // The page's and the cat's pictures go back to the system, not only to the allocator.
    malloc_trim(0);
    // Another window closing may be what hid this one: look once the hiding is over.
    QTimer::singleShot(0, this, &MainWindowController::releaseHoldIfHidden);
}

void MainWindowController::releaseHoldIfHidden() {
    if (!holdsDashboard_ || view_->isVisible()) return;
    holdsDashboard_ = false;
    if (dashboard_) dashboard_->stop();
    if (onClosed) {
        QPointer<MainWindowController> self(this);
        onClosed([self] { return self && !self->view_->isVisible(); });
    }
}

void MainWindowController::painted() {
    if (showTimer_.isValid()) {
        qCInfo(Log::performance).noquote() << QStringLiteral("Main window shown in %1 ms").arg(showTimer_.elapsed());
        showTimer_.invalidate();
    }
    if (measuredPage_ && pageTimer_.isValid()) {
        qCInfo(Log::performance).noquote()
            << QStringLiteral("Page %1 shown in %2 ms").arg(toString(*measuredPage_)).arg(pageTimer_.elapsed());
        pageTimer_.invalidate();
        measuredPage_.reset();
    }
}

}  // namespace whiskerly
