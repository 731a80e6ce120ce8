#include "Onboarding/OnboardingWindowController.h"

#include "Diagnostics/SystemCheckProbe.h"
#include "Onboarding/OnboardingView.h"
#include "Onboarding/WelcomeModel.h"
#include "Platform/AccessibilityProbe.h"
#include "Platform/Log.h"
#include "Platform/WindowActivation.h"
#include "Reminders/AccessibilityTexts.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/SettingsStore.h"

#include <QEvent>
#include <malloc.h>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace whiskerly {

OnboardingWindowController::OnboardingWindowController(Collaborators c, QObject* parent)
    : QObject(parent), store_(*c.store), coordinator_(c.coordinator), notifications_(c.notifications),
      aiAvailability_(std::move(c.aiAvailability)), catalog_(c.catalog), catModel_(c.catModel), probe_(c.probe),
      accessibility_(c.accessibility), appClock_(c.appClock), appModel_(std::move(c.appModel)),
      trayAvailable_(std::move(c.trayAvailable)), displayCount_(std::move(c.displayCount)),
      window_(std::make_unique<QWidget>()) {
    QWidget* window = window_.get();
    // Framed by the window manager with a close button only: no resizing, no minimising.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(windowName);
    // Scripts and checks find the welcome by its X window role, as they find the cat.
    window->setWindowRole(windowName);
    window->setWindowTitle(windowTitle);
    window->setWindowIcon(QGuiApplication::windowIcon());
    window->setFixedSize(OnboardingView::side, OnboardingView::side);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Return presses the footer's button wherever the focus is.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (!view_) return;
            measuredStep_ = view_->step();
            stepTimer_.start();
            view_->pressPrimary();
        });
    }
    window->installEventFilter(this);
}

OnboardingWindowController::~OnboardingWindowController() {
    window_->removeEventFilter(this);
    delete view_;
    view_ = nullptr;
}

OnboardingFlow::Flow OnboardingWindowController::flowForNow() const {
    const bool met = !probe_ || OnboardingFlow::requirementsMet(SystemCheck::rows(
                                    probe_->facts(), SystemCheck::Context::welcome, AccessPermission::path()));
    const int displays = displayCount_ ? displayCount_() : int(QGuiApplication::screens().size());
    return OnboardingFlow::steps(met, displays);
}

void OnboardingWindowController::show() {
    appModel_->refresh();
    // A fresh view over a fresh draft: whatever an earlier showing left is dropped.
    delete view_;
    view_ = nullptr;
    welcome_ = std::make_unique<WelcomeModel>(store_, *appModel_, [probe = accessibility_] {
        return probe && probe->isTrusted();
    });
    OnboardingView::Models models{catModel_.data(), welcome_.get(), appModel_.get()};
    OnboardingView::Services services{catalog_, probe_, accessibility_.data(), appClock_, trayAvailable_};
    QPointer<OnboardingWindowController> self(this);
    view_ = new OnboardingView(models, std::move(services), flowForNow(), [self] {
        if (self) self->finished();
    });
    view_->onPainted = [this] { painted(); };
    QWidget* window = window_.get();
    window->layout()->addWidget(view_);

    if (!window->isVisible()) {
        showTimer_.start();
        window->ensurePolished();
        window->layout()->activate();
        if (const QScreen* primary = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(0, 0), window->size());
            frame.moveCenter(primary->availableGeometry().center());
            window->move(frame.topLeft());
        }
        window->show();
    }
    window->raise();
    window->activateWindow();
    // A window manager that keeps focus with the window the user was in is asked as a pager.
    QPointer<QWidget> target(window);
    QTimer::singleShot(activationCheckMs, this, [target] {
        if (!target || !target->isVisible() || target->isActiveWindow()) return;
        if (WindowActivation::request(target)) qCDebug(Log::onboarding) << "Welcome: asked the window manager to activate it";
    });
}

void OnboardingWindowController::finished() {
    window_->hide();
    if (onFinish) onFinish();
}

void OnboardingWindowController::painted() {
    if (showTimer_.isValid()) {
        qCInfo(Log::performance).noquote() << QStringLiteral("Welcome shown in %1 ms").arg(showTimer_.elapsed());
        showTimer_.invalidate();
    }
    if (stepTimer_.isValid() && view_ && view_->step() != measuredStep_) {
        qCInfo(Log::performance).noquote()
            << QStringLiteral("Welcome step %1 shown in %2 ms").arg(int(view_->step())).arg(stepTimer_.elapsed());
        stepTimer_.invalidate();
    }
}

bool OnboardingWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.get()) {
        if (event->type() == QEvent::Close) qCInfo(Log::onboarding) << "Welcome closed";
        // Hidden, by its close button or by "Let's go!": the steps, the cat and the draft go once
        // the hiding is over (a button of the view may still be on the stack); the next show
        // builds them afresh anyway.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            QTimer::singleShot(0, this, &OnboardingWindowController::releaseViewIfHidden);
    }
    return QObject::eventFilter(watched, event);
}

void OnboardingWindowController::releaseViewIfHidden() {
    if (window_->isVisible() || !view_) return;
    delete view_;
    view_ = nullptr;
    welcome_.reset();
    // The step's pictures and the cat's frames go back to the system, not only to the allocator.
    malloc_trim(0);
}

}  // namespace whiskerly
