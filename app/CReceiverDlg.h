#pragma once

#include "CByteCountDlg.h"
#include "CCommonDialog1.h"
#include "EndingNotice.h"
#include "LineWatch.h"
#include "PacedDisplay.h"
#include "ReceptionHost.h"
#include "ReceptionSettings.h"
#include "SerialLink.h"
#include "StatusAnnouncer.h"
#include "StatusPanel.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <memory>
#include <cstdint>

class QAction;
class QComboBox;
class QContextMenuEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class WindowMenu;
class WrappedLabel;
class QProgressBar;
class QPushButton;

// The program's window: the user sets up a reception here, starts and stops
// it, and watches its status and progress. It is also the reception's host.
class CReceiverDlg : public QDialog, public ReceptionHost {
    Q_OBJECT

public:
    explicit CReceiverDlg(QWidget* parent = nullptr);

    // The control with this identifier from the window's template.
    QWidget* GetDlgItem(int id) const { return controls.value(id); }

    void OnReceiveClicked();
    void OnByteCountClicked();
    void OnChooseFileClicked();
    void OnVariantChanged(int selection);
    // A command of the window menu: the About entry, or the usual ones.
    void OnSysCommand(int command);
    // What the last reception left, such as why a port failed, on the line
    // under the status, in the status's tooltip and told to assistive
    // technology after the status line's purpose, until the next reception
    // starts. Empty clears it.
    void ShowOutcome(const QString& outcome);

    // The settings a reception started now would take, read from the
    // values the lists' items carry.
    ReceptionSettings Settings() const;

    // ReceptionHost
    void PortOpening() override;
    void SenderAwaited(const ReleaseFraming& release) override;
    void CountAwaited() override;
    void CountReceived(uint32_t count) override;
    void DataAwaited(uint32_t count) override;
    void ProgressStep(uint64_t sequence, uint32_t count) override;
    void Ended(const ReceptionResult& result) override;
    void DrainMessages() override;
    void WaitForInputOrEvent() override;
    bool WatchLine(LineIntake& intake) override;
    bool Running() const override { return running != 0; }
    void ResetControls() override;
    CSerialLink& Link() override { return link; }

protected:
    // Every status text but the progress counts passes here, so that an
    // observer can follow them; each is shown and painted at once. The counts
    // go to the display as numbers (ProgressStep), held to the paint rate.
    virtual void SetStatusText(const std::string& text);
    // A phase's text, shown and painted at once.
    void ShowPhaseText(const std::string& text);

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tests read and set the window's private state through this, and only
    // this; its controls (GetDlgItem) and handlers are public, as the
    // program's design names them, and tests work them as a user's clicks do.
    friend class ReceiverDlgSeam;

    void BuildControls();
    void GiveItemsTheirValues();
    ProtocolVariant CurrentVariant() const;
    void SelectSpeed(uint32_t bitsPerSecond);
    void SelectInterface(LineInterface lineInterface);
    void BuildWindowMenu();
    void OpenAboutBox();
    void ConnectHandlers();
    void OnInitDialog();
    void SetSettingControlsEnabled(bool enabled);
    void ShowByteCount();
    bool CountFollows() const;
    // What a failure's reason is, on standard error too, so that a program
    // started from a desktop leaves it in the journal.
    void LogFailure(const std::optional<ReceptionFailure>& failure);
    // A destination file error, shown to the user before the controls reset.
    void ShowFileError(const std::string& message);
    void ShowHelpFailure();
    void CentreOnScreen();
    void DescribePorts();
    void ProcessEvents(QEventLoop::ProcessEventsFlags flags);

    // Whether the window was centred once its frame was known. First: the
    // dialogs below, made with the window as parent, send it events that
    // event() reads this in.
    bool centredByFrame = false;
    CByteCountDlg byteCountDlg;
    CSerialLink link;
    int32_t byteCount = 0;
    QString destinationPath;
    int running = 0;

    QHash<int, QWidget*> controls;
    QPushButton* byteCountButton = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* status = nullptr;
    WrappedLabel* outcome = nullptr;
    QString statusPurpose;
    QLineEdit* pathField = nullptr;
    QPushButton* fileButton = nullptr;
    QComboBox* portList = nullptr;
    QPushButton* receiveButton = nullptr;
    QComboBox* speedList = nullptr;
    QComboBox* variantList = nullptr;
    QPushButton* aboutButton = nullptr;
    QComboBox* interfaceList = nullptr;
    CCommonDialog1 fileChooser{this};
    std::unique_ptr<StatusPanel> statusPanel;
    std::unique_ptr<PacedDisplay> display;
    // Each phase told to a screen reader as it is shown.
    std::unique_ptr<StatusAnnouncer> announcer;
    // Takes the reception's bytes off the line whenever the event loop runs,
    // from the moment the reception is ready for them to its reset.
    std::unique_ptr<LineWatch> lineWatch;
    // The system menu's stand-in, with the About entry added to it.
    WindowMenu* windowMenu = nullptr;
    // Tells a user who is looking elsewhere that the reception has ended.
    EndingNotice endingNotice{*this};

    // True while RunReception is on the call stack: its drains run handlers,
    // and a click there must never start a second reception on the one link.
    bool receptionOnStack = false;
    // Since the Stop click that ended the last reception; invalid from the
    // start of the next one.
    QElapsedTimer sinceStopClick;
    // Since the event loop last turned for the reception.
    QElapsedTimer sinceEventsProcessed;
};
