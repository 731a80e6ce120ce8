#include "SystemSounds.h"

#include <cmath>
#include <initializer_list>

namespace whiskerly::synth {

namespace {

// A struck partial: frequency, relative level, decay time.
struct Partial {
    double ratio;
    double level;
    double decay;
};

Samples systemStruck(double seconds, double fundamental, std::initializer_list<Partial> partials, double attack = 0.002) {
    Samples out(framesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        double v = 0;
        for (const auto& p : partials) v += p.level * strike(t, attack, p.decay) * std::sin(2 * pi * fundamental * p.ratio * t);
        out[i] = float(v * envelope(t, seconds, 0.0005, 0.03));
    }
    return out;
}

// A note of a brass-like voice: a saw through a low-pass that opens with the attack.
Samples systemBrass(double seconds, double pitch) {
    Samples out(framesFor(seconds));
    LowPass tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        double saw = 0;
        for (int h = 1; h <= 20 && h * pitch < 16000; ++h) saw += std::sin(2 * pi * h * pitch * t) / h;
        const double corner = 600 + 3500 * std::min(1.0, t / 0.06);
        out[i] = float(tone.process(saw, corner) * envelope(t, seconds, 0.02, 0.05));
    }
    return out;
}

Samples systemBasso() {
    // A low thud: a falling sine with a soft knock on top.
    Samples out(framesFor(0.6));
    Noise noise(10);
    LowPass knock;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        phase += 2 * pi * (70 + 60 * std::exp(-t / 0.05)) / rate;
        const double body = std::sin(phase) + 0.3 * std::sin(2 * phase);
        const double click = knock.process(noise.next(), 900) * std::exp(-t / 0.012) * 3;
        out[i] = float((body * strike(t, 0.004, 0.16) + click) * envelope(t, 0.6, 0.001, 0.05));
    }
    return out;
}

Samples systemBlow() {
    // Breath across a bottle's mouth: band-passed noise that swells and fades.
    Samples out(framesFor(0.7));
    Noise noise(11);
    Resonator band;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double swell = std::sin(pi * t / 0.7);
        out[i] = float(band.process(noise.next(), 500 + 300 * t, 350) * swell * swell);
    }
    return out;
}

Samples systemBottle() {
    // A hollow note: noise exciting a narrow resonance, with the tone itself beneath.
    Samples out(framesFor(0.45));
    Noise noise(12);
    Resonator neck;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double tone = std::sin(2 * pi * 560 * t) * 0.6 + neck.process(noise.next(), 560, 40) * 8;
        out[i] = float(tone * strike(t, 0.015, 0.12) * envelope(t, 0.45, 0.001, 0.04));
    }
    return out;
}

Samples systemFrog() {
    // "Rib-bit": two croaks, each a rapid train of low pulses through a throat resonance.
    Samples out(framesFor(0.55));
    Resonator throat, throat2;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const bool first = t < 0.2;
        const double start = first ? 0.02 : 0.27;
        const double length = first ? 0.16 : 0.24;
        const double local = t - start;
        double v = 0;
        if (local >= 0 && local < length) {
            const double pulse = std::fmod(local * (first ? 95 : 80), 1.0) < 0.12 ? 1.0 : 0.0;
            v = throat.process(pulse, first ? 700 : 560, 160) + throat2.process(pulse, 1500, 300) * 0.5;
            v *= envelope(local, length, 0.01, 0.04);
        } else {
            v = throat.process(0, 700, 160) + throat2.process(0, 1500, 300) * 0.5;
        }
        out[i] = float(v);
    }
    return out;
}

Samples systemFunk() {
    // A slapped synth bass with a wah sweeping up and back.
    Samples out(framesFor(0.5));
    Resonator wah;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double square = std::sin(2 * pi * 110 * t) > 0 ? 1.0 : -1.0;
        const double centre = 400 + 1600 * std::sin(pi * std::min(1.0, t / 0.4));
        out[i] = float((wah.process(square, centre, 150) * 3 + square * 0.08) * strike(t, 0.005, 0.3) *
                       envelope(t, 0.5, 0.001, 0.05));
    }
    return out;
}

Samples systemHero() {
    // A fanfare: three rising notes and a held top note.
    Samples out;
    mixInto(out, systemBrass(0.16, 523.25), 0);
    mixInto(out, systemBrass(0.16, 659.25), framesFor(0.17));
    mixInto(out, systemBrass(0.16, 783.99), framesFor(0.34));
    mixInto(out, systemBrass(0.7, 1046.5), framesFor(0.51));
    return out;
}

Samples systemMorse() {
    // Dits and dahs of a 700 Hz key: "-- --- .-." at a brisk speed.
    const char* code = "-- --- .-.";
    constexpr double unit = 0.06;
    Samples out;
    std::size_t at = 0;
    for (const char* c = code; *c; ++c) {
        if (*c == ' ') {
            at += framesFor(2 * unit);
            continue;
        }
        const double length = (*c == '-' ? 3 : 1) * unit;
        Samples tone(framesFor(length));
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = float(std::sin(2 * pi * 700 * timeOf(i)) * envelope(timeOf(i), length, 0.005, 0.005));
        mixInto(out, tone, at);
        at += tone.size() + framesFor(unit);
    }
    out.resize(at, 0.0f);
    return out;
}

Samples systemPurr() {
    // A purr: a low rumble, breath noise gated at the purr's rate.
    Samples out(framesFor(1.2));
    Noise noise(20);
    LowPass rumble;
    Resonator chest;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double gate = std::pow(0.5 + 0.5 * std::sin(2 * pi * 26 * t), 3);
        const double v = rumble.process(noise.next(), 300) * 4 + chest.process(noise.next(), 120, 60) * 10;
        out[i] = float(v * gate * envelope(t, 1.2, 0.15, 0.25));
    }
    return out;
}

Samples systemSosumi() {
    // Three mallet notes, "so-su-mi".
    Samples out;
    const double notes[] = {784.0, 659.25, 1046.5};
    for (int n = 0; n < 3; ++n)
        mixInto(out, systemStruck(n == 2 ? 0.4 : 0.16, notes[n], {{1, 1, 0.09}, {4, 0.25, 0.02}, {10, 0.05, 0.008}}),
                framesFor(0.16 * n));
    return out;
}

Samples systemSubmarine() {
    // A sonar ping: a soft-edged tone with a long tail and one echo.
    Samples ping(framesFor(1.0));
    for (std::size_t i = 0; i < ping.size(); ++i) {
        const double t = timeOf(i);
        ping[i] = float(std::sin(2 * pi * 1050 * t) * strike(t, 0.02, 0.25) * envelope(t, 1.0, 0.001, 0.1));
    }
    Samples out;
    mixInto(out, ping, 0);
    mixInto(out, ping, framesFor(0.4), 0.35);
    return out;
}

}  // namespace

Samples systemSound(const QString& name) {
    if (name == QLatin1String("Basso")) return systemBasso();
    if (name == QLatin1String("Blow")) return systemBlow();
    if (name == QLatin1String("Bottle")) return systemBottle();
    if (name == QLatin1String("Frog")) return systemFrog();
    if (name == QLatin1String("Funk")) return systemFunk();
    // A glass bell: inharmonic partials ringing out.
    if (name == QLatin1String("Glass"))
        return systemStruck(1.2, 1320, {{1, 1, 0.45}, {2.76, 0.5, 0.25}, {5.4, 0.25, 0.12}, {8.93, 0.12, 0.06}});
    if (name == QLatin1String("Hero")) return systemHero();
    if (name == QLatin1String("Morse")) return systemMorse();
    // A clear high ping.
    if (name == QLatin1String("Ping")) return systemStruck(0.8, 1760, {{1, 1, 0.22}, {2, 0.2, 0.08}, {3.01, 0.08, 0.04}});
    if (name == QLatin1String("Pop")) {
        // A cork's pop: a sine whose pitch drops fast.
        Samples out(framesFor(0.15));
        double phase = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = timeOf(i);
            phase += 2 * pi * (280 + 700 * std::exp(-t / 0.015)) / rate;
            out[i] = float(std::sin(phase) * strike(t, 0.002, 0.035) * envelope(t, 0.15, 0.0005, 0.02));
        }
        return out;
    }
    if (name == QLatin1String("Purr")) return systemPurr();
    if (name == QLatin1String("Sosumi")) return systemSosumi();
    if (name == QLatin1String("Submarine")) return systemSubmarine();
    // A tiny tink: two high partials, quickly gone.
    if (name == QLatin1String("Tink")) return systemStruck(0.25, 2900, {{1, 1, 0.05}, {2.4, 0.4, 0.025}});
    return {};
}

Samples poof() {
    Samples out(framesFor(0.45));
    Noise noise(9);
    LowPass first, second;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double corner = 500 + 2500 * std::exp(-t / 0.08);
        const double v = second.process(first.process(noise.next(), corner), corner);
        out[i] = float(v * strike(t, 0.02, 0.12) * envelope(t, 0.45, 0.001, 0.06));
    }
    return out;
}

}  // namespace whiskerly::synth
