/*
 * Lays out the name field and shows in it whatever mirror() is given. It stores no name of its own
 * and connects no signals, so the owner listens to the field and the clear button and calls
 * mirror() again after a change.
 */
#include "Settings/CatNameField.h"

#include "Settings/AppPreferences.h"
#include "Theme/SymbolButton.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeText.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextBoundaryFinder>

namespace whiskerly {

CatNameField::CatNameField(QWidget* parent) : FieldBox(parent) {
    // mirror() casts this effect without a check, so it has to exist from the start.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(8);
    row->addWidget(new SymbolView(QStringLiteral("pencil"), 15, Theme::textSecondary));
    field_ = new QLineEdit;
    field_->setFrame(false);
    field_->setPlaceholderText(QStringLiteral("Give your cat a name"));
    field_->setFont(TextStyles::font(TextStyle::title3));
    field_->setAccessibleName(QStringLiteral("Name"));
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    row->addWidget(field_, 1);
    counter_ = new ThemeLabel(QString(), TextStyles::font(TextStyle::caption), Theme::textSecondary);
    row->addWidget(counter_);
    clear_ = new SymbolButton(QStringLiteral("xmark.circle.fill"), 14, Theme::textSecondary);
    clear_->setAccessibleName(QStringLiteral("Clear name"));
    row->addWidget(clear_);
}

void CatNameField::mirror(const QString& name, bool following) {
    // setText() moves the cursor to the end and clears the undo history, so a name that merely
    // comes back from the user's own typing must not be set again.
    if (field_->text() != name) field_->setText(name);
    field_->setEnabled(!following);
    setDimmed(following);
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(following ? 0.7 : 1.0);
    const int count = characterCount(name);
    setLabelText(counter_, counterText(count));
    counter_->setAccessibleName(counterAccessibleText(count));
    // The counter changes colour at the limit itself, not one past it. Nothing here shortens a
    // longer name.
    counter_->setColor(count >= AppPreferences::maximumCatNameLength ? Theme::accent : Theme::textSecondary);
    setShownIfChanged(counter_, !following);
    setShownIfChanged(clear_, !following && !name.isEmpty());
}

int CatNameField::characterCount(const QString& text) {
    // The finder starts at 0 and each call moves to the end of the next cluster, returning -1 past
    // the last. An "e" followed by a combining accent counts as 1, and an empty text as 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

QString CatNameField::counterText(int count) {
    return QStringLiteral("%1/%2").arg(count).arg(AppPreferences::maximumCatNameLength);
}

QString CatNameField::counterAccessibleText(int count) {
    return QStringLiteral("%1 of %2 characters").arg(count).arg(AppPreferences::maximumCatNameLength);
}

}  // namespace whiskerly
