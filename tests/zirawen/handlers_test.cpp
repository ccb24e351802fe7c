// The element handlers that do not hold the ball: the target banks, the ramps, the
// bullseye and the volcano loop; the special events, MULTI-PLAY, the T-REX lights and the
// bumper hook.
#include <gtest/gtest.h>

#include "engine/dispatch.h"
#include "display/score.h"
#include "engine/sound.h"
#include "display/score.h"
#include "support.h"

namespace {

using namespace tables::zirawen;

// The display's text for a number, as a std::string, for comparing with appended message text.
std::string num(uint32_t v) { return std::string(display::number_text(v).view()); }
using engine::set_lamp;
using ztest::Ball;
using ztest::ball_at;
using ztest::Zirawen;

// The element colours the bench hands to the handlers through hit and dispatch.
constexpr uint8_t kBanks = 0xCB, kRamps = 0xCE, kBullseye = 0xCF, kVolcano = 0xD0;

TEST(ZirawenBanks, TargetByRowAndItsTwoLamps) {
    struct Case {
        int x, y;
        bool left;
        int target;  // 1-5
    };
    // The cases pin the row edges. On the left, rows up to 206 are target 1, 207 starts target 2,
    // 242 is target 4 and 243 is target 5. On the right, 191 is target 1, 192 target 2, 227 target
    // 4 and 228 target 5. x 144 still belongs to the left bank and x 145 to the right.
    const Case cases[] = {
        {100, 195, true, 1}, {100, 206, true, 1}, {100, 207, true, 2}, {100, 230, true, 3}, {144, 242, true, 4},
        {100, 243, true, 5}, {145, 191, false, 1}, {200, 192, false, 2}, {200, 215, false, 3},
        {200, 227, false, 4}, {200, 228, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Zirawen p;
        Ball b = ball_at(c.x, c.y);
        p.hit(b, kBanks);
        const PlayerFields& f = p.f;
        const auto& flags = c.left ? f.left_bank_flags : f.right_bank_flags;
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(flags[size_t(i - 1)], i == c.target ? 1 : 0);
        // Each target has two lamps: 38+n and 43+n on the left, 48+n and 53+n on the right. A hit
        // leaves both unlit and pays 10,000 with sound request 1.
        EXPECT_EQ(p.lamp((c.left ? 38 : 48) + c.target), kUnlit);
        EXPECT_EQ(p.lamp((c.left ? 43 : 53) + c.target), kUnlit);
        EXPECT_EQ(p.score(), 10000u);
        EXPECT_EQ(p.g.sound_request, 1);
        // The handler gives the ball a cooldown of 1. Clearing it lets the repeat contact reach
        // the handler at all.
        EXPECT_EQ(b.element_cooldown, 1);
        // A target already down gives nothing.
        b.element_cooldown = 0;
        p.hit(b, kBanks);
        EXPECT_EQ(p.score(), 10000u);
    }
}

// All five targets of a bank, top to bottom.
void complete_bank(Zirawen& p, bool left) {
    // The five rows must fall on five different targets, or the bank never completes.
    for (int y : left ? std::array<int, 5>{200, 210, 225, 235, 250} : std::array<int, 5>{185, 195, 210, 220, 235}) {
        Ball b = ball_at(left ? 100 : 200, y);
        p.hit(b, kBanks);
    }
}

TEST(ZirawenBanks, LeftBankLightsTheLockThenAsksForTheCavern) {
    Zirawen p;
    complete_bank(p, true);
    // Four targets pay 10,000 each, and the fifth pays the 1,000,000 bank award in place of its
    // 10,000.
    EXPECT_EQ(p.score(), 4u * 10000u + 1000000u);
    EXPECT_EQ(p.f.cavern_lock_lit, 1);
    EXPECT_EQ(p.lamp(10), kBlinking);
    EXPECT_EQ(p.shown().text, "CAVERN LIT FOR BALL LOCK");
    EXPECT_EQ(p.shown().colour, 0x4A);
    EXPECT_EQ(p.shown().effect, 12);
    EXPECT_EQ(p.f.trex_light_count, 1);
    // Completing the bank also adds a T-REX light: count 1, lamp 59.
    EXPECT_EQ(p.lamp(59), kLit);
    // The bank is reset for another round: lamps 39-43 lit, lamps 44-48 blinking, and all five
    // flags cleared.
    for (int n = 39; n <= 43; ++n) EXPECT_EQ(p.lamp(n), kLit);
    for (int n = 44; n <= 48; ++n) EXPECT_EQ(p.lamp(n), kBlinking);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(p.f.left_bank_flags[i], 0);
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kSlowRisingSweep], 1);
    EXPECT_EQ(p.g.sample_rate, 10000);
    // A second completion while the lock is already lit only asks for the cavern and adds no T-REX
    // light.
    complete_bank(p, true);
    EXPECT_EQ(p.shown().text, "SHOOT CAVERN TO LOCK BALL");
    EXPECT_EQ(p.f.trex_light_count, 1);
}

TEST(ZirawenBanks, RightBankLightsTheTrexRamp) {
    Zirawen p;
    complete_bank(p, false);
    EXPECT_EQ(p.f.trex_ramp_lit, 1);
    EXPECT_EQ(p.lamp(28), kBlinking);
    EXPECT_EQ(p.shown().text, "T-REX RAMP LIT");
    // All ten right-bank lamps, 49-58, are lit after the completion.
    for (int n = 49; n <= 58; ++n) EXPECT_EQ(p.lamp(n), kLit);
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kFallingSweep], 1);
}

TEST(ZirawenBanks, DuringMultiballABankResetsButAddsToMultiPlay) {
    Zirawen p;
    p.g.extra_balls_in_play = 2;
    complete_bank(p, true);
    // During multiball the fifth target pays neither 10,000 nor the bank award and lights no lock.
    // Instead MULTI-PLAY rises from 1,000,000 to 2,000,000.
    EXPECT_EQ(p.score(), 40000u);
    EXPECT_EQ(p.f.cavern_lock_lit, 0);
    EXPECT_EQ(p.f.multi_play_value, 2000000u);
    EXPECT_EQ(p.shown().text, "MULTI-PLAY");
    EXPECT_EQ(p.shown().appended, num(2000000));
    EXPECT_EQ(p.lamp(44), kBlinking);
}

TEST(ZirawenRamps, RightRampEggsThenTheNest) {
    Zirawen p;
    for (int n = 1; n <= 7; ++n) {
        // x 200 on the ramp level reaches the right ramp; the left ramp's tests use x 100.
        Ball b = ball_at(200, 100, 1);
        p.hit(b, kRamps);
        EXPECT_EQ(p.f.trex_egg_count, n);
        EXPECT_EQ(p.lamp(n), kLit);
        EXPECT_EQ(p.shown().text, "T-REX EGG - 700K");
        EXPECT_EQ(b.element_cooldown, 15);
    }
    // Seven eggs at 700,000 make 4,900,000. The eighth pass pays the 8,000,000 nest instead of an
    // egg, for 12,900,000 in all.
    EXPECT_EQ(p.score(), 7u * 700000u);
    Ball b = ball_at(200, 100, 1);
    p.hit(b, kRamps);
    EXPECT_EQ(p.shown().text, "EGG NEST - 8M");
    EXPECT_EQ(p.score(), 7u * 700000u + 8000000u);
    EXPECT_EQ(p.f.trex_egg_count, 0);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
    // The nest adds one T-REX light, and all eight passes, the nest's included, are counted for
    // the bonus.
    EXPECT_EQ(p.f.trex_light_count, 1);
    EXPECT_EQ(p.g.bonus_counts[kBonusRamps], 8);
    EXPECT_EQ(p.r.dinosaur_bits & kRightRampBit, kRightRampBit);
    EXPECT_EQ(p.lamp(33), kBlinking);
}

TEST(ZirawenRamps, LitTrexRampCollectsTheBumperValue) {
    Zirawen p;
    p.f.trex_ramp_lit = 1;
    set_lamp(p.g, 28, kBlinking);
    p.f.trex_bonus = 5300000;
    Ball b = ball_at(200, 100, 1);
    p.hit(b, kRamps);
    // A lit T-REX ramp pays the accumulated T-REX bonus instead of an egg. It then resets the
    // bonus to 5,000,000 and unlights the ramp and lamp 28.
    EXPECT_EQ(p.score(), 5300000u);
    EXPECT_EQ(p.shown().text, "COLLECT T-REX BONUS");
    EXPECT_EQ(p.shown().append_offset, 5523);
    EXPECT_EQ(p.shown().appended, num(5300000));
    EXPECT_EQ(p.f.trex_bonus, 5000000u);
    EXPECT_EQ(p.f.trex_ramp_lit, 0);
    EXPECT_EQ(p.lamp(28), kUnlit);
    EXPECT_EQ(p.f.trex_egg_count, 0);
}

TEST(ZirawenRamps, TrexAttackOnceAfterTheFourthEventThenTheLitRamp) {
    Zirawen p;
    p.f.special_event_count = 4;
    p.f.trex_ramp_lit = 1;
    Ball b = ball_at(200, 100, 1);
    p.hit(b, kRamps);
    // After the fourth special event, the first right-ramp pass pays the 15,000,000 attack even
    // with the ramp lit. The lit ramp stays for the next pass, which collects.
    EXPECT_EQ(p.shown().text, "T-REX ATTACK 15M");
    EXPECT_EQ(p.score(), 15000000u);
    EXPECT_EQ(p.r.dinosaur_bits, 0);  // the attack sets no dinosaur light
    EXPECT_EQ(p.f.trex_ramp_lit, 1);
    p.hit(b, kRamps);
    EXPECT_EQ(p.shown().text, "COLLECT T-REX BONUS");
}

TEST(ZirawenRamps, LeftRampPterodactylLadderAndEarthquake) {
    Zirawen p;
    // The ladder climbs to 1,000,000 and stays there: the sixth pass repeats 1,000,000, while
    // pterodactyl_level stops at 5.
    const uint32_t values[] = {50000, 100000, 250000, 500000, 1000000, 1000000};
    uint32_t total = 0;
    for (uint32_t v : values) {
        Ball b = ball_at(100, 100, 1);
        p.hit(b, kRamps);
        total += v;
        EXPECT_EQ(p.score(), total);
        EXPECT_EQ(p.shown().text, "PTERODACTYL EGG");
        EXPECT_EQ(p.shown().append_offset, 4830);
        EXPECT_EQ(p.shown().append_colour, 0x02);
    }
    EXPECT_EQ(p.f.pterodactyl_level, 5);
    EXPECT_EQ(p.lamp(31), kBlinking);
    // With timed mode 3, EARTHQUAKE, running, a left ramp pass pays 20,000,000 and ends the mode,
    // clearing its seconds.
    p.g.timed_mode = 3;
    p.g.mode_seconds = 9;
    Ball b = ball_at(100, 100, 1);
    p.hit(b, kRamps);
    EXPECT_EQ(p.shown().text, "EARTHQUAKE 20M");
    EXPECT_EQ(p.score(), total + 20000000u);
    EXPECT_EQ(p.g.timed_mode, 0);
    EXPECT_EQ(p.g.mode_seconds, 0);
}

TEST(ZirawenRamps, MultiballPassesAddToMultiPlayNotToTheBonus) {
    struct Case {
        uint8_t extra;
        uint32_t added;
    };
    // Two extra balls add 1,000,000 to MULTI-PLAY and one adds 500,000, both on top of its
    // starting 1,000,000. The pass scores nothing, counts nothing for the bonus and sets no
    // dinosaur bit.
    for (const Case c : {Case{2, 1000000}, Case{1, 500000}}) {
        Zirawen p;
        p.g.extra_balls_in_play = c.extra;
        Ball b = ball_at(100, 100, 1);
        p.hit(b, kRamps);
        EXPECT_EQ(p.f.multi_play_value, 1000000u + c.added);
        EXPECT_EQ(p.score(), 0u);
        EXPECT_EQ(p.g.bonus_counts[kBonusRamps], 0);
        EXPECT_EQ(p.r.dinosaur_bits, 0);
        EXPECT_EQ(b.element_cooldown, 15);
        EXPECT_EQ(p.shown().offset, 2485);
        EXPECT_EQ(p.shown().append_offset, 2704);
    }
}

TEST(ZirawenBullseye, MultiplierToNineThenExtraBallThenMillions) {
    Zirawen p;
    uint32_t total = 0;
    // Each hit of the upper target pays 60,000 and raises the multiplier by one, from 2 up to 9.
    for (uint16_t m = 2; m <= 9; ++m) {
        Ball b = ball_at(150, 150);
        p.hit(b, kBullseye);
        total += 60000;
        EXPECT_EQ(p.f.bonus_multiplier, m);
        EXPECT_EQ(p.shown().text, MultiplierTexts[m - 2u]);
        EXPECT_EQ(p.shown().appended, "MULTIPLIER ADVANCE");
        // The second tone of the handler wins, at the new multiplier's rate.
        EXPECT_EQ(p.g.sound_now, 8);
        // For example, at multiplier 9 the rate is 1024 × 9 + 5000 = 14216.
        EXPECT_EQ(p.g.sample_rate, 1024 * m + 5000);
        EXPECT_EQ(b.element_cooldown, 20);
    }
    EXPECT_EQ(p.score(), total);
    Ball b = ball_at(150, 150);
    // The cooldown is cleared so the tenth hit counts. At multiplier 9 it lights the extra ball
    // and pays nothing.
    p.g.BallSlot.element_cooldown[0] = 0;
    p.hit(b, kBullseye);
    EXPECT_EQ(p.g.extra_ball, 1);
    EXPECT_EQ(p.lamp(75), kLit);
    EXPECT_EQ(p.shown().text, "EXTRA BALL");
    EXPECT_EQ(p.shown().colour, 0x40);
    EXPECT_EQ(p.g.BallSlot.element_cooldown[0], 15);
    EXPECT_EQ(p.score(), total);
    // With an extra ball already pending, the next hit pays 5,000,000 instead.
    p.hit(b, kBullseye);
    EXPECT_EQ(p.shown().text, "BULLSEYE MILLIONS");
    EXPECT_EQ(p.shown().colour, 0x10);
    EXPECT_EQ(p.score(), total + 5000000u);
    // After the extra ball is played the next hit gives another one.
    p.g.extra_ball = 0;
    p.hit(b, kBullseye);
    EXPECT_EQ(p.shown().text, "EXTRA BALL");
}

TEST(ZirawenBullseye, LowerTargetPaysAFlatAmount) {
    Zirawen p;
    p.g.extra_balls_in_play = 2;  // not an award shot: paid during multiball too
    Ball b = ball_at(150, 220);
    // Row 220 reaches the lower target: a flat 500,000 at sample rate 9000, and the multiplier
    // stays at 1.
    p.hit(b, kBullseye);
    EXPECT_EQ(p.score(), 500000u);
    EXPECT_EQ(p.f.bonus_multiplier, 1);
    EXPECT_EQ(p.g.sample_rate, 9000);
    EXPECT_EQ(b.element_cooldown, 15);
}

TEST(ZirawenVolcano, BothHalvesInsideTheWindowInEitherOrder) {
    struct Case {
        int first_x, second_x, gap;
        bool pays;
    };
    // x 100 and x 200 touch the two halves, and the same half twice never pays. The 150-frame
    // window opened by the first half still accepts the second half after 149 frames, but not
    // after 150.
    const Case cases[] = {
        {100, 200, 10, true}, {200, 100, 10, true}, {100, 100, 10, false},
        {200, 200, 10, false}, {100, 200, 149, true}, {100, 200, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first_x << " then " << c.second_x << " after " << c.gap);
        Zirawen p;
        Ball b = ball_at(c.first_x, 60);
        p.hit(b, kVolcano);
        EXPECT_EQ(p.r.volcano_window, 150);
        p.frames(c.gap);
        b = ball_at(c.second_x, 60);
        p.hit(b, kVolcano);
        EXPECT_EQ(p.score(), c.pays ? 2000000u : 0u);
        EXPECT_EQ(p.g.bonus_counts[kBonusVolcanoLoops], c.pays ? 1 : 0);
        EXPECT_EQ(b.element_cooldown, 15);
        // The volcano's dinosaur bit follows any touch left of x 145, whether or not the loop
        // paid.
        EXPECT_EQ((p.r.dinosaur_bits & kVolcanoBit) != 0, c.first_x < 145 || c.second_x < 145);
    }
}

TEST(ZirawenVolcano, EruptionMakesTheAdvertisedTwelveMillion) {
    Zirawen p;
    p.f.eruption_lit = 1;
    set_lamp(p.g, 26, kBlinking);
    set_lamp(p.g, 29, kBlinking);
    Ball b = ball_at(100, 60);
    p.hit(b, kVolcano);
    b = ball_at(200, 60);
    p.hit(b, kVolcano);
    // With the eruption lit, the completed loop pays 12,000,000 in place of the 2,000,000 a plain
    // loop pays.
    EXPECT_EQ(p.score(), 12000000u);
    EXPECT_EQ(p.shown().text, "VOLCANO ERUPTION 12M");
    EXPECT_EQ(p.shown().effect, 7);
    EXPECT_EQ(p.f.eruption_lit, 0);
    EXPECT_EQ(p.lamp(26), kUnlit);
    EXPECT_EQ(p.lamp(29), kUnlit);
}

TEST(ZirawenVolcano, ACompletedLoopDuringMultiballIsNoLongerArmed) {
    Zirawen p;
    p.g.extra_balls_in_play = 2;
    Ball b = ball_at(100, 60);
    p.hit(b, kVolcano);
    b = ball_at(200, 60);
    p.hit(b, kVolcano);
    // The multiball loop adds 1,000,000 to MULTI-PLAY and clears both halves and the window, so a
    // later touch starts over.
    EXPECT_EQ(p.f.multi_play_value, 2000000u);
    EXPECT_EQ(p.r.volcano_halves, 0);
    EXPECT_EQ(p.r.volcano_window, 0);
    // Touching one half again does not complete the loop a second time.
    p.hit(b, kVolcano);
    EXPECT_EQ(p.f.multi_play_value, 2000000u);
}

TEST(ZirawenSpecialEvents, SixEventsInTurnThenOnlyTheTrexLights) {
    Zirawen p;
    p.r.dinosaur_bits = 0x1F;
    p.r.rules_tail(p.g);
    EXPECT_EQ(p.f.special_event_count, 0);  // five lights are not enough
    for (uint16_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // The dinosaur lamps 30-35 are set blinking before each event, so the check that all go
        // dark shows the event clears them. Event n lights lamp 75+n, from 76 to 81.
        set_lamps(p.g, 30, 35, kBlinking);
        p.special_event();
        EXPECT_EQ(p.f.special_event_count, n);
        EXPECT_EQ(p.r.dinosaur_bits, 0);
        for (int l = 30; l <= 35; ++l) EXPECT_EQ(p.lamp(l), kUnlit);
        EXPECT_EQ(p.lamp(75 + n), kLit);
        EXPECT_EQ(p.shown().text, SpecialEventTexts[n - 1u]);
        EXPECT_EQ(p.shown().effect, 12);
        EXPECT_EQ(p.f.trex_light_count, n);
        EXPECT_EQ(p.g.pitch_sweep_counter[engine::kFallingSweep], 1);
        EXPECT_EQ(p.g.sample_rate, 13000);
        // The first event starts STAMPEDE as timed mode 2 with 15 seconds and tick 30, without
        // adding balls.
        if (n == 1) {
            EXPECT_EQ(p.g.timed_mode, 2);
            EXPECT_EQ(p.g.mode_seconds, 15);
            EXPECT_EQ(p.g.mode_tick, 30);
            EXPECT_EQ(p.r.stampede_running, 1);
            EXPECT_EQ(p.g.extra_balls_in_play, 0);
        }
        if (n == 2) {
            EXPECT_EQ(p.g.timed_mode, 2);  // STAMPEDE runs on
            EXPECT_EQ(p.f.eruption_lit, 1);
            EXPECT_EQ(p.lamp(26), kBlinking);
            EXPECT_EQ(p.lamp(29), kBlinking);
        }
        if (n == 3) {
            EXPECT_EQ(p.g.timed_mode, 3);
        }
    }
    // Past the sixth event, a further one only adds a T-REX light. The count stays at 6, the
    // lights reach 7, and no message is shown.
    const uint32_t messages = p.shown().count;
    p.special_event();
    EXPECT_EQ(p.f.special_event_count, 6);
    EXPECT_EQ(p.f.trex_light_count, 7);
    EXPECT_EQ(p.shown().count, messages);
}

TEST(ZirawenSpecialEvents, TheCommonExitRunsAlsoForRefusedColours) {
    Zirawen p;
    p.g.tilted = 1;
    p.r.dinosaur_bits = kAllDinosaurs;
    Ball b = ball_at(150, 150);
    // Even with the bullseye refused, the common exit sees all the dinosaur bits and makes the
    // first special event.
    p.dispatch(b, kBullseye);  // refused while tilted
    EXPECT_EQ(p.f.special_event_count, 1);
    EXPECT_EQ(p.score(), 0u);
}

TEST(ZirawenSpecialEvents, StampedeHasItsOwnFlagAndNeverEndsAMultiball) {
    Zirawen p;
    p.g.extra_balls_in_play = 2;
    // Starting STAMPEDE during multiball leaves both extra balls in play.
    p.special_event();
    EXPECT_EQ(p.g.extra_balls_in_play, 2);
    EXPECT_EQ(p.r.stampede_running, 1);
    // STAMPEDE's awards: a flat 500,000 while the mode runs.
    Ball b = ball_at(100, 100, 1);
    p.hit(b, kRamps);
    EXPECT_EQ(p.score(), 500000u);
    // The mode runs out: only STAMPEDE's flag is cleared, the multiball goes on.
    p.g.mode_seconds = 1;
    p.g.mode_tick = 59;
    display::timed_mode_countdown(p.g);
    EXPECT_EQ(p.g.timed_mode, 0);
    EXPECT_EQ(p.r.stampede_running, 0);
    EXPECT_EQ(p.g.extra_balls_in_play, 2);
    p.hit(b, kRamps);
    // With STAMPEDE over, the pass falls back to the multiball rule: 1,000,000 more on MULTI-PLAY
    // for two extra balls.
    EXPECT_EQ(p.f.multi_play_value, 2000000u);
}

TEST(ZirawenSpecialEvents, AReplacedStampedeStillAddsHalfAMillionToMultiPlay) {
    Zirawen p;
    p.special_event();
    p.g.timed_mode = 1;  // ICE AGE took over
    Ball b = ball_at(100, 100, 1);
    // stampede_running is still set although timed mode 1 replaced the mode. So the pass pays
    // nothing to the score and adds 500,000 to MULTI-PLAY (1,000,000 to 1,500,000) without making
    // it due.
    p.hit(b, kRamps);
    EXPECT_EQ(p.score(), 0u);
    EXPECT_EQ(p.f.multi_play_value, 1500000u);
    EXPECT_EQ(p.shown().text, "MULTI-PLAY");
    EXPECT_EQ(p.f.multi_play_bonus_due, 0);
}

TEST(ZirawenTrexLights, TheCountRestsAtTenAndTheEleventhStartsIceAge) {
    Zirawen p;
    // Lights 1-10 use lamps 59-68, lamp 58+n for light n.
    for (uint16_t n = 1; n <= 10; ++n) {
        advance_trex_lights(p.g);
        EXPECT_EQ(p.f.trex_light_count, n);
        EXPECT_EQ(p.lamp(58 + n), kLit);
    }
    EXPECT_EQ(p.g.timed_mode, 0);
    p.g.timed_mode = 3;  // a running EARTHQUAKE is replaced
    // The eleventh light clears all ten and starts ICE AGE over whatever mode ran: timed mode 1
    // with 15 seconds, tick 30 and lamp 36 blinking.
    advance_trex_lights(p.g);
    EXPECT_EQ(p.f.trex_light_count, 0);
    for (int n = 59; n <= 68; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
    EXPECT_EQ(p.g.timed_mode, 1);
    EXPECT_EQ(p.g.mode_seconds, 15);
    EXPECT_EQ(p.g.mode_tick, 30);
    EXPECT_EQ(p.lamp(36), kBlinking);
}

TEST(ZirawenBumperHook, PopBumpersSlingshotsAndTheTilt) {
    struct Case {
        int x, y;
        uint8_t colour;
        int lamp;
        size_t slot;
        uint8_t count;
        uint32_t score;
        uint16_t sound;
    };
    // Rows above 200 are pop bumpers: lamps 8 and 9, 10,000, flash count 4, no sound. From row 200
    // down they are slingshots: lamps 73 and 74, 5,000, count 5, sound 2. Row 199 is still a
    // bumper and row 200 is a slingshot.
    const Case cases[] = {
        {100, 150, 0xD1, 8, 0, 4, 10000, 0},   {120, 199, 0xD2, 9, 1, 4, 10000, 0},
        {100, 200, 0xD1, 73, 0, 5, 5000, 2},   {145, 320, 0xD2, 74, 0, 5, 5000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lamp);
        Zirawen p;
        p.g.BallSlot.x[0] = int16_t(c.x);
        p.g.BallSlot.y[0] = int16_t(c.y);
        p.g.skill_shot_armed = 1;
        p.r.bumper_contact(p.g, 0, c.colour);
        // Every contact sets the bumper cooldown to 4 and disarms the skill shot, and a counted
        // one asks for a kick of 9.
        EXPECT_EQ(p.g.bumper_cooldown, 4);
        EXPECT_EQ(p.g.skill_shot_armed, 0);
        EXPECT_EQ(p.g.bumper_kick, 9);
        EXPECT_EQ(p.lamp(c.lamp), kLit);
        EXPECT_EQ(p.g.LampFlashSlots[c.slot].lamp, c.lamp);
        EXPECT_EQ(p.g.LampFlashSlots[c.slot].count, c.count);
        EXPECT_EQ(p.score(), c.score);
        EXPECT_EQ(p.g.score_changed, 1);
        EXPECT_EQ(p.g.sound_request, c.sound);
        if (c.y < 200) {
            // The hook's own message (the physics runs in the frame wait, not in an interrupt).
            EXPECT_EQ(p.shown().text, "T-REX BONUS NOW");
            EXPECT_EQ(p.shown().colour, 0x80);
            EXPECT_EQ(p.shown().append_colour, 0x80);
            EXPECT_EQ(p.shown().appended, num(5100000));
            EXPECT_EQ(p.g.dmd_dot_colour, 0xFF);
            // Each bumper contact raises the T-REX bonus by 100,000, here from 5,000,000 to
            // 5,100,000.
            EXPECT_EQ(p.f.trex_bonus, 5100000u);
        }
    }
    Zirawen p;
    // Tilted, the hook still sets the cooldown and disarms the skill shot, but kicks nothing,
    // scores nothing and leaves the T-REX bonus at 5,000,000.
    p.g.tilted = 1;
    p.g.skill_shot_armed = 1;
    p.g.BallSlot.y[0] = 150;
    p.r.bumper_contact(p.g, 0, 0xD1);
    EXPECT_EQ(p.g.bumper_cooldown, 4);
    EXPECT_EQ(p.g.skill_shot_armed, 0);
    EXPECT_EQ(p.g.bumper_kick, 0);
    EXPECT_EQ(p.score(), 0u);
    EXPECT_EQ(p.f.trex_bonus, 5000000u);
}

TEST(ZirawenBumperHook, ASharedFlashSlotLeavesNoLampLit) {
    Zirawen p;
    p.g.BallSlot.y[0] = 150;
    p.r.bumper_contact(p.g, 0, 0xD1);  // lamp 8 in slot 1
    p.g.BallSlot.y[0] = 300;
    p.g.BallSlot.x[0] = 100;
    p.r.bumper_contact(p.g, 0, 0xD1);  // the left slingshot takes slot 1
    // Taking over the flash slot turns the bumper's lamp 8 off.
    EXPECT_EQ(p.lamp(8), kUnlit);
    EXPECT_EQ(p.lamp(73), kLit);
    // The right slingshot takes the same flash slot in turn, so lamp 73 goes dark as lamp 74
    // lights.
    p.g.BallSlot.x[0] = 200;
    p.r.bumper_contact(p.g, 0, 0xD2);  // then the right one
    EXPECT_EQ(p.lamp(73), kUnlit);
    EXPECT_EQ(p.lamp(74), kLit);
}

}  // namespace
