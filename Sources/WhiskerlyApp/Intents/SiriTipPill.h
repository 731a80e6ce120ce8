#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>



namespace whiskerly {

class ThemeLabel;
class UserDefaults;
class VoiceCommandsModel;
class VoiceOrb;

// The home page's invitation to set up the voice commands: a capsule with the turning
// microphone and one line that follows the model, and a cross that hides it for good (until
// the General page clears the flag). A click opens the voice-commands sheet over the window.
// Once per user it draws attention with two soft glows. Dismissed, it takes no space, draws
// nothing and lists nothing. Main thread only.
class SiriTipPill final : public QWidget {
    Q_OBJECT
public:
    static inline const QString dismissedKey = QStringLiteral("siriTip.dismissed");
    static inline const QString pulsedKey = QStringLiteral("siriTip.pulsed");
    static inline const QString toolTipText = QStringLiteral("Set up and check your voice commands");
    static inline const QString hideToolTip = QStringLiteral("Hide this tip. You can bring it back in Settings.");
    static inline const QString hideAccessibleName = QStringLiteral("Hide voice commands tip");
    // The glow's changes after the first showing, in milliseconds, each eased over `glowEaseMs`.
    static constexpr int glowSteps[4] = {600, 1500, 2400, 3300};
    static constexpr int glowEaseMs = 900;
    static constexpr double cornerRadius = 14;
    // Room left around the capsule for the glow.
    static constexpr int glowMargin = 6;

    // `defaults` is the standard domain; both must outlive the pill.
    SiriTipPill(VoiceCommandsModel& model, UserDefaults& defaults, QWidget* parent = nullptr);

    bool isDismissed() const { return dismissed_; }
    // Hides the tip and stores that at once, then tells `onDismissed`.
    void dismiss();
    // The holder may take the tip away once it is dismissed.
    std::function<void()> onDismissed;
    // Opens the sheet over the pill's window (window-modal); none when one is open already.
    void showPhrases();
    QDialog* phrasesDialog() const { return phrases_; }

    QString text() const;
    bool isHovering() const { return hovering_; }
    // 0 to 1: how strongly the attention glow shows now.
    double glowLevel() const { return glowLevel_; }
    // Whether the glow has been scheduled in this pill's life.
    bool glowScheduled() const { return glowScheduled_; }
    QAbstractButton* mainButton() const { return main_; }
    QAbstractButton* hideButton() const { return hide_; }
    VoiceOrb* orb() const { return orb_; }

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pulseOnce();
    void glowTo(double level);
    void setHovering(bool hovering);
    void updateText();

    VoiceCommandsModel& model_;
    UserDefaults& defaults_;
    bool dismissed_ = false;
    bool hovering_ = false;
    bool glowScheduled_ = false;
    double glowLevel_ = 0;
    QVariantAnimation glow_;
    QAbstractButton* main_ = nullptr;
    QAbstractButton* hide_ = nullptr;
    VoiceOrb* orb_ = nullptr;
    ThemeLabel* label_ = nullptr;
    QPointer<QDialog> phrases_;
};

}  // namespace whiskerly
