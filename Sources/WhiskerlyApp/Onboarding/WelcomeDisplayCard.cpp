/*
 * Offers the connected displays in a menu and writes the choice to the welcome draft. A choice
 * goes through WelcomeModel, whose draftChanged leads back to mirror(); a change of the connected
 * displays leads there too.
 */
#include "Onboarding/WelcomeDisplayCard.h"

#include "Onboarding/WelcomeDisplayChoices.h"
#include "Onboarding/WelcomeModel.h"
#include "Settings/AppSettingsViewModel.h"
#include "Theme/SettingRow.h"
#include "Theme/ThemeCard.h"

#include <QVBoxLayout>

namespace whiskerly {

WelcomeDisplayCard::WelcomeDisplayCard(WelcomeModel& welcome, AppSettingsViewModel& appModel, QWidget* parent)
    : QWidget(parent), welcome_(welcome), appModel_(appModel) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ThemeCard(16);
    outer->addWidget(card);
    menu_ = new ValueMenu(WelcomeDisplayChoices::mainDisplayTitle);
    menu_->setAccessibleName(QStringLiteral("Show your cat on"));
    menu_->onChoose = [this](const QVariant& tag) {
        // A null tag is the entry without a display id and becomes an empty optional. If the
        // choice changes the draft, mirror() rebuilds the menu before this callback returns.
        const std::optional<QString> id = tag.isNull() ? std::nullopt : std::optional<QString>(tag.toString());
        welcome_.chooseDisplay(id, appModel_.displays());
    };
    card->contentLayout()->addWidget(new SettingRow(QStringLiteral("Show your cat on"), menu_));
    connect(&welcome_, &WelcomeModel::draftChanged, this, &WelcomeDisplayCard::mirror);
    connect(&appModel_, &AppSettingsViewModel::displaysChanged, this, &WelcomeDisplayCard::mirror);
    mirror();
}

void WelcomeDisplayCard::mirror() {
    const auto& displays = appModel_.displays();
    const std::optional<QString>& chosen = welcome_.draft().preferredDisplayID;
    const std::optional<QString> selected = WelcomeDisplayChoices::selection(chosen, displays);
    menu_->setValue(WelcomeDisplayChoices::label(chosen, displays));
    // The list is rebuilt whole, since displays may have come or gone. Two empty optionals compare
    // equal, so with nothing selected the entry without an id gets the mark.
    menu_->clearChoices();
    for (const auto& choice : WelcomeDisplayChoices::choices(displays))
        menu_->addChoice(choice.title, choice.id ? QVariant(*choice.id) : QVariant(), choice.id == selected);
}

}  // namespace whiskerly
