#pragma once

#include "Theme/PillButton.h"

#include <QString>
#include <functional>
#include <optional>

namespace whiskerly {

// The week card's "Share": makes the picture and hands it on. It waits, disabled, while the
// picture is being made, so one press makes one picture.
class ShareWeekButton final : public PillButton {
    Q_OBJECT
public:
    using MakeFile = std::function<void(std::function<void(const std::optional<QString>&)> done)>;
    using Present = std::function<void(const std::optional<QString>& file)>;

    ShareWeekButton(MakeFile makeFile, Present present, QWidget* parent = nullptr);

    void share();

private:
    MakeFile makeFile_;
    Present present_;
};

}  // namespace whiskerly
