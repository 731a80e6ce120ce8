/*
 * Puts the check list into a window-modal dialog whose height follows the list's content. present
 * builds the sheet, gives it a closing callback, ties it to the page that asked and opens it,
 * which triggers the list's first reload. Done, Escape, the close button and the page being hidden
 * all end in that one callback; the page's destruction closes the sheet directly. Each change of
 * facts refits the height and logs the time passed.
 */
#include "Diagnostics/SystemCheckSheet.h"

#include "Diagnostics/SystemCheck.h"
#include "Diagnostics/SystemCheckList.h"
#include "Platform/Log.h"
#include "Theme/PillButton.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// Logs the first frame of the sheet after it was asked for, then goes.
class FirstFrameLog final : public QObject {
public:
    // As a child of the window, the logger is deleted with it even if no frame was ever painted.
    // The timer is copied while running, so it still counts from the caller's start.
    FirstFrameLog(QWidget* window, QElapsedTimer since) : QObject(window), since_(since) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            qCInfo(Log::performance).noquote()
                << QStringLiteral("Check sheet shown in %1 ms").arg(double(since_.nsecsElapsed()) / 1e6, 0, 'f', 1);
            // deleteLater acts only on a later turn of the event loop, so the filter goes now;
            // otherwise a second paint before then would be logged too.
            watched->removeEventFilter(this);
            deleteLater();
        }
        // The event is only observed: returning true would swallow the sheet's first paint.
        return false;
    }

private:
    QElapsedTimer since_;
};

}  // namespace

SystemCheckSheet::SystemCheckSheet(SystemCheckProbe* probe, std::function<void()> onDone, QWidget* parent)
    : QDialog(parent), onDone_(std::move(onDone)) {
    setObjectName(QStringLiteral("qa.systemCheck"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(4);
    auto* heading = new ThemeLabel(title, TextStyles::font(TextStyle::title2, QFont::Bold), Theme::textPrimary, this);
    header->addWidget(heading);
    auto* requirements = new ThemeLabel(SystemCheck::requirementsLine, TextStyle::body, Theme::textSecondary, this);
    requirements->setWordWrap(true);
    header->addWidget(requirements);
    layout->addLayout(header);

    list_ = new SystemCheckList(probe, SystemCheck::Context::settings, this);
    layout->addWidget(list_);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    footer->addStretch(1);
    done_ = new PillButton(PillStyle::pill, QStringLiteral("Done"), this);
    done_->setDefault(true);
    done_->setAutoDefault(true);
    footer->addWidget(done_);
    layout->addLayout(footer);

    // onDone_ is looked up at the click, not captured, so present can set it after construction.
    connect(done_, &QPushButton::clicked, this, [this] {
        if (onDone_) onDone_();
    });
    // The rows grow or shrink as their texts change: the sheet keeps the list's whole height.
    connect(list_, &SystemCheckList::factsChanged, this, &SystemCheckSheet::fitHeight);
    // Sizes the sheet for the spinner or caption, before any facts have arrived.
    fitHeight();
}

// Activating the layout first makes it take in the changed rows before it is measured. Wrapped
// text needs more height at a smaller width, so the height is asked for the fixed 560; after the
// 24-point margins the list has 512 of that.
void SystemCheckSheet::fitHeight() {
    QLayout* content = layout();
    content->activate();
    const int height = content->hasHeightForWidth() ? content->totalHeightForWidth(sheetWidth)
                                                    : content->totalSizeHint().height();
    setFixedHeight(height);
}

void SystemCheckSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ThemeBackground::paint(painter, rect(), this);
}

void SystemCheckSheet::reject() {
    // Escape and the window's close button are Done; the owner closes the sheet.
    if (onDone_) onDone_();
}

bool SystemCheckSheet::eventFilter(QObject* watched, QEvent* event) {
    // The window system's own hides (minimising) leave the page where it was.
    if (watched == presenter_ && event->type() == QEvent::Hide && !event->spontaneous() && onDone_) onDone_();
    return QDialog::eventFilter(watched, event);
}

// Returns at once with a sheet that deletes itself on closing, so a caller that keeps the pointer
// should guard it. `presenter` may be null: the sheet then has no parent and no page to follow.
SystemCheckSheet* SystemCheckSheet::present(QWidget* presenter, SystemCheckProbe* probe) {
    QElapsedTimer since;
    since.start();
    // The callback starts empty because the real one needs a pointer to the sheet, which exists
    // only after this line.
    auto* sheet = new SystemCheckSheet(probe, {}, presenter ? presenter->window() : nullptr);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SystemCheckSheet> guard(sheet);
    sheet->onDone_ = [guard] {
        if (guard) guard->done(QDialog::Accepted);
    };
    if (presenter) {
        sheet->presenter_ = presenter;
        presenter->installEventFilter(sheet);
        QObject::connect(presenter, &QObject::destroyed, sheet, [guard] {
            if (!guard) return;
            // Cleared before closing, so eventFilter can't compare against a page that no longer
            // exists.
            guard->presenter_ = nullptr;
            guard->done(QDialog::Accepted);
        });
    }
    new FirstFrameLog(sheet, since);
    // Connected before open, because showing the sheet already brings the list's first facts.
    QObject::connect(sheet->list_, &SystemCheckList::factsChanged, sheet, [since] {
        qCInfo(Log::performance).noquote()
            << QStringLiteral("Check sheet facts in %1 ms").arg(double(since.nsecsElapsed()) / 1e6, 0, 'f', 1);
    });
    sheet->open();
    return sheet;
}

}  // namespace whiskerly
