// The label check of the table data compiler: each painted label's contrast against what
// lies under it, and the per-table list of labels still allowed to fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tabledata/shared_fonts.h"
#include "tools/tablec/model.h"

namespace {

// A black floor with black (20h), white (21h) and mid-grey (22h: sRGB 128) entries.
const char* kBase = R"(table plombar
ramp 00h-97h 0 0 0 255 255 255
colour 20h 0 0 0
colour 21h 255 255 255
colour 22h 128 128 128
colour 23h 8 8 8
rect decor 20h 0,0 320,400
)";

std::vector<tablec::LabelContrast> labels(const std::string& extra) {
    const std::string lamps = extra.find("lamps ") == std::string::npos ? "lamps 0\n" : "";
    const tablec::Source s = tablec::parse_source_text(std::string(kBase) + extra + lamps, "t.tbl");
    return tablec::label_contrasts(s, tablec::compile(s, shared_fonts()), shared_fonts());
}

constexpr double kGreyOnBlack = (0.21586 + 0.05) / 0.05;  // sRGB 128 against black

TEST(LabelCheck, MeasuresEachTextAgainstWhatLiesUnderIt) {
    // The contrast of what shows of a text, and the share of its worst letter that does not show.
    struct Case {
        const char* lines;
        double ratio, hidden;
    } cases[] = {
        {"text decor 21h small 50,50 \"WHITE\"\n", 21.0, 0},
        {"text decor 22h large 50,50 \"GREY\" s2\n", kGreyOnBlack, 0},
        {"text decor 23h small 50,50 \"DIM\"\n", 1.05, 1},
        // On a white plate drawn before it, the grey text is measured against the plate.
        {"rect decor 21h 40,40 60,20\ntext decor 22h small 50,50 \"PLATE\"\n", 1.05 / (0.21586 + 0.05), 0},
        // Half hidden by a later shape: what shows of it is measured against its own ground,
        // and the letters under the shape do not show at all.
        {"text decor 21h small 50,50 \"HALF\"\nrect decor 22h 50,50 8,10\n", 21.0, 1},
        // Wholly hidden by a later shape, or off the picture: invisible.
        {"text decor 21h small 50,50 \"GONE\"\nrect decor 22h 40,40 60,20\n", 1.0, 1},
        {"text decor 21h small 400,50 \"AWAY\"\n", 1.0, 1},
    };
    for (const Case& c : cases) {
        const auto l = labels(c.lines);
        ASSERT_EQ(l.size(), 1u) << c.lines;
        EXPECT_NEAR(l[0].ratio, c.ratio, 0.01) << c.lines;
        EXPECT_NEAR(l[0].hidden, c.hidden, 0.01) << c.lines;
        EXPECT_EQ(l[0].where, "t.tbl:" + std::to_string(8 + (c.lines[0] == 'r'))) << c.lines;
    }
}

TEST(LabelCheck, ALetterShowsWhereNothingHidesItAndItStandsOffTheGroundAtAndBesideIt) {
    // "IL" in white on black at 50,50: the I takes columns 50-52, the L (seven points)
    // columns 55-57, its foot on row 54.
    struct Case {
        const char* lines;
        double hidden;
        char letter;
    } cases[] = {
        {"text decor 21h small 50,50 \"IL\"\n", 0, 0},
        // A later shape over one point of the L.
        {"text decor 21h small 50,50 \"IL\"\nrect decor 22h 57,54 1,1\n", 1 / 7.0, 'L'},
        // A lamp insert over the L.
        {"lampstyle s unlit 22h lit 21h\nlamps 1\ntext decor 21h small 50,50 \"IL\"\nlamp 1 s rect 54,48 8,10\n", 1, 'L'},
        // The L's foot runs onto a white shape drawn before it: the point on it and the
        // point beside it are lost in it.
        {"rect decor 21h 57,54 8,8\ntext decor 21h small 50,50 \"IL\"\n", 2 / 7.0, 'L'},
        // A white shape touching the L's foot takes the point beside it.
        {"rect decor 21h 58,54 8,8\ntext decor 21h small 50,50 \"IL\"\n", 1 / 7.0, 'L'},
        // A grey one stands off the white letter.
        {"rect decor 22h 58,54 8,8\ntext decor 21h small 50,50 \"IL\"\n", 0, 0},
        // Cut by the picture's edge: the L's foot reaches column 320.
        {"text decor 21h small 313,50 \"IL\"\n", 1 / 7.0, 'L'},
        // A title's shadow is not ground the face is lost in.
        {"text decor 22h small 51,51 \"IL\"\ntext decor 21h small 50,50 \"IL\"\n", 0, 0},
    };
    for (const Case& c : cases) {
        const auto l = labels(c.lines);
        ASSERT_EQ(l.size(), 1u) << c.lines;
        EXPECT_NEAR(l[0].hidden, c.hidden, 0.001) << c.lines;
        EXPECT_EQ(l[0].letter, c.letter) << c.lines;
    }
}

TEST(LabelCheck, ATitlesShadowIsNoLabelAndTheFaceIsMeasuredAgainstTheGroundUnderBoth) {
    // A white face over a grey shadow on black: only the face counts, against black.
    auto l = labels("text decor 22h large 101,101 \"TITLE\" s2 centre\ntext decor 21h large 100,100 \"TITLE\" s2 centre\n");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_NEAR(l[0].ratio, 21.0, 0.01);
    EXPECT_EQ(l[0].where, "t.tbl:9");
    // A dark shadow does not lift a black face off a black floor.
    l = labels("text decor 21h large 101,101 \"TITLE\" s2 centre\ntext decor 23h large 100,100 \"TITLE\" s2 centre\n");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_LT(l[0].ratio, 1.1);
    // The same word further away, or a different word, is a label of its own.
    EXPECT_EQ(labels("text decor 21h small 50,50 \"O\"\ntext decor 21h small 50,58 \"O\"\n").size(), 2u);
    EXPECT_EQ(labels("text decor 21h small 50,50 \"ON\"\ntext decor 21h small 51,51 \"OFF\"\n").size(), 2u);
}

TEST(LabelCheck, LampLabelsAreMeasuredOnTheirInsertInEachLook) {
    // The unlit label is black on a black insert, the lit one black on white.
    auto l = labels("lampstyle s unlit 20h lit 21h label 20h 20h\nlamps 1\nlamp 1 s rect 100,100 24,12 label 1X\n");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].lamp, 1);
    EXPECT_NEAR(l[0].ratio, 1.0, 0.01);
    EXPECT_EQ(l[0].looks, "unlit 1.00:1, lit 21.00:1");
    // Without label colours a lamp label is not drawn and not measured.
    EXPECT_TRUE(labels("lampstyle s unlit 20h lit 21h\nlamps 1\nlamp 1 s rect 100,100 24,12 label 1X\n").empty());
}

class LabelList : public testing::Test {
protected:
    // One file per test: ctest runs the tests of this fixture side by side.
    std::string allow = testing::TempDir() + "labels_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".allow";
    void TearDown() override { std::filesystem::remove(allow); }
    tablec::LabelReport check(const std::string& list) {
        std::ofstream(allow) << list;
        return tablec::check_labels(labels("text decor 23h small 50,50 \"DIM\"\ntext decor 21h small 50,80 \"BRIGHT\"\n"), allow);
    }
    static bool says(const tablec::LabelReport& r, const std::string& what) {
        for (const std::string& l : r.lines)
            if (l.find(what) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LabelList, AFailingLabelFailsTheCheckUnlessListed) {
    std::filesystem::remove(allow);
    tablec::LabelReport r = tablec::check_labels(labels("text decor 23h small 50,50 \"DIM\"\n"), allow);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(says(r, "t.tbl:8: label \"DIM\" at 50,50: contrast 1.05:1, under 2:1; 100% of its \"D\" does not show"));
    // Standing off its ground well, but with a letter more than a little covered.
    r = tablec::check_labels(labels("text decor 21h small 50,50 \"IL\"\nrect decor 22h 57,54 1,1\n"), allow);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(says(r, "t.tbl:8: label \"IL\" at 50,50: 14% of its \"L\" does not show"));
    r = check("# still too dark\n\"DIM\"   # 1.05:1\n");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(says(r, "\"DIM\" at 50,50: contrast 1.05:1, under 2:1; 100% of its \"D\" does not show (in the list)"));
    EXPECT_TRUE(says(r, "2 labels, 1 failing (1 of them in the list)"));
}

TEST_F(LabelList, AListedLabelThatPassesOrIsGoneOrAMalformedLineFailsTheCheck) {
    struct Case {
        const char* list;
        const char* expected;
    } cases[] = {
        {"\"DIM\"\n\"BRIGHT\"\n", ":2: \"BRIGHT\" passes now (21.00:1): remove it from the list"},
        {"\"DIM\"\n\"MOVED\"\n", ":2: \"MOVED\" is no label of the table: remove it from the list"},
        {"\"DIM\"\nDIM\n", ":2: not a \"LABEL\" line"},
        {"\"DIM\" extra\n", ":1: not a \"LABEL\" line"},
    };
    for (const Case& c : cases) {
        const tablec::LabelReport r = check(c.list);
        EXPECT_FALSE(r.ok) << c.list;
        EXPECT_TRUE(says(r, c.expected)) << c.list;
    }
}

}  // namespace
