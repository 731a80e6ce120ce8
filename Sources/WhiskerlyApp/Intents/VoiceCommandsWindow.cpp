/*
 * Shows the sheet as a separate window, built on demand and kept between shows. show() reuses the
 * window it has; the sheet's callback leads to close(), which drops it. If the sheet is deleted
 * elsewhere, the guarded pointer turns null and show() builds a new one.
 */
#include "Intents/VoiceCommandsWindow.h"

#include "Intents/SiriPhrasesSheet.h"
#include "Platform/Log.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace whiskerly {

namespace {

// Logs how long a show took once the window has drawn itself, then goes.
class FirstPaintLog final : public QObject {
public:
    // Being a child of the window, the log goes with it if no paint ever comes.
    FirstPaintLog(QWidget* window, bool first) : QObject(window), first_(first) {
        timer_.start();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            qCInfo(Log::performance).noquote() << QStringLiteral("Voice commands window shown in %1 ms (%2)")
                                                      .arg(double(timer_.nsecsElapsed()) / 1e6, 0, 'f', 1)
                                                      .arg(first_ ? QStringLiteral("first") : QStringLiteral("again"));
            // Removed at once, because deleteLater() acts only later and a second paint before
            // that would log again.
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QElapsedTimer timer_;
    bool first_;
};

}  // namespace

VoiceCommandsWindow::VoiceCommandsWindow(VoiceCommandsModel& model, QObject* parent) : QObject(parent), model_(model) {}

// The sheet is made without a parent, and its callback uses `this`, so it must not outlive this
// object.
VoiceCommandsWindow::~VoiceCommandsWindow() { delete window_; }

SiriPhrasesSheet* VoiceCommandsWindow::window() const { return window_; }

void VoiceCommandsWindow::show() {
    const bool first = !window_;
    if (first) {
        window_ = new SiriPhrasesSheet(model_, [this] { close(); });
        new FirstPaintLog(window_, true);
        window_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        window_->setWindowTitle(windowTitle);
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->setFixedSize(SiriPhrasesSheet::sheetWidth, window_->contentHeight());
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // Uses the size fixed just above: with the area's centre at (960, 540), a 480 by 600
            // window goes to (720, 240).
            window_->move(area.center() - QPoint(window_->width() / 2, window_->height() / 2));
        }
    } else if (!window_->isVisible()) {
        new FirstPaintLog(window_, false);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void VoiceCommandsWindow::close() {
    // Forgotten at once, so that a show() before the deletion makes a fresh window.
    SiriPhrasesSheet* window = window_;
    window_ = nullptr;
    if (!window) return;
    window->hide();
    // close() can run from the sheet's own callback, where a plain delete would destroy the sheet
    // in the middle of its call.
    window->deleteLater();
}

}  // namespace whiskerly
