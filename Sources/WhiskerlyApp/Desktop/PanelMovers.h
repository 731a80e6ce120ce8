#pragma once

#include "Desktop/PanelDockRide.h"
#include "Desktop/PanelDrag.h"
#include "Desktop/PanelHops.h"
#include "Desktop/PanelPlacement.h"
#include "Desktop/PanelWalker.h"

namespace whiskerly {

class MoverPanel;
class RandomSource;

// Every mover of one cat's panel, wired to each other. Both arguments must outlive it.
struct PanelMovers {
    PanelMovers(MoverPanel& panel, RandomSource& random)
        : placement(panel),
          drag(panel, placement),
          rescue(panel, placement),
          dockRide(panel),
          walker(panel, placement, dockRide, random),
          hops(panel) {}

    PanelPlacement placement;
    PanelDrag drag;
    OffScreenRescue rescue;
    PanelDockRide dockRide;
    PanelWalker walker;
    PanelHops hops;
};

}  // namespace whiskerly
