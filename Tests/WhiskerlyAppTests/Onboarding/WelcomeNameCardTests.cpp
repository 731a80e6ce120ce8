/*
 * Checks the welcome window's name card: the typed name, its counter, the clear button and the
 * switch that takes the name from the chosen look. Text goes from the line edit into the draft,
 * cut to thirty characters as a reader counts them, and the counter and buttons follow the draft.
 * The size card is built on the same model to show that a name change reaches its caption too.
 */
#include "Onboarding/WelcomeNameCard.h"

#include "Onboarding/WelcomeModel.h"
#include "Onboarding/WelcomeSizeCard.h"
#include "Onboarding/WelcomeSupport.h"
#include "Settings/CatNameField.h"
#include "Theme/SettingRow.h"
#include "Theme/SymbolButton.h"
#include "Theme/ThemeText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Four emoji joined by zero-width joiners: 4 x 2 + 3 = 11 UTF-16 units that read as one character.
// A limit counted with QString::size() would split it.
const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");

// Text as an input method commits it, in one key event: QTest's key clicks know ASCII only.
void type(QLineEdit* field, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
}

struct WelcomeNameCardTest : ::testing::Test, WelcomeFixture {
    std::unique_ptr<AppSettingsViewModel> app =
        std::make_unique<AppSettingsViewModel>(store, AppSettingsViewModel::Services{});
    WelcomeModel model{store, *app, {}};
    // The card asks for this through its callback, so a test can change or empty it after the card
    // was built. Empty stands for a look without a known name.
    std::optional<QString> lookName = QStringLiteral("Orange Tabby");
    WelcomeNameCard card{model, [this] { return lookName; }};
};

TEST_F(WelcomeNameCardTest, TypingIsCutByWholeCharactersAndTheCounterFollows) {
    struct Case {
        const char* rule;
        QString typed;
        QString kept;
        const char* counter;
        bool accent;
    };
    // A letter and a combining mark, two UTF-16 units but one character: twelve of them are 24
    // units and count as 12/30.
    const QString accented = QStringLiteral("a\u0308");
    // The accent colour starts at exactly 30, not before: 29/30 is still secondary. The family
    // case has 29 + 11 = 40 units and must still be kept whole.
    const Case cases[] = {
        {"forty letters keep thirty", QString(40, QLatin1Char('x')), QString(30, QLatin1Char('x')), "30/30", true},
        {"29 letters and a family emoji count 30", QString(29, QLatin1Char('y')) + family,
         QString(29, QLatin1Char('y')) + family, "30/30", true},
        {"letters with combining marks", accented.repeated(12), accented.repeated(12), "12/30", false},
        {"right-to-left text", QStringLiteral("\u0642\u0637\u0629"), QStringLiteral("\u0642\u0637\u0629"), "3/30", false},
        {"twenty-nine stays in the quiet colour", QString(29, QLatin1Char('z')), QString(29, QLatin1Char('z')),
         "29/30", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        card.field()->clear();
        // Empties the draft as well as the field, so each case starts from no name and the limit
        // applies to its own text alone.
        model.edit([](WelcomeDraft& d) { d.catName.clear(); });
        type(card.field(), c.typed);
        EXPECT_EQ(model.draft().catName, c.kept);
        EXPECT_EQ(card.field()->text(), c.kept);
        EXPECT_EQ(card.counter()->text(), QString::fromLatin1(c.counter));
        EXPECT_EQ(card.counter()->color(), c.accent ? Theme::accent : Theme::textSecondary);
    }
    EXPECT_EQ(store.writes, 0) << "only the draft";
}

TEST_F(WelcomeNameCardTest, APasteIsCutTheSameWay) {
    // 31 letters already pass the limit, so the cut leaves 30 letters and drops the last letter
    // together with the emoji.
    QGuiApplication::clipboard()->setText(QString(31, QLatin1Char('p')) + family);
    card.field()->setFocus();
    QTest::keyClick(card.field(), Qt::Key_V, Qt::ControlModifier);
    // Some platforms keep no clipboard text. The paste then had nothing to insert, and the
    // expectation below would fail for a reason outside the card.
    if (QGuiApplication::clipboard()->text().isEmpty()) GTEST_SKIP() << "no clipboard on this platform";
    EXPECT_EQ(model.draft().catName, QString(30, QLatin1Char('p')));
}

TEST_F(WelcomeNameCardTest, FollowingTheLookTakesItsNameAndLocksTheField) {
    QTest::keyClicks(card.field(), QStringLiteral("Tom"));
    EXPECT_FALSE(card.clearButton()->isHidden());
    // The look's name overwrites the typed Tom. The field is locked from here on, so the counter
    // and the clear button have no use and are hidden.
    card.followsLook()->click();
    EXPECT_TRUE(model.draft().nameFollowsLook);
    EXPECT_EQ(model.draft().catName, QStringLiteral("Orange Tabby"));
    EXPECT_FALSE(card.field()->isEnabled());
    EXPECT_TRUE(card.counter()->isHidden());
    EXPECT_TRUE(card.clearButton()->isHidden());
    EXPECT_TRUE(card.box()->isDimmed());
    card.followsLook()->click();
    EXPECT_EQ(model.draft().catName, QStringLiteral("Orange Tabby")) << "switching off keeps the name";
    EXPECT_TRUE(card.field()->isEnabled());

    // The switch is off at this point, so the next click turns it on with no name to take. The
    // name in the draft must survive that instead of being emptied.
    lookName.reset();
    model.edit([](WelcomeDraft& d) { d.catName = QStringLiteral("Kept"); });
    card.followsLook()->click();
    EXPECT_EQ(model.draft().catName, QStringLiteral("Kept")) << "a look the list lacks leaves the name";
}

TEST_F(WelcomeNameCardTest, ClearingEmptiesTheNameAndTheSizeCaptionSaysYourCat) {
    WelcomeSizeCard size(model);
    QTest::keyClicks(card.field(), QStringLiteral("Mo"));
    EXPECT_EQ(size.caption()->text(), QStringLiteral("How big Mo is on your desktop."));
    card.clearButton()->click();
    EXPECT_TRUE(model.draft().catName.isEmpty());
    EXPECT_TRUE(card.clearButton()->isHidden());
    EXPECT_EQ(size.caption()->text(), QStringLiteral("How big your cat is on your desktop."));
    model.edit([](WelcomeDraft& d) { d.catName = QStringLiteral("  "); });
    // The caption falls back to your cat for an empty name only. Two typed spaces are a name, and
    // with the space on each side they make four in a row.
    EXPECT_EQ(size.caption()->text(), QStringLiteral("How big    is on your desktop.")) << "spaces as typed";
}

}  // namespace
