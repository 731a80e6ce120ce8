#pragma once

#include <QString>
#include <optional>

namespace whiskerly {

// Whether the running program was built for debugging.
enum class BuildKind { release, debug };

// When a build may accept QA commands: only the QA build, and only when built for debugging.
namespace QAMode {

// The application identifier of the QA build.
inline constexpr char bundleID[] = "dev.whiskerly.app.qa";

bool isAllowed(const std::optional<QString>& bundleID, BuildKind build);

}  // namespace QAMode
}  // namespace whiskerly
