// Starts a program and reports, on one line: milliseconds from exec to its first window being
// mapped (an X MapNotify on the root window, no polling), its resident set two seconds later in
// KiB, the CPU milliseconds it used over an idle stretch (-1 without --idle), and the CPU
// milliseconds it had used when the window was mapped (on a busy machine the steadier figure).
// Then ends it.
//
// The idle figure sums the first field of /proc/PID/task/*/schedstat (nanoseconds on CPU, counted
// by the scheduler) over the threads alive at both ends of the stretch: utime and stime move in
// clock ticks of 10 ms, too coarse for a program that should use a few milliseconds in 20 s. A
// thread that ends during the stretch takes its time with it (it is not counted); one that starts
// during it counts from its start.
//
// With --settle, the idle stretch starts that many seconds later still: a program may rightly
// be busy for a while after its start (a caret that blinks until it rests).
//
//   startup-probe [--idle SECONDS] [--settle SECONDS] [--timeout SECONDS] -- PROGRAM ARGS...
//
// Top-level windows are children of the root window when no window manager runs (the harness
// starts none), so SubstructureNotify on the root sees the first map.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long rssKiB(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// utime + stime of the process, in milliseconds.
double cpuMs(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t close = all.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        else if (i == 15)
            stime = std::stoull(field);
    }
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Nanoseconds each thread of the process has spent on a CPU, by thread id.
std::map<long, unsigned long long> threadCpuNs(pid_t pid)
{
    std::map<long, unsigned long long> ns;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(dir.c_str());
    if (!d)
        return ns;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream f(dir + "/" + e->d_name + "/schedstat");
        unsigned long long onCpu = 0;
        if (f >> onCpu)
            ns[std::strtol(e->d_name, nullptr, 10)] = onCpu;
    }
    closedir(d);
    return ns;
}

// CPU milliseconds used between two readings of threadCpuNs; threads gone by the second reading
// are lost, threads new in it count in full.
double idleCpuMs(const std::map<long, unsigned long long> &before,
                 const std::map<long, unsigned long long> &after)
{
    unsigned long long sum = 0;
    for (const auto &[tid, ns] : after) {
        const auto it = before.find(tid);
        sum += it == before.end() ? ns : ns - std::min(ns, it->second);
    }
    return double(sum) / 1e6;
}

int usage()
{
    std::fputs("usage: startup-probe [--idle SECONDS] [--settle SECONDS] [--timeout SECONDS] -- PROGRAM ARGS...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    int idleSeconds = 0;
    int settleSeconds = 0;
    int timeoutSeconds = 60;
    int i = 1;
    for (; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--idle") && i + 1 < argc)
            idleSeconds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--settle") && i + 1 < argc)
            settleSeconds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc)
            timeoutSeconds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--")) {
            ++i;
            break;
        } else
            return usage();
    }
    if (i >= argc)
        return usage();

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("startup-probe: cannot open the display\n", stderr);
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(c, xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, &mask));

    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[i], argv + i);
        std::perror("startup-probe: exec");
        _exit(127);
    }

    double startMs = -1, startCpuMs = -1;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    const auto deadline = t0 + std::chrono::seconds(timeoutSeconds);
    while (startMs < 0 && std::chrono::steady_clock::now() < deadline) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY
                                && !reinterpret_cast<xcb_map_notify_event_t *>(e)->override_redirect;
            std::free(e);
            if (mapped) {
                startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                startCpuMs = cpuMs(pid);
                break;
            }
        }
        if (startMs >= 0 || xcb_connection_has_error(c))
            break;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fputs("startup-probe: the program ended before mapping a window\n", stderr);
            return 1;
        }
        poll(&pfd, 1, 100);
    }
    int status = 0;
    if (startMs < 0) {
        std::fputs("startup-probe: no window was mapped\n", stderr);
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long rss = rssKiB(pid);
    double idle = -1;
    if (idleSeconds > 0) {
        std::this_thread::sleep_for(std::chrono::seconds(settleSeconds));
        const auto before = threadCpuNs(pid);
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        idle = idleCpuMs(before, threadCpuNs(pid));
    }
    std::printf("%.1f %ld %.1f %.0f\n", startMs, rss, idle, startCpuMs);
    std::fflush(stdout);
    kill(pid, SIGTERM);
    for (int k = 0; k < 50 && waitpid(pid, &status, WNOHANG) == 0; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    xcb_disconnect(c);
    return 0;
}
