#pragma once

// The open port as the system knows it, for waiting on it: a descriptor on
// POSIX systems, a HANDLE on Windows (a pointer there, named here without
// the system's header).
#ifdef _WIN32
using LineHandle = void*;
#else
using LineHandle = int;
#endif

// A file held open, as the system knows it: the same kind of handle.
using FileHandle = LineHandle;
