// The five holes: the award in the fifth frame of a visit and the eject 84 frames later,
// the shared timers of the pairs, the tilt, the cavern's lock, release, skill shot and
// million cavern, the egg hole's jackpot and the left saucer's ladder.
#include <gtest/gtest.h>

#include "engine/sound.h"
#include "display/score.h"
#include "support.h"

namespace {

using namespace tables::zirawen;

std::string num(uint32_t v) { return std::string(display::number_text(v).view()); }
using engine::set_lamp;
using ztest::Ball;
using ztest::ball_at;
using ztest::Zirawen;

constexpr uint8_t kCavern = 0xC7, kKickout = 0xCC, kSaucers = 0xCD;

TEST(ZirawenHoles, EveryHoleAwardsInTheFifthFrameAndEjectsAtItsPoint) {
    struct Case {
        const char* name;
        uint8_t colour;
        int x, y;
        int lamp;
        uint32_t award;
        int ex, ey, evx, evy;
        uint8_t bit;
    };
    const Case cases[] = {
        {"STEGOSAURUS", kKickout, 250, 140, 38, 1000000, 239, 154, -250, 50, kStegosaurusBit},
        {"ALLOSAURUS", kKickout, 30, 165, 37, 2000000, 41, 178, 100, 50, kAllosaurusBit},
        {"cavern", kCavern, 170, 50, 12, 1000000, 172, 86, 30, 100, 0},
        {"egg hole", kSaucers, 230, 120, 13, 100000, 172, 86, 30, 100, 0},
        {"left saucer", kSaucers, 60, 120, 11, 100000, 172, 86, 30, 100, kLeftSaucerBit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zirawen p;
        Ball b = ball_at(c.x, c.y, 1, 40, 60);
        p.frame(b, c.colour);
        EXPECT_EQ(p.g.sound_request, 0x0B);
        EXPECT_EQ(p.lamp(c.lamp), kLit);
        EXPECT_EQ(b.vx, 0);
        EXPECT_EQ(b.vy, 0);
        EXPECT_EQ(p.r.dinosaur_bits, c.bit);
        if (c.colour != kCavern) {
            EXPECT_EQ(b.level, 0);
        }
        const Zirawen::Visit v = p.visit(b, c.colour);
        ASSERT_EQ(v.award_frames.size(), 1u);
        EXPECT_EQ(v.award_frames[0] + 1, 5);  // the visit's fifth frame (the first ran above)
        EXPECT_EQ(v.eject_frame - v.award_frames[0], 84);
        EXPECT_EQ(p.score(), c.award);
        EXPECT_EQ(b.x, c.ex);
        EXPECT_EQ(b.y, c.ey);
        EXPECT_EQ(b.vx, c.evx);
        EXPECT_EQ(b.vy, c.evy);
        EXPECT_EQ(b.element_cooldown, 15);
        EXPECT_EQ(p.lamp(c.lamp), kUnlit);
        EXPECT_EQ(p.g.sound_request, 0x0B);
    }
}

TEST(ZirawenHoles, BonusCountsAtTheFirstContact) {
    struct Case {
        uint8_t colour;
        int x;
        BonusIndex item;
    };
    for (const Case c : {Case{kCavern, 170, kBonusCaverns}, Case{kSaucers, 230, kBonusEggHoles},
                         Case{kSaucers, 60, kBonusRamps}}) {
        Zirawen p;
        Ball b = ball_at(c.x, 60);
        p.frame(b, c.colour);
        EXPECT_EQ(p.g.bonus_counts[c.item], 1);
        p.visit(b, c.colour);
        EXPECT_EQ(p.g.bonus_counts[c.item], 1);
    }
}

TEST(ZirawenHoles, TiltedHolesHoldWithoutPayingButTheSaucersPay) {
    struct Case {
        uint8_t colour;
        int x;
        uint32_t paid;
    };
    for (const Case c : {Case{kKickout, 250, 0}, Case{kKickout, 30, 0}, Case{kCavern, 170, 0},
                         Case{kSaucers, 60, 100000}}) {
        Zirawen p;
        p.g.tilted = 1;
        Ball b = ball_at(c.x, 100);
        p.frame(b, c.colour);
        const Zirawen::Visit v = p.visit(b, c.colour);
        EXPECT_GT(v.eject_frame, 0);
        EXPECT_EQ(p.score(), c.paid);
    }
    // The egg hole while tilted: the ICE AGE jackpot is still paid (the tilt leaves the mode).
    Zirawen p;
    p.g.tilted = 1;
    p.g.timed_mode = 1;
    Ball b = ball_at(230, 100);
    p.visit(b, kSaucers);
    EXPECT_EQ(p.score(), 40000000u);
}

TEST(ZirawenHoles, ThePairsShareOneTimerAndAreToldApartByX) {
    // A ball held at exactly x 140 takes STEGOSAURUS's first contact but ALLOSAURUS's award.
    Zirawen p;
    Ball b = ball_at(140, 150);
    p.frame(b, kKickout);
    EXPECT_EQ(p.lamp(38), kLit);
    EXPECT_EQ(p.r.dinosaur_bits, kStegosaurusBit);
    p.visit(b, kKickout);
    EXPECT_EQ(p.score(), 2000000u);
    EXPECT_EQ(b.x, 41);
    EXPECT_EQ(p.lamp(38), kLit);  // left as it was lit
}

TEST(ZirawenHoles, TwoBallsInOnePairShareTheVisit) {
    // Two balls in the two holes of the kick-out pair lower the one timer twice a frame: the
    // second ball gets no first contact of its own and the award goes to whichever ball
    // brings the timer to 85.
    Zirawen p;
    Ball one = ball_at(250, 140), two = ball_at(30, 165);
    p.g.BallSlot.active[1] = 1;
    p.hit(one, kKickout, 0);
    p.hit(two, kKickout, 1);
    EXPECT_EQ(p.r.kickout_timer[kKickoutPairTimer].value, 88);
    EXPECT_EQ(p.lamp(37), kUnlit);
    EXPECT_EQ(p.r.dinosaur_bits, kStegosaurusBit);
    int frames = 0;
    uint32_t awards = 0, score = 0;
    while (frames < 100 && !(one.override && one.vx != 0) && !(two.override && two.vx != 0)) {
        p.hit(one, kKickout, 0);
        p.hit(two, kKickout, 1);
        if (p.score() != score) ++awards, score = p.score();
        ++frames;
    }
    EXPECT_EQ(awards, 1u);
    EXPECT_LT(frames, 50);  // the eject comes about twice as soon
}

TEST(ZirawenCavern, SkillShotThenTheMillionCavernToNine) {
    Zirawen p;
    p.g.skill_shot_armed = 1;
    Ball b = ball_at(170, 50);
    p.visit(b, kCavern);
    EXPECT_EQ(p.score(), 2000000u);
    EXPECT_EQ(p.shown().text, "SKILL SHOT 2M");
    EXPECT_EQ(p.g.skill_shot_armed, 0);
    EXPECT_EQ(p.f.trex_light_count, 1);
    EXPECT_EQ(p.g.sample_rate, 11000);
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kRisingSweep], 1);
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kDoubleFallingSweep], 1);
    uint32_t total = 2000000;
    for (uint32_t level = 1; level <= 10; ++level) {
        const uint32_t l = std::min<uint32_t>(level, 9);
        b = ball_at(170, 50);
        p.visit(b, kCavern);
        total += l * 1000000u;
        EXPECT_EQ(p.score(), total);
        EXPECT_EQ(p.shown().text, std::string(1, char('0' + l)) + " MILLION CAVERN");
        EXPECT_EQ(p.f.million_cavern_level, l);
    }
}

// The frames of a visit until the award frame, which the lit cavern ends there.
void visit_until_award(Zirawen& p, Ball& b) {
    for (int n = 0; n < 5; ++n) p.frame(b, kCavern);
}

TEST(ZirawenCavern, TwoLocksThenTheReleaseEndsTheVisit) {
    Zirawen p;
    for (uint8_t lock = 1; lock <= 2; ++lock) {
        SCOPED_TRACE(lock);
        p.f.cavern_lock_lit = 1;
        set_lamp(p.g, 10, kBlinking);
        p.g.BallSlot.active[1] = 1;
        Ball b = ball_at(170, 50);
        visit_until_award(p, b);
        EXPECT_EQ(p.f.locks_made, lock);
        EXPECT_EQ(p.shown().text, "BALL LOCKED");
        EXPECT_EQ(p.lamp(10), kUnlit);
        EXPECT_EQ(p.lamp(12), kUnlit);
        EXPECT_EQ(p.g.BallSlot.active[1], 0);
        EXPECT_EQ(p.g.BallSlot.x[0], 284);
        EXPECT_EQ(p.g.BallSlot.y[0], 336);
        EXPECT_EQ(b.override, 0);  // the slots are written, not the scanned ball
        EXPECT_EQ(b.element_cooldown, 10);
        EXPECT_EQ(p.r.kickout_timer[kCavernTimer].value, 0);
        EXPECT_EQ(p.score(), 0u);
    }
    p.f.cavern_lock_lit = 1;
    Ball b = ball_at(170, 50);
    visit_until_award(p, b);
    EXPECT_EQ(p.shown().text, "BALLS RELEASED");
    EXPECT_EQ(p.f.locks_made, 0);
    EXPECT_EQ(p.f.cavern_lock_lit, 0);
    EXPECT_EQ(p.g.extra_balls_in_play, 2);
    EXPECT_EQ(p.f.multi_play_bonus_due, 1);
    EXPECT_EQ(b.element_cooldown, 25);
    const int16_t ys[3] = {336, 316, 296}, vys[3] = {-680, -690, -700};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(p.g.BallSlot.active[s], 1);
        EXPECT_EQ(p.g.BallSlot.x[s], 284);
        EXPECT_EQ(p.g.BallSlot.y[s], ys[s]);
        EXPECT_EQ(p.g.BallSlot.vy[s], vys[s]);
    }
    // The visit ended: no ball is held in the cavern and no second award comes.
    EXPECT_EQ(p.r.kickout_timer[kCavernTimer].value, 0);
    EXPECT_EQ(b.override, 0);
    const uint32_t messages = p.shown().count;
    for (int n = 0; n < 300; ++n) p.frames(1);
    EXPECT_EQ(p.shown().count, messages);
    EXPECT_EQ(p.f.multi_play_value, 1000000u);
}

TEST(ZirawenCavern, ExtinctionReleasesOncePerPlayerAndMultiPlayTakesTheCavern) {
    Zirawen p;
    p.f.special_event_count = 5;
    Ball b = ball_at(170, 50);
    visit_until_award(p, b);
    EXPECT_EQ(p.shown().text, "BALLS RELEASED");
    EXPECT_EQ(p.f.extinction_done, 1);
    // During the multiball the cavern neither locks nor releases.
    p.f.cavern_lock_lit = 1;
    b = ball_at(170, 50);
    p.visit(b, kCavern);
    EXPECT_EQ(p.shown().text, "MULTI-PLAY");
    EXPECT_EQ(p.f.multi_play_value, 2000000u);
    EXPECT_EQ(p.f.cavern_lock_lit, 1);
    EXPECT_EQ(b.x, 172);
}

TEST(ZirawenSaucers, EggHoleRaisesTheJackpotAndPaysItInIceAge) {
    Zirawen p;
    Ball b = ball_at(230, 120);
    p.visit(b, kSaucers);
    EXPECT_EQ(p.f.jackpot_value, 41000000u);
    EXPECT_EQ(p.score(), 100000u);
    EXPECT_EQ(p.shown().text, "JACKPOT NOW AT");
    EXPECT_EQ(p.shown().append_offset, 5203);
    EXPECT_EQ(p.shown().appended, num(41000000));
    // The sweep is stopped and the sound is a queued request; 5000 Hz stays in sample_rate.
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kFallingSweep], 0);
    EXPECT_EQ(p.g.sample_rate, 5000);
    EXPECT_EQ(p.g.sound_request, 0x0B);  // the eject's request came after it
    p.g.timed_mode = 1;
    p.g.mode_seconds = 7;
    b = ball_at(230, 120);
    p.visit(b, kSaucers);
    EXPECT_EQ(p.shown().text, "JACKPOT  JACKPOT");
    EXPECT_EQ(p.score(), 100000u + 41000000u);
    EXPECT_EQ(p.f.jackpot_value, 41000000u);
    EXPECT_EQ(p.g.timed_mode, 0);
    EXPECT_EQ(p.g.mode_seconds, 0);
}

TEST(ZirawenSaucers, LeftSaucerLadderEightVisits) {
    Zirawen p;
    uint32_t total = 0;
    for (uint16_t level = 1; level <= 7; ++level) {
        Ball b = ball_at(60, 120);
        p.visit(b, kSaucers);
        total += level * 100000u;
        EXPECT_EQ(p.score(), total);
        EXPECT_EQ(p.shown().text, std::string(1, char('0' + level)) + "00,000");
        EXPECT_EQ(p.lamp(13 + level), kLit);
        EXPECT_EQ(p.g.sample_rate, 15000);
    }
    Ball b = ball_at(60, 120);
    p.visit(b, kSaucers);
    EXPECT_EQ(p.score(), total + 5000000u);
    EXPECT_EQ(p.shown().text, "5,000,000");
    EXPECT_EQ(p.f.egg_ladder_level, 0);
    for (int n = 14; n <= 20; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
    EXPECT_EQ(p.f.trex_light_count, 1);
    EXPECT_EQ(p.g.bonus_counts[kBonusRamps], 8);
    b = ball_at(60, 120);
    p.visit(b, kSaucers);
    EXPECT_EQ(p.shown().text, "100,000");
}

TEST(ZirawenSaucers, ARampFeedsTheSaucerOnTheUpperLevel) {
    Zirawen p;
    Ball b = ball_at(60, 120, 1);
    p.dispatch(b, kSaucers);
    EXPECT_EQ(b.level, 0);
    EXPECT_EQ(p.lamp(11), kLit);
}

TEST(ZirawenSaucers, ASecondBallFromTheOtherRampLeavesOnThePlayfield) {
    // Both ramps end in a saucer of the pair: a ball that comes down the other ramp while the
    // first is held joins its visit without a first contact, and whichever of them the eject
    // takes leaves the saucer on the playfield level.
    Zirawen p;
    Ball one = ball_at(220, 136, 1), two = ball_at(57, 110, 1);
    p.g.BallSlot.active[1] = 1;
    p.dispatch(one, kSaucers, 0);
    EXPECT_EQ(one.level, 0);
    p.dispatch(two, kSaucers, 1);
    EXPECT_EQ(two.level, 1);  // the same visit: no first contact
    int frames = 0;
    while (frames < 100 && !(one.override && one.vx != 0) && !(two.override && two.vx != 0)) {
        p.dispatch(two, kSaucers, 1);
        p.dispatch(one, kSaucers, 0);
        ++frames;
    }
    ASSERT_TRUE(two.override && two.vx != 0) << "the timer reaches 0 at the second ball";
    EXPECT_EQ(two.x, 172);
    EXPECT_EQ(two.y, 86);
    EXPECT_EQ(two.level, 0);
}

}  // namespace
