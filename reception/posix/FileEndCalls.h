#pragma once

#include <unistd.h>

// The calls that end a destination file's life on a POSIX system.
struct FileEndCalls {
    int (*sync)(int descriptor) = ::fdatasync;
    int (*close)(int descriptor) = ::close;
};
