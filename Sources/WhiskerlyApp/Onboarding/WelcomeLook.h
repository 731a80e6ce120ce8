#pragma once

#include <QString>
#include <optional>

namespace whiskerly {

class CatSettingsViewModel;

// The welcome's words for its look.
namespace WelcomeLook {

inline const QString fallbackName = QStringLiteral("Orange Tabby");

// The display name of the cat list's entry with that id; nothing without a model or entry.
std::optional<QString> name(const CatSettingsViewModel* cats, const QString& id);
// "an " before a name that starts with A, E, I, O or U (either case), else "a ": the letter
// counts, not the sound.
QString withArticle(const QString& name);

}  // namespace WelcomeLook

}  // namespace whiskerly
