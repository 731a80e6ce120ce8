/*
 * Keeps the picture that was presented last and drives the window and menu that act on it. A
 * finished file arrives through present(), optionally preceded in the same event-loop turn by
 * handOver() with the decoded picture; the window then gets the file, the post text and a callback
 * that opens the menu. The menu's entries read file_ and window_ when they are triggered, so they
 * act on whatever is current at that moment. Both are checked before use, since the window may
 * already have been closed.
 */
#include "Activity/ShareWeek.h"

#include "Activity/SocialSite.h"
#include "Platform/Log.h"
#include "Theme/Symbol.h"
#include "Theme/Theme.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <malloc.h>

namespace whiskerly {

// A missing beep is filled in here, so the rest of the class calls it unchecked; the other
// services are tested before use.
ShareWeek::ShareWeek(Services services, QObject* parent) : QObject(parent), services_(std::move(services)) {
    if (!services_.beep) services_.beep = [] { QApplication::beep(); };
}

// The window is made without a parent, so it has to be deleted here. The QPointer is null if the
// window has already gone.
ShareWeek::~ShareWeek() {
    if (window_) delete window_.data();
}

void ShareWeek::present(const std::optional<QString>& file, std::optional<QElapsedTimer> pressed) {
    if (!file) {
        services_.beep();
        return;
    }
    file_ = file;
    // Taking the picture out of handed_ leaves no second reference here. A picture handed over for
    // another path is not used, and the window then decodes the file itself.
    QImage drawn = handedFile_ == *file ? std::exchange(handed_, QImage()) : QImage();
    if (window_) {
        // Closing already schedules deletion through WA_DeleteOnClose; a second deleteLater() is
        // harmless, as Qt deletes the object once.
        window_->close();
        window_->deleteLater();
    }
    QPointer<ShareWeek> self(this);
    auto* window = new SocialShareWindow(*file, postText_, [self](QWidget* anchor) {
        if (self) self->showMenu(anchor);
    }, services_.window, std::move(drawn));
    window_ = window;
    connect(window, &QObject::destroyed, this, [] {
        // The window's picture and drawing were freed: hand the memory back.
        malloc_trim(0);
    });
    if (pressed)
        window->onFirstPaint = [since = *pressed] {
            qCInfo(Log::performance).noquote() << QStringLiteral("Share window shown in %1 ms").arg(since.elapsed());
        };
    // Sized before centring, because the position depends on the size: a 456 x 800 frame in a 1920
    // x 1040 area at the origin goes to (732, 120).
    window->adjustSize();
    if (QScreen* screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    // Shown on the next turn: making the window and mapping it in one turn keep the main thread
    // from its loop for longer than a frame.
    QTimer::singleShot(0, window, [window] {
        window->show();
        window->raise();
        window->activateWindow();
    });
}

void ShareWeek::handOver(const QString& file, const QImage& drawn) {
    handedFile_ = file;
    handed_ = drawn;
    // A picture nobody presents is not kept.
    QPointer<ShareWeek> self(this);
    // present() must follow in the same turn to find the picture. Once this timer has run, it
    // falls back to reading the file.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->handed_ = QImage();
        self->handedFile_.clear();
    });
}

QMenu* ShareWeek::makeMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const QColor tint = Theme::textPrimary.resolve(parent);
    auto icon = [&](const char* name) {
        return QIcon(Symbol::pixmap(QString::fromLatin1(name), 16, tint, parent ? parent->devicePixelRatioF() : 1));
    };
    QPointer<ShareWeek> self(this);
    menu->addAction(icon("square.and.arrow.down"), QStringLiteral("Save Image…"), this, [self] {
        // After the menu has closed.
        QMetaObject::invokeMethod(self, [self] { if (self) self->save(); }, Qt::QueuedConnection);
    });
    menu->addAction(icon("doc.on.doc"), QStringLiteral("Copy Image"), this, [self] {
        if (self) self->copyImage();
    });
    menu->addSeparator();
    for (SocialSite site : SocialSites::all)
        menu->addAction(icon("arrow.up.right"), SocialSites::name(site), this, [self, site] {
            if (!self || !self->window_) return;
            self->window_->openSite(site);
        });
    menu->addSeparator();
    // Reveals the presented file itself, whereas the window's own "Show in Folder" looks for the
    // saved copy.
    menu->addAction(icon("folder"), QStringLiteral("Show in Folder"), this, [self] {
        if (!self || !self->file_) return;
        if (self->services_.window.reveal) self->services_.window.reveal(*self->file_);
    });
    return menu;
}

void ShareWeek::showMenu(QWidget* anchor) {
    if (!file_) {
        services_.beep();
        return;
    }
    // popup() returns at once, so the menu can't be deleted here and deletes itself on closing. It
    // opens at the anchor's bottom left corner, or at the cursor without an anchor.
    QMenu* menu = makeMenu(anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    menu->popup(at);
}

void ShareWeek::save() {
    if (!file_ || !services_.askSavePath) return;
    const std::optional<QString> target = services_.askSavePath(QFileInfo(*file_).fileName(), window_);
    if (!target) return;
    if (!SocialShareWindow::saveCopy(*file_, *target) && services_.saveFailed) {
        // The reason is worked out after the failure, most specific first. A target folder that
        // doesn't exist counts as not writable; what is left, such as a full disk, gets the
        // general text.
        const QString reason = !QFileInfo::exists(*file_) ? QStringLiteral("The picture is no longer there.")
                               : !QFileInfo(QFileInfo(*target).absolutePath()).isWritable()
                                   ? QStringLiteral("The folder can't be written to.")
                                   : QStringLiteral("The copy could not be written.");
        services_.saveFailed(reason);
    }
}

// Decodes the file afresh, since a handed-over picture is not kept here. An unreadable file, a
// missing service and a refused copy each end in a beep.
void ShareWeek::copyImage() {
    if (!file_) {
        services_.beep();
        return;
    }
    const QImage image = QImageReader(*file_).read();
    if (image.isNull() || !services_.window.copyImage || !services_.window.copyImage(image)) services_.beep();
}

}  // namespace whiskerly
