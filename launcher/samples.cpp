#include "launcher/samples.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace launcher {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Noise {
    uint32_t state = 0x12345678;
    double next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1 << 24) * 2.0 - 1.0;
    }
};

// A sound built as a sum of layers over `seconds`, then normalised to `peak` of full scale.
std::vector<int8_t> render(double seconds, double peak, const std::function<double(double, Noise&)>& f) {
    const int n = int(seconds * kSampleRate);
    std::vector<double> v(static_cast<size_t>(n));
    Noise noise;
    double max = 1e-9;
    for (int i = 0; i < n; ++i) {
        v[size_t(i)] = f(double(i) / kSampleRate, noise);
        max = std::max(max, std::fabs(v[size_t(i)]));
    }
    std::vector<int8_t> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Short fade at the end so that no sample stops with a click.
        const double tail = std::min(1.0, double(n - i) / 64.0);
        out[size_t(i)] = int8_t(std::lround(std::clamp(v[size_t(i)] / max * peak * tail, -1.0, 1.0) * 120));
    }
    return out;
}

double env(double t, double decay) { return std::exp(-t / decay); }
double sine(double t, double f) { return std::sin(2 * kPi * f * t); }
double square(double t, double f) { return std::fmod(t * f, 1.0) < 0.5 ? 1.0 : -1.0; }

// A one-pole low-pass filter kept between calls.
struct LowPass {
    double y = 0;
    double operator()(double x, double a) { return y += a * (x - y); }
};

// A bell of a few inharmonic partials.
double bell(double t, double f, double decay) {
    return env(t, decay) * (sine(t, f) + 0.5 * sine(t, f * 2.76) + 0.25 * sine(t, f * 5.4));
}

// Notes (frequency, length in seconds) played one after the other as soft square chimes.
std::vector<int8_t> jingle(std::initializer_list<std::pair<double, double>> notes, double peak = 0.8) {
    double total = 0;
    for (const auto& n : notes) total += n.second;
    std::vector<std::pair<double, double>> list(notes);
    return render(total + 0.15, peak, [list](double t, Noise&) {
        double start = 0;
        for (const auto& [f, len] : list) {
            if (t >= start && t < start + len + 0.15) {
                const double u = t - start;
                return env(u, len * 0.8) * (0.6 * square(u, f) + 0.4 * sine(u, f * 2));
            }
            start += len;
        }
        return 0.0;
    });
}

}  // namespace

std::vector<std::vector<int8_t>> synthesise_samples() {
    std::vector<std::vector<int8_t>> s(kSampleCount);
    // 0: bumper or slingshot: a sharp knock with a short electric buzz.
    s[0] = render(0.16, 0.95, [lp = LowPass()](double t, Noise& n) mutable {
        return env(t, 0.012) * n.next() * 0.8 + env(t, 0.05) * (sine(t, 180 - 300 * t) + 0.4 * square(t, 90));
    });
    // 1: a bright ding (rollover lane).
    s[1] = render(0.35, 0.8, [](double t, Noise&) { return bell(t, 1320, 0.09); });
    // 2: target hit: a short double click with a tone.
    s[2] = render(0.18, 0.85, [](double t, Noise& n) {
        return env(t, 0.01) * n.next() + env(std::fmod(t, 0.07), 0.02) * sine(t, 660);
    });
    // 3: hard hit of a wall: a dull thud.
    s[3] = render(0.10, 0.9, [lp = LowPass()](double t, Noise& n) mutable {
        return lp(n.next(), 0.15) * env(t, 0.02) * 3 + env(t, 0.03) * sine(t, 85);
    });
    // 4: flipper rising: a mechanical clack.
    s[4] = render(0.07, 0.9, [lp = LowPass()](double t, Noise& n) mutable {
        return lp(n.next(), 0.35) * env(t, 0.012) * 2 + env(t, 0.02) * sine(t, 140);
    });
    // 5: ball served: the ball rolls into the shooter lane.
    s[5] = render(0.30, 0.8, [lp = LowPass()](double t, Noise& n) mutable {
        const double clicks = env(std::fmod(t, 0.06), 0.008);
        return lp(n.next(), 0.2) * (0.4 + clicks) + env(std::fmod(t, 0.06), 0.015) * sine(t, 220);
    });
    // 6: launch: the plunger's spring and the ball rushing up.
    s[6] = render(0.40, 0.9, [lp = LowPass()](double t, Noise& n) mutable {
        const double a = 0.05 + 0.4 * t;
        return lp(n.next(), std::min(a, 0.9)) * env(t, 0.15) + env(t, 0.04) * sine(t, 110 + 400 * t);
    });
    // 7-10: chimes of rising pitch (awards, lit lamps).
    s[7] = render(0.5, 0.8, [](double t, Noise&) { return bell(t, 523, 0.15); });
    s[8] = render(0.5, 0.8, [](double t, Noise&) { return bell(t, 659, 0.15); });
    s[9] = render(0.5, 0.8, [](double t, Noise&) { return bell(t, 784, 0.15); });
    s[10] = render(0.6, 0.8, [](double t, Noise&) { return bell(t, 1047, 0.18); });
    // 11: kick-out hole: the ball drops in with a thump and a rattle.
    s[11] = render(0.35, 0.9, [lp = LowPass()](double t, Noise& n) mutable {
        return env(t, 0.06) * sine(t, 70) * 1.2 + lp(n.next(), 0.3) * env(std::fmod(t, 0.09), 0.02);
    });
    // 12: ramp made: a rising whistle.
    s[12] = render(0.45, 0.75, [](double t, Noise&) {
        return env(0.45 - t, 0.2) * sine(t, 400 + 1200 * t * t);
    });
    // 13: message scatter: crackling dots falling apart.
    s[13] = render(0.45, 0.7, [lp = LowPass()](double t, Noise& n) mutable {
        const double crackle = n.next() > 0.85 ? 1.0 : 0.0;
        return (crackle * 0.8 + lp(n.next(), 0.5) * 0.3) * env(t, 0.18) + 0.3 * env(t, 0.2) * sine(t, 900 - 1200 * t);
    });
    // 14: message slide: a soft swoosh.
    s[14] = render(0.30, 0.6, [lp = LowPass()](double t, Noise& n) mutable {
        const double shape = std::sin(kPi * t / 0.30);
        return lp(n.next(), 0.05 + 0.5 * shape) * shape;
    });
    // 15-19: jingles for bigger awards.
    s[15] = jingle({{523, 0.08}, {659, 0.08}, {784, 0.16}});
    s[16] = jingle({{784, 0.07}, {988, 0.07}, {1175, 0.07}, {1568, 0.2}});
    s[17] = jingle({{392, 0.1}, {523, 0.1}, {659, 0.1}, {784, 0.1}, {1047, 0.3}});
    s[18] = jingle({{659, 0.06}, {523, 0.06}, {659, 0.06}, {784, 0.25}});
    s[19] = jingle({{523, 0.12}, {523, 0.06}, {784, 0.12}, {1047, 0.12}, {988, 0.06}, {1047, 0.4}});
    // 20: buzzer (tilt, lost ball).
    s[20] = render(0.6, 0.7, [](double t, Noise&) { return env(t, 0.4) * (square(t, 110) + 0.5 * square(t, 116)); });
    // 21: drop target: a clack with a low knock.
    s[21] = render(0.15, 0.9, [lp = LowPass()](double t, Noise& n) mutable {
        return lp(n.next(), 0.5) * env(t, 0.015) * 1.5 + env(t, 0.04) * sine(t, 240);
    });
    // 22: spinner: a fast fading rattle.
    s[22] = render(0.5, 0.7, [](double t, Noise&) {
        const double rate = 40 * env(t, 0.25) + 5;
        return env(std::fmod(t * rate, 1.0) / rate, 0.004) * sine(t, 1800) * env(t, 0.3);
    });
    // 23: magnet or lock: a descending sweep.
    s[23] = render(0.5, 0.75, [](double t, Noise&) { return env(t, 0.3) * sine(t, 880 * std::exp(-2.5 * t)); });
    // 24: extra ball / jackpot: a long fanfare.
    s[24] = jingle({{523, 0.1}, {659, 0.1}, {784, 0.1}, {1047, 0.15}, {784, 0.08}, {1047, 0.45}}, 0.9);
    return s;
}

}  // namespace launcher
