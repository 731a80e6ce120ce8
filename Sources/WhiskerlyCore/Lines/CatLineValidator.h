#pragma once

#include "Lines/CatLineContext.h"
#include "Lines/CatLineKind.h"

#include <QString>

namespace whiskerly {

// Decides whether a written line may be spoken: nothing that looks wrong in a bubble, touches
// health advice, talks about the model, or leaves out a wrap-up count. Pure; any thread.
namespace CatLineValidator {

inline constexpr int maximumLineLength = 80;     // reminder and pet lines, in characters
inline constexpr int maximumWrapUpLength = 120;  // wrap-up lines

// Curly single quotation marks become plain apostrophes; nothing else changes.
QString normalized(const QString& line);
bool isAcceptable(const QString& line, const CatLineKind& kind, const CatLineContext& context);
// Runs of ".", "!" or "?" before white space, a capital or the end; an ellipsis ends nothing.
int sentenceCount(const QString& text);

}  // namespace CatLineValidator

}  // namespace whiskerly
