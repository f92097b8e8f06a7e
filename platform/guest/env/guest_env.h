// Helpers of the guest test programs: shell commands, kernel modules, the kernel log, files.
#pragma once

#include <string>
#include <vector>

namespace guest {

// Runs a command line with /bin/sh; returns its exit status, or -1 when it did not exit.
int sh(const std::string& command);
// The same with only the standard descriptors open and a clean signal state, for commands
// that leave programs running.
int sh_detached(const std::string& command);

// Runs a command line and returns its standard output; `status` receives its exit status.
std::string sh_output(const std::string& command, int* status = nullptr);

// Loads /modules/<name>.ko with the given parameters; true on success.
bool load_module(const std::string& name, const std::string& params = "");
// Unloads a module; true when it is gone afterwards (also when it was not loaded).
bool unload_module(const std::string& name);
bool module_loaded(const std::string& name);

// The whole file, or an empty string when it cannot be read.
std::string read_file(const std::string& path);
// Writes `text` in one write call; returns 0 or the errno of the failure.
int write_file(const std::string& path, const std::string& text);
bool exists(const std::string& path);

// A wait's bound in seconds, given as on a quiet machine: longer by as much as this guest
// booted slower than a quiet machine's (init keeps the boot time in /run/boot-cs), as the
// emulation runs only as fast as the host lets it.
int bound(int seconds);

// The kernel messages logged after construction (or after the last mark()).
class KernelLog {
public:
    KernelLog();
    ~KernelLog();
    KernelLog(const KernelLog&) = delete;
    KernelLog& operator=(const KernelLog&) = delete;

    void mark();
    // Messages since the mark, one a line, without the record prefix.
    std::string since();
    std::vector<std::string> lines();
    // The messages since the mark at warning level or worse.
    std::string warnings();
    // Waits until a message since the mark holds text, for at most bound(seconds); true when
    // one does.
    bool wait_for(const std::string& text, int seconds = 60);

private:
    int fd_ = -1;
    std::string pending_;
    std::string warnings_;
};

// The firmware cores init started (6..9), stopped while the tests that answer as the firmware
// run. A Cores object lets them run for its lifetime and stops them again at its end.
std::vector<unsigned> cores();
class Cores {
public:
    Cores();
    ~Cores();
    Cores(const Cores&) = delete;
    Cores& operator=(const Cores&) = delete;

    // All of them were there to resume.
    bool running() const { return running_; }
    // Kills core `core` at once (SIGKILL), as a crash would.
    void kill(unsigned core);
    // Starts core `core` again after a kill and waits for its start-up; true when it is up.
    // It inherits none of the test's descriptors.
    bool restart(unsigned core);
    // Its process id, or -1.
    int pid(unsigned core) const;
    // Its console since it started.
    std::string log(unsigned core) const;

private:
    bool running_ = false;
};

// The device node (/dev/v4l-subdevN) of the sub-device with this name, or "" when none.
std::string subdev_node(const std::string& name);

}  // namespace guest
