#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/machine.h"

using plat::FarPtr;

TEST(Memory, FarPointersAddressOneMegabyteAndWrap) {
    plat::Machine m;
    EXPECT_EQ(FarPtr(0x1234, 0x0010).linear(), 0x12350u);
    // Segment FFFFh reaches past 1 MiB and wraps to the bottom, as with the A20 gate closed.
    EXPECT_EQ(FarPtr(0xFFFF, 0x0010).linear(), 0x00000u);
    m.wr16(FarPtr(0xFFFF, 0x0020), 0xBEEF);
    EXPECT_EQ(m.rd16(FarPtr(0x0001, 0x0000)), 0xBEEF);
    // A word at the end of a segment continues at offset 0 of the same segment.
    m.wr16(FarPtr(0x3000, 0xFFFF), 0x1234);
    EXPECT_EQ(m.rd8(FarPtr(0x3000, 0xFFFF)), 0x34);
    EXPECT_EQ(m.rd8(FarPtr(0x3000, 0x0000)), 0x12);
    // Block copies that cross the end of memory wrap instead of running off the buffer.
    const char text[] = "wrapped";
    m.write_block(FarPtr(0xFFFF, 0x000D), text, sizeof text);
    char back[sizeof text] = {};
    m.read_block(FarPtr(0xFFFF, 0x000D), back, sizeof back);
    EXPECT_STREQ(back, "wrapped");
}

TEST(Memory, SharedFileIsSeenByBothMachines) {
    const int fd = plat::Memory::create_shared_file();
    {
        plat::Machine launcher(fd);
        launcher.init_fresh_memory();
        launcher.wr32(FarPtr(0x0200, 0), 0xCAFEF00D);
        plat::Machine child(fd);
        EXPECT_EQ(child.rd32(FarPtr(0x0200, 0)), 0xCAFEF00Du);
        child.wr8(FarPtr(0x0200, 0), 0x53);
        EXPECT_EQ(launcher.rd8(FarPtr(0x0200, 0)), 0x53);
        // Interrupt vectors set up by the launcher are found by the child.
        EXPECT_NE(child.code_at(child.vector(0x08)), nullptr);
    }
    close(fd);
}

TEST(Memory, MappingSomethingThatIsNotSharedMemoryFails) {
    EXPECT_THROW(plat::Memory mem(0 /* stdin: not a 1 MiB file */), plat::MachineFault);
}

TEST(Dos, CommandTailAndPrintAndExit) {
    plat::Machine m;
    plat::Dos dos(m);
    dos.setup_psp(" D00000000");
    EXPECT_EQ(m.rd8(FarPtr(plat::addr::kProgramPsp, 0x80)), 10);
    EXPECT_EQ(m.rd8(FarPtr(plat::addr::kProgramPsp, 0x82)), 'D');
    EXPECT_EQ(m.rd8(FarPtr(plat::addr::kProgramPsp, 0x8B)), 0x0D);
    EXPECT_EQ(dos.command_tail(), " D00000000");
    dos.setup_psp(std::string(300, 'x'));  // cut to what a PSP holds
    EXPECT_EQ(dos.command_tail().size(), 126u);

    struct Capture : plat::Host {
        std::string printed;
        void on_retrace(plat::Machine&, uint64_t) override {}
        void on_print(std::string_view t) override { printed += t; }
    } host;
    m.set_host(&host);
    const char msg[] = "Hello$ignored";
    m.write_block(FarPtr(0x6000, 0), msg, sizeof msg);
    dos.print_dollar(FarPtr(0x6000, 0));
    EXPECT_EQ(host.printed, "Hello");
    try {
        dos.exit(7);
        FAIL();
    } catch (const plat::DosExit& e) {
        EXPECT_EQ(e.code, 7);
    }
}

TEST(Dos, MemoryBlocksStayInsideTheProgramArea) {
    plat::Machine m;
    plat::Dos dos(m);
    const uint16_t a = dos.alloc(0x0FA0);
    const uint16_t b = dos.alloc(0x0FA0);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_GE(b, a + 0x0FA0);
    EXPECT_EQ(dos.alloc(0xF000), 0);  // more than the area holds
    EXPECT_TRUE(dos.free(a));
    EXPECT_FALSE(dos.free(a));
    EXPECT_EQ(dos.alloc(0x0100), a);  // the freed space is used again
}
