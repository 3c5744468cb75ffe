#pragma once

// The receiver window as the window benchmarks drive it: its COM2 pointed
// at a line, a hook on the moment it waits for the sender, one reception.

#include "CReceiverDlg.h"
#include "ControlIds.h"

#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

// Points the window's COM2 at a line through a port map of its own.
class PortMap {
public:
    explicit PortMap(const std::string& folder) : folder(folder)
    {
        std::filesystem::create_directories(folder + "/tavinel/ports");
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }

    void PointCom2At(const std::string& path) const
    {
        const std::string entry = folder + "/tavinel/ports/COM2";
        std::filesystem::remove(entry);
        std::filesystem::create_symlink(path, entry);
    }

private:
    std::string folder;
};

// The window as a user sees it, with a hook on the moment it starts waiting
// for the sender.
class BenchReceiver : public CReceiverDlg {
public:
    std::function<void()> onWaiting;
    std::string status;

    void SetStatusText(const std::string& text) override
    {
        CReceiverDlg::SetStatusText(text);
        status = text;
        if (onWaiting && text.rfind("Attente", 0) == 0)
            onWaiting();
    }

    void Receive(const std::string& destination)
    {
        qobject_cast<QLineEdit*>(GetDlgItem(ReceiverControl::PathField))->setText(QString::fromStdString(destination));
        qobject_cast<QPushButton*>(GetDlgItem(ReceiverControl::ReceiveButton))->click();
        if (status != "Termine")
            throw std::runtime_error("reception ended with \"" + status + "\"");
    }
};
