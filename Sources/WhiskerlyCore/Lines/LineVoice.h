#pragma once

#include "Lines/LineTone.h"

#include <QString>
#include <functional>
#include <vector>

namespace whiskerly {

// Fills a line's voice placeholders, "{hey}" and "{, pal}", in the user's tone. A value; any
// thread may use it.
struct LineVoice {
    // A draw r with 0 <= r < 1.
    using Random = std::function<double()>;

    // A piece of a line; a verbatim piece (an inserted name) is never searched for placeholders.
    struct Span {
        QString text;
        bool verbatim = false;
    };

    LineTone tone = LineTone::calm;
    QString firstName;        // trimmed; may be empty
    bool alwaysName = false;  // friendly always names, without a draw (the tone sample only)

    LineVoice() = default;
    LineVoice(LineTone tone, const QString& firstName) : tone(tone), firstName(firstName.trimmed()) {}

    // Uniform draws from the system generator.
    static Random systemRandom();

    // Every "{hey}" first, then every "{, pal}", left to right; one draw per placeholder where the
    // tone needs one. A line without placeholders comes back unchanged and draws nothing.
    QString apply(const QString& line, const Random& random = systemRandom()) const;
    // The same over spans that together make one line.
    QString apply(std::vector<Span> spans, const Random& random = systemRandom()) const;

    bool operator==(const LineVoice&) const = default;
};

}  // namespace whiskerly
