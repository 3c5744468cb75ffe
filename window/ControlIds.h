#pragma once

// The numbers that name the dialogs, their controls, the string table's
// entries and the window menu's commands, as the templates and the string
// table in resources/ use them. The window, the tests and the benchmarks
// all take them from here.

namespace DialogId {
enum : int { About = 100, Receiver = 102, ByteCount = 129 };
}

namespace StringId {
enum : int { AboutEntry = 101 };
}

// The receiver window's controls.
namespace ReceiverControl {
enum Id : int {
    ByteCountButton = 1001,
    Progress = 1002,
    Status = 1003,
    PathField = 1004,
    FileButton = 1005,
    PortList = 1006,
    ReceiveButton = 1007,
    SpeedList = 1009,
    VariantList = 1011,
    AboutButton = 1012,
    InterfaceList = 1013,
    // Under the status, in its sunken area: what the last reception left.
    Outcome = 1014,
};
}

// The byte-count dialog's controls.
namespace ByteCountControl {
enum Id : int { Ok = 1, Cancel = 2, Field = 1000 };
}

// The window menu's commands: the About entry the program adds, and the
// usual ones it stands in for.
namespace WindowCommand {
enum : int { About = 0x0010, Minimise = 0xF020, Close = 0xF060 };
}
