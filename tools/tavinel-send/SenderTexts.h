#pragma once

#include "ReceptionResult.h"

#include <cstdint>
#include <string>

// Everything the sender simulator tells its user but what every tool says
// alike, which is in ToolTexts.h.
namespace SenderText {

// The name it goes by in its messages.
constexpr const char* Program = "tavinel-send";

std::string Usage();

// Refused command lines.
std::string EmptyPort();
std::string BadVirtualName(const std::string& value);
std::string PortAndVirtual();
std::string NeitherPortNorVirtual();
std::string MissingFile();
std::string SeveralFiles();

// Failures; `error` is an errno value.
std::string FileUnreadable(const std::string& path, int error);
std::string NotARegularFile(const std::string& path);
std::string FileReadFailed(const std::string& path, int error);
std::string OverDialogLimit(const std::string& path, uint64_t size, const char* release);
std::string OverCount32(const std::string& path, uint64_t size);
std::string PortFailure(const std::string& port, const ReceptionFailure& failure);
std::string NewPseudoTerminal(const std::string& port);
std::string SendFailed(const std::string& port, int error);
std::string ReceiverLeft(const std::string& port, uint64_t sent, uint64_t total);
std::string ReceiverLeftUnread(const std::string& com, uint64_t unread, uint64_t total);
std::string UnreadUnknown(const std::string& com, int error);
std::string Stopped(uint64_t sent, uint64_t total);
std::string StoppedWaiting();
std::string StoppedBeforeClose(const std::string& com);
std::string NoVirtualLine(int error);
std::string EntryPointsElsewhere(const std::string& entry, const std::string& target);
std::string EntryNotALink(const std::string& entry);
std::string EntryFailure(const std::string& entry, const std::string& reason);

// Progress of a run.
std::string Sending(const std::string& path, const char* release, uint64_t dataBytes,
                    const std::string& port, uint32_t speed);
std::string CountToType(uint64_t dataBytes);
std::string Sent(uint64_t total);
std::string DataDigest(const std::string& hex);
std::string LongTransfer(uint64_t seconds, uint32_t speed);
std::string EntryMade(const std::string& com, const std::string& slave, const std::string& entry);
std::string Instructions(const std::string& com, const char* release);
std::string WaitingForReceiver(const std::string& com);
std::string ReceiverOpened(const std::string& com);
std::string WaitingForClose(const std::string& com);
std::string EntryRemoved(const std::string& com);
std::string EntryTakenOver(const std::string& com, const std::string& target);
std::string EntryRestored(const std::string& com, const std::string& target);
// The progress line at `sent` of `total` bytes, `elapsed` seconds after the
// first byte, in fewer than `columns` characters: the bar goes first, then
// the byte counts, then the rate and the time left, never the percentage.
std::string ProgressLine(uint64_t sent, uint64_t total, double elapsed, unsigned columns);

} // namespace SenderText
