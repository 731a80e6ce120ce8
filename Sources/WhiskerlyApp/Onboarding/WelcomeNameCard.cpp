/*
 * Lets the user type the cat's name or have it follow the look's name. Typing, clearing and the
 * switch all edit the draft, and draftChanged then runs mirror(), which writes the draft back to
 * the field and the switch.
 */
#include "Onboarding/WelcomeNameCard.h"

#include "Onboarding/WelcomeModel.h"
#include "Settings/CatNameField.h"
#include "Theme/SettingRow.h"
#include "Theme/SymbolButton.h"
#include "Theme/ThemeText.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace whiskerly {

WelcomeNameCard::WelcomeNameCard(WelcomeModel& welcome, std::function<std::optional<QString>()> lookName,
                                 QWidget* parent)
    : QWidget(parent), welcome_(welcome), lookName_(std::move(lookName)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    box_ = new CatNameField;
    field_ = box_->field();
    QFont counterFont = box_->counter()->font();
    counterFont.setStyleHint(QFont::Monospace);
    box_->counter()->setFont(counterFont);
    // No setMaxLength: it counts UTF-16 units and would split an emoji or a letter from its marks.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited reports the user's edits and not setText(), so putting the cut text back
        // below doesn't come round again.
        const QString cut = WelcomeDraft::cutName(text);
        welcome_.edit([&](WelcomeDraft& d) { d.catName = cut; });
        // Needed besides mirror(): when a character is typed into a name already at the limit, the
        // cut text equals the draft, no signal is sent and the field would keep the extra
        // character.
        if (field_->text() != cut) {
            // Read before setText(), which moves the cursor to the end, and held within the
            // shorter text.
            const int cursor = std::min<int>(field_->cursorPosition(), cut.size());
            field_->setText(cut);
            field_->setCursorPosition(cursor);
        }
    });
    connect(box_->clearButton(), &QAbstractButton::clicked, this, [this] {
        welcome_.edit([](WelcomeDraft& d) { d.catName.clear(); });
    });
    column->addWidget(box_);

    followsLook_ = new SwitchRow(QStringLiteral("Use the appearance's name"), welcome_.draft().nameFollowsLook);
    followsLook_->onToggled = [this](bool on) {
        // The look's name is asked for at the moment of the switch, so it belongs to the look
        // chosen by then; without a callback there is none.
        const std::optional<QString> name = lookName_ ? lookName_() : std::nullopt;
        welcome_.edit([&](WelcomeDraft& d) { d.setNameFollowsLook(on, name); });
    };
    column->addWidget(followsLook_);

    connect(&welcome_, &WelcomeModel::draftChanged, this, &WelcomeNameCard::mirror);
    mirror();
}

ThemeLabel* WelcomeNameCard::counter() const { return box_->counter(); }
SymbolButton* WelcomeNameCard::clearButton() const { return box_->clearButton(); }

void WelcomeNameCard::mirror() {
    const WelcomeDraft& draft = welcome_.draft();
    const bool following = draft.nameFollowsLook;
    box_->mirror(draft.catName, following);
    if (followsLook_->isChecked() != following) {
        // The switch follows the draft here, so its signals are held back as nobody has toggled
        // it.
        const QSignalBlocker block(followsLook_);
        followsLook_->setChecked(following);
    }
}

}  // namespace whiskerly
