#include "guest_env.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace guest {

int sh(const std::string& command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string sh_output(const std::string& command, int* status)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (status != nullptr) {
            *status = -1;
        }
        return out;
    }
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) {
        out.append(buf.data(), n);
    }
    int st = pclose(pipe);
    if (status != nullptr) {
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    return out;
}

namespace {

int core_pid(unsigned core)
{
    std::string text = read_file("/run/cores/" + std::to_string(core));
    return text.empty() ? -1 : std::atoi(text.c_str());
}

int signal_cores(int sig)
{
    int missing = 0;
    for (unsigned core : cores()) {
        int pid = core_pid(core);
        if (pid <= 0 || ::kill(pid, sig) != 0) {
            ++missing;
        }
    }
    return missing;
}

}  // namespace

std::vector<unsigned> cores()
{
    std::vector<unsigned> list;
    std::istringstream in(read_file("/fw/cores"));
    for (unsigned core = 0; in >> core;) {
        list.push_back(core);
    }
    return list;
}

Cores::Cores()
{
    running_ = !cores().empty() && signal_cores(SIGCONT) == 0;
}

Cores::~Cores()
{
    signal_cores(SIGSTOP);
}

void Cores::kill(unsigned core)
{
    int pid = core_pid(core);
    if (pid > 0) {
        ::kill(pid, SIGKILL);
    }
}

// A core started by a test gets what init gives the others: the standard descriptors only
// (one the test holds, a mailbox or a sub-device, would stay open as long as the core runs),
// no blocked signals and their default actions.
int sh_detached(const std::string& command)
{
    const pid_t pid = fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig) {
            sigaction(sig, &dfl, nullptr);
        }
        if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0) {
            for (int fd = 3; fd < 1024; ++fd) {
                close(fd);
            }
        }
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Cores::restart(unsigned core)
{
    const std::string n = std::to_string(core);
    kill(core);
    return sh_detached("/fw/start-core " + n + " stopped && /fw/start-core " + n + " && /fw/start-core " + n +
                       " wait") == 0;
}

int Cores::pid(unsigned core) const { return core_pid(core); }

std::string Cores::log(unsigned core) const
{
    return read_file("/tmp/core" + std::to_string(core) + ".log");
}

bool load_module(const std::string& name, const std::string& params)
{
    return sh("insmod /modules/" + name + ".ko " + params + " 2>/dev/null") == 0;
}

bool module_loaded(const std::string& name)
{
    return exists("/sys/module/" + name);
}

bool unload_module(const std::string& name)
{
    if (module_loaded(name)) {
        sh("rmmod " + name + " 2>/dev/null");
    }
    return !module_loaded(name);
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int write_file(const std::string& path, const std::string& text)
{
    int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) {
        return errno;
    }
    ssize_t n = write(fd, text.data(), text.size());
    int err = n < 0 ? errno : 0;
    close(fd);
    return err;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

KernelLog::KernelLog()
{
    fd_ = open("/dev/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    mark();
}

KernelLog::~KernelLog()
{
    if (fd_ >= 0) {
        close(fd_);
    }
}

void KernelLog::mark()
{
    if (fd_ >= 0) {
        lseek(fd_, 0, SEEK_END);
    }
    pending_.clear();
    warnings_.clear();
}

std::string KernelLog::warnings()
{
    since();
    return warnings_;
}

// Each read returns one record: "prio,seq,time,flags;text" and continuation lines.
std::string KernelLog::since()
{
    std::array<char, 8192> buf{};
    while (fd_ >= 0) {
        ssize_t n = read(fd_, buf.data(), buf.size() - 1);
        if (n < 0 && errno == EPIPE) {
            continue;  // records were overwritten; go on with the next
        }
        if (n <= 0) {
            break;
        }
        std::string record(buf.data(), static_cast<size_t>(n));
        auto semi = record.find(';');
        auto end = record.find('\n');
        if (semi != std::string::npos && end != std::string::npos && semi < end) {
            std::string text = record.substr(semi + 1, end - semi - 1) + "\n";
            pending_ += text;
            // The record's priority: the facility above the low three bits, the level in them.
            if ((std::atoi(record.c_str()) & 7) <= 4) {
                warnings_ += text;
            }
        }
    }
    return pending_;
}

int bound(int seconds)
{
    // A quiet machine boots the guest in about 8 s.
    constexpr long kQuietBootCs = 800;
    static const long boot_cs = [] {
        long cs = 0;
        std::ifstream in("/run/boot-cs");
        in >> cs;
        return cs;
    }();
    if (boot_cs <= kQuietBootCs) {
        return seconds;
    }
    return static_cast<int>(static_cast<long>(seconds) * boot_cs / kQuietBootCs);
}

bool KernelLog::wait_for(const std::string& text, int seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(bound(seconds));
    while (since().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<std::string> KernelLog::lines()
{
    std::vector<std::string> out;
    std::istringstream in(since());
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

std::string subdev_node(const std::string& name)
{
    DIR* dir = opendir("/sys/class/video4linux");
    if (dir == nullptr) {
        return "";
    }
    std::string node;
    while (dirent* entry = readdir(dir)) {
        std::string dev = entry->d_name;
        if (dev.rfind("v4l-subdev", 0) != 0) {
            continue;
        }
        std::string dev_name = read_file("/sys/class/video4linux/" + dev + "/name");
        while (!dev_name.empty() && dev_name.back() == '\n') {
            dev_name.pop_back();
        }
        if (dev_name == name) {
            node = "/dev/" + dev;
            break;
        }
    }
    closedir(dir);
    return node;
}

}  // namespace guest
