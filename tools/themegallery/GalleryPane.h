#pragma once

#include "Theme/ThemeBackground.h"

namespace whiskerly::gallery {

// One appearance's worth of components, each in its states, on the window backdrop.
class GalleryPane : public ThemeBackground {
    Q_OBJECT
public:
    GalleryPane(bool dark, const QString& spotlight, QWidget* parent = nullptr);
};

}  // namespace whiskerly::gallery
