// rizurov: starts a table program the way the game's launcher does. It keeps the sound
// driver's entry and the sample block in memory shared with the program, builds the
// program's command tail, waits for it and prints the scores it hands back.
#include <sys/prctl.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/folders.h"
#include "launcher/command_tail.h"
#include "launcher/options.h"
#include "launcher/sound_card.h"
#include "platform/machine.h"

namespace {

// The running table, for the signals passed on to it (0 before it is started).
volatile std::sig_atomic_t g_table = 0;

extern "C" void pass_on(int sig) {
    if (g_table > 0) kill(pid_t(g_table), sig);
}

constexpr int kPassedOn[] = {SIGINT, SIGTERM, SIGHUP};

// The signals that end a launcher (Ctrl+C, a process manager's or a desktop's request, the
// terminal gone) are passed on to the table, which leaves through its exit path; the launcher
// waits for it and prints the scores as at any end. A signal the launcher was started
// ignoring (nohup) stays ignored. Returns the signals it now catches.
sigset_t pass_signals_on() {
    sigset_t caught;
    sigemptyset(&caught);
    for (int sig : kPassedOn) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction pass {};
        pass.sa_handler = pass_on;
        sigemptyset(&pass.sa_mask);
        sigaction(sig, &pass, nullptr);
        sigaddset(&caught, sig);
    }
    return caught;
}

// The sound card chosen with the setup program decides whether the table starts with the
// sound driver and with its sound effects.
void apply_chosen_card(launcher::LaunchOptions& o, const std::string& program_folder) {
    plat::DosFiles files;
    files.map_drive('D', program_folder);
    std::string error;
    if (const auto c = host::drive_c_folder(error)) files.map_drive('C', *c);
    const auto card = launcher::read_sound_card(files, launcher::find_data_folder(files));
    if (card.kind == launcher::SoundCardChoice::Kind::Damaged)
        std::fprintf(stderr, "rizurov: %s; playing with the sound driver (run setup to choose a card)\n",
                     card.problem.c_str());
    launcher::apply_sound_card(card, o);
}

}  // namespace

int main(int argc, char** argv) {
    launcher::LaunchOptions o;
    std::string message;
    switch (launcher::parse_launch_options(argc, argv, o, message)) {
        case launcher::ParseOutcome::Help: std::fputs(launcher::launcher_usage().c_str(), stdout); return 0;
        case launcher::ParseOutcome::Error:
            std::fprintf(stderr, "rizurov: %s\n", message.c_str());
            return 2;
        case launcher::ParseOutcome::Run: break;
    }
    const std::string folder = host::program_folder().string();
    apply_chosen_card(o, folder);
    launcher::LaunchSettings& s = o.settings;

    int fd = -1;
    try {
        fd = plat::Memory::create_shared_file();
        plat::Machine m(fd);
        m.init_fresh_memory();
        launcher::place_launcher_blocks(m);
        s.driver_entry = launcher::kDriverEntry;
        s.sample_bank = launcher::kSampleBank;
        const std::string tail = launcher::build_command_tail(s);

        const std::string path = folder + "/" + o.table;
        std::vector<std::string> args = {o.table};
        args.insert(args.end(), o.host_args.begin(), o.host_args.end());
        args.insert(args.end(), {"--memfd", std::to_string(fd), "--tail", tail});
        std::vector<char*> cargs;
        for (auto& a : args) cargs.push_back(a.data());
        cargs.push_back(nullptr);

        std::fflush(stdout);
        // The signals wait while the table is started, so that none comes before the launcher
        // knows whom to pass it on to.
        const sigset_t caught = pass_signals_on();
        sigset_t before;
        sigprocmask(SIG_BLOCK, &caught, &before);
        const pid_t launcher = getpid();
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("rizurov: fork");
            return 1;
        }
        if (pid == 0) {
            for (int sig : kPassedOn)
                if (sigismember(&caught, sig)) std::signal(sig, SIG_DFL);
            // A launcher killed outright (SIGKILL) takes the table with it: the table is asked
            // to leave as by a SIGTERM.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != launcher) _exit(1);
            sigprocmask(SIG_SETMASK, &before, nullptr);
            execv(path.c_str(), cargs.data());
            std::fprintf(stderr, "rizurov: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
            _exit(127);
        }
        g_table = pid;
        sigprocmask(SIG_SETMASK, &before, nullptr);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status)) {
            std::fprintf(stderr, "rizurov: %s stopped by signal %d\n", o.table.c_str(), WTERMSIG(status));
            return 128 + WTERMSIG(status);
        }
        const int code = WEXITSTATUS(status);
        if (code == 127) return code;
        const auto results = launcher::read_results(m);
        if (!results && code != 0) {
            // The program or its host has said why it did not run (no window, a script or
            // option error, a fault).
        } else if (!results) {
            std::printf("%s: no results came back\n", o.table.c_str());
        } else {
            const int shown = s.demo ? 1 : s.players;
            for (int p = 0; p < shown; ++p) std::printf("Player %d: %u\n", p + 1, (*results)[size_t(p)]);
        }
        close(fd);
        return code;
    } catch (const plat::MachineFault& e) {
        std::fprintf(stderr, "rizurov: %s\n", e.what());
        return 1;
    }
}
