// The receiver window, for the serial lab: receives on COM2 (wherever the
// port map leads) into the file given, printing each status as the window
// shows it, then the status line's explanation. The lab runs it offscreen in
// its guest and unplugs the adapter meanwhile.
#include "ObservedReceiver.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lab_window_receive FILE\n");
        return 2;
    }
    ObservedReceiver window;
    window.onStatus = [](const std::string& text) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    };
    window.show();
    const std::string ended = window.ReceiveInto(argv[1]);
    std::printf("explanation: %s\n", window.Item<QLabel>(Status)->toolTip().toStdString().c_str());
    return ended == "Termine" ? 0 : 1;
}
