/*
 * Builds the size and shadow controls and ties them to the welcome's draft. The slider and the
 * switch write through WelcomeModel::edit, and draftChanged runs mirror, which puts the draft's
 * values into the controls and labels. The caption is made from the cat's name, so a name changed
 * elsewhere in the draft shows here too.
 */
#include "Onboarding/WelcomeSizeCard.h"

#include "Onboarding/WelcomeModel.h"
#include "Settings/CatSizeSlider.h"
#include "Theme/IconBadge.h"
#include "Theme/IconSwitchRow.h"
#include "Theme/SettingsSection.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace whiskerly {

WelcomeSizeCard::WelcomeSizeCard(WelcomeModel& welcome, QWidget* parent) : QWidget(parent), welcome_(welcome) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* section = new SettingsSection(QStringLiteral("On your desktop"));
    outer->addWidget(section);
    auto* content = section->contentLayout();
    content->setSpacing(14);

    auto* sizeGroup = new QVBoxLayout;
    sizeGroup->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new IconBadge(QStringLiteral("arrow.up.left.and.arrow.down.right"), Theme::accent));
    auto* words = new QVBoxLayout;
    words->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new ThemeLabel(QStringLiteral("Size"), TextStyle::body, Theme::textPrimary));
    titleRow->addSpacing(8);
    titleRow->addStretch(1);
    // Empty until mirror fills it, which happens before the constructor ends; the caption below
    // works the same way.
    sizeName_ = new ThemeLabel(QString(), TextStyle::body, Theme::textSecondary);
    sizeName_->setAccessibleName(QString());
    titleRow->addWidget(sizeName_);
    words->addLayout(titleRow);
    caption_ = new CardCaption(QString());
    words->addWidget(caption_);
    head->addLayout(words, 1);
    sizeGroup->addLayout(head);
    slider_ = new CatSizeSlider(welcome_.draft().size);
    slider_->onSizeChanged = [this](double size) { welcome_.edit([&](WelcomeDraft& d) { d.size = size; }); };
    sizeGroup->addWidget(slider_);
    content->addLayout(sizeGroup);
    content->addWidget(new ThemeDivider);

    shadow_ = new IconSwitchRow(QStringLiteral("circle.bottomhalf.filled"), Theme::quietIcon,
                                QStringLiteral("Shadow under your cat"), QString(), welcome_.draft().catShadow);
    shadow_->onToggled = [this](bool on) { welcome_.edit([&](WelcomeDraft& d) { d.catShadow = on; }); };
    content->addWidget(shadow_);

    // Comes last because mirror uses the labels, the slider and the switch without null checks.
    connect(&welcome_, &WelcomeModel::draftChanged, this, &WelcomeSizeCard::mirror);
    mirror();
}

void WelcomeSizeCard::mirror() {
    const WelcomeDraft& draft = welcome_.draft();
    setLabelText(sizeName_, CatSizeSlider::name(draft.size));
    setLabelText(caption_, CatSizeSlider::caption(draft.catName));
    // Set only on a difference, compared exactly, so a size that came from this slider is not
    // pushed back while the slider still holds that value. The shadow switch follows the same
    // rule.
    if (slider_->size() != draft.size) slider_->setSize(draft.size);
    if (shadow_->isOn() != draft.catShadow) shadow_->setOn(draft.catShadow);
}

}  // namespace whiskerly
