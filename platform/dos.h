// DOS services of the machine stand-in that the programs use: the program segment prefix
// with its command tail, printing a '$'-terminated text, interrupt vectors, memory blocks
// and exit. File services live in dos_files.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace plat {

class Dos {
public:
    explicit Dos(Machine& m);

    Machine& machine() { return m_; }

    // Writes the program segment prefix with its command tail (at most 126 characters;
    // a longer tail is cut) at the program's PSP segment.
    void setup_psp(std::string_view tail);
    uint16_t psp_segment() const { return addr::kProgramPsp; }
    // The command tail as the PSP holds it (without the closing CR).
    std::string command_tail();

    // INT 21h AH=09h: prints the text at `p` up to '$' (at most 64 KiB).
    void print_dollar(FarPtr p);
    // Prints a host string as the program's own '$'-terminated text would be.
    void print(std::string_view text);

    // INT 21h AH=35h / AH=25h.
    FarPtr get_vector(uint8_t n) { return m_.vector(n); }
    void set_vector(uint8_t n, FarPtr p) { m_.set_vector(n, p); }

    // INT 21h AH=48h / AH=49h: paragraph blocks between the PSP and video memory.
    // Returns the segment, or 0 when no block of that size is free.
    uint16_t alloc(uint16_t paragraphs);
    bool free(uint16_t segment);

    // The program's environment (names compare as given): what the host hands over.
    void set_env(std::string name, std::string value);
    // The value of a variable, or null when it is not set.
    const std::string* env(std::string_view name) const;

    // INT 21h AH=4Ch: ends the program with the code (throws DosExit).
    [[noreturn]] void exit(int code);

private:
    struct Block { uint16_t seg, paras; };
    Machine& m_;
    std::vector<Block> blocks_;
    std::vector<std::pair<std::string, std::string>> env_;
};

}  // namespace plat
