#pragma once

// While the application object connects to the display, Qt's messages are
// held back. Qt aborts (a core dump) when no display can be reached; the
// program says so in one line instead and ends with status 1. Once the
// connection is made, the held messages are written as Qt would have.
class StartupMessages {
public:
    StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;
    ~StartupMessages();
};
