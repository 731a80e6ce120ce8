/*
 * Passes icon, tooltip and visibility on to Qt's tray icon, and sends its clicks out as
 * activations at the pointer's position. Showing or hiding also looks for the icon's own window,
 * which is then remembered for later calls.
 */
#include "Platform/QtStatusItem.h"

#include "Platform/Log.h"

#include <QApplication>
#include <QCursor>
#include <QSystemTrayIcon>
#include <QWidget>

namespace whiskerly {

QtStatusItem::QtStatusItem(QObject* parent) : StatusItem(parent), tray_(std::make_unique<QSystemTrayIcon>()) {
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Double and middle clicks have reasons of their own and are ignored.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
            Q_EMIT activated(QCursor::pos());
    });
}

// Defined here because the header only declares QSystemTrayIcon, and the unique_ptr needs the full
// type to delete it.
QtStatusItem::~QtStatusItem() = default;

void QtStatusItem::setIcon(const QIcon& icon) { tray_->setIcon(icon); }

void QtStatusItem::setToolTip(const QString& text) { tray_->setToolTip(text); }

void QtStatusItem::setVisible(bool visible) {
    if (visible && !saidNoTray_ && !QSystemTrayIcon::isSystemTrayAvailable()) {
        saidNoTray_ = true;
        qCInfo(Log::popover) << "No system tray; the status item waits for one";
    }
    tray_->setVisible(visible);
    // The XEmbed icon's window exists once the icon is shown.
    (void)iconWindow();
}

bool QtStatusItem::isVisible() const { return tray_->isVisible(); }

bool QtStatusItem::isTrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

QRect QtStatusItem::geometry() const { return tray_->geometry(); }

QWidget* QtStatusItem::iconWindow() const {
    // The QPointer turns null when Qt destroys the window, so a later call searches again.
    if (iconWindow_) return iconWindow_;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Matched by class name, since that class is not in Qt's public headers.
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0) {
            widget->setObjectName(QStringLiteral("qa.menubar"));
            iconWindow_ = widget;
            break;
        }
    }
    return iconWindow_;
}

}  // namespace whiskerly
