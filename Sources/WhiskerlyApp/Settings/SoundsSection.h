#pragma once

#include "Sounds/SoundChoices.h"

#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;

namespace whiskerly {

class AppSettingsViewModel;
class SwitchRow;
class ValueMenu;
class VolumeControl;

// The cat's volume, mute and, per sounding event, its switch, its sound and a preview. Every
// change goes through the model; only a preview reaches the player directly.
class SoundsSection final : public QWidget {
    Q_OBJECT
public:
    // Plays one sound at the slider's level, whatever the mute (the player's own volume stays).
    using Preview = std::function<void(SoundChoice, float)>;

    static inline const QString volumeCaption = QStringLiteral(
        "A share of your computer's volume. Click the speaker to mute your cat, and again to bring the sound back.");
    static inline const QString footerText = QStringLiteral(
        "The long meow plays once, the first time you open Mewtide. Notifications use your desktop's own alert sound.");

    struct Row {
        QString title;
        SwitchRow* toggle = nullptr;
        ValueMenu* menu = nullptr;
        QAbstractButton* play = nullptr;
    };

    SoundsSection(AppSettingsViewModel& model, Preview preview, QWidget* parent = nullptr);

    VolumeControl* volume() const { return volume_; }
    const std::vector<Row>& rows() const { return rows_; }

private:
    struct Event {
        QString title;
        QString caption;
        SoundChoice SoundChoices::*member;
        bool (AppSettingsViewModel::*flag)() const;
        void (AppSettingsViewModel::*set)(bool);
    };

    QWidget* buildRow(const Event& event);
    void mirror();

    AppSettingsViewModel& model_;
    Preview preview_;
    VolumeControl* volume_;
    std::vector<Event> events_;
    std::vector<Row> rows_;
};

// The sound menu's spoken name: "<title> sound, <displayName>".
QString soundMenuName(const QString& title, SoundChoice choice);

}  // namespace whiskerly
