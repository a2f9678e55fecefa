/*
 * Runs numbered jobs in forked children and hands their results to the parent. The run loop fills
 * the free slots with new children, then waits for one child to exit, reads its message and frees
 * the slot. A child goes from fork through runChild to _exit and never returns into the loop.
 */
#include "tools/simulate/ForkPool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <type_traits>

namespace
{

// The result crosses the pipe as raw bytes, so a pointer or a string member in it would be
// meaningless in the parent.
static_assert(std::is_trivially_copyable_v<RunResult>);

// What a child sends back: small enough for one write into a pipe.
struct Message
{
    // The parent reads only after the child has exited, so the whole message has to fit in the
    // pipe's buffer; otherwise the child would block in write while the parent waits for it.
    RunResult result;
    char error[400] = {};
};

struct Child
{
    size_t index = 0;
    int pipe = -1;
};

[[noreturn]] void runChild(size_t index, int out, const ForkPool::Job& job)
{
    Message message;
    std::string error;
    message.result = job(index, error);
    // The array starts zeroed and its last byte is never written, so an error over 399 characters
    // is cut but still terminated.
    std::strncpy(message.error, error.c_str(), sizeof message.error - 1);
    const ssize_t written = write(out, &message, sizeof message);
    close(out);
    // _exit skips the exit handlers and stream buffers copied from the parent; status 3 tells it
    // that the write fell short.
    _exit(written == static_cast<ssize_t>(sizeof message) ? 0 : 3);
}

bool collect(pid_t pid, int status, std::map<pid_t, Child>& running, const ForkPool::Done& done,
             std::string& error)
{
    const Child child = running[pid];
    running.erase(pid);
    Message message;
    const ssize_t got = read(child.pipe, &message, sizeof message);
    close(child.pipe);
    if (got != static_cast<ssize_t>(sizeof message) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = "run " + std::to_string(child.index + 1) + " ended without a result (" +
                (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                     : "status " + std::to_string(WEXITSTATUS(status))) +
                ")";
        return false;
    }
    done(child.index, message.result, message.error);
    return true;
}

}  // namespace

bool ForkPool::run(size_t count, int jobs, const Job& job, const Done& done, std::string& error)
{
    std::map<pid_t, Child> running;
    size_t next = 0;
    bool ok = true;
    while (next < count || !running.empty())
    {
        while (ok && next < count && static_cast<int>(running.size()) < jobs)
        {
            int ends[2];
            // Output still buffered here would be copied into the child, which could then print it
            // a second time.
            std::fflush(nullptr);
            if (pipe(ends) != 0)
            {
                error = "cannot make a pipe for a run";
                ok = false;
                break;
            }
            const pid_t pid = fork();
            if (pid == 0)
            {
                close(ends[0]);
                runChild(next, ends[1], job);
            }
            // With the parent's write end closed, reading from a child that died without writing
            // gives end of file instead of blocking.
            close(ends[1]);
            if (pid < 0)
            {
                close(ends[0]);
                error = "cannot start a process for a run";
                ok = false;
                break;
            }
            running[pid] = Child{next++, ends[0]};
        }
        // After a failure no new child starts, but those still running are collected first; this
        // ends the loop once none is left.
        if (running.empty())
            break;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid > 0 && running.count(pid) && !collect(pid, status, running, done, error))
            ok = false;
    }
    return ok;
}
