#include "NodeOpenWatch.h"

#include <cerrno>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

bool NodeOpenWatch::Begin(int descriptor)
{
    events.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    // Through the descriptor: the node itself, wherever the name led.
    const std::string node = "/proc/self/fd/" + std::to_string(descriptor);
    if (events.IsOpen() && inotify_add_watch(events.Get(), node.c_str(), IN_OPEN) < 0)
        events.Reset();
    return events.IsOpen();
}

std::optional<bool> NodeOpenWatch::OpenedSinceAsked()
{
    if (!events.IsOpen())
        return std::nullopt;
    // Events of one kind on one node, merged while unread: one read takes them.
    alignas(inotify_event) char pending[4096];
    const ssize_t got = read(events.Get(), pending, sizeof pending);
    // A failure other than an empty queue cannot tell: it counts as an open.
    return got > 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}
