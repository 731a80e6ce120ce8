/*
 * Checks the inline bubble preview in its two forms: a plain caption when drawn art is absent or
 * high contrast is on, and a drawn bubble otherwise. The tests feed it text through setText(),
 * then change the appearance or scale and look at which child is showing. Art and appearance come
 * from the shared fixture, and the preview is built from references to them.
 */
#include "Bubbles/InlineCloudBubble.h"

#include "Bubbles/BubblePresenterFixture.h"
#include "Bubbles/BubbleText.h"
#include "Bubbles/DrawnBubbleView.h"
#include "Theme/TextStyle.h"

#include <QLabel>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class InlineCloudBubbleTest : public BubblePresenterFixture {};

TEST_F(InlineCloudBubbleTest, TextScaleFollowsTheBoostAndNeverDividesByATinyScale) {
    const double body = TextStyles::pixelSize(TextStyle::body);
    struct Case {
        const char* rule;
        double boost, scale, expected;
    };
    const Case cases[] = {
        {"no boost: the body size", 0, 0.75, 1},
        {"the settings page: 2 points larger at 0.75", 2, 0.75, 1 + 2 / (body * 0.75)},
        {"a tiny scale counts as 0.1", 2, 0.05, 1 + 2 / (body * 0.1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(InlineCloudBubble::textScale(c.boost, c.scale), c.expected);
    }
}

TEST_F(InlineCloudBubbleTest, WithoutUsableArtItIsTheSecondaryCaptionNeverACloud) {
    struct Case {
        const char* rule;
        bool loadArt;
        bool contrast;
    };
    // The order matters: art loaded for one case stays in the fixture, so the case without art has
    // to come first.
    const Case cases[] = {{"before the art has loaded", false, false}, {"high contrast", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        if (c.loadArt) useDrawnArt();
        appearance.contrast = c.contrast;
        BubbleArtLibrary empty(QStringList{}, &appearance);
        InlineCloudBubble preview(library ? *library : empty, &appearance);
        preview.setText(QStringLiteral("A sip for  you,  too? 💧"));
        EXPECT_EQ(preview.bubble(), nullptr);
        EXPECT_TRUE(preview.findChildren<DrawnBubbleView*>().isEmpty());
        EXPECT_EQ(preview.caption()->text(), QStringLiteral("A sip for you, too?"));
        EXPECT_FALSE(preview.caption()->isHidden());
    }
}

TEST_F(InlineCloudBubbleTest, WithArtItShowsTheDrawnBubbleAndANewLookReplacesIt) {
    useDrawnArt();
    InlineCloudBubble preview(*library, &appearance);
    const QString line = QStringLiteral("Time for  two  stretches 🐱");
    preview.setText(line);
    ASSERT_NE(preview.bubble(), nullptr);
    EXPECT_TRUE(preview.caption()->isHidden());
    EXPECT_EQ(preview.bubble()->accessibleName(), BubbleText::plain(line)) << "labelled with the plain text";

    const auto size = InlineCloudBubble::size(*library, &appearance, preview.plainText(), 1);
    ASSERT_TRUE(size);
    EXPECT_NEAR(preview.bubble()->geometry().size.width(), size->width(), 0.5);
    EXPECT_NEAR(preview.bubble()->geometry().size.height(), size->height(), 0.5);

    // A QPointer becomes null when its view is destroyed, so the check after the switch to dark
    // proves that the old view is gone, not just hidden.
    QPointer<DrawnBubbleView> light = preview.bubble();
    preview.setText(line);
    EXPECT_EQ(preview.bubble(), light.data()) << "the same text and look keep the bubble";
    // No setText() or event loop follows, so the change of look must itself rebuild the bubble
    // before this call returns.
    appearance.setDark(true);
    EXPECT_TRUE(light.isNull()) << "dark mode: a new bubble from the dark art";
    ASSERT_NE(preview.bubble(), nullptr);

    preview.setScale(0.5);
    EXPECT_NEAR(preview.bubble()->geometry().size.width(), size->width() * 0.5, 1);
}

}  // namespace
