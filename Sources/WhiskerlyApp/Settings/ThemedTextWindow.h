#pragma once

#include "Theme/ThemeBackground.h"

class QTextBrowser;
class QTextDocument;

namespace whiskerly {

// A reading window: a title with a small cat, a hairline and a read-only, selectable text.
// Closing only hides it.
class ThemedTextWindow final : public ThemeBackground {
    Q_OBJECT
public:
    static inline const QString windowName = QStringLiteral("qa.textWindow");

    // Takes the document over.
    ThemedTextWindow(const QString& title, const QString& art, QTextDocument* text, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }
    // Centred on `anchor`'s screen while hidden; raised and activated either way.
    void present(QWidget* anchor);

private:
    QTextBrowser* browser_;
};

}  // namespace whiskerly
