#pragma once

#include <cstddef>
#include <functional>
#include <sys/types.h>

// The reads and writes every part of the program makes on a descriptor,
// written once: a signal that interrupts them never ends them early.

// One read of up to `count` bytes: read()'s result, never EINTR.
ssize_t ReadSome(int descriptor, unsigned char* buffer, size_t count);

// Reads until `count` bytes are in, the input ends or a read fails. Returns
// how many came; when fewer, errno holds the reason, 0 at the end of input.
size_t ReadAll(int descriptor, unsigned char* buffer, size_t count);

// Called when a non-blocking descriptor has no room: waits for some, or
// returns false to give up.
using WaitForRoom = std::function<bool()>;

// Writes until all `count` bytes are out or a write fails. Returns how many
// went out; when fewer, errno holds the reason: ENOSPC when a write took
// nothing, EAGAIN when `waitForRoom` gave up (or there is none and the
// descriptor is full).
size_t WriteAll(int descriptor, const unsigned char* bytes, size_t count,
                const WaitForRoom& waitForRoom = {});
