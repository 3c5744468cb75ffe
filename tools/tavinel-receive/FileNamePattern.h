#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>

class DestinationFile;

// The names --repeat gives its files: a pattern in which {n} is the file's
// number (1, 2, ...), {date} the day (2026-12-14) and {time} the time of day
// (101530), local time, when the file is created.

// Empty when the pattern can be used; otherwise why not. {n} is required:
// without it two files in the same second would need the same name.
std::string CheckFileNamePattern(const std::string& pattern);

std::string ExpandFileNamePattern(const std::string& pattern, uint64_t number, std::time_t when);

// A name taken for the next file: created empty, and only if no file had it.
struct ReservedFile {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
};

// Creates `path` empty, only if no file (nor link) has the name, and holds
// it open in `file` for the reception. Empty, with errno set (EEXIST when
// the name is taken), when it cannot.
std::optional<ReservedFile> ReserveFile(const std::string& path, DestinationFile& file);

// Creates the first free name from `number` on, held in `file`, and leaves
// `number` just past it. Empty, with errno set, when a name cannot be
// created for another reason than being taken.
std::optional<ReservedFile> ReserveNextFile(const std::string& pattern, uint64_t& number, std::time_t when,
                                            DestinationFile& file);

// Removes a reserved file that nothing was written to, if the name still
// holds the file that was reserved.
void GiveBackUnusedFile(const ReservedFile& file);
