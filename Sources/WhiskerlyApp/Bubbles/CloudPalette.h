#pragma once

#include <QColor>

namespace whiskerly {

class SystemAppearance;

enum class CloudScheme { light, dark };
enum class CloudContrast { standard, increased };

// The colours of a cloud drawn in code: cream with a dark outline, dark brown with a light one
// in dark mode; with increased contrast the outline and text take the primary text colour and
// the outline thickens.
struct CloudPalette {
    QColor fill;
    QColor outline;
    QColor text;
    double lineWidth = 2;

    CloudPalette(CloudScheme scheme, CloudContrast contrast);
    // The desktop's scheme and contrast; light without an appearance.
    static CloudPalette of(const SystemAppearance* appearance);
    bool operator==(const CloudPalette&) const = default;
};

}  // namespace whiskerly
