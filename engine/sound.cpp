/*
 * Plays effects either as samples through the resident driver or as tone lists on the PC speaker.
 * The speaker lists are built at compile time into one packed array of timer divisors, each list
 * ended by FFFFh and found through a start index per effect. Each frame, main_loop_sound takes the
 * single queued request (held back by sound_gap, dropped by the table's sweep masks), advances
 * every running pitch sweep, then plays sound_now. play_sound_effect either leaves the sample
 * number for speaker_tick, or writes sample_rate into the sample's 96-byte record and starts it on
 * the next of four effect voices in turn.
 */
#include "engine/sound.h"

#include <algorithm>
#include <array>

#include "engine/driver.h"
#include "engine/game.h"

namespace engine {

namespace {

// Layout of a sample record in the sample block: the record size, and the offsets of the voice
// byte and the rate word that play_sound_effect writes.
constexpr uint16_t kRecordSize = 96;
constexpr uint16_t kRecordVoice = 0x33;
constexpr uint16_t kRecordRate = 0x45;
// Queued requests always play at this rate, and every sweep puts sample_rate back to it when it
// ends.
constexpr uint16_t kBaseRate = 11000;
constexpr int kDoubleSecondLowest = 5000;  // the double falling sweep's second rate at least

// ---- PC-speaker note lists: timer divisors (tone 1,193,182 / divisor Hz), FFFFh ends ----

// A list made from a line between two divisors, every second note raised by `wobble`.
struct NoteShape {
    // Number of notes, not counting the FFFFh end mark; for the fixed lists it must equal the size
    // of their array.
    uint16_t length;
    uint16_t from, to;
    uint16_t wobble;
};

// Effects 0, 1 and 4 are fixed; effect 5 is the tail of effect 3 (from its fourth note)
// and has no notes of its own here.
constexpr std::array<uint16_t, 10> kBumperNotes = {5000, 5500, 5000, 4700, 4500, 4400, 4350, 4325, 4310, 4305};
constexpr std::array<uint16_t, 5> kEffect1Notes = {120, 140, 160, 180, 200};
constexpr std::array<uint16_t, 4> kFlipperNotes = {8000, 9000, 8000, 9000};

constexpr std::array<NoteShape, sfx::kSpeakerLists> kShapes = {{
    {10, 0, 0, 0},           // 0 bumper (fixed)
    {5, 0, 0, 0},            // 1 (fixed)
    {66, 2000, 6000, 400},   // 2
    {24, 9000, 3000, 0},     // 3 hard wall hit; 5 is its tail
    {4, 0, 0, 0},            // 4 flipper (fixed)
    {21, 0, 0, 0},           // 5 ball served (tail of 3)
    {12, 6000, 1500, 0},     // 6 launch
    {64, 1200, 3000, 300},   // 7
    {84, 3000, 1000, 500},   // 8
    {44, 1500, 4500, 0},     // 9
    {12, 4000, 2500, 0},     // 10
    {33, 2500, 800, 200},    // 11 kick-out hole
    {28, 800, 2400, 150},    // 12
    {21, 1000, 6000, 800},   // 13 message scatter
    {28, 3000, 5000, 0},     // 14 message slide
    {26, 1800, 900, 100},    // 15
    {16, 2200, 3200, 0},     // 16
    {10, 5000, 3000, 0},     // 17
    {8, 1000, 1400, 0},      // 18
    {112, 1000, 8000, 600},  // 19
    {2, 3000, 3500, 0},      // 20
    {4, 2000, 2600, 0},      // 21
    {4, 2600, 2000, 0},      // 22
    {7, 1500, 3000, 0},      // 23
    {9, 4000, 1200, 0},      // 24
}};

// Effect 5 has no words of its own; it reuses the end of effect 3's list.
constexpr bool has_own_notes(size_t e) { return e != 5; }

// Each list with its own notes takes its notes plus one end mark, so effect 5 adds nothing.
constexpr size_t total_words() {
    size_t n = 0;
    for (size_t e = 0; e < kShapes.size(); ++e)
        if (has_own_notes(e)) n += kShapes[e].length + 1u;
    return n;
}

struct NoteLists {
    std::array<uint16_t, total_words()> words{};
    std::array<uint16_t, sfx::kSpeakerLists> start{};
};

// Returns the index just past the copied notes, where the end mark goes.
template <size_t N>
constexpr size_t copy_notes(NoteLists& l, size_t at, const std::array<uint16_t, N>& notes) {
    for (uint16_t v : notes) l.words[at++] = v;
    return at;
}

constexpr NoteLists build_note_lists() {
    NoteLists l;
    size_t at = 0;
    for (size_t e = 0; e < kShapes.size(); ++e) {
        if (!has_own_notes(e)) continue;
        l.start[e] = uint16_t(at);
        const NoteShape& s = kShapes[e];
        if (e == 0) {
            at = copy_notes(l, at, kBumperNotes);
        } else if (e == 1) {
            at = copy_notes(l, at, kEffect1Notes);
        } else if (e == 4) {
            at = copy_notes(l, at, kFlipperNotes);
        } else {
            // A straight line from `from` to `to` over length notes, with odd notes raised by
            // wobble. Division truncates toward zero: for effect 6 (12, 6000 to 1500), note 1 is
            // 6000 + (-4500 * 1 / 11) = 6000 - 409 = 5591, and note 11 is exactly 1500. The
            // length-1 guard avoids dividing by zero.
            for (int i = 0; i < s.length; ++i) {
                const int span = int(s.to) - int(s.from);
                const int v = int(s.from) + span * i / (s.length > 1 ? s.length - 1 : 1) + ((i & 1) ? s.wobble : 0);
                l.words[at++] = uint16_t(v);
            }
        }
        l.words[at++] = 0xFFFF;
    }
    // Effect 5 starts at effect 3's fourth note and shares its end mark, so it plays 24 - 3 = 21
    // notes, the length kShapes gives it.
    l.start[5] = uint16_t(l.start[3] + 3);
    return l;
}

constexpr NoteLists kNoteLists = build_note_lists();

// Counts the notes of a list up to its end mark, so it also measures effect 5's shared tail.
constexpr size_t list_length(size_t e) {
    size_t n = 0;
    while (kNoteLists.words[kNoteLists.start[e] + n] != 0xFFFF) ++n;
    return n;
}

constexpr bool lengths_as_given() {
    for (size_t e = 0; e < kShapes.size(); ++e)
        if (list_length(e) != kShapes[e].length) return false;
    return true;
}
// Fails the build if any list, including effect 5's tail, differs from its kShapes length.
static_assert(lengths_as_given(), "every speaker list has its given number of notes");

// Keeps the interrupt flag cleared for a scope and puts it back as it was.
class InterruptsOff {
public:
    // The flag is set again only if it was set on entry, so nested guards leave interrupts off
    // until the outermost one ends.
    explicit InterruptsOff(plat::Machine& m) : m_(m), was_on_(m.interrupts_enabled()) { m_.cli(); }
    ~InterruptsOff() {
        if (was_on_) m_.sti();
    }
    InterruptsOff(const InterruptsOff&) = delete;
    InterruptsOff& operator=(const InterruptsOff&) = delete;

private:
    plat::Machine& m_;
    bool was_on_;
};

// Bit s of the mask selects sweep place s; true when any selected sweep has a nonzero counter.
bool sweep_running(const Game& g, uint8_t mask) {
    for (int s = 0; s < 4; ++s)
        if ((mask >> s & 1) && g.pitch_sweep_counter[size_t(s)] != 0) return true;
    return false;
}

// The index comes from a SweepDef word field; callers use it only when that field is 0 or more.
uint16_t& word(Game& g, int8_t index) { return g.pitch_sweep_words[size_t(index)]; }

// Step 1 of the sound block: the queued request.
void queued_request(Game& g) {
    if (g.sound_request == sfx::kNone) return;
    const SweepSet& set = g.table.sweeps;
    // A request is dropped while any sweep in drop_all_while runs, or, when the table asks for it,
    // while sound_now is pending.
    bool drop = sweep_running(g, set.drop_all_while) || (set.drop_all_while_sound_now && g.sound_now != 0);
    // Flipper requests are also dropped while a sweep in drop_flipper_while runs.
    if (!drop && (g.sound_request & 0xFF) == sfx::kFlipper) drop = sweep_running(g, set.drop_flipper_while);
    if (!drop) {
        // While the gap counts down, the request stays queued for a later frame. A dropped request
        // is still cleared and still restarts the gap below.
        if (g.sound_gap != 0) {
            --g.sound_gap;
            return;
        }
        // The request plays at 11000 Hz, and the running sweep's rate is put back afterward so the
        // sweep goes on unchanged.
        const uint16_t rate = g.sample_rate;
        g.sample_rate = kBaseRate;
        play_sound_effect(g, g.sound_request);
        g.sample_rate = rate;
    }
    g.sound_gap = 4;  // 5, less the count of this frame
    g.sound_request = sfx::kNone;
}

// Step 2: one frame of every running sweep.
void run_sweeps(Game& g) {
    for (size_t s = 0; s < g.table.sweeps.sweep.size(); ++s) {
        const SweepDef& d = g.table.sweeps.sweep[s];
        uint8_t& c = g.pitch_sweep_counter[s];
        // A step of 0 marks an unused place; a counter of 0 means the sweep is idle.
        if (d.step == 0 || c == 0) continue;
        // The counter rises every frame, but the rate moves only when (counter & mask) == phase.
        // With mask 15 and phase 3 that is once every 16 frames; with mask 7 and phase 1, once
        // every 8.
        ++c;
        if ((c & d.mask) != d.phase) continue;
        // The step is added in 16-bit arithmetic, so a negative step lowers the rate.
        g.sample_rate = uint16_t(g.sample_rate + d.step);
        // The end is tested in the direction of the step: at or above it when rising, at or below
        // it when falling.
        const bool ended = d.step > 0 ? g.sample_rate >= d.end : g.sample_rate <= d.end;
        if (ended) {
            // On ending, the rate goes back to base and the sweep becomes idle. The final sample
            // plays once, and its word is cleared so a later end does not replay it.
            g.sample_rate = kBaseRate;
            c = 0;
            if (d.final >= 0 && word(g, d.final) != 0) {
                play_sound_effect(g, word(g, d.final));
                word(g, d.final) = 0;
            }
        } else if (g.driver_present) {
            if (d.replay >= 0) play_sound_effect(g, word(g, d.replay));
            if (d.replay2 >= 0) {
                // 22000 less the rate, but never below 5000 Hz: a sweep started from a
                // rate above 17000 would otherwise play at a negative (wrapped) rate.
                const uint16_t rate = g.sample_rate;
                g.sample_rate = uint16_t(std::max(kDoubleSecondLowest, 22000 - int(rate)));
                play_sound_effect(g, word(g, d.replay2));
                g.sample_rate = rate;
            }
        }
    }
}

}  // namespace

// Places not set here keep their SweepSet defaults; drop_all_while is not set by this function.
SweepSet two_pitch_sweeps(const SweepDef& rising, const SweepDef& falling) {
    SweepSet set;
    set.sweep[kRisingSweep] = rising;
    set.sweep[kFallingSweep] = falling;
    set.drop_flipper_while = 1 << kRisingSweep | 1 << kFallingSweep;
    return set;
}

SweepSet four_pitch_sweeps() {
    using namespace sweep_word;
    SweepSet set;
    // The fast rising sweep steps +2000 every 8 frames up to 26000. The slow sweep replays the
    // fast sweep's final word with a final word of its own.
    set.sweep[kRisingSweep] = rising_sweep(7, 1, 2000, 26000);
    set.sweep[kSlowRisingSweep] = slow_rising_sweep(15, 3, 1500, 17000, true);
    set.sweep[kFallingSweep] = falling_sweep(15, 3, -1000, 6000);
    // The double falling sweep replays two words each step: the first at sample_rate, the second
    // at the mirrored rate that run_sweeps computes.
    set.sweep[kDoubleFallingSweep] = {15, 3, -1000, 5000, kDoubleFirst, kDoubleSecond, -1};
    // While the fast rising or double falling sweep runs, every queued request is dropped; while
    // the falling sweep runs, only flipper requests are.
    set.drop_all_while = 1 << kRisingSweep | 1 << kDoubleFallingSweep;
    set.drop_flipper_while = 1 << kFallingSweep;
    return set;
}

void play_sound_effect(Game& g, uint16_t effect) {
    // The guard is made before the first return, so interrupts are restored on every path out.
    InterruptsOff guard(g.m);
    if (!g.sound_effects_on) return;
    const uint8_t sample = uint8_t(effect);
    if (!g.driver_present) {
        // Without the driver, only the sample byte is passed on; the stereo position is ignored.
        g.speaker_request = sample;
        g.sounds_played.push_back(sample);
        return;
    }
    // With no sample block, nothing plays and nothing is recorded in sounds_played.
    if (g.sample_bank.seg == 0) return;
    g.sounds_played.push_back(sample);
    // Voice slots are used in the order 0, 1, 2, 3, 0, and so on; the slot advances before each
    // play.
    g.effect_voice_slot = uint16_t(g.effect_voice_slot + 1);
    if (g.effect_voice_slot >= 4) g.effect_voice_slot = 0;
    uint8_t& slot_voice = g.EffectVoices[g.effect_voice_slot];

    // The record lies at the bank offset plus 96 times the sample number, in 16-bit offset
    // arithmetic: sample 11 is at +1056.
    const plat::FarPtr record(g.sample_bank.seg, uint16_t(g.sample_bank.off + kRecordSize * sample));
    // The rate is written before the play call, so the sample starts at the current sample_rate.
    g.m.wr16(record + kRecordRate, g.sample_rate);
    // FFh in a voice slot means nothing is recorded there; otherwise the slot's previous voice is
    // stopped before it is reused.
    if (slot_voice != 0xFF) {
        driver_stop_voice(g, slot_voice);
        g.m.wr8(record + kRecordVoice, 0xFF);
    }
    const uint8_t voice = driver_play_sample(g, record);
    slot_voice = voice;
    g.m.wr8(record + kRecordVoice, voice);

    // A position of 0 comes from ball 0's x divided by 20, capped at 15: x = 250 gives 12, and x =
    // 320 gives 16, which becomes 15.
    unsigned position = effect >> 12;
    if (position == 0) position = uint16_t(g.BallSlot.x[0]) / 20u;
    if (position > 15) position = 15;
    driver_stereo(g, voice, uint8_t(position));
}

// Fixed order each frame: the queued request, then the sweeps, then the immediate sound.
void main_loop_sound(Game& g) {
    queued_request(g);
    run_sweeps(g);
    if (g.sound_now != 0) {
        play_sound_effect(g, g.sound_now);
        g.sound_now = 0;
    }
}

// Only the words that this place's definition uses are set. For the double falling sweep,
// final_sample fills its second replay word. The counter is incremented before it is tested, so
// with counter 1, mask 7 and phase 1 the first step comes when it reaches 9, eight frames later.
void start_sweep(Game& g, SweepPlace place, uint16_t rate, uint16_t replay, uint16_t final_sample, uint8_t counter) {
    const SweepDef& d = g.table.sweeps.sweep[place];
    g.sample_rate = rate;
    if (d.replay >= 0) word(g, d.replay) = replay;
    if (d.replay2 >= 0) word(g, d.replay2) = final_sample;
    if (d.final >= 0) word(g, d.final) = final_sample;
    g.pitch_sweep_counter[place] = counter;
}

const uint16_t* speaker_note_list(uint8_t effect) {
    // Effects without a list give null.
    if (effect >= sfx::kSpeakerLists) return nullptr;
    return &kNoteLists.words[kNoteLists.start[effect]];
}

void speaker_tick(Game& g) {
    if (g.driver_present) return;
    // A new request is taken only when the speaker is idle. A request arriving during a list waits
    // in speaker_request, and a later one overwrites it.
    if (!g.speaker_playing) {
        if (g.speaker_request == sfx::kNone) return;
        const uint16_t effect = g.speaker_request;
        g.speaker_request = sfx::kNone;
        if (effect >= sfx::kSpeakerLists) return;  // no list for that number: stays silent
        g.speaker_note = kNoteLists.start[effect];
        g.speaker_playing = 1;
    }
    // The note is an index into the lists, so any value of it is safe: past the lists reads
    // as the end mark.
    const uint16_t divisor = g.speaker_note < kNoteLists.words.size() ? kNoteLists.words[g.speaker_note] : 0xFFFF;
    if (divisor == 0xFFFF) {
        // Clearing bits 0 and 1 of port 61h stops the timer 2 gate and the speaker output.
        g.m.out8(0x61, uint8_t(g.m.in8(0x61) & ~0x03));
        g.speaker_playing = 0;
        return;
    }
    // One note per tick; the index moves on before the tone is programmed.
    ++g.speaker_note;
    g.m.out8(0x43, 0xB6);  // channel 2, low then high byte, mode 3
    // Low byte then high byte, as mode B6h requires; divisor 5000 gives about 1193182 / 5000,
    // roughly 238 Hz.
    g.m.out8(0x42, uint8_t(divisor));
    g.m.out8(0x42, uint8_t(divisor >> 8));
    // Setting bits 0 and 1 of port 61h connects timer 2 to the speaker.
    g.m.out8(0x61, uint8_t(g.m.in8(0x61) | 0x03));
}

}  // namespace engine
