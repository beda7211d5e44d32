/*
 * Starts a program in a forked child with a merged environment and pipes for its standard streams,
 * feeds it any input, collects its output until both pipes close, then reaps it and turns the wait
 * status into an exit code, or 128 plus the signal number. To run as another user, it first gets a
 * copy of the program that this user can reach, from a cache of temporary folders kept for the
 * whole process and removed at exit. RunOnTerminal runs the program on a pseudo-terminal instead,
 * records all it shows, and types one answer once a prompt appears.
 */
#include "tests/support/RunProcess.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <map>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace {

// Each change first erases every entry whose text starts with the change's key (the name with its
// "="), then adds the change back only when it carries a value. A change with no "=" makes npos +
// 1 wrap to 0: the key is empty, so every entry matches and is erased, and the change is then
// added.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const std::string& change : changes) {
        std::string key = change.substr(0, change.find('=') + 1);
        // The key keeps its "=", so "PATH=" erases "PATH=/bin" but not "PATHEXT=x".
        std::erase_if(env, [&](const std::string& v) { return v.compare(0, key.size(), key) == 0; });
        if (change.size() > key.size())
            env.push_back(change);
    }
    return env;
}

// Copies of programs that another user runs. The build tree may lie where
// that user cannot reach it (a clone inside a folder of mode 700), so the
// program is copied once per test process into a folder of its own under the
// system's temporary folder, open to everyone, and removed at exit. The
// build's shared libraries go beside it, where the copy looks first ($ORIGIN
// in its RPATH).
class TReachableCopies {
public:
    // Removes each copy's whole folder; errors go into ec and are ignored, since this runs at
    // exit.
    ~TReachableCopies()
    {
        std::error_code ec;
        for (auto& [program, copy] : FCopies)
            std::filesystem::remove_all(std::filesystem::path(copy).parent_path(), ec);
    }

    // Made once per program path and then served from FCopies. Each step below runs only while ec
    // is clear, so the first error skips the rest, the folder is removed and the call throws.
    const std::string& CopyOf(const std::string& program)
    {
        namespace fs = std::filesystem;
        auto found = FCopies.find(program);
        if (found != FCopies.end())
            return found->second;
        std::string pattern = (fs::temp_directory_path() / "rupinako-run-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated buffer
        // rather than the string's own data.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data()))
            throw std::runtime_error("mkdtemp failed");
        fs::path folder = name.data();
        fs::path copy = folder / fs::path(program).filename();
        // 0755: the other user may enter the folder and read and run the copy, but not change it.
        const fs::perms everyone = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
            fs::perms::others_read | fs::perms::others_exec;
        std::error_code ec;
        fs::copy_file(program, copy, ec);
        if (!ec)
            fs::permissions(folder, everyone, ec);
        if (!ec)
            fs::permissions(copy, everyone, ec);
        if (!ec)
            CopySharedLibraries(folder, ec);
        if (ec) {
            fs::remove_all(folder, ec);
            throw std::runtime_error("cannot copy " + program + " for another user");
        }
        // The map owns the string, so the reference returned stays valid for later calls.
        return FCopies.emplace(program, copy.string()).first->second;
    }

private:
    // Every versioned name of the build's shared libraries (librupinako-*.so.N...),
    // as plain files; none in a build of static libraries.
    static void CopySharedLibraries(const std::filesystem::path& folder, std::error_code& ec)
    {
        namespace fs = std::filesystem;
        // When this folder does not exist (a build of static libraries) nothing is copied and ec
        // is cleared, so that is not a failure.
        const fs::path libraries = RUPINAKO_LIBRARY_DIR;
        if (!fs::is_directory(libraries, ec)) {
            ec.clear();
            return;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(libraries, ec)) {
            const std::string name = entry.path().filename().string();
            // The name must start with "librupinako-" and contain ".so.", so an unversioned
            // "lib….so" is skipped. canonical resolves links, so each versioned name becomes a
            // plain file.
            if (name.rfind("librupinako-", 0) != 0 || name.find(".so.") == std::string::npos)
                continue;
            fs::copy_file(fs::canonical(entry.path(), ec), folder / name, ec);
            if (!ec)
                fs::permissions(
                    folder / name, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read, ec);
            if (ec)
                return;
        }
    }

    std::map<std::string, std::string> FCopies;
};

}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, const std::string& cwd, const std::string* input,
                         int runAsUid)
{
    // Another user runs a copy it can reach, with its own primary group, from
    // "/" unless told otherwise: the caller's folder may be closed to it.
    static TReachableCopies copies;
    // Only a run as another user goes through the copy; execve takes path, while argv[0] stays the
    // program as given.
    const std::string& path = runAsUid >= 0 ? copies.CopyOf(program) : program;
    const passwd* account = runAsUid >= 0 ? getpwuid(static_cast<uid_t>(runAsUid)) : nullptr;
    // When the user has no account entry, the group id falls back to the same number as the user
    // id.
    const gid_t runAsGid = account ? account->pw_gid : static_cast<gid_t>(runAsUid);
    const std::string folder = runAsUid >= 0 && cwd.empty() ? std::string("/") : cwd;
    int out[2], err[2], in[2];
    if (pipe(out) != 0 || pipe(err) != 0 || pipe(in) != 0)
        throw std::runtime_error("pipe failed");
    // The environment and argv are built before fork, so the child only has to duplicate
    // descriptors, change identity and exec.
    std::vector<std::string> environment = MergedEnvironment(env);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (input) {
            dup2(in[0], 0);
        } else {
            int devnull = open("/dev/null", O_RDONLY);
            dup2(devnull, 0);
        }
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must close every pipe end. A write end left open in it would keep the parent's
        // reads from ever reaching end of file.
        for (int fd : {out[0], out[1], err[0], err[1], in[0], in[1]})
            close(fd);
        // Groups go before the user id, since a process that has given up root can no longer
        // change its groups. Exit codes 125, 126 and 127 tell a failed identity change, chdir and
        // exec apart.
        if (runAsUid >= 0 && (setgroups(0, nullptr) != 0 || setresgid(runAsGid, runAsGid, runAsGid) != 0 ||
                              setresuid(runAsUid, runAsUid, runAsUid) != 0))
            _exit(125);
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent drops the child's ends for the same reason: otherwise its own copies of out[1]
    // and err[1] would keep the reads below waiting forever.
    close(out[1]);
    close(err[1]);
    close(in[0]);
    if (input) {
        std::size_t done = 0;
        // Stops on an error or a zero write. Closing in[1] afterwards gives the child end of file
        // on its standard input.
        while (done < input->size()) {
            ssize_t n = write(in[1], input->data() + done, input->size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
    }
    close(in[1]);

    ProcessResult result;
    // Both streams are polled and read whichever is ready, so output on one cannot fill its pipe
    // and stall the child while the other is being waited on.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.Out, &result.Err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR count as ready, so a closed pipe is read once more, returns 0
            // and is closed. A slot set to -1 is skipped here and ignored by poll.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // End of file or an error retires that stream; the loop ends once both are
                // retired.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by SIGKILL (9) gives 128 + 9 = 137.
    result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

TerminalRun RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env, const std::string& prompt, const std::string& answer)
{
    std::vector<std::string> environment = MergedEnvironment(env);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int master = -1;
    // forkpty makes the terminal's slave side the child's standard input, output and error, and
    // hands the parent the master side to read and write.
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        throw std::runtime_error("forkpty failed");
    if (pid == 0) {
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    TerminalRun run;
    char buffer[4096];
    // An empty prompt counts as already answered, so nothing is ever typed.
    bool answered = prompt.empty();
    for (;;) {
        // Reading ends when the master returns 0 or fails, as it does once the child's side of the
        // terminal is closed.
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        run.Screen.append(buffer, static_cast<std::size_t>(n));
        // The whole screen so far is searched each time, so a prompt split across two reads is
        // still found; the answer is written only once.
        if (!answered && run.Screen.find(prompt) != std::string::npos) {
            (void)!write(master, answer.data(), answer.size());
            answered = true;
        }
    }
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
