#pragma once

#include <QColor>

namespace whiskerly {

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
    bool operator==(const CloudPalette&) const = default;
};

}  // namespace whiskerly
