/*
 * Writes a plan's bytes to the line's master end from a background thread, in seeded random
 * chunks. Start launches Run, which hands chunks to WriteAll and collects echoes between them;
 * Finish joins the thread, and GiveUp first sets a flag that both writing loops check. The flag
 * and the sent count are atomics shared with the caller, while the echoed bytes are guarded by a
 * mutex.
 */
#include "StreamingSender.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr size_t LargestChunk = 700;
constexpr int LongestPauseMicroseconds = 1500;
constexpr int RecheckMilliseconds = 10;
constexpr auto PauseAtBoundary = std::chrono::milliseconds(2);

} // namespace

StreamingSender::~StreamingSender()
{
    GiveUp();
}

void StreamingSender::Start(SendingPlan plan)
{
    thread = std::thread([this, plan = std::move(plan)] { Run(plan); });
}

void StreamingSender::Finish()
{
    if (thread.joinable())
        thread.join();
}

void StreamingSender::GiveUp()
{
    // Set before the join, which would otherwise last until the whole plan was sent.
    giveUp = true;
    Finish();
}

void StreamingSender::Run(SendingPlan plan)
{
    Draw draw(plan.seed);
    const size_t total = std::min(plan.stopAfter, plan.bytes.size());
    while (sent < total && !giveUp) {
        size_t chunk = std::min<size_t>(draw.Between(1, LargestChunk), total - sent);
        // Strictly after `sent`, so a pause already reached is not found again. With 100 sent and
        // a pause at 103, a chunk of 50 shrinks to 3.
        const auto boundary = std::upper_bound(plan.pauseAt.begin(), plan.pauseAt.end(), sent);
        const bool toBoundary = boundary != plan.pauseAt.end() && *boundary <= sent + chunk;
        if (toBoundary)
            chunk = *boundary - sent;
        if (!WriteAll(plan.bytes.data() + sent, chunk))
            break;
        CollectEcho();
        // Often no pause at all, so that the receiver also meets a full line.
        if (toBoundary)
            std::this_thread::sleep_for(PauseAtBoundary);
        else if (draw.Chance(50))
            std::this_thread::sleep_for(
                std::chrono::microseconds(draw.Between(0, LongestPauseMicroseconds)));
    }
    CollectEcho();
    if (plan.hangUp && !giveUp)
        line.HangUp();
}

bool StreamingSender::WriteAll(const unsigned char* bytes, size_t count)
{
    while (count > 0) {
        if (giveUp)
            return false;
        const ssize_t written = write(line.master, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<size_t>(written);
            sent += static_cast<size_t>(written);
            continue;
        }
        if (errno != EAGAIN && errno != EINTR)
            return false;
        // Waits briefly for room, then loops, so that `giveUp` is noticed even if the receiver
        // never reads.
        pollfd room{line.master, POLLOUT, 0};
        poll(&room, 1, RecheckMilliseconds);
    }
    return true;
}

void StreamingSender::CollectEcho()
{
    unsigned char buffer[256];
    std::lock_guard<std::mutex> hold(echoLock);
    for (;;) {
        const ssize_t got = read(line.master, buffer, sizeof buffer);
        if (got <= 0)
            return;
        echoed.insert(echoed.end(), buffer, buffer + got);
    }
}

std::vector<unsigned char> StreamingSender::EchoedBack()
{
    // Once the thread is joined, this picks up what arrived after its last collection.
    if (!thread.joinable() && line.master >= 0)
        CollectEcho();
    std::lock_guard<std::mutex> hold(echoLock);
    return echoed;
}
