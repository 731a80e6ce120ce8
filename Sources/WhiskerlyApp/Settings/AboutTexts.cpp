/*
 * Fills the two text documents behind the reading windows and reads the licence index that one of
 * them lists. The release notes are imported from HTML and then restyled in place, block by block
 * and run by run, while the acknowledgments are written from scratch at a cursor that moves
 * forward through append and appendLines. Both take their paragraph spacing from applySpacing and
 * applyBulletStyle, so a change there shows in both windows. When the notes can't be used, one
 * fallback sentence takes their place.
 */
#include "Settings/AboutTexts.h"

#include "Sounds/SoundChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <array>
#include <cmath>

namespace whiskerly::AboutTexts {

namespace {

const QChar bullet(0x2022);

// The factors a size adjustment scales the base size by, from -2 to +4.
double adjustedSize(const QTextCharFormat& format) {
    // A size set outright in points wins over any relative adjustment.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0) return format.fontPointSize();
    static constexpr std::array<double, 7> factors{0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
    // A missing adjustment reads as 0, so index 2 and factor 1.0 give the plain 13 points. An
    // adjustment of +2 gives index 4 and 13 * 1.5 = 19.5. The clamp keeps a value outside -2 to +4
    // from indexing past the seven factors.
    const int index = std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment) + 2, 0, 6);
    return baseSize * factors[std::size_t(index)];
}

// Compiled once, at the first call. It matches only at the start of a paragraph and needs white
// space after the bullet, so a bullet directly followed by a letter is left as typed.
const QRegularExpression& typedBullet() {
    static const QRegularExpression pattern(QStringLiteral("^\\s*\u2022\\s+"));
    return pattern;
}

// Sets only these two properties, so a format read from an existing block keeps its other ones,
// such as its alignment.
void applySpacing(QTextBlockFormat& block) {
    block.setLineHeight(2, QTextBlockFormat::LineDistanceHeight);
    block.setBottomMargin(2);
}

// The negative text indent pulls the first line back to 14 - 14 = 0, where the bullet stands,
// while wrapped lines start at 14. The tab stop is for the text after the bullet, so an item must
// begin with a bullet and one tab.
void applyBulletStyle(QTextBlockFormat& block) {
    applySpacing(block);
    block.setLeftMargin(bulletIndent);
    block.setTextIndent(-bulletIndent);
    block.setTabPositions({QTextOption::Tab(bulletIndent, QTextOption::LeftTab)});
}

QTextCharFormat textFormat(double size, const QColor& color, bool bold = false) {
    QTextCharFormat format;
    format.setFontPointSize(size);
    format.setFontWeight(bold ? QFont::DemiBold : QFont::Normal);
    format.setForeground(color);
    return format;
}

// Each line of the text becomes a paragraph of its own, opened before its text is inserted. A text
// ending in a newline therefore leaves an empty paragraph behind it: "a\n" splits into "a" and an
// empty piece. The callers use that as the gap before the next heading.
void append(QTextCursor& cursor, const QString& text, const QTextCharFormat& format, bool bullets = false) {
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0 || !cursor.atStart()) {
            QTextBlockFormat block;
            if (bullets) applyBulletStyle(block);
            else applySpacing(block);
            cursor.insertBlock(block, format);
        } else {
            // An empty document already holds one block. The first piece goes into it, as
            // inserting another would leave a blank line at the top.
            QTextBlockFormat block = cursor.blockFormat();
            if (bullets) applyBulletStyle(block);
            else applySpacing(block);
            cursor.setBlockFormat(block);
        }
        cursor.insertText(paragraphs[i], format);
    }
}

// A licence runs to thousands of short lines, and each paragraph of a document costs a layout of
// its own. So the lines between two empty ones share one paragraph, parted by line separators; the
// extra line distance stands in for the bottom margin each line had as a paragraph, so an
// unwrapped line sits where it did.
void appendLines(QTextCursor& cursor, const QString& text, const QTextCharFormat& format) {
    // A stretch of 95 lines with no empty one among them becomes paragraphs of 40, 40 and 15
    // lines. The line distance of 4 below is the 2 of applySpacing plus its bottom margin of 2.
    constexpr qsizetype linesPerParagraph = 40;
    QTextBlockFormat lines;
    lines.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
    lines.setBottomMargin(0);
    QTextBlockFormat spaced;
    applySpacing(spaced);
    QStringList run;
    const auto flush = [&] {
        // Two empty lines in a row get here with nothing gathered; going on would add a blank
        // paragraph that the text doesn't have.
        if (run.isEmpty()) return;
        cursor.insertBlock(lines, format);
        cursor.insertText(run.join(QChar::LineSeparator), format);
        run.clear();
    };
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The gathered lines must go out before the empty paragraph, or the gap would land above
        // them. A line holding only spaces isn't empty and stays in the run.
        if (line.isEmpty()) {
            flush();
            cursor.insertBlock(spaced, format);
            continue;
        }
        run.append(line);
        if (run.size() == linesPerParagraph) flush();
    }
    // Writes the lines after the last empty one, which nothing in the loop has flushed unless they
    // filled a paragraph exactly.
    flush();
}

void fallback(QTextDocument& document, const AboutTextColors& colors) {
    // The document may already hold an import that turned out to show no text. Clearing it also
    // puts the cursor at the start, so append fills the first block.
    document.clear();
    QTextCursor cursor(&document);
    append(cursor, releaseNotesFallback, textFormat(baseSize, colors.primary));
}

}  // namespace

void buildReleaseNotes(QTextDocument& document, const std::optional<QByteArray>& html, const AboutTextColors& colors) {
    // Shown read-only: a history of every edit made while building would only take memory.
    document.setUndoRedoEnabled(false);
    if (!html) return fallback(document, colors);
    // Stateless makes a character cut off at the end of the data count as an error, instead of
    // being held back for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*html);
    // The decoding happens as the result is turned into a QString, so the error flag means
    // something only after that line.
    if (decoder.hasError() || text.trimmed().isEmpty()) return fallback(document, colors);
    document.setHtml(text);
    // Markup alone, such as "<p></p>", passes the check on the source but shows nothing once
    // imported.
    if (document.toPlainText().trimmed().isEmpty()) return fallback(document, colors);
    document.setIndentWidth(bulletIndent);

    // The edits below stay within a block and never add or remove one, so stepping with next()
    // visits each paragraph once.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat blockFormat = block.blockFormat();
        if (block.textList()) {
            // A list item's text and its wrapped lines hang one indent in, the bullet in the margin.
            QTextListFormat list = block.textList()->format();
            // The items of a list share one list object, so the first item sets the indent and the
            // later ones find it done. Nested lists are brought to the same single indent.
            if (list.indent() != 1) {
                list.setIndent(1);
                block.textList()->setFormat(list);
            }
            applySpacing(blockFormat);
        } else if (const auto match = typedBullet().match(block.text()); match.hasMatch()) {
            // The import turns the typed tabs into spaces; the bullet and one tab start the item.
            cursor.setPosition(block.position());
            // The match starts at the block's start, so its length is the length of the prefix to
            // replace. In "   • Fix" that is five characters, three spaces, the bullet and a
            // space, which become the bullet and a tab.
            cursor.setPosition(block.position() + int(match.capturedLength()), QTextCursor::KeepAnchor);
            cursor.insertText(bullet + QStringLiteral("\t"));
            applyBulletStyle(blockFormat);
        } else {
            applySpacing(blockFormat);
        }
        cursor.setBlockFormat(blockFormat);

        // Each run's effective size on the base, kept weight and slant, then the heading colour.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // The runs are read after the bullet has been replaced, so their positions fit the
            // text as it now stands.
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat old = fragment.charFormat();
            const double size = adjustedSize(old);
            const bool bold = old.fontWeight() >= QFont::Bold;
            QTextCharFormat format = old;
            // The computed size already includes the adjustment, so the property is removed rather
            // than left beside it.
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            format.setFontPointSize(size);
            format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(old.fontItalic());
            // Headings are told by look alone, bold and above 14 points. Bold at +1 is 13 * 1.2 =
            // 15.6 and takes the accent colour; bold words in 13 point body text keep the primary
            // one.
            format.setForeground(bold && size > 14 ? colors.accentText : colors.primary);
            QTextCursor run(&document);
            run.setPosition(fragment.position());
            run.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            run.setCharFormat(format);
        }
    }
}

// Everything is appended in reading order at one cursor, starting from a cleared document, so
// moving a call moves its section.
void buildAcknowledgments(QTextDocument& document, const std::vector<LicenseEntry>& licenses,
                          const AboutTextColors& colors) {
    document.setUndoRedoEnabled(false);
    document.clear();
    document.setIndentWidth(bulletIndent);
    QTextCursor cursor(&document);
    const QTextCharFormat heading = textFormat(15, colors.accentText, true);
    const QTextCharFormat body = textFormat(baseSize, colors.primary);
    const QTextCharFormat small = textFormat(11, colors.secondary);

    append(cursor, QStringLiteral("Thank you"), heading);
    append(cursor,
           QStringLiteral("To everyone who tried early versions and shared what they thought.\n"
                          "Made with love by the Mewtide authors.\n"),
           body);
    append(cursor, QStringLiteral("Sounds"), heading);
    append(cursor,
           QStringLiteral("Every sound is made by Mewtide's own sound generator when Mewtide is built; no "
                          "recordings are used."),
           body);
    // The order here is the order shown. The closing sentence after the loop speaks for the sounds
    // not listed, so the two must agree.
    static constexpr std::array<SoundChoice, 8> recorded{
        SoundChoice::shortMeow, SoundChoice::meow1,   SoundChoice::meow7,      SoundChoice::cuteMeow,
        SoundChoice::meowing,   SoundChoice::chirrup, SoundChoice::littleMeow, SoundChoice::longMeow};
    for (SoundChoice choice : recorded) {
        // Only the last suffix is exchanged, whatever it is: "a.b.ogg" would be shown as
        // "a.b.wav".
        const QString file = QFileInfo(bundledFile(choice).value_or(QString())).completeBaseName() +
                             QStringLiteral(".wav");
        append(cursor, bullet + QLatin1Char('\t') + displayName(choice) + QStringLiteral(": “") + file +
                           QStringLiteral("”"),
               body, true);
    }
    append(cursor, QStringLiteral("The other alert sounds are made the same way.\n"), body);
    append(cursor, QStringLiteral("Open-source software"), heading);
    // With no entries one line stands under the heading, so the section is never left blank.
    if (licenses.empty()) append(cursor, licenseMissing, body);
    for (const LicenseEntry& entry : licenses) {
        append(cursor, entry.name + QStringLiteral(": ") + entry.use + QLatin1Char('.'), body);
        if (entry.text) {
            // Trimming keeps blank lines at the end of a licence from adding to the one gap
            // inserted below.
            appendLines(cursor, entry.text->trimmed(), small);
            // The empty paragraph that parts it from the next library.
            QTextBlockFormat spaced;
            applySpacing(spaced);
            cursor.insertBlock(spaced, small);
        }
        else append(cursor, licenseMissing + QLatin1Char('\n'), body);
    }
}

// Entries keep the order of the index. One whose text can't be read is still returned, without
// text, so the library is named all the same.
std::vector<LicenseEntry> readLicenses(const QString& folder) {
    std::vector<LicenseEntry> entries;
    QFile index(QDir(folder).filePath(QStringLiteral("index.tsv")));
    // An empty folder must be refused here, as QDir would take it for the current directory and
    // read an index from there.
    if (folder.isEmpty() || !index.open(QIODevice::ReadOnly | QIODevice::Text)) return entries;
    const QStringList lines = QString::fromUtf8(index.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A line with fewer than three fields is skipped without giving up the rest; fields beyond
        // the third are ignored.
        if (fields.size() < 3) continue;
        LicenseEntry entry{fields[0], fields[1], std::nullopt};
        // Only a plain file name in the folder: the index cannot point elsewhere.
        const QString name = fields[2].trimmed();
        if (name != QStringLiteral("-") && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'))) {
            QFile text(QDir(folder).filePath(name));
            if (text.open(QIODevice::ReadOnly)) {
                const QString contents = QString::fromUtf8(text.readAll());
                // A file of white space only counts as missing, so the reader gets the notice
                // instead of an empty gap.
                if (!contents.trimmed().isEmpty()) entry.text = contents;
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace whiskerly::AboutTexts
