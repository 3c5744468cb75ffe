#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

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
    // Which file it is, whatever its name: its device and inode, or on
    // Windows its volume and file index.
    uint64_t device = 0;
    uint64_t inode = 0;
};

// Creates `path` empty, only if no file (nor link) has the name, and holds
// it open in `file` for the reception. Empty when it cannot, and then
// LastSystemError() says why (NameTaken when the name is taken).
std::optional<ReservedFile> ReserveFile(const std::string& path, DestinationFile& file);

// Creates the first free name from `number` on, held in `file`, and leaves
// `number` just past it. Empty, with LastSystemError() set, when a name
// cannot be created for another reason than being taken.
std::optional<ReservedFile> ReserveNextFile(const std::string& pattern, uint64_t& number, std::time_t when,
                                            DestinationFile& file);

// Removes a reserved file that nothing was written to, if the name still
// holds the file that was reserved. Its hold is closed first: Windows
// deletes no file that is held without sharing its deletion.
void GiveBackUnusedFile(const ReservedFile& file);

// Why files cannot be created in `folder` (the system's error), or 0.
int FolderRefusalError(const std::string& folder);
