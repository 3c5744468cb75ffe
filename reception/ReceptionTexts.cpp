/*
 * Builds the status line's changing texts from the header's fixed pieces, keeping no state.
 */
#include "ReceptionTexts.h"

namespace ReceptionText {

std::string Progress(uint64_t sequence, uint32_t count)
{
    return ProgressPrefix + std::to_string(sequence) + ProgressSeparator + std::to_string(count)
        + ProgressSuffix;
}

std::string ReceivedCount(uint32_t count)
{
    return std::to_string(count) + ReceivedCountSuffix;
}

std::string Ending(ReceptionEnding ending)
{
    switch (ending) {
    case ReceptionEnding::Complete:
    case ReceptionEnding::Stopped: return Finished;
    case ReceptionEnding::ReadFailed: return ReadError;
    case ReceptionEnding::PortNotOpened: return PortError;
    case ReceptionEnding::FileNotCreated: return FileCreationError;
    // These reach the empty text below, so the status line stays as it was; without a default
    // label, compilers can warn of an unhandled ending.
    case ReceptionEnding::WriteFailed:
    case ReceptionEnding::FileCheckFailed: break;
    }
    return {};
}

} // namespace ReceptionText
