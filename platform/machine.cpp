#include "platform/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio.h"

namespace plat {

namespace {
// Offsets inside addr::kBiosCodeSeg where register_bios_code places the timer, keyboard and
// do-nothing handlers, and where init_fresh_memory points the vectors.
constexpr uint16_t kBiosTimerOff = 0xFEA5;
constexpr uint16_t kBiosKeyboardOff = 0xE987;
constexpr uint16_t kBiosIretOff = 0xFF53;
// Segment from which register_code hands out addresses, 16 bytes apart, when it is given a null
// address.
constexpr uint16_t kCodeAreaSeg = 0xF100;

// BIOS data area fields.
constexpr uint16_t kBdaKbdHead = 0x1A, kBdaKbdTail = 0x1C, kBdaKbdBufStart = 0x1E,
                   kBdaKbdBufEnd = 0x3E, kBdaVideoMode = 0x49, kBdaColumns = 0x4A,
                   kBdaTicks = 0x6C, kBdaMidnight = 0x70, kBdaShift = 0x17;

// Scan code set 1 to ASCII, unshifted and shifted, for codes 00h-39h.
constexpr char kAsciiLower[0x3A] = {
    0,   27,  '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '-', '=', 8,   9,
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', '[', ']', 13,  0,   'a', 's',
    'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'', '`', 0,  '\\', 'z', 'x', 'c', 'v',
    'b', 'n', 'm', ',', '.', '/', 0,   '*', 0,   ' '};
// Indexed by the same scan codes as kAsciiLower; a zero entry means the key yields no character.
// key_bytes_for_char searches both tables in reverse.
constexpr char kAsciiUpper[0x3A] = {
    0,   27,  '!', '@', '#', '$', '%', '^', '&', '*', '(', ')', '_', '+', 8,   0,
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '{', '}', 13,  0,   'A', 'S',
    'D', 'F', 'G', 'H', 'J', 'K', 'L', ':', '"', '~', 0,   '|', 'Z', 'X', 'C', 'V',
    'B', 'N', 'M', '<', '>', '?', 0,   '*', 0,   ' '};
}  // namespace

// Private memory starts blank, so the vectors, BIOS data area and text screen are set up here.
Machine::Machine() : mem_(std::make_unique<Memory>()) {
    init_devices();
    init_fresh_memory();
}

// Shared memory is used as found; init_fresh_memory is not called, so its contents are whatever is
// already in the shared file.
Machine::Machine(int shared_fd) : mem_(std::make_unique<Memory>(shared_fd)) { init_devices(); }

Machine::~Machine() = default;

void Machine::init_devices() {
    audio_ = std::make_unique<Audio>(*this);
    // Every key starts up; queue_key_bytes relies on this to tell a first press from a held key.
    pressed_at_.fill(kNotPressed);
    register_bios_code();
    // Channel 0 runs at the standard 18.2 Hz from power-on.
    pit_[0].mode = 3;
    // A reload of 65536 stands for a written count of 0, the longest period.
    pit_[0].reload = 65536;
    pit_[0].running = true;
    pit_[0].period_start = 0;
    // First tick at 65536 × 60 = 3,932,160 units, about 1/18.2 s, since a timer clock is 60 units.
    next_tick_ = pit_[0].reload * kUnitsPerPitClock;
}

void Machine::register_bios_code() {
    register_code("bios timer", [this](Regs&) { bios_timer_handler(); },
                  FarPtr(addr::kBiosCodeSeg, kBiosTimerOff));
    register_code("bios keyboard", [this](Regs&) { bios_keyboard_handler(); },
                  FarPtr(addr::kBiosCodeSeg, kBiosKeyboardOff));
    // Does nothing, so a call through an unset vector returns at once.
    register_code("iret", [](Regs&) {}, FarPtr(addr::kBiosCodeSeg, kBiosIretOff));
}

void Machine::init_fresh_memory() {
    // Every vector first gets the do-nothing handler; then 08h and 09h are overridden, because
    // deliver_interrupts calls vector 8 + irq for IRQ0 and IRQ1.
    for (int n = 0; n < 256; ++n) set_vector(uint8_t(n), FarPtr(addr::kBiosCodeSeg, kBiosIretOff));
    set_vector(0x08, FarPtr(addr::kBiosCodeSeg, kBiosTimerOff));
    set_vector(0x09, FarPtr(addr::kBiosCodeSeg, kBiosKeyboardOff));
    const FarPtr bda(addr::kBiosDataSeg, 0);
    // Head equal to tail means an empty keyboard buffer; the words at 80h and 82h get the buffer's
    // start and end offsets.
    wr16(bda + kBdaKbdHead, kBdaKbdBufStart);
    wr16(bda + kBdaKbdTail, kBdaKbdBufStart);
    wr16(bda + 0x80, kBdaKbdBufStart);
    wr16(bda + 0x82, kBdaKbdBufEnd);
    wr8(bda + kBdaVideoMode, 0x03);
    wr16(bda + kBdaColumns, 80);
    // Fills each of the 80×25 text cells with a space (20h) and attribute 07h.
    for (int i = 0; i < 80 * 25; ++i) wr16(FarPtr(addr::kTextSeg, uint16_t(i * 2)), 0x0720);
}

// ---------------------------------------------------------------- code and interrupts

FarPtr Machine::register_code(std::string name, NativeCode code, FarPtr at) {
    if (at.is_null()) {
        at = FarPtr(kCodeAreaSeg, next_code_off_);
        next_code_off_ = uint16_t(next_code_off_ + 16);
    }
    // Keyed by linear address, so different segment:offset forms of the same byte find the same
    // code; registering again at an address replaces the earlier entry.
    code_[at.linear()] = {std::move(name), std::move(code)};
    return at;
}

const NativeCode* Machine::code_at(FarPtr p) const {
    auto it = code_.find(p.linear());
    return it == code_.end() ? nullptr : &it->second.second;
}

void Machine::call_far(FarPtr target, Regs& regs) {
    if (const NativeCode* code = code_at(target)) {
        (*code)(regs);
        return;
    }
    char sig[8];
    // Not native code: the 8 bytes at the target are compared with kDriverSignature to detect the
    // sound driver's entry.
    for (int i = 0; i < 8; ++i) sig[i] = char(rd8(target + uint16_t(i)));
    if (std::memcmp(sig, kDriverSignature, 8) == 0) {
        // Audio is rendered up to now before the driver changes state, so the change takes effect
        // at the current time and not retroactively.
        audio_->render_to(now_);
        audio_->driver().call(regs);
        return;
    }
    // Only the first call to an empty address is printed; the counter keeps counting for
    // unknown_call_count.
    if (unknown_calls_++ == 0)
        std::fprintf(stderr, "machine: far call to %s, which holds no code; ignored\n",
                     target.str().c_str());
}

void Machine::interrupt(uint8_t vector_no, Regs& regs) { call_far(vector(vector_no), regs); }

// Delivers pending, unmasked requests one by one in priority order, IRQ0 highest, while interrupts
// are enabled.
void Machine::deliver_interrupts() {
    while (if_) {
        uint8_t pending = irr_ & uint8_t(~imr_);
        int irq = -1;
        for (int i = 0; i < 8; ++i) {
            // For example, with isr_ = 01h (timer in service) and irr_ = 02h, the scan stops at
            // bit 0 and the keyboard waits until the timer handler sends an end of interrupt.
            if (isr_ & (1 << i)) break;  // a request of this or higher priority is in service
            if (pending & (1 << i)) {
                irq = i;
                break;
            }
        }
        if (irq < 0) return;
        // The request moves from pending to in service; only an end of interrupt written to port
        // 20h clears the in-service bit again.
        irr_ &= uint8_t(~(1 << irq));
        isr_ |= uint8_t(1 << irq);
        const bool saved_if = if_;
        // The handler runs with interrupts disabled; with the loop running again afterwards,
        // several pending requests are delivered in turn.
        if_ = false;
        ++isr_depth_;
        // Handlers get freshly zeroed registers.
        Regs r;
        call_far(vector(uint8_t(8 + irq)), r);
        --isr_depth_;
        if_ = saved_if;
    }
}

// ---------------------------------------------------------------- time

uint8_t Machine::input_status() const {
    // frame_start is the start of the last retrace, and rel is the offset into the current frame.
    const Time frame_start = next_retrace_ - kUnitsPerFrame;
    const Time rel = now_ - frame_start;
    uint8_t s = 0;
    // A line is 1,193,182 / 525 = 2272 units, so the retrace bit is set for the first 4544 units;
    // with rel = 5000 only bit 0 is set, because blanking lasts 79,520 units after the retrace
    // start and begins 22,720 units before the next one.
    if (rel < kRetraceLength) s |= 0x08;
    if (rel < kBlankAfterRetrace || rel >= kUnitsPerFrame - kBlankBeforeRetrace) s |= 0x01;
    return s;
}

Time Machine::next_event_time() const {
    const Time frame_start = next_retrace_ - kUnitsPerFrame;
    Time t = next_retrace_;
    // The blanking and retrace edges are stopping points only, so a program polling input_status
    // sees each change; nothing is raised at them.
    for (Time edge : {frame_start + kRetraceLength, frame_start + kBlankAfterRetrace,
                      next_retrace_ - kBlankBeforeRetrace})
        if (edge > now_ && edge < t) t = edge;
    // The max with now_ keeps the result from going backwards when a tick is already due.
    if (pit_[0].running && next_tick_ < t) t = std::max(next_tick_, now_);
    // The same conditions as in process_events_at_now; otherwise a due key that cannot be loaded
    // would keep returning now_ and spin_until would never move the clock.
    if (!keys_.empty() && !kbd_full_ && !(isr_ & 2) && !(irr_ & 2))
        t = std::min(t, std::max(keys_.front().at, now_));
    return t;
}

void Machine::process_events_at_now() {
    // Repeats until a pass changes nothing, because one event can enable another at the same time:
    // a handler that reads port 60h empties the port, so the next key byte can load at once.
    for (;;) {
        bool any = false;
        if (next_retrace_ <= now_) {
            // Audio is brought up to the retrace before the host sees it.
            audio_->render_to(now_);
            next_retrace_ += kUnitsPerFrame;
            ++frame_;
            vga_.latch_at_retrace();
            if (host_) host_->on_retrace(*this, frame_);
            any = true;
        }
        if (pit_[0].running && next_tick_ <= now_) {
            raise_irq(0);
            // The new period starts at the scheduled tick, not at now_, so late processing never
            // shifts the phase that pit_current_count reports.
            pit_[0].period_start = next_tick_;
            // The reload is read again for each period, so a count written to a running channel
            // takes effect from the next tick.
            next_tick_ += Time(pit_[0].reload) * kUnitsPerPitClock;
            any = true;
        }
        if (!keys_.empty() && keys_.front().at <= now_ && !kbd_full_ && !(isr_ & 2) &&
            !(irr_ & 2)) {
            load_next_key_byte();
            any = true;
        }
        if (if_ && (irr_ & ~imr_)) {
            const uint8_t before_irr = irr_, before_isr = isr_;
            deliver_interrupts();
            // Counts as progress only when a request was actually delivered, so a request held
            // back by one in service does not loop forever.
            if (irr_ != before_irr || isr_ != before_isr) any = true;
        }
        if (!any) return;
    }
}

void Machine::advance_to(Time t) {
    // The clock never moves backwards; an earlier t only processes the events due now.
    if (t > now_) now_ = t;
    process_events_at_now();
}

void Machine::spin_until(const std::function<bool()>& done) {
    // Events that are already due are processed first, so a condition they satisfy ends the wait
    // without moving the clock.
    process_events_at_now();
    while (!done()) advance_to(next_event_time());
}

// Steps event by event so handlers run at their due times inside the span. For example, at now 0
// with 100 units, the first event is the retrace edge at 4544, so the loop ends and now becomes
// 100.
void Machine::consume(Time units) {
    const Time target = now_ + units;
    for (;;) {
        Time t = next_event_time();
        if (t > target) break;
        advance_to(t);
    }
    now_ = std::max(now_, target);
    process_events_at_now();
}

// ---------------------------------------------------------------- keyboard

void Machine::queue_key_bytes(const KeyBytes& k, Time at) {
    // Each call's bytes share one arrival time, and arrival times never decrease along the queue.
    at = std::max(at, now_);
    if (!keys_.empty()) at = std::max(at, keys_.back().at);
    // The key each byte belongs to (an E0h prefix marks the next byte's key as extended).
    auto for_each_key = [&k](auto&& f) {
        bool extended = false;
        for (int i = 0; i < k.n; ++i) {
            if (k.b[i] == 0xE0) {
                extended = true;
                continue;
            }
            f(size_t((extended ? 0x80 : 0) | (k.b[i] & 0x7F)), (k.b[i] & 0x80) != 0);
            extended = false;
        }
    };
    for_each_key([&](size_t key, bool release) {
        // A press at 1000 and a release queued at 1500 make the release arrive at 1000 + 1,193,182
        // = 1,194,182.
        if (release && pressed_at_[key] != kNotPressed) at = std::max(at, pressed_at_[key] + kUnitsPerFrame);
    });
    for (int i = 0; i < k.n; ++i) keys_.push_back({at, k.b[i]});
    // A repeated make code (a held key) keeps the time of the first.
    for_each_key([&](size_t key, bool release) {
        if (release) pressed_at_[key] = kNotPressed;
        else if (pressed_at_[key] == kNotPressed) pressed_at_[key] = at;
    });
}

// Puts one byte in the port and raises IRQ1; the next byte waits until the port is read and IRQ1
// has left service.
void Machine::load_next_key_byte() {
    kbd_data_ = keys_.front().byte;
    keys_.pop_front();
    kbd_full_ = true;
    raise_irq(1);
}

// ---------------------------------------------------------------- ports

void Machine::out8(uint16_t port, uint8_t v) {
    switch (port) {
        case 0x20:
            // Clears the lowest-numbered in-service bit, the highest priority; other commands to
            // port 20h are ignored.
            if ((v & 0xE0) == 0x20) {  // non-specific end of interrupt
                for (int i = 0; i < 8; ++i)
                    if (isr_ & (1 << i)) {
                        isr_ &= uint8_t(~(1 << i));
                        break;
                    }
            }
            return;
        case 0x21: imr_ = v; return;
        case 0x40: case 0x41: case 0x42: case 0x43: pit_write(port, v); return;
        case 0x61:
            // Audio is rendered up to now before the bits change, so the speaker output changes
            // exactly at the current time; only the low four bits are kept.
            audio_->render_to(now_);
            port61_ = uint8_t(v & 0x0F);
            return;
        case 0x60: case 0x64: return;
        default:
            if (port >= 0x3B0 && port <= 0x3DF) vga_.port_write(port, v);
            return;
    }
}

uint8_t Machine::in8(uint16_t port) {
    switch (port) {
        case 0x20: return isr_;
        case 0x21: return imr_;
        case 0x40: case 0x41: case 0x42: return pit_read(port);
        // Reading the data port empties it, which lets the next queued key byte load.
        case 0x60: kbd_full_ = false; return kbd_data_;
        case 0x61: return port61_;
        // The status differs only in bit 0, which is set while a byte waits in port 60h.
        case 0x64: return uint8_t(kbd_full_ ? 0x1D : 0x1C);
        case 0x201: return 0xFF;  // no game port buttons
        case 0x3BA:
        // Both status port addresses read the same input status.
        case 0x3DA: return vga_.port_read(0x3DA, input_status());
        default:
            if (port >= 0x3B0 && port <= 0x3DF) return vga_.port_read(port, input_status());
            return 0xFF;
    }
}

// Starts the count at the current time; channel 0 also moves its next tick one full period ahead.
void Machine::pit_start(int ch) {
    PitChannel& c = pit_[ch];
    c.running = true;
    c.period_start = now_;
    if (ch == 0) next_tick_ = now_ + Time(c.reload) * kUnitsPerPitClock;
}

void Machine::pit_write(uint16_t port, uint8_t v) {
    if (port == 0x43) {
        // A control word holds the channel in bits 7-6, the access mode in bits 5-4 and the mode
        // in bits 3-1; modes 6 and 7 become 2 and 3.
        const int ch = v >> 6;
        if (ch == 3) return;  // read-back command: not used
        PitChannel& c = pit_[ch];
        const uint8_t access = (v >> 4) & 3;
        if (access == 0) {  // counter latch
            c.latched = true;
            c.latch_value = pit_current_count(ch);
            c.read_high_next = false;
            return;
        }
        if (ch == 2) audio_->render_to(now_);
        c.access = access;
        c.mode = (v >> 1) & 7;
        if (c.mode > 5) c.mode -= 4;
        c.write_high_next = false;
        // A control word stops the channel until a count is written, and the next low/high write
        // begins with the low byte.
        c.running = false;
        return;
    }
    const int ch = port - 0x40;
    PitChannel& c = pit_[ch];
    if (ch == 2) audio_->render_to(now_);
    auto load = [&](uint32_t count) {
        // A written 0 means 65536.
        if (count == 0) count = 65536;
        // Only a stopped channel restarts; a running one keeps its current period and gets the new
        // reload at its next tick.
        const bool restart = !c.running;
        c.reload = count;
        if (restart) pit_start(ch);
    };
    switch (c.access) {
        case 1: load(v); break;
        case 2: load(uint32_t(v) << 8); break;
        default:
            if (!c.write_high_next) {
                c.pending_low = v;
                c.write_high_next = true;
            } else {
                c.write_high_next = false;
                // For example, 9Ch then 2Eh load 2E9Ch = 11932, so channel 0 ticks every 11932 ×
                // 60 = 715,920 units, about 100 Hz.
                load(uint32_t(c.pending_low) | (uint32_t(v) << 8));
            }
            break;
    }
}

uint16_t Machine::pit_current_count(int ch) const {
    const PitChannel& c = pit_[ch];
    if (!c.running) return uint16_t(c.reload);
    const uint64_t elapsed = (now_ - c.period_start) / kUnitsPerPitClock;
    // Counts down and wraps every reload clocks. With reload 65536, an elapsed 1 clock reads
    // 65535, and a fresh period reads 0.
    return uint16_t(c.reload - (elapsed % c.reload));
}

uint8_t Machine::pit_read(uint16_t port) {
    const int ch = port - 0x40;
    PitChannel& c = pit_[ch];
    // A latched value is held until it has been read completely; in low-then-high access that
    // takes two reads.
    const uint16_t value = c.latched ? c.latch_value : pit_current_count(ch);
    uint8_t out;
    if (c.access == 2) {
        out = uint8_t(value >> 8);
        c.latched = false;
    } else if (c.access == 1) {
        out = uint8_t(value);
        c.latched = false;
    } else if (!c.read_high_next) {
        out = uint8_t(value);
        c.read_high_next = true;
    } else {
        out = uint8_t(value >> 8);
        c.read_high_next = false;
        c.latched = false;
    }
    return out;
}

// ---------------------------------------------------------------- BIOS stand-in

void Machine::bios_timer_handler() {
    const FarPtr ticks(addr::kBiosDataSeg, kBdaTicks);
    uint32_t t = rd32(ticks) + 1;
    // At 1800B0h the count restarts at 0 and the byte at 70h is set to 1.
    if (t >= 0x1800B0) {
        t = 0;
        wr8(FarPtr(addr::kBiosDataSeg, kBdaMidnight), 1);
    }
    wr32(ticks, t);
    // The end of interrupt takes IRQ0 out of service; without it, no later request would be
    // delivered.
    out8(0x20, 0x20);
}

void Machine::bios_keyboard_handler() {
    const uint8_t code = in8(0x60);
    const uint8_t p61 = in8(0x61);
    out8(0x61, p61 | 0x80);
    out8(0x61, p61);
    const FarPtr bda(addr::kBiosDataSeg, 0);
    uint8_t shift = rd8(bda + kBdaShift);
    static constexpr uint8_t kE0Flag = 0x80;  // kept in a spare BDA byte (0040:0096 bit 1)
    // Bit 1 of the byte at 96h carries an E0h prefix over to the next call, which consumes it.
    uint8_t kbd_flags = rd8(bda + 0x96);
    const bool extended = (kbd_flags & 0x02) != 0;
    kbd_flags &= uint8_t(~0x02);
    if (code == 0xE0) {
        kbd_flags |= 0x02;
    } else {
        const bool brk = code & 0x80;
        const uint8_t make = code & 0x7F;
        auto set_flag = [&](uint8_t bit) { shift = brk ? uint8_t(shift & ~bit) : uint8_t(shift | bit); };
        // The shift flags are set on make and cleared on break. Extended forms of 1Dh and 38h set
        // the same bits, since the prefix is not checked here.
        if (make == 0x2A) set_flag(0x02);
        else if (make == 0x36) set_flag(0x01);
        else if (make == 0x1D) set_flag(0x04);
        else if (make == 0x38) set_flag(0x08);
        else if (!brk) {
            // Only make codes go into the buffer; a key with no table entry, or an extended key,
            // is stored with ASCII 0.
            uint8_t ascii = 0;
            const bool shifted = shift & 0x03;
            if (!extended && make < 0x3A) ascii = uint8_t(shifted ? kAsciiUpper[make] : kAsciiLower[make]);
            // Ctrl turns letters into 1-26; Ctrl+C (make 2Eh, 'c') gives 3.
            if ((shift & 0x04) && ascii >= 'a' && ascii <= 'z') ascii = uint8_t(ascii - 'a' + 1);
            if ((shift & 0x04) && ascii >= 'A' && ascii <= 'Z') ascii = uint8_t(ascii - 'A' + 1);
            if (extended && (make == 0x1C)) ascii = 13;
            uint16_t head = rd16(bda + kBdaKbdHead), tail = rd16(bda + kBdaKbdTail);
            // The buffer holds two-byte entries from 1Eh up to 3Eh and wraps (tail 3Ch gives next
            // 3Eh, which becomes 1Eh); it counts as full when next would equal head, so at most 15
            // keys wait, and further keys are dropped.
            uint16_t next = uint16_t(tail + 2);
            if (next >= kBdaKbdBufEnd) next = kBdaKbdBufStart;
            if (next != head) {
                // Each entry is the scan code in the high byte and the ASCII in the low byte.
                wr16(FarPtr(addr::kBiosDataSeg, tail), uint16_t((make << 8) | ascii));
                wr16(bda + kBdaKbdTail, next);
            }
        }
    }
    (void)kE0Flag;
    wr8(bda + kBdaShift, shift);
    wr8(bda + 0x96, kbd_flags);
    out8(0x20, 0x20);
}

bool Machine::bios_key_available() {
    const FarPtr bda(addr::kBiosDataSeg, 0);
    return rd16(bda + kBdaKbdHead) != rd16(bda + kBdaKbdTail);
}

uint16_t Machine::bios_read_key() {
    // Busy-waits in virtual time, so timer and keyboard interrupts keep running until the handler
    // fills the buffer.
    spin_until([this] { return bios_key_available(); });
    const FarPtr bda(addr::kBiosDataSeg, 0);
    uint16_t head = rd16(bda + kBdaKbdHead);
    uint16_t key = rd16(FarPtr(addr::kBiosDataSeg, head));
    head = uint16_t(head + 2);
    // Same wrap as the handler's tail.
    if (head >= kBdaKbdBufEnd) head = kBdaKbdBufStart;
    wr16(bda + kBdaKbdHead, head);
    return key;
}

void Machine::bios_set_video_mode(uint8_t mode) {
    // Bit 7 of the mode asks to keep video memory; then the text screen is not cleared.
    const bool keep = mode & 0x80;
    mode &= 0x7F;
    vga_.set_mode(mode, keep);
    if (mode == 0x03 && !keep)
        for (int i = 0; i < 80 * 25; ++i) wr16(FarPtr(addr::kTextSeg, uint16_t(i * 2)), 0x0720);
    wr8(FarPtr(addr::kBiosDataSeg, kBdaVideoMode), mode);
    // The BDA column count becomes 40 for mode 13h, otherwise 80.
    wr16(FarPtr(addr::kBiosDataSeg, kBdaColumns), mode == 0x13 ? 40 : 80);
}

// ---------------------------------------------------------------- key names

bool key_bytes_for_name(std::string_view name, KeyBytes& make, KeyBytes& brk) {
    struct Named { const char* name; uint8_t code; bool ext; };
    static constexpr Named kKeys[] = {
        {"esc", 0x01, false},   {"lshift", 0x2A, false}, {"rshift", 0x36, false},
        {"ctrl", 0x1D, false},  {"alt", 0x38, false},    {"space", 0x39, false},
        {"enter", 0x1C, false}, {"backspace", 0x0E, false}, {"tab", 0x0F, false},
        {"left", 0x4B, true},   {"right", 0x4D, true},   {"up", 0x48, true},
        {"down", 0x50, true},   {"home", 0x47, true},    {"end", 0x4F, true},
        {"pgup", 0x49, true},   {"pgdn", 0x51, true},    {"insert", 0x52, true},
        {"delete", 0x53, true}, {"comma", 0x33, false},  {"period", 0x34, false},
        {"slash", 0x35, false}, {"minus", 0x0C, false},  {"backslash", 0x2B, false},  {"equals", 0x0D, false},
        {"f1", 0x3B, false},    {"f2", 0x3C, false},     {"f3", 0x3D, false},
        {"f4", 0x3E, false},    {"f5", 0x3F, false},     {"f6", 0x40, false},
        {"f7", 0x41, false},    {"f8", 0x42, false},     {"f9", 0x43, false},
        {"f10", 0x44, false},
    };
    static constexpr char kLetters[] = "qwertyuiopasdfghjklzxcvbnm";
    static constexpr uint8_t kLetterCodes[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                               0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20, 0x21,
                                               0x22, 0x23, 0x24, 0x25, 0x26, 0x2C, 0x2D,
                                               0x2E, 0x2F, 0x30, 0x31, 0x32};
    int code = -1;
    bool ext = false;
    for (const Named& k : kKeys)
        if (name == k.name) {
            code = k.code;
            ext = k.ext;
        }
    // Names not in the table fall back to one digit or letter, case-insensitively.
    if (code < 0 && name.size() == 1) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        // Digits 1-9 map to 02h-0Ah and 0 maps to 0Bh; letters go by their position in kLetters,
        // so 'K' becomes 'k' at index 17, which is 25h. The check on c keeps strchr from matching
        // the string's terminator.
        if (c >= '1' && c <= '9') code = 0x02 + (c - '1');
        else if (c == '0') code = 0x0B;
        else if (const char* p = std::strchr(kLetters, c); p && c)
            code = kLetterCodes[p - kLetters];
    }
    if (code < 0) return false;
    make = KeyBytes{};
    brk = KeyBytes{};
    if (ext) {
        make.b[make.n++] = 0xE0;
        brk.b[brk.n++] = 0xE0;
    }
    make.b[make.n++] = uint8_t(code);
    // A break code is the make code with bit 7 set; extended keys get E0h before both.
    brk.b[brk.n++] = uint8_t(code | 0x80);
    return true;
}

bool key_bytes_for_char(char c, KeyBytes& make, KeyBytes& brk) {
    if (c < 0x20 || c > 0x7E) return false;
    // The first matching code wins, and at each code the plain table is checked before the shifted
    // one: '*' matches shifted 09h before plain 37h, so it types Left Shift with the 8 key.
    for (uint8_t code = 0; code < sizeof kAsciiLower; ++code) {
        const bool plain = kAsciiLower[code] == c;
        if (!plain && kAsciiUpper[code] != c) continue;
        make = KeyBytes{};
        brk = KeyBytes{};
        // '!' gives make 2Ah 02h and break 82h AAh.
        if (!plain) make.b[make.n++] = 0x2A;  // Left Shift held around the key
        make.b[make.n++] = code;
        brk.b[brk.n++] = uint8_t(code | 0x80);
        if (!plain) brk.b[brk.n++] = 0xAA;
        return true;
    }
    return false;
}

}  // namespace plat
