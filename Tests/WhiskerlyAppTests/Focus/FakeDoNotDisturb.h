#pragma once

#include "Focus/DoNotDisturbController.h"
#include "Platform/FakeShortcutsTool.h"

#include <QString>
#include <memory>

namespace whiskerly::testing {

// A Do Not Disturb controller on the fake commands tool, with the built-in resources and
// `runtimeFolder`; `tool` receives the fake's state for scripting answers.
inline std::unique_ptr<DoNotDisturbController> fakeDoNotDisturb(const QString& runtimeFolder,
                                                                 std::shared_ptr<FakeShortcutsTool::State>& tool) {
    auto fake = std::make_unique<FakeShortcutsTool>();
    tool = fake->state();
    DoNotDisturbController::Environment environment;
    environment.tool = std::move(fake);
    environment.resources = ResourceBundle::locate().value_or(ResourceBundle({}));
    environment.runtimeFolder = runtimeFolder;
    return std::make_unique<DoNotDisturbController>(std::move(environment));
}

}  // namespace whiskerly::testing
