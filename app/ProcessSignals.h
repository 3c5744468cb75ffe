#pragma once

#include "FileDescriptor.h"

#include <QObject>
#include <csignal>
#include <memory>

class QSocketNotifier;
class QWidget;

// A write to a pipe whose reader has gone, or past the file-size limit,
// must fail with its error (EPIPE, EFBIG) and be reported, not end the
// process: SIGPIPE and SIGXFSZ are ignored from start-up on.
void IgnoreWriteFailureSignals();

// SIGTERM (logout, shutdown), SIGINT and SIGHUP (the terminal the program was
// started from closing) become the window's close request: a reception ends
// as a stop, keeping its file, and the program ends normally. The handler
// only writes to a pipe; the window closes from the event loop.
class CloseRequestSignals : public QObject {
public:
    explicit CloseRequestSignals(QWidget& window);
    CloseRequestSignals(const CloseRequestSignals&) = delete;
    CloseRequestSignals& operator=(const CloseRequestSignals&) = delete;
    ~CloseRequestSignals() override;

private:
    void OnSignalled();

    QWidget& window;
    FileDescriptor readEnd;
    // The handler writes to it through its number, which it takes before
    // the end is closed.
    FileDescriptor writeEnd;
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction previous[3]{};
};
