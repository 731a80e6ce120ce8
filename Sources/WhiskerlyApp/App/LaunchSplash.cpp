/*
 * Builds and manages the small window shown while the launch is still under way. LaunchSplash
 * creates a parentless LaunchSplashView at most once in its lifetime and holds it through a
 * QPointer, so the view may be deleted on closing without leaving a dangling pointer. The view
 * fixes its own size in its constructor, and show relies on that size to centre it before it
 * appears.
 */
#include "App/LaunchSplash.h"

#include "Theme/ArtLibrary.h"
#include "Theme/ArtNames.h"
#include "Theme/ArtSlot.h"
#include "Theme/SmallSpinner.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeText.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace whiskerly {

LaunchSplashView::LaunchSplashView(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Mewtide"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(28, 30, 28, 26);
    stack->setSpacing(14);

    // The cat, or the application's icon when its art is missing.
    art_ = new ArtSlot(ArtNames::popoverCat, ArtLibrary::appIcon(), QSizeF(110, 88), std::nullopt, ArtSlot::Layout::fixed,
                       ArtSlot::FallbackPlacement::asIs, this);
    stack->addWidget(art_, 0, Qt::AlignHCenter);

    auto* label = new ThemeLabel(text, TextStyles::font(TextStyle::title3, QFont::DemiBold), Theme::textPrimary, this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    stack->addWidget(label);

    stack->addWidget(new SmallSpinner(this), 0, Qt::AlignHCenter);

    setFixedWidth(splashWidth);
    // The label wraps, so the height follows from the width and is asked of the layout only once
    // every item is in it.
    setFixedHeight(stack->totalHeightForWidth(splashWidth));
}

void LaunchSplashView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ThemeBackground::paint(painter, rect(), this);
}

void LaunchSplashView::mousePressEvent(QMouseEvent* event) {
    // Movable by its background.
    if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

LaunchSplash::~LaunchSplash() { close(); }

void LaunchSplash::show() {
    if (shown_) return;
    shown_ = true;
    auto* view = new LaunchSplashView;
    view->setObjectName(windowName);
    view->setAttribute(Qt::WA_DeleteOnClose);
    // A floating tool window that never takes the focus: the application stays in the background.
    view->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus);
    view->setAttribute(Qt::WA_ShowWithoutActivating);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a 1920 by 1080 screen at the origin the centre is x 959, so the 300 wide view starts
        // at x 809.
        view->move(area.center() - QPoint(view->width() / 2, view->height() / 2));
    }
    view->show();
    view->raise();
    window_ = view;
}

void LaunchSplash::close() {
    if (window_) window_->close();
    // Deletion after closing is deferred, so clearing the pointer makes window() null at once.
    window_ = nullptr;
}

}  // namespace whiskerly
