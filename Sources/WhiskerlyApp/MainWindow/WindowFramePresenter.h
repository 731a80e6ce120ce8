#pragma once

#include "Theme/FramePresenter.h"

class QWidget;

namespace whiskerly {

class OverlayWindowing;

// Presents `widget`'s frames on whichever window holds it, through `windowing` (which must
// outlive the widget). A frame through Qt costs a repaint walk and a flush of the window, most
// of a small animation's cost.
FramePresenter windowFramePresenter(OverlayWindowing& windowing, QWidget& widget);

}  // namespace whiskerly
