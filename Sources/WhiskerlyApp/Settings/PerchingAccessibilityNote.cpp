/*
 * Shows a caption and a button while the model reports no accessibility trust, and hides itself
 * otherwise. One method decides the visibility; it runs at construction, when the trust changes
 * and when the widget gets a new parent. The button has the model read the trust again before it
 * opens any settings.
 */
#include "Settings/PerchingAccessibilityNote.h"

#include "Platform/Log.h"
#include "Reminders/AccessibilityTexts.h"
#include "Settings/AppSettingsViewModel.h"
#include "Theme/PillButton.h"
#include "Theme/ThemeText.h"

#include <QEvent>
#include <QVBoxLayout>

namespace whiskerly {

PerchingAccessibilityNote::PerchingAccessibilityNote(AppSettingsViewModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    caption_ = new CardCaption(text(AccessPermission::path()), this);
    layout->addWidget(caption_);
    allow_ = new PillButton(PillStyle::smallSecondaryPill, allowTitle, this);
    allow_->setSelection(false, Theme::textPrimary, Theme::card);
    layout->addWidget(allow_, 0, Qt::AlignLeft);
    connect(allow_, &QPushButton::clicked, this, &PerchingAccessibilityNote::allowAccess);
    connect(&model_, &AppSettingsViewModel::accessibilityTrustedChanged, this, &PerchingAccessibilityNote::follow);
    follow();
}

QString PerchingAccessibilityNote::text(const QString& path) {
    return QStringLiteral("Let your cat see where you type: turn on assistive technologies in ") + path +
           QStringLiteral(", and it can keep clear of your text and buttons.");
}

void PerchingAccessibilityNote::allowAccess() {
    // The known state may be old. If access was granted in the meantime, the click ends here and
    // no settings window opens.
    model_.refresh();
    if (model_.accessibilityTrusted()) return;
    // A failure to open is only logged; the note stays up with its path, which the user can still
    // follow by hand.
    if (!model_.openAccessibilitySettings())
        qCInfo(Log::settings) << "No accessibility settings program is known on this desktop";
}

void PerchingAccessibilityNote::follow() {
    // The session's desktop decides the path; read it again each time the note shows.
    if (!model_.accessibilityTrusted()) caption_->setText(text(AccessPermission::path()));
    // The test below uses isHidden rather than isVisible: a note on a page that is not showing is
    // invisible without being hidden itself, and needs no further show.
    if (model_.accessibilityTrusted()) {
        hide();
    } else if (isHidden() && parentWidget()) {
        // Without a parent, showing would make a window of its own.
        show();
    }
}

bool PerchingAccessibilityNote::event(QEvent* event) {
    // Qt hides a widget when its parent changes, and a note built without a parent was never
    // shown, so the visibility has to be worked out again here.
    if (event->type() == QEvent::ParentChange) follow();
    return QWidget::event(event);
}

}  // namespace whiskerly
