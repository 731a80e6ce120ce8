#pragma once

#include <QImage>

class QWidget;

namespace whiskerly::WindowBackdrop {

// What the window draws under `widget`: its background and every layer beneath, at the widget's
// device pixel ratio. A widget that repaints often paints over such a copy, so the translucent
// layers under it need not repaint with it. `capturing` is true while the window renders, so
// the widget's own paint can draw nothing then. Call it outside any paint: a render from inside
// one would nest paints.
QImage under(QWidget& widget, bool& capturing);

}  // namespace whiskerly::WindowBackdrop
