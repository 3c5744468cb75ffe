#pragma once

#include "ReceptionResult.h"
#include "ReleaseFraming.h"

#include <cstdint>
#include <string>

// Everything tavinel-receive says of its own, in the run's language; what
// every tool says alike is in ToolTexts.h. The reception's status texts say
// what the window's say, in French as the window has them.
namespace ReceiveText {

// The name it goes by in its messages.
constexpr const char* Program = "tavinel-receive";

std::string Usage();

// Refused command lines.
std::string EmptyPort();
std::string CountNotANumber(const std::string& value);
std::string CountOutOfRange(const std::string& value, int32_t count);
std::string MissingCount(const char* release);
std::string CountSent(const char* release);
std::string FixedSpeed(const char* release, uint32_t speed, const std::string& value);
std::string BadSeconds(const std::string& option, const std::string& value);
std::string BadPattern(const std::string& pattern, const std::string& reason);
std::string FileAndRepeat();
std::string DigestAndRepeat();
std::string OverwriteAndRepeat();
std::string BadSha256(const std::string& value);
std::string NeitherFileNorRepeat();
std::string SeveralFiles();

// Failures and endings; `error` is an errno value.
std::string NoFolder(const std::string& folder, int error);
std::string WaitingForPort(const std::string& reason);
std::string StoppedBy(int signal);
std::string NoSender(int64_t seconds);
// The wait's time-out came while the port could not be opened for `reason`.
std::string PortStillRefused(const std::string& reason, int64_t seconds);
std::string LineSilent(int64_t seconds);
std::string LineLost();
std::string NoName(const std::string& path, int error);
std::string FileExists(const std::string& path);
std::string DigestMismatch(const std::string& expected, const std::string& actual);

// The end of each file: what it holds and its digest.
std::string Outcome(const std::string& path, bool complete, uint64_t bytes, int64_t expected,
                    double seconds);
std::string Digest(const std::string& sha256);
std::string NothingReceived(const std::string& path, bool kept);

// The live progress line on a terminal; `expected` and `bytesPerSecond`
// are negative while unknown.
std::string ProgressLine(uint64_t bytes, int64_t expected, double bytesPerSecond);

// The reception's status lines.
std::string OpeningPort();
std::string PortError();
std::string Waiting(const ReleaseFraming& release);
std::string ReceivingSize();
std::string ReceivingData();
std::string Progress(uint64_t sequence, uint32_t count);
// Empty where the ending leaves the status as it was (a failed write).
std::string Ending(ReceptionEnding ending);

} // namespace ReceiveText
