#pragma once

#include <QWidget>

namespace whiskerly {

class CatSizeSlider;
class IconSwitchRow;
class ThemeLabel;
class CardCaption;
class WelcomeModel;

// The cat step's "On your desktop" group: the size with its name and the slider, then the
// shadow switch. Edits the welcome's draft.
class WelcomeSizeCard final : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeSizeCard(WelcomeModel& welcome, QWidget* parent = nullptr);

    CatSizeSlider* slider() const { return slider_; }
    ThemeLabel* sizeName() const { return sizeName_; }
    CardCaption* caption() const { return caption_; }
    IconSwitchRow* shadow() const { return shadow_; }

private:
    void mirror();

    WelcomeModel& welcome_;
    CatSizeSlider* slider_;
    ThemeLabel* sizeName_;
    CardCaption* caption_;
    IconSwitchRow* shadow_;
};

}  // namespace whiskerly
