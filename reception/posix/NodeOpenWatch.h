#pragma once

#include "FileDescriptor.h"

#include <optional>

// Tells whether a file's node has been opened since the last time asked,
// through inotify: a few microseconds, where finding who holds the file
// means walking /proc. Another node of the same device goes unseen.
class NodeOpenWatch {
public:
    // Watches the node `descriptor` was opened through; false when no watch
    // can be had (the user's inotify instances all taken, say).
    bool Begin(int descriptor);
    void End() { events.Reset(); }
    bool Watching() const { return events.IsOpen(); }
    // Readable while an open is untold; -1 when not watching.
    int Descriptor() const { return events.Get(); }

    // Empty when not watching.
    std::optional<bool> OpenedSinceAsked();

private:
    FileDescriptor events;
};
