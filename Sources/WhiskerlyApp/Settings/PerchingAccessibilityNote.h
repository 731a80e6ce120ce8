#pragma once

#include <QString>
#include <QWidget>

namespace whiskerly {

class AppSettingsViewModel;
class CardCaption;
class PillButton;

// Asks for the assistive technologies that let the cat find the caret and the buttons it keeps
// clear of. Shown exactly while the accessibility bus is off; it takes no space once it is on.
// Belongs under the Dock switch of the cat page's "Getting out of the way" group.
class PerchingAccessibilityNote : public QWidget {
    Q_OBJECT
public:
    static inline const QString allowTitle = QStringLiteral("Allow Access\u2026");

    explicit PerchingAccessibilityNote(AppSettingsViewModel& model, QWidget* parent = nullptr);

    // The caption for a settings path such as "Settings → Accessibility".
    static QString text(const QString& path);
    CardCaption* caption() const { return caption_; }
    PillButton* allowButton() const { return allow_; }

    // There is no system prompt to show here: the trust is read again, and while it is still
    // off the desktop's accessibility settings open.
    void allowAccess();

protected:
    bool event(QEvent* event) override;

private:
    void follow();

    AppSettingsViewModel& model_;
    CardCaption* caption_;
    PillButton* allow_;
};

}  // namespace whiskerly
