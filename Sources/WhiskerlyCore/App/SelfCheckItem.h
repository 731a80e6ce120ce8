#pragma once

#include <QString>
#include <variant>

namespace whiskerly {

// The thing one launch self-check looked at.
struct SelfCheckItem {
    // The downloaded look the user chose.
    struct ChosenLook {
        QString id;
        bool operator==(const ChosenLook&) const = default;
    };
    // Page and card art of the windows: the names of the missing files joined by ",".
    struct PageArt {
        QString missing;
        bool operator==(const PageArt&) const = default;
    };
    // The built-in look "orange-tabby".
    struct BundledLook {
        bool operator==(const BundledLook&) const = default;
    };
    // The stored settings record.
    struct SettingsFile {
        bool operator==(const SettingsFile&) const = default;
    };

    using Value = std::variant<ChosenLook, PageArt, BundledLook, SettingsFile>;
    Value value = SettingsFile{};

    static SelfCheckItem chosenLook(QString id) { return {ChosenLook{std::move(id)}}; }
    static SelfCheckItem pageArt(QString missing) { return {PageArt{std::move(missing)}}; }
    static SelfCheckItem bundledLook() { return {BundledLook{}}; }
    static SelfCheckItem settingsFile() { return {SettingsFile{}}; }

    bool operator==(const SelfCheckItem&) const = default;
};

// For the log and the diagnostics report: `bundledLook`, `settingsFile`,
// `chosenLook(id: "calico")`, `pageArt("home-hero,empty-state")`.
QString toString(const SelfCheckItem& item);

}  // namespace whiskerly
