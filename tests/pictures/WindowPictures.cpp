// Not a test: draws the window's client area at each ending, as the README
// shows it (docs/ending-*.png). Run it offscreen, once as is and once with
// QT_SCALE_FACTOR=2:
//     window_pictures FOLDER SUFFIX
// writes FOLDER/ending-<case>-SUFFIX.png.

#include "CReceiverDlg.h"
#include "ControlIds.h"
#include "ReceptionResult.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <cerrno>
#include <cstdio>
#include <functional>

using namespace ReceiverControl;

namespace {

// A made-up route, so the pictures need no adapter plugged in and come out the same on any
// machine.
PortRoute Adapter()
{
    PortRoute route;
    route.comName = "COM2";
    route.openedPath = "/dev/ttyUSB0";
    route.target = "/dev/ttyUSB0";
    route.present = true;
    return route;
}

// The error is a system errno value, or 0 where no system call failed.
ReceptionFailure Failure(FailureKind kind, int error)
{
    ReceptionFailure failure;
    failure.kind = kind;
    failure.error = error;
    failure.route = Adapter();
    return failure;
}

// The name becomes part of the picture's file name, so two endings with the same name would
// overwrite each other.
struct Ending {
    const char* name;
    ReceptionResult result;
    // Anything the window shows besides, set before the ending.
    std::function<void(CReceiverDlg&)> before = {};
};

// The destination is passed in so that the deleted file's message names the same path as the
// window's path field.
std::vector<Ending> Endings(const std::string& destination)
{
    ReceptionFailure busy = Failure(FailureKind::PortBusy, EBUSY);
    // The process id and name are invented; they give the busy port's message a program to name.
    busy.holders.push_back({4242, "minicom"});
    ReceptionFailure refused = Failure(FailureKind::PortAccessRefused, EACCES);
    refused.access.group = "dialout";
    ReceptionFailure deleted = Failure(FailureKind::DestinationReplaced, 0);
    deleted.path = destination;
    return {
        {"complete", {.ending = ReceptionEnding::Complete, .expectedCount = 65536, .bytesWritten = 65536,
                      .anythingReceived = true}},
        {"stopped", {.ending = ReceptionEnding::Stopped, .expectedCount = 65536, .bytesWritten = 28520,
                     .anythingReceived = true}},
        {"empty", {.ending = ReceptionEnding::Complete, .expectedCount = 0, .bytesWritten = 0,
                   .anythingReceived = true},
         [](CReceiverDlg& window) { qobject_cast<QComboBox*>(window.GetDlgItem(VariantList))->setCurrentIndex(1); }},
        {"read-error", {.ending = ReceptionEnding::ReadFailed, .expectedCount = 65536, .bytesWritten = 28520,
                        .anythingReceived = true, .failure = Failure(FailureKind::LineLost, EIO)}},
        {"port-busy", {.ending = ReceptionEnding::PortNotOpened, .failure = busy}},
        {"port-refused", {.ending = ReceptionEnding::PortNotOpened, .failure = refused}},
        {"file-deleted", {.ending = ReceptionEnding::Stopped, .expectedCount = 65536, .bytesWritten = 28520,
                          .anythingReceived = true, .fileCheck = deleted}},
    };
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before the argument check because QApplication takes Qt's own options out of argc and
    // argv, leaving the program's two.
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_pictures FOLDER SUFFIX\n");
        return 2;
    }
    const QDir folder(argv[1]);
    const std::string destination = "/home/user/Documents/recu.bin";
    for (const Ending& ending : Endings(destination)) {
        // A new window for each ending keeps the texts and list choice of one picture out of the
        // next.
        CReceiverDlg window;
        qobject_cast<QLineEdit*>(window.GetDlgItem(PathField))->setText(QString::fromStdString(destination));
        // Most endings set nothing here, and calling an empty std::function would throw.
        if (ending.before)
            ending.before(window);
        // Comes after the path and any extra setting, so the ending is shown on a window already
        // in its final state.
        window.Ended(ending.result);
        window.show();
        // Both values go into a single arg call, so a percent sign in the suffix is not taken for
        // a place marker.
        const QString file = folder.filePath(QString("ending-%1-%2.png").arg(ending.name, argv[2]));
        // The folder is not created here: if it is missing, saving fails and the program stops at
        // the first picture it cannot write, keeping those already written.
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
