#include "LineSender.h"

#include <utility>

LineSender::~LineSender()
{
    giveUp = true;
    if (thread.joinable())
        thread.join();
}

void LineSender::Start(std::vector<unsigned char> bytes)
{
    thread = std::thread([this, bytes = std::move(bytes)] { line.Send(bytes, &giveUp); });
}

void LineSender::WaitUntilSent()
{
    if (thread.joinable())
        thread.join();
}
