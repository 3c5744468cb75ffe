/*
 * Sends a plan's bytes from a separate thread, chunk by chunk, collecting the echo after each full
 * chunk. The atomic giveUp and sent are what the two threads share while it runs. Destruction sets
 * giveUp and joins, so the line must outlive the sender.
 */
#include "LineSender.h"

#include "Draw.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>
#include <utility>

namespace {

constexpr size_t LargestChunk = 700;
constexpr int LongestPauseMicroseconds = 1500;
constexpr auto PauseAtBoundary = std::chrono::milliseconds(2);

} // namespace

LineSender::~LineSender()
{
    GiveUp();
}

void LineSender::Start(std::vector<unsigned char> bytes)
{
    SendingPlan plan;
    plan.bytes = std::move(bytes);
    Start(std::move(plan));
}

void LineSender::Start(SendingPlan plan)
{
    thread = std::thread([this, plan = std::move(plan)] {
        // Named, so that a profile tells the sender from the receiver.
        pthread_setname_np(pthread_self(), "line-sender");
        Run(plan);
    });
}

void LineSender::WaitUntilSent()
{
    if (thread.joinable())
        thread.join();
}

void LineSender::GiveUp()
{
    giveUp = true;
    WaitUntilSent();
}

void LineSender::Run(const SendingPlan& plan)
{
    Draw draw(plan.seed);
    const size_t total = std::min(plan.stopAfter, plan.bytes.size());
    while (sent < total && !giveUp) {
        size_t chunk = total - sent;
        if (plan.seed != 0)
            chunk = std::min<size_t>(draw.Between(1, LargestChunk), chunk);
        // The first boundary strictly past sent, so one just reached is not found again and cannot
        // give an empty chunk. With pauseAt {5} and 20 bytes, the first chunk is cut to 5; from
        // sent 5 there is no boundary left.
        const auto boundary = std::upper_bound(plan.pauseAt.begin(), plan.pauseAt.end(), sent);
        const bool toBoundary = boundary != plan.pauseAt.end() && *boundary <= sent + chunk;
        if (toBoundary)
            chunk = *boundary - sent;
        const size_t written = line.Send(plan.bytes.data() + sent, chunk, giveUp);
        sent += written;
        if (written < chunk)
            break;
        line.CollectEcho();
        // Often no pause at all, so that the receiver also meets a full line.
        if (toBoundary)
            std::this_thread::sleep_for(PauseAtBoundary);
        else if (plan.seed != 0 && draw.Chance(50))
            std::this_thread::sleep_for(
                std::chrono::microseconds(draw.Between(0, LongestPauseMicroseconds)));
    }
    // A sender told to give up leaves the line open, even if its plan asks for a hang-up.
    if (plan.hangUp && !giveUp)
        line.HangUp();
}
