#pragma once

#include "CReceiverDlg.h"

// The receiver window's private state, as far as tests read or set it.
class ReceiverDlgSeam {
public:
    static int32_t ByteCount(const CReceiverDlg& window) { return window.byteCount; }
    // Stands in for a count typed into the byte-count dialog.
    static void SetByteCount(CReceiverDlg& window, int32_t count) { window.byteCount = count; }
    static const QString& DestinationPath(const CReceiverDlg& window) { return window.destinationPath; }
    static bool PortOpen(const CReceiverDlg& window) { return window.link.IsOpen(); }
};
