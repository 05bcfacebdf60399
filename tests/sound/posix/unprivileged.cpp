/*
 * The lending and the dropping of root both settle on the user that nobody() finds, so a child
 * that has dropped root can enter the directory lent to it. Lend first, as only root may hand a
 * directory over. Without root, both steps do nothing.
 */
#include "tests/sound/posix/unprivileged.h"

#include <cerrno>
#include <system_error>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sound_test {

namespace {

struct User {
    uid_t uid;
    gid_t gid;
};

// Debian's base system always has "nobody"; 65534 is its number there.
User nobody() {
    if (const passwd* entry = ::getpwnam("nobody")) return {entry->pw_uid, entry->pw_gid};
    return {65534, 65534};
}

}  // namespace

void lend_to_unprivileged(const std::filesystem::path& dir) {
    if (::geteuid() != 0) return;
    const User user = nobody();
    // Only the directory changes hands: a file already in it stays root's, so one without
    // permission bits stays closed to the new user.
    if (::chown(dir.c_str(), user.uid, user.gid) != 0)
        throw std::system_error(errno, std::generic_category(), "chown " + dir.string());
}

void become_unprivileged() {
    if (::geteuid() != 0) return;
    const User user = nobody();
    // Groups first: once the user is gone, so is the right to change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) ::_exit(125);
    // setuid as root also replaces the saved ID, so getting root back must fail.
    if (::geteuid() == 0 || ::setuid(0) == 0) ::_exit(125);
}

int exit_status_unprivileged(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        become_unprivileged();
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    // A child killed by SIGABRT (6) gives 134, as in a shell.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace sound_test
