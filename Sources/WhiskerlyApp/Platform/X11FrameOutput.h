#pragma once

#include "Platform/ThreadFramePlayer.h"

#include <QByteArray>

namespace whiskerly {

// A player's frames go to the X server on a connection of the player thread's own, opened there
// (`display` empty: $DISPLAY), and only where windows are composited.
ThreadFramePlayer::OutputFactory x11FrameOutput(QByteArray display = {});

}  // namespace whiskerly
