/*
 * Shows the steps of a slow operation in a window that closes by countdown, by request, after
 * finish(), or when a watched window becomes active. StepsProgressWindow holds the state and
 * passes it to a StepsProgressView, which exists from show() to close() and reports back through
 * onClose; each StepRow draws its own mark. A static shared pointer keeps the shown window alive,
 * and close() gives it up. Since close() is often called from a signal of an object it disposes
 * of, it defers those deletions to the event loop.
 */
#include "Theme/StepsProgressWindow.h"

#include "Platform/X11FullScreenWatch.h"
#include "Theme/ArtLibrary.h"
#include "Theme/ArtNames.h"
#include "Theme/ArtSlot.h"
#include "Theme/PillButton.h"
#include "Theme/SmallSpinner.h"
#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeText.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

namespace whiskerly {

// One step: an 18-point mark (a check when done, a turning arc while in progress, a faint ring
// after) and the step's name. Read as one element.
class StepRow final : public QWidget {
public:
    StepRow(const QString& name, QWidget* parent) : QWidget(parent), name_(name) {
        setAccessibleName(name);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        mark_ = new QWidget(this);
        mark_->setFixedSize(18, 18);
        // The mark is a plain widget without a paint handler of its own; eventFilter() catches its
        // paint events and draws in its place.
        mark_->installEventFilter(this);
        row->addWidget(mark_, 0, Qt::AlignVCenter);
        label_ = new ThemeLabel(name, TextStyle::callout, Theme::textSecondary, this);
        row->addWidget(label_, 1, Qt::AlignVCenter);
        turn_ = SmallSpinner::makeTurn(this);
        connect(turn_, &QVariantAnimation::valueChanged, mark_, [this](const QVariant&) { mark_->update(); });
    }

    enum class State { done, current, later };
    void setState(State state) {
        state_ = state;
        label_->setColor(state == State::later ? Theme::textSecondary : Theme::textPrimary);
        // Reads state_, so it has to come after the assignment.
        followVisibility();
        mark_->update();
    }
    State state() const { return state_; }

protected:
    void showEvent(QShowEvent* event) override {
        followVisibility();
        QWidget::showEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        turn_->stop();
        QWidget::hideEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == mark_ && event->type() == QEvent::Paint) {
            paintMark();
            // The event ends here, so the mark's own painting does not follow.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // The spinner turns only while it is shown.
    void followVisibility() {
        if (state_ == State::current && isVisible()) {
            if (turn_->state() != QAbstractAnimation::Running) turn_->start();
        } else {
            turn_->stop();
        }
    }
    void paintMark() {
        QPainter painter(mark_);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(mark_->rect());
        switch (state_) {
        case State::done:
            Symbol::paint(painter, QStringLiteral("checkmark.circle.fill"), box, Theme::accent.resolve(this));
            break;
        case State::current:
            // The inset leaves a 13-point ring in the 18-point mark, the same size as in
            // SmallSpinner.
            SmallSpinner::paint(painter, box.adjusted(2.5, 2.5, -2.5, -2.5), turn_->currentValue().toDouble(), this);
            break;
        case State::later: {
            QColor faint = Theme::textSecondary.resolve(this);
            faint.setAlphaF(faint.alphaF() * 0.5);
            Symbol::paint(painter, QStringLiteral("circle"), box, faint);
            break;
        }
        }
    }

    QString name_;
    QWidget* mark_ = nullptr;
    ThemeLabel* label_ = nullptr;
    QVariantAnimation* turn_ = nullptr;
    State state_ = State::later;
};

StepsProgressView::StepsProgressView(const QString& title, const QStringList& steps, QWidget* parent) : QWidget(parent) {
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(14);
    column->setContentsMargins(24, 30, 24, 22);
    column->addWidget(new ArtSlot(ArtNames::popoverCat, ArtLibrary::appIcon(), QSizeF(100, 80)), 0, Qt::AlignHCenter);
    auto* heading = new ThemeLabel(title, TextStyles::font(TextStyle::title3, QFont::DemiBold), Theme::textPrimary, this);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* list = new QVBoxLayout;
    list->setSpacing(10);
    list->setContentsMargins(30, 0, 30, 0);
    for (const QString& step : steps) {
        auto* row = new StepRow(step, this);
        rows_.push_back(row);
        list->addWidget(row);
    }
    column->addLayout(list);
    close_ = new PillButton(PillStyle::secondaryPill, QString(), this);
    connect(close_, &QPushButton::clicked, this, [this] {
        if (onClose) onClose();
    });
    auto* button = new QVBoxLayout;
    button->setContentsMargins(0, 4, 0, 0);
    button->addWidget(close_, 0, Qt::AlignHCenter);
    column->addLayout(button);
    setCurrent(0);
    setSecondsLeft(StepsProgressWindow::countdownSeconds);
    // Keeps the layout from imposing its own size limits; the fixed width and height below decide.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedWidth(viewWidth);
    // The wrapped title makes the height depend on the width, so it is asked for at viewWidth
    // where the layout supports that.
    setFixedHeight(column->hasHeightForWidth() ? column->totalHeightForWidth(viewWidth) : column->totalSizeHint().height());
}

// An index equal to the number of rows marks them all done. With three rows, 1 gives done,
// current, later, and 3 gives done three times.
void StepsProgressView::setCurrent(int current) {
    for (int i = 0; i < int(rows_.size()); ++i)
        rows_[size_t(i)]->setState(i < current ? StepRow::State::done : i == current ? StepRow::State::current : StepRow::State::later);
}

void StepsProgressView::setSecondsLeft(int seconds) { close_->setText(QStringLiteral("Close (%1)").arg(seconds)); }

QString StepsProgressView::stateOf(int index) const {
    if (index < 0 || index >= int(rows_.size())) return {};
    switch (rows_[size_t(index)]->state()) {
    case StepRow::State::done: return QStringLiteral("done");
    case StepRow::State::current: return QStringLiteral("current");
    case StepRow::State::later: return QStringLiteral("later");
    }
    return {};
}

void StepsProgressView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ThemeBackground::paint(painter, rect(), this);
}

// When the platform cannot start a system move, the press goes on to the default handling.
void StepsProgressView::mousePressEvent(QMouseEvent* event) {
    // Moved by dragging its background.
    if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// Escape closes for good through onClose, unlike the frame's close button.
void StepsProgressView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (onClose) onClose();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StepsProgressView::closeEvent(QCloseEvent* event) {
    // The frame's close button hides the window; the countdown still ends it.
    event->ignore();
    hide();
}

namespace {

// The one strong reference that keeps a shown window alive without its maker; empty when none is
// open.
std::shared_ptr<StepsProgressWindow>& shownStepsWindow() {
    static std::shared_ptr<StepsProgressWindow> shown;
    return shown;
}

}  // namespace

std::shared_ptr<StepsProgressWindow> StepsProgressWindow::make(QString title, QStringList steps) {
    // The constructor is private, out of reach of std::make_shared. A shared owner is required, as
    // show() calls shared_from_this().
    return std::shared_ptr<StepsProgressWindow>(new StepsProgressWindow(std::move(title), std::move(steps)));
}

StepsProgressWindow::StepsProgressWindow(QString title, QStringList steps) : title_(std::move(title)), steps_(std::move(steps)) {}

// The view has no parent to delete it. The QPointer is null if it is already gone, and deleting
// null does nothing.
StepsProgressWindow::~StepsProgressWindow() { delete view_.data(); }

StepsProgressWindow* StepsProgressWindow::showing() { return shownStepsWindow().get(); }

void StepsProgressWindow::show() {
    // A window hidden by its frame button still counts as open, so this call does not bring it
    // back.
    if (open_) return;
    // The local copy keeps the previous window alive while its close() empties the shared slot.
    if (const auto previous = shownStepsWindow(); previous && previous.get() != this) previous->close();
    shownStepsWindow() = shared_from_this();
    open_ = true;

    // A strong reference in the view's callback would form a cycle, since this object owns the
    // view.
    const std::weak_ptr<StepsProgressWindow> weak = weak_from_this();
    auto* view = new StepsProgressView(title_, steps_);
    view->setObjectName(windowName);
    view->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    view->onClose = [weak] {
        if (const auto self = weak.lock()) self->close();
    };
    // advance() may have been called before there was a view, so the new one takes over the stored
    // step and seconds.
    view->setCurrent(current_);
    view->setSecondsLeft(secondsLeft_);
    view_ = view;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        view->move(screen->availableGeometry().center() - QPoint(view->width() / 2, view->height() / 2));
    view->show();
    view->raise();
    view->activateWindow();

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &StepsProgressWindow::countDown);
    timer_->start();
}

void StepsProgressWindow::countDown() {
    --secondsLeft_;
    if (view_) view_->setSecondsLeft(secondsLeft_);
    // Counting from 60, the sixtieth tick reaches 0 and closes the window, even if it is hidden.
    if (secondsLeft_ < 1) close();
}

void StepsProgressWindow::advance() {
    // The limit is one past the last index, the value that shows every step as done: with three
    // steps, 2 becomes 3 and stays there.
    current_ = std::min(current_ + 1, int(steps_.size()));
    if (view_) view_->setCurrent(current_);
}

void StepsProgressWindow::finish() {
    current_ = int(steps_.size());
    if (view_) view_->setCurrent(current_);
    const std::weak_ptr<StepsProgressWindow> weak = weak_from_this();
    QTimer::singleShot(finishDelayMs, this, [weak] {
        // Locking holds the object until close() returns; if it is already gone, nothing happens.
        if (const auto self = weak.lock()) self->close();
    });
}

void StepsProgressWindow::close() {
    if (timer_) {
        timer_->stop();
        // countDown() gets here from this timer's own timeout, so it cannot be deleted directly.
        timer_->deleteLater();
        timer_ = nullptr;
    }
    if (watchConnection_) disconnect(watchConnection_);
    watchConnection_ = {};
    // Closing may come from the watch's own signal: it goes after that returns.
    if (ownWatch_) ownWatch_.release()->deleteLater();
    if (view_) {
        view_->hide();
        // The Close button's click or the Escape key may still be in progress inside the view.
        view_->deleteLater();
        view_ = nullptr;
    }
    open_ = false;
    // Last: clearing the shown one may release this object.
    if (shownStepsWindow().get() == this) {
        const auto keep = std::move(shownStepsWindow());
        shownStepsWindow().reset();
        // The queued call carries a reference of its own, so the object survives until the event
        // loop runs, after the signal handlers that led here have returned.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [keep] {}, Qt::QueuedConnection);
    }
}

// Calling again replaces the earlier watch. A watch passed in stays the caller's; without one, the
// window makes its own and keeps it until close().
void StepsProgressWindow::closeWhenActivated(const QString& windowClass, FullScreenWatch* watch) {
    if (watchConnection_) disconnect(watchConnection_);
    if (!watch) {
        if (ownWatch_) ownWatch_.release()->deleteLater();
        ownWatch_ = std::make_unique<X11FullScreenWatch>();
        watch = ownWatch_.get();
    }
    watchedClass_ = windowClass;
    watch_ = watch;
    watchConnection_ = connect(watch, &FullScreenWatch::changed, this, &StepsProgressWindow::checkActiveWindow);
}

void StepsProgressWindow::checkActiveWindow() {
    // watch_ turns null by itself if the caller destroys its watch.
    if (!watch_ || watchedClass_.isEmpty()) return;
    const auto active = watch_->activeWindow();
    if (!active) return;
    const auto named = [this](const QString& name) {
        // Empty names never match; otherwise case is ignored, so "Editor" matches "editor".
        return !name.isEmpty() && name.compare(watchedClass_, Qt::CaseInsensitive) == 0;
    };
    if (named(active->instanceName) || named(active->className)) close();
}

}  // namespace whiskerly
