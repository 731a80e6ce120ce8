#include "Onboarding/WelcomeNameCard.h"

#include "Onboarding/WelcomeModel.h"
#include "Theme/FieldBox.h"
#include "Theme/SettingRow.h"
#include "Theme/SymbolButton.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeText.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace whiskerly {

WelcomeNameCard::WelcomeNameCard(WelcomeModel& welcome, std::function<std::optional<QString>()> lookName,
                                 QWidget* parent)
    : QWidget(parent), welcome_(welcome), lookName_(std::move(lookName)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    box_ = new FieldBox;
    box_->setGraphicsEffect(new QGraphicsOpacityEffect(box_));
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(8);
    row->addWidget(new SymbolView(QStringLiteral("pencil"), 15, Theme::textSecondary));
    field_ = new QLineEdit;
    field_->setFrame(false);
    field_->setPlaceholderText(QStringLiteral("Give your cat a name"));
    field_->setFont(TextStyles::font(TextStyle::title3));
    field_->setAccessibleName(QStringLiteral("Name"));
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // No setMaxLength: it counts UTF-16 units and would split an emoji or a letter from its marks.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString cut = WelcomeDraft::cutName(text);
        welcome_.edit([&](WelcomeDraft& d) { d.catName = cut; });
        if (field_->text() != cut) {
            const int cursor = std::min<int>(field_->cursorPosition(), cut.size());
            field_->setText(cut);
            field_->setCursorPosition(cursor);
        }
    });
    row->addWidget(field_, 1);
    QFont counterFont = TextStyles::font(TextStyle::caption);
    counterFont.setStyleHint(QFont::Monospace);
    counter_ = new ThemeLabel(QString(), counterFont, Theme::textSecondary);
    row->addWidget(counter_);
    clear_ = new SymbolButton(QStringLiteral("xmark.circle.fill"), 14, Theme::textSecondary);
    clear_->setAccessibleName(QStringLiteral("Clear name"));
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        welcome_.edit([](WelcomeDraft& d) { d.catName.clear(); });
    });
    row->addWidget(clear_);
    column->addWidget(box_);

    followsLook_ = new SwitchRow(QStringLiteral("Use the appearance's name"), welcome_.draft().nameFollowsLook);
    followsLook_->onToggled = [this](bool on) {
        const std::optional<QString> name = lookName_ ? lookName_() : std::nullopt;
        welcome_.edit([&](WelcomeDraft& d) { d.setNameFollowsLook(on, name); });
    };
    column->addWidget(followsLook_);

    connect(&welcome_, &WelcomeModel::draftChanged, this, &WelcomeNameCard::mirror);
    mirror();
}

int WelcomeNameCard::characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

void WelcomeNameCard::mirror() {
    const WelcomeDraft& draft = welcome_.draft();
    const bool following = draft.nameFollowsLook;
    if (field_->text() != draft.catName) field_->setText(draft.catName);
    field_->setEnabled(!following);
    box_->setDimmed(following);
    static_cast<QGraphicsOpacityEffect*>(box_->graphicsEffect())->setOpacity(following ? 0.7 : 1.0);
    const int count = characterCount(draft.catName);
    setLabelText(counter_, QStringLiteral("%1/%2").arg(count).arg(WelcomeDraft::maxNameLength));
    counter_->setAccessibleName(QStringLiteral("%1 of %2 characters").arg(count).arg(WelcomeDraft::maxNameLength));
    counter_->setColor(count >= WelcomeDraft::maxNameLength ? Theme::accent : Theme::textSecondary);
    setShownIfChanged(counter_, !following);
    setShownIfChanged(clear_, !following && !draft.catName.isEmpty());
    if (followsLook_->isChecked() != following) {
        const QSignalBlocker block(followsLook_);
        followsLook_->setChecked(following);
    }
}

}  // namespace whiskerly
