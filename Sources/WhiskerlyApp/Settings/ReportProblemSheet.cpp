/*
 * Builds the sheet's text editor and buttons and turns each way out into one of three callbacks,
 * without closing anything itself. The frame around the editor paints its outline from the
 * editor's focus, so an event filter on the editor repaints it on focus changes and also catches
 * Ctrl+Return. `present` supplies the closing: it wraps the caller's functions so that the sheet
 * is done before they run.
 */
#include "Settings/ReportProblemSheet.h"

#include "Theme/PillButton.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeText.h"

#include <QEvent>
#include <QKeyEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// The editor's card: filled with the card colour, outlined by the accent while it has the focus.
class EditorFrame final : public QWidget {
public:
    // Borrows the editor, which the sheet's constructor later places in this frame's layout and so
    // makes its child.
    EditorFrame(QPlainTextEdit* editor, QWidget* parent) : QWidget(parent), editor_(editor) {}
    bool focused() const { return editor_->hasFocus(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hasFocus = focused();
        const double width = hasFocus ? 1.5 : 1.0;
        // A pen draws half its width on either side of the path, so the path moves in by that
        // half: 0.75 at width 1.5, 0.5 at width 1. Otherwise the widget's edge would cut the
        // outline.
        const QRectF outer = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        QPainterPath path;
        path.addRoundedRect(outer, 10, 10);
        p.fillPath(path, Theme::card.resolve(this));
        p.setPen(QPen(hasFocus ? Theme::accent.resolve(this) : Theme::cardBorder.resolve(this), width));
        p.drawPath(path);
    }

private:
    QPlainTextEdit* editor_;
};

}  // namespace

ReportProblemSheet::ReportProblemSheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("qa.reportProblem"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(new ThemeLabel(title, TextStyles::font(TextStyle::title3, QFont::Bold), Theme::textPrimary, this));
    auto* explain = new ThemeLabel(explanation, TextStyle::callout, Theme::textSecondary, this);
    explain->setWordWrap(true);
    layout->addWidget(explain);

    editor_ = new QPlainTextEdit(this);
    editor_->setAccessibleName(QStringLiteral("What happened"));
    editor_->setFont(TextStyles::font(TextStyle::body));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The editor and its viewport stay unfilled so that the card painted by the frame shows
    // through.
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: %1; }")
                               .arg(Theme::textPrimary.resolve(this).name(QColor::HexArgb)));
    // The editor holds the focus from the start: otherwise the first button takes it and the
    // first typed space presses it.
    editor_->setFocusPolicy(Qt::StrongFocus);
    // Tab moves on to the buttons instead of typing a tab character, which keeps them reachable
    // from the keyboard.
    editor_->setTabChangesFocus(true);
    editor_->installEventFilter(this);

    auto* frame = new EditorFrame(editor_, this);
    frame_ = frame;
    // 120 for the editor plus the layout's margins of 8 above and below.
    frame->setFixedHeight(120 + 16);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(8, 8, 8, 8);
    frameLayout->addWidget(editor_);
    // Lies over the editor outside the layout, so it is placed and sized by hand, and it lets
    // clicks through to the editor beneath.
    placeholder_ = new ThemeLabel(placeholder, TextStyle::body, Theme::textSecondary, frame);
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* faded = new QGraphicsOpacityEffect(placeholder_);
    faded->setOpacity(0.7);
    placeholder_->setGraphicsEffect(faded);
    placeholder_->move(13, 8);
    placeholder_->adjustSize();
    layout->addWidget(frame);
    connect(editor_, &QPlainTextEdit::textChanged, this,
            [this] { placeholder_->setVisible(editor_->document()->isEmpty()); });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    saveInstead_ = new PillButton(PillStyle::secondaryPill, QStringLiteral("Save Report Instead…"), this);
    cancel_ = new PillButton(PillStyle::secondaryPill, QStringLiteral("Cancel"), this);
    send_ = new PillButton(PillStyle::pill, QStringLiteral("Send…"), this);
    // Return outside the editor presses Send. The other two give up auto-default, since a focused
    // auto-default button would take that role over.
    send_->setDefault(true);
    send_->setAutoDefault(true);
    for (PillButton* b : {saveInstead_, cancel_}) b->setAutoDefault(false);
    buttons->addWidget(saveInstead_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(send_);
    layout->addLayout(buttons);

    editor_->setFocus();

    // With no callback set, a button does nothing and the sheet stays open.
    connect(saveInstead_, &QPushButton::clicked, this, [this] {
        if (onSaveInstead) onSaveInstead();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (onCancel) onCancel();
    });
    connect(send_, &QPushButton::clicked, this, [this] {
        if (onSend) onSend(editor_->toPlainText());
    });
}

bool ReportProblemSheet::showsFocusOutline() const { return editor_->hasFocus(); }

void ReportProblemSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ThemeBackground::paint(p, rect(), this);
}

// The base version is not called, so without `onCancel` the sheet stays open.
void ReportProblemSheet::reject() {
    // Escape and the window's close button are Cancel; the owner closes the sheet.
    if (onCancel) onCancel();
}

bool ReportProblemSheet::eventFilter(QObject* watched, QEvent* event) {
    // Return in the editor starts a new line; Ctrl+Return sends from anywhere.
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
            // Goes through the button, so both ways of sending share one path. Returning true
            // keeps the key from the editor, which would otherwise handle it too.
            send_->click();
            return true;
        }
    }
    // The outline reads the focus only while painting, so a change needs a repaint. The event
    // still goes on to the editor.
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        frame_->update();
    return QDialog::eventFilter(watched, event);
}

// Returns at once with the sheet open; the sheet deletes itself when closed, so callers should not
// keep the plain pointer beyond that.
ReportProblemSheet* ReportProblemSheet::present(QWidget* window, std::function<void(const QString&)> send,
                                                std::function<void()> saveInstead) {
    auto* sheet = new ReportProblemSheet(window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ReportProblemSheet> guard(sheet);
    // The guard makes a call after deletion harmless. Cancel also ends in Accepted, so the
    // dialog's result does not tell the three ways out apart.
    const auto close = [guard] {
        if (guard) guard->done(QDialog::Accepted);
    };
    // Closing first means `send` runs when the sheet no longer blocks the window.
    sheet->onSend = [close, send](const QString& words) {
        close();
        if (send) send(words);
    };
    sheet->onSaveInstead = [close, saveInstead] {
        close();
        if (saveInstead) saveInstead();
    };
    sheet->onCancel = [close] { close(); };
    sheet->open();
    return sheet;
}

}  // namespace whiskerly
