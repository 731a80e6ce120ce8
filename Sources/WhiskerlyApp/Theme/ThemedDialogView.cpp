/*
 * Builds the whole dialog once in its constructor from a stored description, then fixes its size.
 * Clicks and the Return and Escape keys meet in trigger(), which runs the action and then calls
 * dismiss(). That hands over to onDismiss, or closes the dialog directly when none is set. The
 * dismissing_ flag is shared by these paths and the close event, so a dialog on its way out runs
 * no further action.
 */
#include "Theme/ThemedDialogView.h"

#include "Theme/ArtLibrary.h"
#include "Theme/ArtSlot.h"
#include "Theme/PillButton.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>
#include <QPainter>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// A bullet point: an accent dot whose bottom sits 4 points above the text's first baseline.
class DialogPoint final : public QWidget {
public:
    DialogPoint(const QString& text, QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        // The dot takes the first 5 points of this margin, leaving 8 clear before the text.
        row->setContentsMargins(13, 0, 0, 0);
        row->setSpacing(0);
        label_ = new ThemeLabel(text, TextStyle::callout, Theme::textPrimary, this);
        label_->setWordWrap(true);
        row->addWidget(label_, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent.resolve(this));
        // Only the first line counts, so the dot stays beside it when the text wraps. With the
        // label's contents at 0 and an ascent of 12, the baseline is 12 and the dot spans 3 to 8.
        const double baseline = label_->y() + label_->contentsRect().top() + QFontMetricsF(label_->font()).ascent();
        painter.drawEllipse(QRectF(0, baseline - 4 - 5, 5, 5));
    }

private:
    ThemeLabel* label_;
};

}  // namespace

// The argument is moved into dialog_, so the body must read dialog_ and not the emptied parameter.
ThemedDialogView::ThemedDialogView(ThemedDialog dialog, QWidget* parent) : QDialog(parent), dialog_(std::move(dialog)) {
    setWindowTitle(dialog_.title);
    setSizeGripEnabled(false);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->setContentsMargins(28, dialog_.art ? 30 : 26, 28, 22);

    if (dialog_.art) {
        art_ = new ArtSlot(*dialog_.art, ArtLibrary::appIcon(), QSizeF(110, 84), std::nullopt, ArtSlot::Layout::fixed,
                           ArtSlot::FallbackPlacement::asIs, this);
        column->addWidget(art_, 0, Qt::AlignHCenter);
    }
    auto* title = new ThemeLabel(dialog_.title, TextStyles::font(TextStyle::title3, QFont::DemiBold), Theme::textPrimary, this);
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    if (dialog_.message) {
        auto* message = new ThemeLabel(*dialog_.message, TextStyle::callout, Theme::textSecondary, this);
        message->setAlignment(Qt::AlignHCenter);
        message->setWordWrap(true);
        column->addWidget(message);
    }
    if (!dialog_.points.empty()) {
        auto* points = new QVBoxLayout;
        points->setSpacing(8);
        points->setContentsMargins(0, 2, 0, 0);
        for (const QString& point : dialog_.points) points->addWidget(new DialogPoint(point, this));
        column->addLayout(points);
    }
    if (!dialog_.actions.empty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->setContentsMargins(0, 6, 0, 0);
        row->addStretch(1);
        for (const auto& action : dialog_.actions) {
            const auto look = ThemedDialogs::buttonFor(dialog_, action);
            auto* button = new PillButton(look.style, action.title, this);
            // Points into dialog_.actions, which must not be changed after construction or the
            // click handlers would hold dangling pointers.
            const ThemedDialog::Action* target = &action;
            connect(button, &QPushButton::clicked, this, [this, target] { trigger(target); });
            buttons_.push_back(button);
            row->addWidget(button, 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        column->addLayout(row);
    }
    // Stops the layout from imposing its own size limits on the dialog. The height is measured
    // last, with all content in place, because wrapped text gets its height from the fixed width.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedWidth(dialogWidth);
    setFixedHeight(column->hasHeightForWidth() ? column->totalHeightForWidth(dialogWidth) : column->totalSizeHint().height());
}

ThemedDialogView* ThemedDialogView::presentSheet(QWidget* window, ThemedDialog dialog) {
    auto* view = new ThemedDialogView(std::move(dialog), window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowFlag(Qt::Sheet);
    // Modality has to be set before the dialog is shown to take effect.
    view->setWindowModality(Qt::WindowModal);
    view->onDismiss = [view] { view->QDialog::close(); };
    view->show();
    return view;
}

// Runs the action first and dismisses afterwards. A null action, such as Escape without a cancel
// action, just closes. An action may close the dialog itself, since dismiss() then finds the flag
// set, but it must not delete the view outright, because dismiss() still reads it.
void ThemedDialogView::trigger(const ThemedDialog::Action* action) {
    if (dismissing_) return;
    if (action && action->run) action->run();
    dismiss();
}

void ThemedDialogView::dismiss() {
    if (dismissing_) return;
    // Set before the callback, which may close the dialog or come back here. An onDismiss replaces
    // the plain close, so it must see to the closing itself.
    dismissing_ = true;
    if (onDismiss)
        onDismiss();
    else
        QDialog::close();
}

void ThemedDialogView::keyPressEvent(QKeyEvent* event) {
    // Combinations with Control, Alt or Meta go to the base class. The keypad modifier is let
    // through because the keypad's Enter key carries it.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        event->accept();
        const auto title = ThemedDialogs::defaultActionTitle(dialog_);
        // Without a default action Return is swallowed: nothing runs and the dialog stays open.
        if (!title) return;
        for (const auto& action : dialog_.actions)
            if (action.title == *title) return trigger(&action);
        return;
    }
    case Qt::Key_Escape:
        event->accept();
        trigger(ThemedDialogs::escapeAction(dialog_));
        return;
    default: QDialog::keyPressEvent(event);
    }
}

void ThemedDialogView::reject() {
    // QDialog's own Escape handling would land here; our keys are handled above.
}

// Accepts directly because the base class would call reject() and, as that is empty here, find the
// dialog still visible and refuse to close.
void ThemedDialogView::closeEvent(QCloseEvent* event) {
    // The window's close button closes without running an action.
    dismissing_ = true;
    event->accept();
}

// There is no window handle until the native window exists, and startSystemMove() returns false
// where the platform can't do it; both cases fall through to the base class.
void ThemedDialogView::mousePressEvent(QMouseEvent* event) {
    // A stand-alone dialog moves when dragged by its background.
    if (event->button() == Qt::LeftButton && isWindow() && windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void ThemedDialogView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ThemeBackground::paint(painter, rect(), this);
}

}  // namespace whiskerly
