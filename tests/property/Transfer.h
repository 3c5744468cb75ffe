#pragma once

#include "PropertySeeds.h"
#include "ReceptionSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// One transfer as a Tavinel sender of the given release puts it on the line.
struct Transfer {
    ProtocolVariant variant = ProtocolVariant::Tavinel18;
    uint32_t count = 0;
    std::vector<unsigned char> framing;
    std::vector<unsigned char> data;
    // Bytes the sender puts on the line after the data.
    std::vector<unsigned char> trailing;

    std::vector<unsigned char> Line() const;
    std::string Describe() const;
};

// A count often near a multiple of 1024, where the progress steps fall, and
// sometimes 0.
uint32_t DrawCount(Draw& draw);
// Random leading bytes (and, for release 1.8, the count), random data.
Transfer DrawTransfer(Draw& draw, ProtocolVariant variant, uint32_t count);

// Some of the places where the receiver's work changes (the end of a
// framing byte, each side of a progress step, the last data byte), in
// increasing order: the sender pauses there.
std::vector<size_t> DrawPauses(Draw& draw, const Transfer& transfer);

// The progress steps a user sees while `received` of `count` data bytes
// arrive: every multiple of 1024 up to the byte about to be received.
std::vector<std::string> ExpectedSteps(uint64_t received, uint32_t count);
