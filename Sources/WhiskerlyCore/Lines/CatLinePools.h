#pragma once

#include "Lines/CatLineContext.h"
#include "Lines/CatLineKind.h"
#include "Lines/LineTone.h"

#include <QString>
#include <vector>

namespace whiskerly {

// The built-in line templates, in their stored order (picks are by position), and the filling
// of a picked template. Pure apart from the voice's draws; any thread.
namespace CatLinePools {

// From this many pets in three minutes the cat is mock-annoyed.
inline constexpr int manyPets = 3;

const std::vector<QString>& petShared();
const std::vector<QString>& petOwn(LineTone tone);
const std::vector<QString>& petMany(LineTone tone);
const std::vector<QString>& wrapUpLight();
const std::vector<QString>& wrapUpWithFocus();

// The pool for a kind in a context: a reminder kind's 12; for pets the tone's many-pets pool
// from `manyPets` on, else the shared pool followed by the tone's own; for the wrap-up the light
// pool when fewer breaks were done than reminders missed, else the focus pool when a focus
// session was done, else the ordinary pool (also without counts).
std::vector<QString> lines(const CatLineKind& kind, const CatLineContext& context);

// The cat's name ("Your cat" at the start, else "your cat", when unnamed), then the counts
// when the context carries them, then the voice with the system generator. Inserted names are
// never read as placeholders.
QString fill(const QString& line, const CatLineContext& context);
// The same with the voice's draws from `random`.
QString fill(const QString& line, const CatLineContext& context, const LineVoice::Random& random);

}  // namespace CatLinePools

}  // namespace whiskerly
