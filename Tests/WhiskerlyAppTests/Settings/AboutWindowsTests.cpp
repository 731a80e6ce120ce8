/*
 * Checks the About page from its texts up to its widgets. The text builders fill a document that
 * the test owns, and the tests then read back its blocks, formats and plain text, in one case
 * comparing the layout with a reference built by hand. The window and page tests work on real
 * widgets: they press buttons and look at what opens, where it sits and how it closes. Files come
 * from temporary folders, while the year and the opening of links are passed in through the page's
 * environment, so results depend on neither the clock nor a browser.
 */
#include "Settings/AboutSettingsView.h"
#include "Settings/AboutNotes.h"
#include "Settings/AboutTexts.h"
#include "Settings/AboutWindows.h"
#include "Settings/ThemedTextWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QLabel>
#include <QTest>
#include "Theme/ArrowPopover.h"
#include "Theme/PillButton.h"
#include "Theme/ThemeCard.h"
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Three clearly different colours, so text that takes the wrong one fails its comparison.
const AboutTextColors colors{QColor(0x10, 0x10, 0x10), QColor(0x70, 0x70, 0x70), QColor(0xB5, 0x56, 0x15)};

// Finds the first paragraph that begins with the given text. Without a match it returns an invalid
// block, so callers that go on to use its list or position check isValid first.
QTextBlock blockStarting(const QTextDocument& document, const QString& start) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.text().startsWith(start)) return block;
    return {};
}

// Looks at the first run of characters only, so a paragraph with mixed formatting is judged by how
// it starts.
QTextCharFormat formatOf(const QTextBlock& block) { return block.begin().fragment().charFormat(); }

TEST(AboutTexts, ReleaseNotesFallBackWhenMissingNotUtf8OrEmpty) {
    // nullopt stands for a file that could not be read. In the second case 0xE9 lacks its
    // continuation bytes and 0xFF never occurs in UTF-8. The last case is valid, non-empty markup,
    // which shows that visible text decides and not the number of bytes.
    const std::vector<std::pair<const char*, std::optional<QByteArray>>> cases{
        {"missing", std::nullopt},
        {"not UTF-8", QByteArray("<p>caf\xe9 \xff\xfe</p>")},
        {"empty", QByteArray("  \n")},
        {"markup without text", QByteArray("<html><body><p> </p></body></html>")},
    };
    for (const auto& [rule, html] : cases) {
        SCOPED_TRACE(rule);
        QTextDocument document;
        AboutTexts::buildReleaseNotes(document, html, colors);
        // Compares the whole text, so no remains of the rejected input may stand beside the
        // fallback.
        EXPECT_EQ(document.toPlainText(), AboutTexts::releaseNotesFallback);
    }
}

TEST(AboutTexts, ReleaseNotesResolveSizesColourHeadingsAndHangBullets) {
    // The bytes e2 80 a2 are the bullet U+2022 in UTF-8. It appears once at the start of a
    // paragraph, after a tab, and once in the middle, because only the first should be laid out as
    // a list item.
    const QByteArray html = QByteArray(
        "<h2>Mewtide 1.4</h2>"
        "<p><b>Bold at body size</b></p>"
        "<p><i>Slanted words</i></p>"
        "<ul><li>A listed change that is long enough to wrap</li></ul>"
        "<p>\t\xe2\x80\xa2\tA typed bullet</p>"
        "<p>Mid-line \xe2\x80\xa2\tbullet</p>");
    QTextDocument document;
    AboutTexts::buildReleaseNotes(document, html, colors);

    const QTextCharFormat heading = formatOf(blockStarting(document, QStringLiteral("Mewtide 1.4")));
    // Qt imports headings with a relative size. The builder turns it into points, 13 × 1.5 = 19.5,
    // and the adjustment has to be gone, or it would still apply on top of that.
    EXPECT_DOUBLE_EQ(heading.fontPointSize(), 13 * 1.5);
    EXPECT_FALSE(heading.hasProperty(QTextFormat::FontSizeAdjustment));
    EXPECT_EQ(heading.foreground().color(), colors.accentText);

    const QTextCharFormat bold = formatOf(blockStarting(document, QStringLiteral("Bold at body size")));
    // Bold text alone does not make a heading: it keeps the body size and the primary colour.
    EXPECT_DOUBLE_EQ(bold.fontPointSize(), 13);
    EXPECT_EQ(bold.fontWeight(), QFont::Bold);
    EXPECT_EQ(bold.foreground().color(), colors.primary);

    EXPECT_TRUE(formatOf(blockStarting(document, QStringLiteral("Slanted words"))).fontItalic());

    const QTextBlock listed = blockStarting(document, QStringLiteral("A listed change"));
    ASSERT_TRUE(listed.isValid());
    ASSERT_NE(listed.textList(), nullptr);
    // A list's indent counts steps and the document sets the width of one step, so their product
    // is the real distance. It must equal the margin of the typed bullets for both kinds to line
    // up.
    EXPECT_DOUBLE_EQ(listed.textList()->format().indent() * document.indentWidth(), AboutTexts::bulletIndent);

    const QTextBlock typed = blockStarting(document, QString(QChar(0x2022)) + QStringLiteral("\tA typed bullet"));
    ASSERT_TRUE(typed.isValid()) << "the leading tab is removed";
    // A hanging indent: the margin moves the paragraph right and the negative text indent pulls
    // its first line back by the same amount. The bullet then sits at 0 and wrapped lines start at
    // bulletIndent.
    EXPECT_DOUBLE_EQ(typed.blockFormat().leftMargin(), AboutTexts::bulletIndent);
    EXPECT_DOUBLE_EQ(typed.blockFormat().textIndent(), -AboutTexts::bulletIndent);

    const QTextBlock midLine = blockStarting(document, QStringLiteral("Mid-line"));
    ASSERT_TRUE(midLine.isValid());
    EXPECT_TRUE(midLine.text().contains(QChar(0x2022)));
    // A bullet inside a sentence is ordinary text and gets no indent.
    EXPECT_DOUBLE_EQ(midLine.blockFormat().leftMargin(), 0);
}

TEST(AboutTexts, AcknowledgmentsListSoundsInOrderAndEachLicenseOrItsMissingLine) {
    QTemporaryDir folder;
    QFile index(QDir(folder.path()).filePath(QStringLiteral("index.tsv")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Each line holds name, purpose and file, separated by tabs. The three rows cover a file that
    // exists, a dash for no file, and a path that leads out of the folder.
    index.write("Qt 6\tthe windows and widgets\tqt6.txt\nlibsodium\tupdate signatures\t-\nEvil\tescape\t../x\n");
    // Closing writes out the buffered text; readLicenses opens the file by its path and could
    // otherwise find it empty.
    index.close();
    QFile qt(QDir(folder.path()).filePath(QStringLiteral("qt6.txt")));
    ASSERT_TRUE(qt.open(QIODevice::WriteOnly));
    qt.write("GNU LESSER GENERAL PUBLIC LICENSE\n");
    qt.close();

    const auto licenses = AboutTexts::readLicenses(folder.path());
    ASSERT_EQ(licenses.size(), 3u);
    EXPECT_TRUE(licenses[0].text.has_value());
    EXPECT_FALSE(licenses[1].text.has_value());
    EXPECT_FALSE(licenses[2].text.has_value()) << "the index names files in its folder only";

    QTextDocument document;
    AboutTexts::buildAcknowledgments(document, licenses, colors);
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Made with love by the Mewtide authors.")));
    const QString shortMeow = QString(QChar(0x2022)) + QStringLiteral("\tShort meow: “short-meow.wav”");
    const QString longMeow = QString(QChar(0x2022)) + QStringLiteral("\tLong meow: “long-meow.wav”");
    ASSERT_TRUE(text.contains(shortMeow));
    EXPECT_LT(text.indexOf(shortMeow), text.indexOf(longMeow));
    EXPECT_DOUBLE_EQ(blockStarting(document, shortMeow).blockFormat().leftMargin(), AboutTexts::bulletIndent);
    EXPECT_TRUE(text.contains(QStringLiteral("Qt 6: the windows and widgets.")));
    // Licence text is set at 11 points, smaller than the 13 of the release notes' body.
    EXPECT_DOUBLE_EQ(formatOf(blockStarting(document, QStringLiteral("GNU LESSER"))).fontPointSize(), 11);
    // libsodium and Evil each lack a text, and each needs its own line saying so.
    EXPECT_GE(text.count(AboutTexts::licenseMissing), 2);

    QTextDocument none;
    AboutTexts::buildAcknowledgments(none, AboutTexts::readLicenses(QString()), colors);
    EXPECT_TRUE(none.toPlainText().contains(AboutTexts::licenseMissing));
}

// A long licence shares a paragraph among the lines between empty ones, which saves a layout per
// line; laid out, its lines sit where one paragraph per line put them, and it copies out as it was.
TEST(AboutTexts, ALicenceKeepsItsLinesAndTheirPlacesInFewerParagraphs) {
    QStringList lines;
    // 45 lines are more than one paragraph takes, so they split into 40 and 5 and the test covers
    // a break inside a run of lines.
    for (int i = 0; i < 45; ++i) lines.append(QStringLiteral("Line %1 of the first paragraph").arg(i));
    lines.append(QString());
    lines.append(QString());
    lines.append(QStringLiteral("   Indented second paragraph"));
    lines.append(QStringLiteral("and its end."));
    const QString licence = lines.join(QLatin1Char('\n'));
    const std::vector<LicenseEntry> entries{
        {QStringLiteral("Qt 6"), QStringLiteral("the windows"), licence},
        {QStringLiteral("libsodium"), QStringLiteral("signatures"), std::nullopt}};

    QTextDocument document;
    AboutTexts::buildAcknowledgments(document, entries, colors);
    // toPlainText turns both paragraph ends and line breaks within a paragraph into newlines, so
    // this cannot tell how lines were grouped; the count below does.
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("the windows.\n") + licence + QStringLiteral("\n\n")))
        << "copied, the licence reads as in its file";
    const QTextBlock first = blockStarting(document, QStringLiteral("Line 0 "));
    const QTextBlock after = blockStarting(document, QStringLiteral("libsodium: "));
    // The counting loop ends only on reaching the second block, so both have to exist before it
    // starts.
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(after.isValid());
    int paragraphs = 0;
    for (QTextBlock block = first; block != after; block = block.next()) ++paragraphs;
    // 40 lines, 5 lines, two empty lines, the second paragraph, the empty line after the licence.
    EXPECT_EQ(paragraphs, 6);
    EXPECT_FALSE(document.isUndoAvailable()) << "a read-only text keeps no edit history";
    EXPECT_DOUBLE_EQ(formatOf(blockStarting(document, QStringLiteral("   Indented"))).fontPointSize(), 11);

    // The same lines as one paragraph each, with the spacing every other paragraph has.
    QTextDocument reference;
    QTextCursor cursor(&reference);
    QTextCharFormat small;
    small.setFontPointSize(11);
    QTextBlockFormat spaced;
    // Adds 2 between the lines of a paragraph, while the margin below adds 2 after it. With one
    // line per paragraph only the margin separates lines, and shared paragraphs must come out at
    // the same spacing.
    spaced.setLineHeight(2, QTextBlockFormat::LineDistanceHeight);
    spaced.setBottomMargin(2);
    // A new document already has one empty block, which insertBlock does not touch, so it gets the
    // format here.
    cursor.setBlockFormat(spaced);
    cursor.insertText(QStringLiteral("start"), small);
    // The empty string is the blank line after the licence, and "end" takes the place where the
    // libsodium entry begins in the real document.
    for (const QString& line : lines + QStringList{QString(), QStringLiteral("end")}) {
        cursor.insertBlock(spaced, small);
        cursor.insertText(line, small);
    }
    // Both need the same font and width for their positions to be comparable. At 4000 none of
    // these short lines wraps, so each takes one row.
    for (QTextDocument* laidOut : {&document, &reference}) {
        laidOut->setDefaultFont(QFont(QStringLiteral("DejaVu Sans")));
        laidOut->setTextWidth(4000);
    }
    const auto top = [](const QTextDocument& in, const QTextBlock& block) {
        return in.documentLayout()->blockBoundingRect(block).top();
    };
    // Distances from the first licence line are compared, not absolute positions, because the two
    // documents have different text above it.
    EXPECT_NEAR(top(document, after) - top(document, first),
                top(reference, blockStarting(reference, QStringLiteral("end"))) -
                    top(reference, blockStarting(reference, QStringLiteral("Line 0 "))),
                0.01);
    const QTextBlock second = blockStarting(document, QStringLiteral("   Indented"));
    // A second measurement inside the licence, past the split and the empty lines, so two errors
    // that cancel out by the end are still noticed.
    EXPECT_NEAR(top(document, second) - top(document, first),
                top(reference, blockStarting(reference, QStringLiteral("   Indented"))) -
                    top(reference, blockStarting(reference, QStringLiteral("Line 0 "))),
                0.01);
}

TEST(AboutWindows, TwoPressesShowOneReadOnlyWindowThatClosingHides) {
    QTemporaryDir folder;
    const QString notes = QDir(folder.path()).filePath(QStringLiteral("ReleaseNotes.html"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<h2>1.4</h2><p>New things.</p>");
    file.close();
    AboutWindows windows({notes, QString(), {}});
    windows.showWhatsNew();
    ThemedTextWindow* first = windows.whatsNew();
    ASSERT_NE(first, nullptr);
    // Closing must hide the window without destroying it: the pointer is used again below, and the
    // next press has to bring back this same object.
    first->close();
    EXPECT_FALSE(first->isVisible());
    windows.showWhatsNew();
    EXPECT_EQ(windows.whatsNew(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->objectName(), QStringLiteral("qa.textWindow"));
    EXPECT_EQ(first->minimumSize(), QSize(400, 320));
    // Read-only, yet selectable with the mouse, so the text can still be copied.
    EXPECT_TRUE(first->browser()->isReadOnly());
    EXPECT_TRUE(first->browser()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(first->browser()->toPlainText().contains(QStringLiteral("New things.")));
}

TEST(AboutSettingsView, SupportButtonNeedsAnHttpsAddressAndPrivacyNamesWhatGoesOnline) {
    EXPECT_EQ(AboutSettingsView(nullptr, {}).supportButton(), nullptr);
    AboutSettingsView::Environment http;
    http.supportURL = QStringLiteral("http://mewtide.example/help");
    EXPECT_EQ(AboutSettingsView(nullptr, http).supportButton(), nullptr);
    std::optional<QUrl> opened;
    AboutSettingsView::Environment https;
    https.supportURL = QStringLiteral("https://mewtide.example/help");
    // Takes the place of the real link opener and records the address, so a click opens nothing
    // outside the test.
    https.openUrl = [&](const QUrl& url) {
        opened = url;
        return true;
    };
    AboutSettingsView page(nullptr, https);
    ASSERT_NE(page.supportButton(), nullptr);
    page.supportButton()->click();
    EXPECT_EQ(opened, QUrl(QStringLiteral("https://mewtide.example/help")));
    EXPECT_EQ(page.updateButton(), nullptr);
    EXPECT_NE(page.privacyButton(), nullptr);

    const QString tail = QStringLiteral(" A problem report is sent only when you choose to send it.");
    EXPECT_EQ(PrivacyView::onlineText(false, false), QStringLiteral("Mewtide doesn't go online.") + tail);
    // The first flag adds the part about updates and the second the part about cats. Each is tried
    // alone to show that it does not bring in the other's words.
    EXPECT_FALSE(PrivacyView::onlineText(true, false).contains(QStringLiteral("cats")));
    EXPECT_FALSE(PrivacyView::onlineText(false, true).contains(QStringLiteral("updates")));
    EXPECT_TRUE(PrivacyView::onlineText(true, true).contains(QStringLiteral("updates")));
}

TEST(AboutSettingsView, TheCreditAndPrivacyButtonsOpenAndCloseTheirPopoversBelowThem) {
    AboutSettingsView page(nullptr, {});
    page.resize(700, 700);
    page.show();
    // The popover's place is worked out in screen coordinates, so the page has to be on screen
    // before any button is pressed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QAbstractButton* credit = page.creditButton();
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->accessibleName(), QStringLiteral("Made with love"));
    EXPECT_EQ(credit->accessibleDescription(), QStringLiteral("Shows the story behind Mewtide"));

    struct Case {
        const char* rule;
        QAbstractButton* button;
        // A function and not a pointer, because the popover comes and goes with each press and has
        // to be asked for anew.
        std::function<ArrowPopover*()> popover;
        const char* title;
        const char* story;
    };
    const Case cases[] = {
        {"credit", credit, [&] { return page.inspirationPopover(); }, "The Inspiration", "<b>Mochi</b> (British Shorthair)"},
        {"privacy", page.privacyButton(), [&] { return page.privacyPopover(); }, "Your privacy", "only on this computer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        c.button->click();
        ArrowPopover* popover = c.popover();
        ASSERT_NE(popover, nullptr);
        auto* note = popover->findChild<AboutNoteView*>();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->width(), AboutNoteView::fixedWidth);
        EXPECT_EQ(note->title()->text(), QString::fromUtf8(c.title));
        EXPECT_TRUE(note->story()->text().contains(QString::fromUtf8(c.story)));
        // Below the button, the arrow's tip on its bottom edge.
        const QPoint buttonBottom = c.button->mapToGlobal(QPoint(c.button->width() / 2, c.button->height()));
        // The button's height, mapped to the screen, is the first row below it, and the popover's
        // top must lie exactly there.
        EXPECT_EQ(popover->geometry().top(), buttonBottom.y());
        // A second press closes it; Escape closes one opened again.
        c.button->click();
        // Lets pending events run, so a close that finishes through the event loop is done before
        // the check.
        QCoreApplication::processEvents();
        EXPECT_EQ(c.popover(), nullptr);
        c.button->click();
        ASSERT_NE(c.popover(), nullptr);
        QTest::keyClick(c.popover(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.popover(), nullptr);
    }
    EXPECT_FALSE(page.showingInspiration());
    EXPECT_FALSE(page.showingPrivacy());
    // Open when the page goes: closed with it.
    credit->click();
    EXPECT_TRUE(page.showingInspiration());
}

TEST(AboutSettingsView, TheCardsButtonsStayInsideItClearOfItsEdge) {
    AboutSettingsView page(nullptr, {});
    page.resize(860, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const auto* card = page.findChild<ThemeCard*>();
    ASSERT_NE(card, nullptr);
    int seen = 0;
    for (const auto* button : card->findChildren<PillButton*>()) {
        // Hidden buttons may not have been laid out, so their positions mean nothing.
        if (!button->isVisible()) continue;
        SCOPED_TRACE(button->text().toStdString());
        const QRect inCard(button->mapTo(card, QPoint(0, 0)), button->size());
        EXPECT_GE(inCard.left(), 16);
        // QRect::right() is the last column inside, hence the extra 1. In a card 600 wide the
        // limit is 600 - 1 - 16 = 583, which leaves columns 584 to 599 free, the same 16 as on the
        // left.
        EXPECT_LE(inCard.right(), card->width() - 1 - 16);
        ++seen;
    }
    // Without this the test would pass when the loop found no button at all.
    EXPECT_GE(seen, 2) << "What's New and Acknowledgments";
}

TEST(AboutSettingsView, CopyrightFollowsTheYear) {
    // 2026 is the first year. A clock set earlier, as in 2020, must not give a backward range, so
    // only 2026 is shown; a later year ends the range.
    for (const auto& [year, text] : std::vector<std::pair<int, QString>>{
             {2020, QStringLiteral("© 2026 The Mewtide authors")},
             {2031, QStringLiteral("© 2026–2031 The Mewtide authors")}}) {
        AboutSettingsView::Environment environment;
        environment.currentYear = [year] { return year; };
        EXPECT_EQ(AboutSettingsView(nullptr, environment).copyrightText(), text);
    }
}

}  // namespace
