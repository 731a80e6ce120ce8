#pragma once

#include "Lines/CatLineContext.h"
#include "Lines/CatLineKind.h"
#include "Lines/LineTone.h"

#include <QString>

namespace whiskerly {

// The two texts a line writer receives: standing instructions, and the task for one line with
// a few pool lines as examples. Pure apart from the examples' shuffle and voice.
namespace CatLinePrompts {

// `catName` comes trimmed; `firstName` is trimmed here.
QString instructions(const QString& catName, LineTone tone, const QString& firstName);
// The task, then three examples.
QString prompt(const CatLineKind& kind, const CatLineContext& context);
QString task(const CatLineKind& kind, const CatLineContext& context);
QString examples(const CatLineKind& kind, const CatLineContext& context, int count);

}  // namespace CatLinePrompts

}  // namespace whiskerly
