/*
 * Lays out the closing page from top to bottom: a card of tips, a card with the login setting and
 * a line about reporting problems. The tips come from a constant table that welcomeTipRow() turns
 * into widgets. The page holds no draft; the settings model is passed straight on to the login
 * section.
 */
#include "Onboarding/WelcomeDoneStep.h"

#include "Settings/LoginItemSection.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// One tip: the symbol's name, the words shown bold and the words that follow them. The row builder
// puts the space between the two parts, so neither needs its own.
struct WelcomeTip {
    const char* symbol;
    const char* title;
    const char* rest;
};

constexpr WelcomeTip welcomeTips[] = {
    {"hand.tap.fill", "Click your cat", "to pet it."},
    {"contextualmenu.and.cursorarrow", "Right-click", "for its menu: focus, size, hide."},
    {"hand.draw.fill", "Drag it", "anywhere along the bottom of your screen."},
};

// The row is returned without a parent; the caller must add it to a layout, which gives it an
// owner.
QWidget* welcomeTipRow(const WelcomeTip& tip) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* symbol = new SymbolView(QString::fromLatin1(tip.symbol), TextStyles::pixelSize(TextStyle::title3), Theme::accent);
    // One width for the symbols makes the texts of the rows start at the same left edge.
    symbol->setFixedWidth(22);
    layout->addWidget(symbol);
    const QString title = QString::fromUtf8(tip.title);
    const QString rest = QString::fromUtf8(tip.rest);
    auto* text = new ThemeLabel(QString(), TextStyle::body, Theme::textPrimary);
    // The title bold, the rest plain, in one text for readers.
    text->setTextFormat(Qt::RichText);
    // Both parts are escaped because the label reads rich text, where a plain "&" or "<" would
    // count as markup. The two-argument arg() fills both places in one pass, so a "%2" inside a
    // title would stay as it is.
    text->setText(QStringLiteral("<b>%1</b> %2").arg(title.toHtmlEscaped(), rest.toHtmlEscaped()));
    // Gives readers the plain sentence, such as "Click your cat to pet it.", without the
    // formatting.
    text->setAccessibleName(title + QLatin1Char(' ') + rest);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    return row;
}

}  // namespace

WelcomeDoneStep::WelcomeDoneStep(AppSettingsViewModel& appModel, QWidget* parent) : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    auto* tips = new ThemeCard(16);
    tips->contentLayout()->setSpacing(10);
    for (const WelcomeTip& tip : welcomeTips) tips->contentLayout()->addWidget(welcomeTipRow(tip));
    stack->addWidget(tips);
    auto* login = new ThemeCard(16);
    login_ = new LoginItemSection(appModel);
    login->contentLayout()->addWidget(login_);
    stack->addWidget(login);

    auto* report = new QWidget;
    auto* row = new QHBoxLayout(report);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Aligned to the top, the symbol stays beside the first line when the text wraps.
    row->addWidget(new SymbolView(QStringLiteral("bubble.left.and.exclamationmark.bubble.right"),
                                  TextStyles::pixelSize(TextStyle::caption), Theme::textSecondary),
                   0, Qt::AlignTop);
    auto* text = new ThemeLabel(reportText, TextStyle::caption, Theme::textSecondary);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    stack->addWidget(report);
}

}  // namespace whiskerly
