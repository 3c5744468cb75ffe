#pragma once

#include "FailureReasons.h"
#include "ReceptionHost.h"
#include "ReceptionSettings.h"
#include "ReceptionTexts.h"
#include "SerialLink.h"

#include <functional>
#include <optional>
#include <poll.h>
#include <span>
#include <sys/ioctl.h>
#include <string>
#include <vector>

// A window stand-in that keeps everything the reception shows, in order,
// and plays the user through `onDrain` (for instance pressing Stop).
class RecordingHost : public ReceptionHost {
public:
    ReceptionSettings settings;
    bool running = true;
    std::function<void(RecordingHost&)> onDrain;
    std::function<void(RecordingHost&)> onFileError;

    // How the last reception ended, as it told the host.
    std::optional<ReceptionResult> result;
    std::string status;
    std::vector<std::string> events;
    std::vector<std::string> fileErrors;
    // Every reason shown, the clearing ones (empty) included.
    std::vector<std::string> failureReasons;
    // The resets seen when each reason was shown.
    std::vector<int> resetsAtReason;
    // The data bytes the reception says it wrote, all runs joined.
    std::vector<unsigned char> written;
    int resets = 0;
    int waits = 0;
    // A window whose user has pressed Stop gets no further event to wake it:
    // a wait then would sleep for good.
    int waitsWhileStopped = 0;
    // A user facing a line that stays silent for a hundred waits (two
    // seconds at most) stops the reception, so that a test whose bytes went
    // astray fails instead of hanging.
    int silentWaitsBeforeStop = 100;
    bool stoppedOnSilence = false;
    CSerialLink link;

    // The window's calls, recorded in the window's words.
    void PortOpening() override
    {
        ShowFailureReason({});
        events.push_back("range:100");
        events.push_back("position:0");
        SetStatusText(ReceptionText::OpeningPort);
    }
    void SenderAwaited(const ReleaseFraming& release) override { SetStatusText(release.waitingText); }
    void CountAwaited() override { SetStatusText(ReceptionText::ReceivingSize); }
    void CountReceived(uint32_t count) override { events.push_back("count:" + ReceptionText::ReceivedCount(count)); }
    void DataAwaited(uint32_t count) override
    {
        events.push_back("range:" + std::to_string(count));
        events.push_back("position:0");
        SetStatusText(ReceptionText::ReceivingData);
    }
    void ProgressStep(uint64_t sequence, uint32_t count) override
    {
        events.push_back("position:" + std::to_string(sequence));
        SetStatusText(ReceptionText::Progress(sequence, count));
    }
    void Ended(const ReceptionResult& ended) override
    {
        result = ended;
        const std::string text = ReceptionText::Ending(ended.ending);
        if (!text.empty())
            SetStatusText(text);
        if (ended.ending == ReceptionEnding::PortNotOpened || ended.ending == ReceptionEnding::FileNotCreated)
            ShowFailureReason(FailureReason(*ended.failure));
        if (ended.ending == ReceptionEnding::WriteFailed || ended.ending == ReceptionEnding::FileCheckFailed)
            ShowFileError(FileErrorMessage(*ended.failure));
    }

    void DrainMessages() override
    {
        events.push_back("drain");
        if (onDrain)
            onDrain(*this);
    }
    void WaitForInputOrEvent() override
    {
        ++waits;
        if (!running)
            ++waitsWhileStopped;
        // A short timeout stands in for the window's events, so that a test
        // user acting in onDrain gets a turn while the line is silent.
        pollfd port{link.Handle(), POLLIN, 0};
        poll(&port, 1, 20);
        int waiting = 0;
        const bool silent = ioctl(link.Handle(), FIONREAD, &waiting) != 0 || waiting == 0;
        silentWaits = silent ? silentWaits + 1 : 0;
        if (silentWaits >= silentWaitsBeforeStop) {
            stoppedOnSilence = true;
            running = false;
        }
    }
    bool Running() const override { return running; }
    void ResetControls() override
    {
        ++resets;
        running = false;
        events.push_back("reset");
        DrainMessages();
        link.Close();
    }
    CSerialLink& Link() override { return link; }
    void SetStatusText(const std::string& text)
    {
        status = text;
        events.push_back("status:" + text);
    }
    void ShowFileError(const std::string& message)
    {
        fileErrors.push_back(message);
        events.push_back("fileError:" + message);
        if (onFileError)
            onFileError(*this);
    }

    void ShowFailureReason(const std::string& reason)
    {
        failureReasons.push_back(reason);
        resetsAtReason.push_back(resets);
    }

    void DataWritten(std::span<const unsigned char> bytes) override
    {
        written.insert(written.end(), bytes.begin(), bytes.end());
    }

    // The events of one kind ("status:", "position:"...), in order, without
    // their kind.
    std::vector<std::string> EventsOf(const std::string& kind) const
    {
        std::vector<std::string> found;
        for (const std::string& event : events)
            if (event.rfind(kind, 0) == 0)
                found.push_back(event.substr(kind.size()));
        return found;
    }
    // The status texts shown, in order.
    std::vector<std::string> Statuses() const { return EventsOf("status:"); }
    // True in the one drain that directly follows a status text.
    bool DrainFollowsStatus() const
    {
        return events.size() >= 2 && events.back() == "drain"
            && events[events.size() - 2] == "status:" + status;
    }

private:
    int silentWaits = 0;
};
