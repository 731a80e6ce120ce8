#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace whiskerly {

// The layout the About page's two popovers share: a headline and two texts that wrap, 16 points
// in from every side, exactly 320 points wide.
class AboutNoteView : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 320;

    QLabel* title() const { return title_; }
    QLabel* story() const { return story_; }
    QLabel* closing() const { return closing_; }

protected:
    // `story` is rich text; the others are plain.
    AboutNoteView(const QString& title, const QString& story, const QString& closing, bool closingIsSecondary);

private:
    QLabel* title_;
    QLabel* story_;
    QLabel* closing_;
};

// The story behind Mewtide, which the "Made with ♥" credit opens.
class InspirationView final : public AboutNoteView {
    Q_OBJECT
public:
    InspirationView();
    // The story's text, each cat's name in bold.
    static QString storyHtml();
};

// What stays on this computer and what goes online.
class PrivacyView final : public AboutNoteView {
    Q_OBJECT
public:
    PrivacyView(bool updateChecks, bool catDownloads);
    // The third text, naming only what this build does online.
    static QString onlineText(bool updateChecks, bool catDownloads);
};

}  // namespace whiskerly
