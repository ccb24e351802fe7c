// The keyboard handler's key table and the physics steps and timer ticks of each frame.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/timing.h"
#include "fixture.h"

namespace {

using mltest::Play;

std::array<uint8_t, 10> keys_of(const engine::KeyStateBlock& k) {
    return {k.left_flipper, k.right_flipper, k.left_nudge, k.right_nudge, k.left_arrow,
            k.right_arrow,  k.up_arrow,      k.down_arrow, k.space,       k.ctrl};
}

TEST(KeyInterrupt, KeyTable) {
    //                              lf rf ln rn la ra ua da sp ct
    struct Case {
        std::vector<uint8_t> bytes;
        std::array<uint8_t, 10> keys;
    };
    const Case cases[] = {
        {{0x2A}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0x2A, 0xAA}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0x36, 0x2D, 0x34}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0x2D, 0xB4}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0x2C, 0x35}, {0, 0, 1, 1, 0, 0, 0, 0, 0, 0}},
        {{0x33, 0xAC}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0x39, 0x1D}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {{0x39, 0x1D, 0xB9, 0x9D}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Extended arrows come after the E0h prefix, which changes no key.
        {{0xE0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0xE0, 0x4B}, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        // Left then Right: one arrow at a time, both flippers held.
        {{0xE0, 0x4B, 0xE0, 0x4D}, {1, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
        {{0xE0, 0x4B, 0xE0, 0x4D, 0xE0, 0xCD}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0xE0, 0x4B, 0xE0, 0xCB}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0xE0, 0x48, 0xE0, 0x50}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {{0xE0, 0x50, 0xE0, 0xD0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A key of no game role changes nothing.
        {{0x1E, 0x9E}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Play p(mltest::second_series_fixture());
        for (uint8_t b : c.bytes) p.key(b);
        EXPECT_EQ(keys_of(p.g.KeyState), c.keys) << "last byte " << int(c.bytes.back());
        EXPECT_EQ(p.g.last_scan_code, c.bytes.back());
    }
}

// Steps and timer ticks per frame: counted over frames after the first.
struct PerFrame {
    std::vector<uint32_t> steps, ticks;
};

template <typename Wait>
PerFrame count_frames(Play& p, int frames, Wait wait) {
    uint32_t ticks = 0;
    p.g.old_timer_vector = p.g.m.register_code("tick counter", [&](plat::Regs&) {
        ++ticks;
        p.g.m.out8(0x20, 0x20);
    });
    wait();
    PerFrame r;
    for (int f = 0; f < frames; ++f) {
        const uint32_t s0 = p.g.physics_steps_run, t0 = ticks;
        const uint64_t frame = p.g.m.frame();
        wait();
        EXPECT_EQ(p.g.m.frame(), frame + 1) << "one wait, one frame";
        r.steps.push_back(p.g.physics_steps_run - s0);
        r.ticks.push_back(ticks - t0);
    }
    return r;
}

TEST(FrameTiming, PlayGetsThreeStepsAFrameFromTheTimer) {
    Play p(mltest::second_series_fixture());
    const PerFrame r = count_frames(p, 30, [&] { engine::frame_sync(p.g); });
    EXPECT_EQ(r.steps, std::vector<uint32_t>(30, 3));
    EXPECT_EQ(r.ticks, std::vector<uint32_t>(30, 3));
}

TEST(FrameTiming, MenusGetOneTickAFrameAndNoStep) {
    Play p(mltest::second_series_fixture());
    engine::frame_sync(p.g);  // three steps armed, then left over while the menu waits
    const PerFrame r = count_frames(p, 30, [&] { engine::wait_frame(p.g); });
    EXPECT_EQ(r.steps, std::vector<uint32_t>(30, 0));
    EXPECT_EQ(r.ticks, std::vector<uint32_t>(30, 1));
}

TEST(FrameTiming, WithoutTheTimerTheSynchronisationRunsTheThreeSteps) {
    Play p(mltest::second_series_fixture(), '5');  // effects on, timer left alone
    ASSERT_EQ(p.g.no_timer, 1);
    const uint32_t before = p.g.physics_steps_run;
    for (int f = 0; f < 20; ++f) engine::frame_sync(p.g);
    EXPECT_EQ(p.g.physics_steps_run - before, 60u);
    for (int f = 0; f < 5; ++f) engine::wait_frame(p.g);
    EXPECT_EQ(p.g.physics_steps_run - before, 60u);
}

}  // namespace
