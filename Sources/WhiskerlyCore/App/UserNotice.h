#pragma once

#include <QString>
#include <variant>

namespace whiskerly {

// What the user may be told after the launch self-checks. The wording and the channel are the
// application's.
struct UserNotice {
    // The chosen downloaded look was broken and has been removed; `redownloading` while a
    // fresh download of it runs.
    struct ChosenLookUnavailable {
        QString id;
        bool redownloading = false;
        bool operator==(const ChosenLookUnavailable&) const = default;
    };
    // The stored settings were unreadable and defaults are in use.
    struct SettingsReset {
        bool operator==(const SettingsReset&) const = default;
    };
    // The built-in look is missing or invalid.
    struct BundledLookBroken {
        bool operator==(const BundledLookBroken&) const = default;
    };

    // What a notice is about, so that one matter is raised at most once per launch: a chosen
    // look's notices share one topic whatever their `redownloading`.
    struct Topic {
        enum class Kind { chosenLook, settings, bundledLook };
        Kind kind = Kind::settings;
        // Only for chosenLook.
        QString lookID;

        static Topic chosenLook(QString id) { return {Kind::chosenLook, std::move(id)}; }
        static Topic settings() { return {Kind::settings, {}}; }
        static Topic bundledLook() { return {Kind::bundledLook, {}}; }

        bool operator==(const Topic&) const = default;
        bool operator<(const Topic& other) const {
            return kind != other.kind ? kind < other.kind : lookID < other.lookID;
        }
    };

    using Value = std::variant<ChosenLookUnavailable, SettingsReset, BundledLookBroken>;
    Value value = SettingsReset{};

    static UserNotice chosenLookUnavailable(QString id, bool redownloading) {
        return {ChosenLookUnavailable{std::move(id), redownloading}};
    }
    static UserNotice settingsReset() { return {SettingsReset{}}; }
    static UserNotice bundledLookBroken() { return {BundledLookBroken{}}; }

    Topic topic() const;

    bool operator==(const UserNotice&) const = default;
};

}  // namespace whiskerly
