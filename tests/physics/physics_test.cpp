// The physics step: moves, the outline test, contact directions, the wall response in its
// table forms, bumper hooks and ball-to-ball contacts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics.h"
#include "fixture.h"
#include "tables/braskett/braskett.h"
#include "tables/grellin/grellin.h"
#include "tables/heskett/heskett.h"
#include "tables/murrel/murrel.h"
#include "tables/plombar/plombar.h"
#include "tables/quorvel/quorvel.h"
#include "tables/zirawen/zirawen.h"

namespace {

using engine::physics_step;
using rztest::PhysicsRun;

constexpr uint8_t kWall = 0xE0;  // a wall colour of every second-series table

TEST(BallMove, WholePointsAreCappedAndTheRemainderClamped) {
    struct Case {
        const engine::TableDef& def;
        int vx, vy;
        int dx, dy;           // points moved per step
        int last_fx, last_fy; // remainders after the fifth step
    };
    const Case cases[] = {
        {tables::plombar::definition(), 1000, 0, 4, 0, 1488, 0},  // 2000 - 4 * 128
        {tables::grellin::definition(), 1000, 0, 5, 0, 1360, 0},  // 2000 - 5 * 128
        {tables::plombar::definition(), 0, 1000, 0, 5, 0, 1360},
        {tables::braskett::definition(), 0, -1000, 0, -4, 0, -1488},
        {tables::plombar::definition(), -100, 100, 0, 0, -500 + 3 * 128, 500 - 3 * 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.def.name << " " << c.vx << "," << c.vy);
        PhysicsRun r(c.def);
        r.ball(0, 100, 100, c.vx, c.vy);
        physics_step(*r.g);
        if (c.dx || c.dy) {
            EXPECT_EQ(r.g->BallSlot.x[0], 100 + c.dx);
            EXPECT_EQ(r.g->BallSlot.y[0], 100 + c.dy);
        } else {  // -100 and 100 move nothing in the first step, the remainder keeps them
            EXPECT_EQ(r.g->BallSlot.x[0], 100);
            EXPECT_EQ(r.g->BallSlot.x_fraction[0], -100);
            EXPECT_EQ(r.g->BallSlot.y_fraction[0], 100);
        }
        for (int i = 0; i < 4; ++i) physics_step(*r.g);
        EXPECT_EQ(r.g->BallSlot.x_fraction[0], c.last_fx);
        EXPECT_EQ(r.g->BallSlot.y_fraction[0], c.last_fy);
    }
}

TEST(BallMove, EdgesOfTheTable) {
    {  // above row 1: row 3 at rest
        PhysicsRun r(tables::plombar::definition());
        r.ball(0, 100, 2, 0, -300);
        physics_step(*r.g);
        EXPECT_EQ(r.g->BallSlot.y[0], 3);
        EXPECT_EQ(r.g->BallSlot.vy[0], 0);
    }
    struct Case {
        const engine::TableDef& def;
        int x, vx, expected;
    };
    const Case cases[] = {
        {tables::plombar::definition(), 2, -300, 1},
        {tables::heskett::definition(), 2, -300, 0},
        {tables::quorvel::definition(), 302, 300, 304},
        {tables::plombar::definition(), 302, 300, 304},
        {tables::plombar::definition(), 303, 300, 305},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.def.name << " " << c.x);
        PhysicsRun r(c.def);
        r.ball(0, c.x, 100, c.vx, 0);
        physics_step(*r.g);
        EXPECT_EQ(r.g->BallSlot.x[0], c.expected);
    }
}

TEST(ContactDirection, FromTheRecordedPoints) {
    struct Case {
        std::vector<uint8_t> points;
        int direction, opposite;
    };
    const Case cases[] = {
        {{40, 39, 38, 37, 36, 35, 34, 33}, 36, 11},
        {{48, 47, 46, 3, 2, 1}, 48, 23},  // over the seam
        {{48, 1}, 48, 23},
        {{45, 5}, 1, 24},                 // both sides of the seam without 1 and 48
        // More than half the outline as one arc (a ball deep in an inner corner): its middle.
        {{31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3}, 17, 40},
        {{44, 43, 42, 41, 40, 16, 15, 14, 13}, 4, 27},  // a gap wider than the one across the seam
        {{12}, 12, 35},
        {{30, 26}, 28, 3},
    };
    PhysicsRun r(tables::plombar::definition());
    for (const Case& c : cases) {
        r.g->contact_count = uint16_t(c.points.size());
        std::copy(c.points.begin(), c.points.end(), r.g->contact_list.begin());
        engine::contact_direction(*r.g);
        EXPECT_EQ(r.g->contact_direction, c.direction) << c.points.size();
        EXPECT_EQ(r.g->opposite_direction, c.opposite) << c.points.size();
    }
}

TEST(WallResponse, ABallDeepInAnInnerCornerIsPushedOutOfIt) {
    // A ceiling over rows 0-99 meets a wall over columns 0-99; the ball is put 5 rows into
    // the ceiling and 3 columns into the wall, as a capped move up a lane can put it.
    PhysicsRun r(tables::plombar::definition());
    for (int y = 0; y < 100; ++y) r.paint_row(y, 0, 319, kWall);
    for (int y = 100; y < 200; ++y) r.paint_row(y, 0, 99, kWall);
    r.ball(0, 97, 95, 0, 0);
    physics_step(*r.g);
    const engine::BallSlotBlock& b = r.g->BallSlot;
    EXPECT_GE(b.x[0], 97);
    EXPECT_GE(b.y[0], 95);
    EXPECT_EQ(r.g->pass_limit_steps, 0u);
}

TEST(WallResponse, WorkedBounces) {
    struct Case {
        int vx, vy, level;
        bool floor;  // a floor under the ball, or a wall right of it
        int x, y, direction, new_vx, new_vy;
    };
    const Case cases[] = {
        {0, 400, 0, true, 100, 102, 36, 22, -70},
        {0, 400, 1, true, 100, 102, 36, 19, 0},   // divisors 17 + 3 on the upper level
        {300, 0, 0, false, 101, 100, 48, -51, -41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << "," << c.vy << " level " << c.level);
        PhysicsRun r(tables::plombar::definition());
        const uint8_t colour = c.level ? 0xA3 : kWall;
        // The ball moves 3 rows (400 / 128) or 2 columns (300 / 128) before the test.
        if (c.floor) r.paint_row(103 + 13, 0, 319, colour);
        else r.paint_column(102 + 14, 0, 399, colour);
        r.ball(0, 100, 100, c.vx, c.vy, c.level);
        physics_step(*r.g);
        const engine::BallSlotBlock& b = r.g->BallSlot;
        EXPECT_EQ(r.g->contact_direction, c.direction);
        EXPECT_EQ(b.x[0], c.x);
        EXPECT_EQ(b.y[0], c.y);
        EXPECT_EQ(b.vx[0], c.new_vx);
        EXPECT_EQ(b.vy[0], c.new_vy);
    }
}

TEST(WallResponse, OnlyTheFirstBounceOfAStepChangesAVelocity) {
    PhysicsRun r(tables::plombar::definition());
    r.paint_row(116, 0, 319, kWall);
    r.paint_row(117, 0, 319, kWall);
    r.ball(0, 100, 101, 0, 400);  // moves to 104: two rows in the floor
    physics_step(*r.g);
    EXPECT_EQ(r.g->BallSlot.y[0], 102);
    EXPECT_EQ(r.g->BallSlot.vy[0], -70);
}

TEST(WallResponse, ZeroAndHugeValuesFromTheTuningEntryAreDefined) {
    PhysicsRun r(tables::plombar::definition());
    r.g->TuningParams[0] = r.g->TuningParams[1] = 0;  // the entry accepts 00: counts as 1
    r.paint_row(116, 0, 319, kWall);
    r.ball(0, 100, 100, 0, 400);
    physics_step(*r.g);
    EXPECT_EQ(r.g->BallSlot.vx[0], 19 * 20);
    EXPECT_EQ(r.g->BallSlot.vy[0], 400 - 400 * 20);

    // A quotient that does not fit 16 bits saturates.
    r.ball(0, 100, 100, 30000, 30000);
    r.g->first_bounce_done = 0;
    r.g->contact_list[0] = 43;
    r.g->contact_count = 1;
    const engine::Correction c = engine::wall_response(*r.g, 0);
    EXPECT_EQ(c.ux, -32768);
    EXPECT_EQ(c.uy, -32768);
}

TEST(TestLimit, BallsAtTheLimitAreMovedButNotTested) {
    for (auto* def_of : {tables::plombar::definition, tables::zirawen::definition, tables::grellin::definition}) {
        const engine::TableDef& def = def_of();
        for (int y : {def.physics.test_limit - 1, int(def.physics.test_limit)}) {
            SCOPED_TRACE(testing::Message() << def.name << " row " << y);
            PhysicsRun r(def);
            r.paint_row(y + 13, 0, 319, def.physics.wall_hi);
            r.ball(0, 100, y, 0, 0);
            physics_step(*r.g);
            EXPECT_EQ(r.g->BallSlot.y[0], y < def.physics.test_limit ? y - 1 : y);
        }
    }
}

TEST(HardHit, OnlyNineRecordedPointsGiveTheSound) {
    struct Case {
        const engine::TableDef& def;
        int extra_points;  // beside the eight entries of the top row
        uint16_t pending;
        uint16_t expected;
    };
    const Case cases[] = {
        {tables::plombar::definition(), 0, 0xFFFF, 0xFFFF},
        {tables::plombar::definition(), 1, 0xFFFF, 3},
        {tables::plombar::definition(), 2, 0xFFFF, 0xFFFF},
        {tables::plombar::definition(), 1, 7, 7},         // a request is pending
        {tables::quorvel::definition(), 1, 0xFFFF, 0xFFFF},  // no hard-hit sound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.def.name << " +" << c.extra_points);
        PhysicsRun r(c.def);
        const uint8_t colour = c.def.physics.wall_hi;
        // vy -600 moves the ball 4 rows up, to 96: the ceiling touches points 9-16.
        r.paint_row(96, 104, 110, colour);
        if (c.extra_points >= 1) r.paint(111, 97, colour);  // point 8
        if (c.extra_points >= 2) r.paint(103, 97, colour);  // point 17
        r.g->sound_request = c.pending;
        r.ball(0, 100, 100, 0, -600);
        physics_step(*r.g);
        EXPECT_EQ(r.g->sound_request, c.expected);
    }
}

TEST(BumperHook, PlombarBumpersSlingshotsAndKickers) {
    struct Case {
        int y;
        uint8_t colour;
        bool tilted;
        int vx, vy;
        uint32_t score;
        uint16_t sound;
    };
    const Case cases[] = {
        {100, 0xD1, false, -305, 5, 10000, 0},   // pop bumper: kick 5 along direction 1
        {250, 0xD0, false, -305, 5, 5000, 0},    // slingshot
        {365, 0xD0, false, -183, 3, 0, 0xFFFF},  // the kicker at the bottom: kick 3
        {100, 0xD0, true, 0, 0, 0, 0xFFFF},      // tilted: a wall (a reflection)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << (c.tilted ? " tilted" : ""));
        PhysicsRun r(tables::plombar::definition());
        engine::Game& g = *r.g;
        g.tilted = c.tilted;
        g.skill_shot_armed = 1;
        r.paint(100 + 14, c.y + 6, c.colour);  // point 1 alone
        r.ball(0, 100, c.y, 0, 0);
        physics_step(g);
        EXPECT_EQ(g.contact_direction, 1);
        EXPECT_EQ(g.BallSlot.x[0], 99);
        EXPECT_EQ(g.BallSlot.vx[0], c.vx);
        EXPECT_EQ(g.BallSlot.vy[0], c.vy);
        EXPECT_EQ(g.PlayerState.score(), c.score);
        EXPECT_EQ(g.sound_request, c.sound);
        EXPECT_EQ(g.bumper_cooldown, 4);
        EXPECT_EQ(g.skill_shot_armed, 0);
        EXPECT_EQ(g.bumper_kick, 0);
        EXPECT_EQ(g.score_changed, c.score ? 1 : 0);
        if (c.y == 100 && !c.tilted) {
            EXPECT_EQ(g.PlayerState.lamp_list()[28], 1);
            EXPECT_EQ(g.LampFlashSlots[1].lamp, 28);
            EXPECT_EQ(g.LampFlashSlots[1].count, 4);
        }
        // The cooldown keeps the hook from running again.
        g.BallSlot.x[0] = 100;
        g.BallSlot.vx[0] = 0;
        physics_step(g);
        EXPECT_EQ(g.PlayerState.score(), c.score);
    }
}

// Rules that count the hook's calls (and set the cooldown as the hooks do).
struct CountingRules : engine::TableRules {
    static inline int calls = 0;
    void bumper_contact(engine::Game& g, int, uint8_t) override {
        ++calls;
        g.bumper_cooldown = 2;
    }
};

engine::TableDef counting(const engine::TableDef& def) {
    engine::TableDef d = def;
    d.make_rules = [] { return std::unique_ptr<engine::TableRules>(std::make_unique<CountingRules>()); };
    return d;
}

TEST(BumperHook, TableFormsOfTheColourBands) {
    struct Case {
        const char* what;
        engine::TableDef def;
        int x, y;
        uint8_t colour;
        uint8_t cooldown;
        uint8_t wall_bottom;  // 0: the table's
        int calls;
        bool wall;
        uint16_t sound;
    };
    const engine::TableDef braskett = counting(tables::braskett::definition());
    const engine::TableDef quorvel = counting(tables::quorvel::definition());
    const engine::TableDef heskett = counting(tables::heskett::definition());
    const Case cases[] = {
        // The hooked point is no contact; the hook's cooldown makes the other points walls.
        {"braskett bumper in the area", braskett, 100, 100, 0xCF, 0, 0, 1, true, 0xFFFF},
        {"braskett bumper outside", braskett, 270, 100, 0xD0, 0, 0, 0, false, 0xFFFF},
        {"braskett bumper resting", braskett, 100, 100, 0xCF, 1, 0, 0, true, 0xFFFF},
        {"braskett D1h", braskett, 100, 100, 0xD1, 0, 0, 0, false, 0xFFFF},
        {"braskett wall", braskett, 100, 100, 0xD3, 0, 0, 0, true, 0xFFFF},
        {"quorvel target", quorvel, 100, 100, 0xEB, 0, 0, 1, true, 0xFFFF},
        {"quorvel target opened", quorvel, 100, 100, 0xEB, 0, 0xFF, 0, false, 0xFFFF},
        {"quorvel wall", quorvel, 100, 100, 0xF0, 0, 0, 0, true, 0xFFFF},
        // Opened thresholds: a destroyed ball falls through every wall, only flipper lines stop it.
        {"quorvel wall opened", quorvel, 100, 100, 0xF0, 0, 0xFF, 0, false, 0xFFFF},
        {"quorvel last wall opened", quorvel, 100, 100, 0xFE, 0, 0xFF, 0, false, 0xFFFF},
        {"quorvel flipper line opened", quorvel, 100, 100, 0xFF, 0, 0xFF, 0, true, 0xFFFF},
        {"heskett bumper", heskett, 100, 100, 0xD2, 0, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingRules::calls = 0;
        PhysicsRun r(c.def);
        if (c.wall_bottom) r.g->wall_colour_bottom = c.wall_bottom;
        r.g->bumper_cooldown = c.cooldown;
        r.paint_row(c.y + 13, 0, 319, c.colour);
        r.ball(0, c.x, c.y, 0, 0);
        physics_step(*r.g);
        EXPECT_EQ(CountingRules::calls, c.calls);
        EXPECT_EQ(r.g->BallSlot.y[0], c.wall ? c.y - 1 : c.y);
        EXPECT_EQ(r.g->sound_request, c.sound);
    }
}

TEST(WallResponse, FlipperKicksAndTheirTableForms) {
    struct Case {
        const char* what;
        const engine::TableDef& def;
        int x, y, direction, moving;
        int new_x, new_y, vx, vy;
        uint16_t window;
    };
    using namespace tables;
    const Case cases[] = {
        // A ball on the rising left flipper at angle 8: lifted a row, kicked by 2 * (4, 46).
        {"plombar lower", plombar::definition(), 100, 330, 36, 1, 100, 329, 8, -92, 0},
        {"plombar lower right", plombar::definition(), 180, 330, 36, 2, 180, 329, -8, -92, 0},
        // A side contact with a rising flipper: lifted and kicked sideways, no push-out.
        {"plombar side", plombar::definition(), 100, 330, 2, 1, 100, 329, -70, -64, 0},
        {"plombar side left", plombar::definition(), 100, 330, 20, 1, 100, 329, 56, -70, 0},
        // The upper flipper (right angle 5): pushed out, then y + 1, x - 1 and the upper kick.
        {"plombar upper", plombar::definition(), 160, 140, 36, 2, 159, 140, -276, -252, 0},
        {"plombar upper side", plombar::definition(), 160, 140, 2, 2, 158, 141, -276, -252, 0},
        {"quorvel upper left", quorvel::definition(), 120, 140, 36, 1, 121, 140, 276, -252, 400},
        {"quorvel upper right", quorvel::definition(), 150, 140, 36, 2, 149, 140, -276, -252, 0},
        {"zirawen lower kick at any y", zirawen::definition(), 150, 140, 36, 2, 150, 139, -8, -294, 0},
        {"grellin side kick at any y", grellin::definition(), 100, 140, 2, 1, 100, 139, -70, -128, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsRun r(c.def);
        engine::Game& g = *r.g;
        g.flipper_angle[0] = 8;
        g.flipper_angle[1] = c.def.name == std::string("plombar") && c.y < 310 ? 5 : 8;
        if (c.def.name != std::string("plombar")) g.flipper_angle[0] = g.flipper_angle[1] = 5;
        r.ball(0, c.x, c.y, 0, 50);
        g.contact_list[0] = uint8_t(c.direction);
        g.contact_count = 1;
        g.moving_flipper_contact = uint8_t(c.moving);
        engine::wall_response(g, 0);
        EXPECT_EQ(g.BallSlot.x[0], c.new_x);
        EXPECT_EQ(g.BallSlot.y[0], c.new_y);
        EXPECT_EQ(g.BallSlot.vx[0], c.vx);
        EXPECT_EQ(g.BallSlot.vy[0], c.vy);
        EXPECT_EQ(g.upper_kick_window, c.window);
    }
}

TEST(WallResponse, NudgePush) {
    for (int slot : {0, 2}) {
        for (auto* def_of : {tables::plombar::definition, tables::murrel::definition}) {
            const engine::TableDef& def = def_of();
            SCOPED_TRACE(testing::Message() << def.name << " slot " << slot);
            PhysicsRun r(def);
            engine::Game& g = *r.g;
            g.nudge_timer = 5;
            g.KeyState.left_nudge = 1;
            r.paint_row(116, 0, 319, def.physics.wall_hi);
            r.ball(slot, 100, 100, 0, 400);
            physics_step(g);
            const bool pushed = !(slot == 2 && def.physics.no_nudge_slot == 2);
            EXPECT_EQ(g.BallSlot.vx[slot], 22 + (pushed ? 20 : 0));
            EXPECT_EQ(g.BallSlot.vy[slot], -70 - (pushed ? 40 : 0));
        }
    }
}

TEST(BallBall, TouchingBallsExchangeTheirCorrections) {
    struct Case {
        const engine::TableDef& def;
        int upper_vx, upper_vy, lower_vx, lower_vy;
        uint16_t sound;
    };
    const Case cases[] = {
        // upper (2, -57) from its reflection with divisors 35; the lower ball's is 0
        {tables::plombar::definition(), 2, 43, -2, 57, 0xFFFF},
        {tables::murrel::definition(), 1, 56, -1, 44, 0x0C},  // divisors 45
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.def.name);
        PhysicsRun r(c.def);
        engine::Game& g = *r.g;
        r.ball(0, 100, 100, 0, 100);  // its bottom row is the top row of ball 1
        r.ball(1, 100, 113, 0, 0);
        physics_step(g);
        EXPECT_EQ(g.contact_count, 1);
        EXPECT_EQ(g.BallSlot.y[0], 99);
        EXPECT_EQ(g.BallSlot.y[1], 114);
        EXPECT_EQ(g.BallSlot.vx[0], c.upper_vx);
        EXPECT_EQ(g.BallSlot.vy[0], c.upper_vy);
        EXPECT_EQ(g.BallSlot.vx[1], c.lower_vx);
        EXPECT_EQ(g.BallSlot.vy[1], c.lower_vy);
        EXPECT_EQ(g.sound_request, c.sound);
        EXPECT_EQ(g.TuningParams[0], c.def.tuning[0]);
        EXPECT_EQ(g.TuningParams[1], c.def.tuning[1]);
    }
}

TEST(BallBall, OnlyNearBallsOnOneLevelAreTested) {
    struct Case {
        int dx, dy, level;
        bool tested;
    };
    const Case cases[] = {{15, 14, 0, true}, {16, 0, 0, false}, {0, 15, 0, false}, {0, 13, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " level " << c.level);
        PhysicsRun r(tables::murrel::definition());  // it requests sound 0Ch for a tested pair
        r.ball(0, 100, 100, 0, 0);
        r.ball(2, 100 + c.dx, 100 + c.dy, 0, 0, c.level);
        physics_step(*r.g);
        EXPECT_EQ(r.g->sound_request, c.tested ? 0x0C : 0xFFFF);
        EXPECT_EQ(r.g->BallSlot.vy[2], 0);
    }
}

}  // namespace
