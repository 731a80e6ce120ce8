#pragma once

#include "Platform/MotionPreference.h"
#include "Platform/SystemAppearance.h"

namespace whiskerly::testing {

class FakeSystemAppearance final : public SystemAppearance {
public:
    bool dark = false;
    bool contrast = false;

    bool isDark() const override { return dark; }
    bool highContrast() const override { return contrast; }
    void setDark(bool value) {
        dark = value;
        Q_EMIT darkChanged(value);
    }
    void setContrast(bool value) {
        contrast = value;
        Q_EMIT highContrastChanged(value);
    }
};

class FakeMotionPreference final : public MotionPreference {
public:
    bool reduce = false;

    bool reduceMotion() const override { return reduce; }
    void setReduce(bool value) {
        reduce = value;
        Q_EMIT reduceMotionChanged(value);
    }
};

}  // namespace whiskerly::testing
