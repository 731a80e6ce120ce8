/*
 * Builds the two notes that the About page shows in popovers. The shared base lays out a headline,
 * a story and a closing text, and the two subclasses supply the words. The story label takes HTML
 * while the other two show their text literally, so story text must arrive as markup or already
 * escaped. The privacy wording follows the two flags passed in.
 */
#include "Settings/AboutNotes.h"

#include "Theme/Theme.h"
#include "Theme/ThemeText.h"

#include <QVBoxLayout>

namespace whiskerly {

namespace {

// The format is set explicitly because a QLabel otherwise guesses from the text whether it is
// HTML. The label has no parent yet; the layout gives it one.
ThemeLabel* aboutNoteText(const QString& text, TextStyle style, ThemeColor color, Qt::TextFormat format) {
    auto* label = new ThemeLabel(text, style, color);
    label->setTextFormat(format);
    label->setWordWrap(true);
    return label;
}

}  // namespace

AboutNoteView::AboutNoteView(const QString& title, const QString& story, const QString& closing,
                             bool closingIsSecondary) {
    // With the width fixed, the wrapped text decides the height. The 16 point margins leave 320 -
    // 32 = 288 points for a line.
    setFixedWidth(fixedWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    title_ = aboutNoteText(title, TextStyle::headline, Theme::textPrimary, Qt::PlainText);
    story_ = aboutNoteText(story, TextStyle::body, Theme::textPrimary, Qt::RichText);
    closing_ = aboutNoteText(closing, closingIsSecondary ? TextStyle::callout : TextStyle::body,
                             closingIsSecondary ? Theme::textSecondary : Theme::textPrimary, Qt::PlainText);
    // Adding the labels to the view's layout makes them its children, so Qt deletes them with it.
    for (QLabel* label : {title_, story_, closing_}) column->addWidget(label);
}

QString InspirationView::storyHtml() {
    struct Cat {
        const char* name;
        const char* breed;
    };
    // The sentence below has three places and reads entries 0 to 2: a shorter table would index
    // past the end of the list, and a fourth cat would not appear.
    static constexpr Cat cats[] = {{"Mochi", "British Shorthair"}, {"Miso", "orange tabby"}, {"Tofu", "Ragdoll"}};
    QStringList named;
    for (const Cat& cat : cats)
        named << QStringLiteral("<b>%1</b> (%2)").arg(QString::fromUtf8(cat.name), QString::fromUtf8(cat.breed));
    // The first entry becomes "<b>Mochi</b> (British Shorthair)". Passing all three to one arg()
    // call fills the places in a single pass, so a percent sign in a name can't be taken for a
    // place.
    return QStringLiteral("Mewtide is inspired by my own three cats: %1, %2 and %3. They're my buddies. They keep the "
                          "house lively and help me stay healthy.")
        .arg(named[0], named[1], named[2]);
}

InspirationView::InspirationView()
    : AboutNoteView(QStringLiteral("The Inspiration"), storyHtml(),
                    QStringLiteral("I made this app so other purr parents can stay healthy too, with a cute buddy of "
                                   "their own."),
                    false) {
    setObjectName(QStringLiteral("about.inspiration"));
}

// Covers the four combinations of the flags. With downloads but no update checks, for example, it
// names the cats alone.
QString PrivacyView::onlineText(bool updateChecks, bool catDownloads) {
    QString online;
    if (updateChecks && catDownloads)
        online = QStringLiteral("Mewtide goes online only to check for updates about once a day and to download the "
                                "cats you pick.");
    else if (updateChecks)
        online = QStringLiteral("Mewtide goes online only to check for updates about once a day.");
    else if (catDownloads)
        online = QStringLiteral("Mewtide goes online only to download the cats you pick.");
    else
        online = QStringLiteral("Mewtide doesn't go online.");
    // Added in all four cases, even after "doesn't go online", since a report is sent at the
    // user's request. The leading space separates the sentences.
    return online + QStringLiteral(" A problem report is sent only when you choose to send it.");
}

// The story label renders rich text, so this plain text is escaped to keep any special character
// in it from being read as markup.
PrivacyView::PrivacyView(bool updateChecks, bool catDownloads)
    : AboutNoteView(QStringLiteral("Your privacy"),
                    QStringLiteral("Your settings, reminders and focus history are kept only on this computer. Cat "
                                   "lines come with Mewtide and are picked on this computer too.")
                        .toHtmlEscaped(),
                    onlineText(updateChecks, catDownloads), true) {
    setObjectName(QStringLiteral("about.privacy"));
}

}  // namespace whiskerly
