#pragma once

// The two commands of the process benchmarks (COMMAND... -- FLOOR_COMMAND...)
// and their start with the output thrown away.

#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace gw::bench {

// An argument vector ending in nullptr, as posix_spawn takes it.
using Command = std::vector<char *>;

// Splits argv[first..] at the first "--"; false when either side is empty.
inline bool splitCommands(int argc, char **argv, int first, Command &work, Command &floor)
{
    Command *into = &work;
    for (int i = first; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0 && into == &work)
            into = &floor;
        else
            into->push_back(argv[i]);
    }
    if (work.empty() || floor.empty())
        return false;
    work.push_back(nullptr);
    floor.push_back(nullptr);
    return true;
}

// Starts the command with stdout and stderr on /dev/null; -1 when it
// cannot start.
inline pid_t spawnQuietly(const Command &command)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, command[0], &actions, nullptr, command.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

} // namespace gw::bench
