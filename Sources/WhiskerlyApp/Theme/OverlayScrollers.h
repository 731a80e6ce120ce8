#pragma once

class QAbstractScrollArea;

namespace whiskerly {

// Thin scroll bars drawn over the content whatever the style would do: the area's bars get a
// style that calls them transient and lays them over the viewport. Applied again when the
// area's style changes; applying twice watches the area once.
namespace OverlayScrollers {

void apply(QAbstractScrollArea* area);
// Whether `area` has the overlay bars now.
bool isApplied(const QAbstractScrollArea* area);

}  // namespace OverlayScrollers

}  // namespace whiskerly
