#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QTimer;
class QVBoxLayout;
class QVariantAnimation;

namespace whiskerly {

class ThemeCard;
class CardTitle;

// A titled block of settings: a heading above a card holding the rows. A section with an
// identifier flashes an accent outline around its card when the window's spotlight points at
// it. The outline never takes clicks.
class SettingsSection : public QWidget {
    Q_OBJECT
public:
    SettingsSection(const QString& title, std::optional<QString> id = std::nullopt, QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const;
    ThemeCard* card() const { return card_; }
    CardTitle* heading() const { return heading_; }
    const std::optional<QString>& id() const { return id_; }

    bool isSpotlightTarget() const;
    // The outline's opacity now (0 hidden … 1 shown), and whether it is on its way to shown.
    double outlineOpacity() const { return outlineOpacity_; }
    bool isFlashing() const { return flashing_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void targetMayHaveChanged();
    void startRun();
    void cancelRun();
    void setFlashing(bool on);
    void placeOutline();

    std::optional<QString> id_;
    CardTitle* heading_;
    ThemeCard* card_;
    QWidget* outline_;
    std::vector<QTimer*> steps_;
    QVariantAnimation* fade_ = nullptr;
    bool flashing_ = false;
    double outlineOpacity_ = 0;
    bool wasTarget_ = false;
    bool running_ = false;

    friend class SettingsSectionOutline;
};

}  // namespace whiskerly
