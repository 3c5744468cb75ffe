// The receiver window under a user acting at random while a sender streams:
// clicks on Receive and Stop, variant changes, About boxes from the button
// and from the window menu, and a close request. Never two receptions at
// once, the controls as the state table says, and every file a prefix of
// what was sent.
#include "CAboutBox.h"
#include "ObservedReceiver.h"
#include "PropertySeeds.h"
#include "ReceptionTexts.h"
#include "Transfer.h"
#include "TestBytes.h"
#include "TempFolder.h"
#include "PtyPair.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int Seeds = 24;
constexpr int ActionsPerRun = 60;
constexpr int LongestGapMilliseconds = 12;
constexpr int AboutCheckMilliseconds = 2;

enum class Action { ClickReceive, ChangeVariant, AboutButton, AboutFromMenu, Nothing, Close };

Action DrawAction(Draw& draw)
{
    const uint64_t roll = draw.Between(1, 100);
    if (roll <= 30) return Action::ClickReceive;
    if (roll <= 45) return Action::ChangeVariant;
    if (roll <= 53) return Action::AboutButton;
    if (roll <= 61) return Action::AboutFromMenu;
    if (roll <= 98) return Action::Nothing;
    return Action::Close;
}

CAboutBox* OpenAboutBox()
{
    return qobject_cast<CAboutBox*>(QApplication::activeModalWidget());
}

// One reception as the window ran it, and what the file held at its reset.
struct Reception {
    Transfer transfer;
    bool stopRequested = false;
    bool reset = false;
    std::vector<unsigned char> fileAtReset;
    std::string ending;
};

// The window, telling of every reset before and after it happens.
class WatchedReceiver : public ObservedReceiver {
public:
    std::function<void()> beforeReset;
    std::function<void()> afterReset;

    void ResetControls() override
    {
        beforeReset();
        ObservedReceiver::ResetControls();
        afterReset();
    }
};

// One run: a window, a user drawing actions from the seed, and a fresh line
// with its own sender for each reception. The user, the transfers and the
// About boxes draw from generators of their own, so that the user's actions
// follow from the seed however the events interleave.
class WindowRun {
public:
    explicit WindowRun(uint32_t seed)
        : seed(seed), userDraw(seed), transferDraw(seed ^ 0x5EED0001u), aboutDraw(seed ^ 0x5EED0002u)
    {
        destination = folder.Path("received.bin");
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(destination));
        ReceiverDlgSeam::SetByteCount(receiver, static_cast<int32_t>(DrawLongCount()));
        receiver.onStatus = [this](const std::string& text) { OnStatus(text); };
        receiver.beforeReset = [this] { BeforeReset(); };
        receiver.afterReset = [this] { AfterReset(); };
        QObject::connect(&aboutCloser, &QTimer::timeout, [this] { CloseAboutBoxInTime(); });
    }

    void Play()
    {
        aboutCloser.start(AboutCheckMilliseconds);
        QTimer::singleShot(0, [this] { NextAction(); });
        receiver.exec();
        aboutCloser.stop();
    }

    void ExpectEveryReceptionEndedAsFinished() const
    {
        EXPECT_EQ(depth, 0);
        for (size_t i = 0; i < receptions.size(); ++i) {
            const Reception& reception = receptions[i];
            SCOPED_TRACE("reception " + std::to_string(i + 1) + ": " + reception.transfer.Describe());
            EXPECT_TRUE(reception.reset);
            EXPECT_EQ(reception.ending, "Termine");
        }
        ExpectControlsAsTheStateTableSays();
    }

private:
    // Long enough that the user often acts while the bytes stream.
    uint32_t DrawLongCount() { return DrawCount(transferDraw) * static_cast<uint32_t>(transferDraw.Between(1, 8)); }

    void NextAction()
    {
        if (closeRequested)
            return;
        if (actionsLeft-- == 0) {
            RequestCloseWhenNoBoxIsOpen();
            return;
        }
        const Action action = DrawAction(userDraw);
        // Scheduled first: the action may start a reception, which returns
        // only when it ends, and the user goes on acting meanwhile.
        QTimer::singleShot(DrawGap(), [this] { NextAction(); });
        ExpectControlsAsTheStateTableSays();
        // An open About box is modal: the window behind it takes no input.
        if (OpenAboutBox())
            return;
        Perform(action);
    }

    // Often none at all, so that two actions fall into the same drain.
    int DrawGap()
    {
        return userDraw.Chance(40) ? 0 : static_cast<int>(userDraw.Between(1, LongestGapMilliseconds));
    }

    // Input reaches enabled controls only; the state table checks that the
    // right ones are.
    void Perform(Action action)
    {
        switch (action) {
        case Action::ClickReceive: ClickReceiveRepeatedly(); break;
        case Action::ChangeVariant: ChangeVariant(); break;
        case Action::AboutButton:
            if (receiver.Item(AboutButton)->isEnabled())
                QTest::mouseClick(receiver.Item(AboutButton), Qt::LeftButton);
            break;
        case Action::AboutFromMenu: receiver.OnSysCommand(WindowCommand::About); break;
        case Action::Nothing: break;
        case Action::Close: RequestClose(); break;
        }
    }

    // Up or down the closed list, as the arrow keys move it.
    void ChangeVariant()
    {
        auto* variantList = receiver.Item<QComboBox>(VariantList);
        if (!variantList->isEnabled())
            return;
        const int index = variantList->currentIndex();
        const bool up = index == variantList->count() - 1 || (index > 0 && userDraw.Chance(50));
        QTest::keyClick(variantList, up ? Qt::Key_Up : Qt::Key_Down);
    }

    // One click, or two or three in quick succession, the later ones
    // reaching the window in the drains of the first.
    void ClickReceiveRepeatedly()
    {
        const uint64_t clicks = userDraw.Between(1, 3);
        for (uint64_t later = 1; later < clicks; ++later)
            QTimer::singleShot(0, [this] {
                if (!closeRequested && !OpenAboutBox())
                    ClickReceive();
            });
        ClickReceive();
    }

    void ClickReceive()
    {
        const bool stopping = receiver.Item<QPushButton>(ReceiveButton)->text() == "Stopper";
        if (stopping) {
            stopRequested = true;
        } else if (depth == 0) {
            stopRequested = false;
            ++startClicks;
        }
        QTest::mouseClick(receiver.Item(ReceiveButton), Qt::LeftButton);
    }

    void RequestCloseWhenNoBoxIsOpen()
    {
        if (OpenAboutBox()) {
            QTimer::singleShot(AboutCheckMilliseconds, [this] { RequestCloseWhenNoBoxIsOpen(); });
            return;
        }
        RequestClose();
    }

    void RequestClose()
    {
        closeRequested = true;
        stopRequested = true;
        receiver.close();
    }

    void CloseAboutBoxInTime()
    {
        CAboutBox* about = OpenAboutBox();
        if (!about)
            return;
        if (aboutTicks++ < aboutPatience)
            return;
        aboutTicks = 0;
        aboutPatience = static_cast<int>(aboutDraw.Between(0, 5));
        about->reject();
    }

    // Idle: every setting enabled but the speed list under release 1.6.
    // Receiving or stopping: every setting disabled.
    void ExpectControlsAsTheStateTableSays() const
    {
        const bool idle = receiver.Item<QPushButton>(ReceiveButton)->text() == "Recevoir";
        if (!idle) {
            EXPECT_TRUE(receiver.SettingsDisabled()) << "a setting is enabled during a reception";
            return;
        }
        EXPECT_TRUE(depth == 0 || resetting) << "the window looks idle during a reception";
        EXPECT_FALSE(receiver.Running());
        EXPECT_TRUE(receiver.SettingsEnabled(false)) << "a setting is disabled while idle";
        const bool fixedSpeed = receiver.Settings().variant == ProtocolVariant::Tavinel16;
        EXPECT_EQ(receiver.Item(SpeedList)->isEnabled(), !fixedSpeed);
    }

    void OnStatus(const std::string& text)
    {
        if (text == "Ouverture du port de communication...")
            BeginReception();
        else if (endingPending) {
            receptions.back().ending = text;
            endingPending = false;
        }
    }

    // Each reception gets a line of its own, so that what one left unread
    // never reaches the next.
    void BeginReception()
    {
        EXPECT_EQ(depth, 0) << "a second reception started while one runs";
        EXPECT_GT(startClicks, receptions.size()) << "a reception started without a click of its own";
        ++depth;
        lines.push_back(std::make_unique<PtyPair>(ReceiverSide::NewTerminal));
        portMap.Point("COM2", lines.back()->SlavePath());
        const ProtocolVariant variant = receiver.Settings().variant;
        const uint32_t count = variant == ProtocolVariant::Tavinel18 ? DrawLongCount()
                                                                     : static_cast<uint32_t>(receiver.Settings().byteCount);
        Reception reception;
        reception.transfer = DrawTransfer(transferDraw, variant, count);
        SendingPlan plan;
        plan.bytes = reception.transfer.Line();
        plan.pauseAt = DrawPauses(transferDraw, reception.transfer);
        plan.seed = seed;
        receiver.SendWhenWaiting(*lines.back(), std::move(plan));
        receptions.push_back(reception);
    }

    void BeforeReset()
    {
        EXPECT_EQ(depth, 1) << "a reset without a reception";
        if (depth != 1)
            return;
        Reception& reception = receptions.back();
        reception.reset = true;
        reception.stopRequested = stopRequested;
        reception.fileAtReset = ReadWholeFile(destination);
        ExpectThePrefixRule(reception);
        resetting = true;
    }

    void AfterReset()
    {
        resetting = false;
        endingPending = true;
        --depth;
    }

    static void ExpectThePrefixRule(const Reception& reception)
    {
        SCOPED_TRACE(reception.transfer.Describe());
        const std::vector<unsigned char>& file = reception.fileAtReset;
        const std::vector<unsigned char>& data = reception.transfer.data;
        EXPECT_LE(file.size(), data.size());
        EXPECT_TRUE(std::equal(file.begin(), file.end(), data.begin(),
                               data.begin() + std::min(file.size(), data.size())))
            << "the file is not what was sent";
        if (!reception.stopRequested) {
            EXPECT_EQ(file, data) << "a reception nobody stopped ended before its count";
        }
    }

    const uint32_t seed;
    Draw userDraw;
    Draw transferDraw;
    Draw aboutDraw;
    TempPortMap portMap;
    TempFolder folder;
    std::string destination;
    std::vector<std::unique_ptr<PtyPair>> lines;
    WatchedReceiver receiver;
    QTimer aboutCloser;
    int aboutTicks = 0;
    int aboutPatience = 0;

    int actionsLeft = ActionsPerRun;
    std::vector<Reception> receptions;
    // Clicks on "Recevoir" outside any reception: each may start one.
    size_t startClicks = 0;
    int depth = 0;
    bool resetting = false;
    bool endingPending = false;
    bool stopRequested = false;
    bool closeRequested = false;
};

TEST(ReceiverWindowProperty, OneReceptionAtATimeControlsAsTheStateTableSaysFilesArePrefixes)
{
    for (uint32_t seed : PropertySeeds(Seeds)) {
        SCOPED_TRACE(SeedTrace(seed));
        WindowRun run(seed);
        run.Play();
        run.ExpectEveryReceptionEndedAsFinished();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
