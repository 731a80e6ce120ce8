/*
 * Explains the accessibility permission, offers the perching switch and shows one of three notes
 * below it. The switch edits the draft, while the trust comes from the settings model; a change of
 * either runs mirror(), which brings the switch and the notes in line. The step itself never asks
 * the system for the trust.
 */
#include "Onboarding/WelcomeDockStep.h"

#include "Onboarding/WelcomeModel.h"
#include "Reminders/AccessibilityTexts.h"
#include "Settings/AppSettingsViewModel.h"
#include "Theme/SettingRow.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeText.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace whiskerly {

WelcomeDockStep::WelcomeDockStep(WelcomeModel& welcome, AppSettingsViewModel& appModel, QWidget* parent)
    : QWidget(parent), welcome_(welcome), appModel_(appModel) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    auto* text = new ThemeLabel(explanation(), TextStyle::body, Theme::textSecondary);
    text->setWordWrap(true);
    stack->addWidget(text);

    auto* card = new ThemeCard(16);
    auto* content = card->contentLayout();
    content->setSpacing(10);
    perching_ = new SwitchRow(QStringLiteral("Let your cat perch on the Dock"), welcome_.draft().dockPerchingEnabled);
    perching_->onToggled = [this](bool on) { welcome_.edit([&](WelcomeDraft& d) { d.dockPerchingEnabled = on; }); };
    content->addWidget(perching_);

    // Symbol and text share one widget, so that mirror() can show or hide them together.
    allowedRow_ = new QWidget;
    auto* row = new QHBoxLayout(allowedRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), TextStyles::pixelSize(TextStyle::callout),
                                  allowedGreen));
    allowed_ = new ThemeLabel(allowedText(), TextStyle::callout, allowedGreen);
    allowed_->setLifted(true);
    row->addWidget(allowed_, 1);
    content->addWidget(allowedRow_);
    ask_ = new CardCaption(askText);
    content->addWidget(ask_);
    walls_ = new CardCaption(wallsText);
    content->addWidget(walls_);
    stack->addWidget(card);

    connect(&welcome_, &WelcomeModel::draftChanged, this, &WelcomeDockStep::mirror);
    connect(&appModel_, &AppSettingsViewModel::accessibilityTrustedChanged, this, &WelcomeDockStep::mirror);
    // Picks the first note; the signals connected above fire only on later changes.
    mirror();
}

QString WelcomeDockStep::explanation() {
    return QStringLiteral("Your buddy walks along the bottom of your screen and can hop up onto your Dock. To see where "
                          "the Dock is, it needs your OK in ") +
           AccessPermission::path() + QStringLiteral(".");
}

QString WelcomeDockStep::allowedText() {
    return QStringLiteral("Mewtide is allowed in ") + AccessPermission::name() + QStringLiteral(".");
}

// Trust decides first: with it the allowed row shows, whatever the switch says. Without it,
// perching on shows what will be asked for, and perching off shows how the Dock behaves instead.
// The three conditions exclude one another and cover all cases, so exactly one note is meant to be
// visible; keep that when changing one of them.
void WelcomeDockStep::mirror() {
    const bool trusted = appModel_.accessibilityTrusted();
    const bool perching = welcome_.draft().dockPerchingEnabled;
    if (perching_->isChecked() != perching) {
        // The value comes from the draft, so the switch's signals are held back while it is set,
        // and the change isn't announced as if the user had made it.
        const QSignalBlocker block(perching_);
        perching_->setChecked(perching);
    }
    setShownIfChanged(allowedRow_, trusted);
    setShownIfChanged(ask_, !trusted && perching);
    setShownIfChanged(walls_, !trusted && !perching);
}

}  // namespace whiskerly
