/*
 * Builds a dialog with two time fields and reports the chosen pair through a callback. Buttons,
 * keys pressed in a field, keys that reach the dialog and Qt's own reject all end in set() or
 * cancel(). Those two share the done_ flag, so the first one to run decides the result and later
 * calls do nothing. The times are passed on as entered, so 22:00 to 06:00 arrives with its end
 * before its start.
 */
#include "Settings/WorkHoursEditor.h"

#include "Theme/AppClock.h"
#include "Theme/PillButton.h"
#include "Theme/SettingRow.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"
#include "Theme/ThemedDialogView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// Without a clock the field keeps Qt's default locale and display format.
QTimeEdit* workHoursTimeField(QTime time, const QString& name, const AppClock* appClock, QWidget* parent) {
    auto* field = new QTimeEdit(time, parent);
    if (appClock) {
        field->setLocale(appClock->pickerLocale());
        field->setDisplayFormat(appClock->timeEditFormat());
    }
    field->setAccessibleName(name);
    return field;
}

}  // namespace

WorkHoursEditor::WorkHoursEditor(const QString& day, QTime start, QTime end, const AppClock* appClock, QWidget* parent)
    : QDialog(parent) {
    setObjectName(ThemedDialogView::windowName);
    setWindowTitle(day);
    setFixedWidth(sheetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = new ThemeLabel(day, TextStyles::font(TextStyle::title3, QFont::Bold), Theme::textPrimary);
    title->setAccessibleName(day);
    layout->addWidget(title);

    auto* card = new ThemeCard(14);
    card->contentLayout()->setSpacing(10);
    from_ = workHoursTimeField(start, QStringLiteral("From"), appClock, card);
    to_ = workHoursTimeField(end, QStringLiteral("To"), appClock, card);
    card->contentLayout()->addWidget(new SettingRow(QStringLiteral("From"), from_));
    card->contentLayout()->addWidget(new ThemeDivider());
    card->contentLayout()->addWidget(new SettingRow(QStringLiteral("To"), to_));
    layout->addWidget(card);

    layout->addWidget(new CardCaption(QStringLiteral("An end time earlier than the start time runs past midnight.")));

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    buttons->addStretch(1);
    cancel_ = new PillButton(PillStyle::secondaryPill, QStringLiteral("Cancel"));
    set_ = new PillButton(PillStyle::pill, QStringLiteral("Set"));
    set_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(set_);
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &WorkHoursEditor::cancel);
    connect(set_, &QPushButton::clicked, this, &WorkHoursEditor::set);
    // The fields keep Return and Escape for themselves otherwise.
    from_->installEventFilter(this);
    to_->installEventFilter(this);
    from_->setFocus(Qt::OtherFocusReason);
}

// show() does not block, so the caller gets the editor back while it is open and can assign onSet
// then. The sheet flag and modality are set before showing, as changing window flags hides a
// visible widget. The pointer must not be used after the sheet closes.
WorkHoursEditor* WorkHoursEditor::presentSheet(QWidget* window, const QString& day, QTime start, QTime end,
                                               const AppClock* appClock) {
    auto* editor = new WorkHoursEditor(day, start, end, appClock, window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowFlag(Qt::Sheet);
    editor->setWindowModality(Qt::WindowModal);
    editor->show();
    return editor;
}

void WorkHoursEditor::set() {
    if (done_) return;
    done_ = true;
    // What is typed but not yet committed counts.
    from_->interpretText();
    to_->interpretText();
    // The callback runs before the dialog closes, so the editor and its fields are still alive
    // during it.
    if (onSet) onSet(from_->time(), to_->time());
    QDialog::accept();
}

void WorkHoursEditor::cancel() {
    if (done_) return;
    done_ = true;
    // Calls the base class directly, because the override of reject() leads back here.
    QDialog::reject();
}

// Qt calls reject() itself when a visible dialog is closed by its window, so that path also counts
// as a cancel.
void WorkHoursEditor::reject() { cancel(); }

// The filter sees a key before the field does, and returning true keeps it from the field. Other
// keys go on, so typing and stepping the time still work.
bool WorkHoursEditor::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == from_ || watched == to_) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            set();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Handles the same keys when they reach the dialog itself, such as those a focused child leaves
// unhandled. Other keys keep QDialog's behaviour.
void WorkHoursEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return set();
    case Qt::Key_Escape: event->accept(); return cancel();
    default: QDialog::keyPressEvent(event);
    }
}

void WorkHoursEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ThemeBackground::paint(painter, rect(), this);
}

}  // namespace whiskerly
