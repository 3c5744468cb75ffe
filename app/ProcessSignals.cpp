#include "ProcessSignals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int CloseRequestSignalNumbers[] = {SIGTERM, SIGINT, SIGHUP};

// Where the handler reports a signal; -1 while nobody listens.
volatile sig_atomic_t signalPipe = -1;

void OnCloseRequestSignal(int)
{
    const int savedErrno = errno;
    const char wake = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    if (signalPipe >= 0)
        [[maybe_unused]] const ssize_t ignored = write(signalPipe, &wake, 1);
    errno = savedErrno;
}

} // namespace

void IgnoreWriteFailureSignals()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

CloseRequestSignals::CloseRequestSignals(QWidget& window) : window(window)
{
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    readEnd.Reset(ends[0]);
    writeEnd.Reset(ends[1]);
    signalPipe = writeEnd.Get();
    notifier = std::make_unique<QSocketNotifier>(readEnd.Get(), QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &CloseRequestSignals::OnSignalled);

    struct sigaction action{};
    action.sa_handler = OnCloseRequestSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(CloseRequestSignalNumbers); ++i)
        sigaction(CloseRequestSignalNumbers[i], &action, &previous[i]);
}

CloseRequestSignals::~CloseRequestSignals()
{
    if (!readEnd.IsOpen())
        return;
    for (size_t i = 0; i < std::size(CloseRequestSignalNumbers); ++i)
        sigaction(CloseRequestSignalNumbers[i], &previous[i], nullptr);
    notifier.reset();
    signalPipe = -1;
}

void CloseRequestSignals::OnSignalled()
{
    char wakes[64];
    while (read(readEnd.Get(), wakes, sizeof wakes) > 0) {
    }
    // Nobody is there to answer a box or a menu: they close first, so that
    // the reception they hold comes back to its check and the window can end.
    while (QWidget* menu = QApplication::activePopupWidget()) {
        if (!menu->close())
            break;
    }
    for (QWidget* box = QApplication::activeModalWidget(); box && box != &window;
         box = QApplication::activeModalWidget()) {
        if (!box->close())
            break;
    }
    window.close();
}
