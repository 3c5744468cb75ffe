/*
 * Builds the receiver window from its template and runs a reception inside the click handler that
 * starts it. RunReception calls back into the window through the ReceptionHost methods, which pass
 * phases, counts and the ending on to the display, the status panel and the announcer. Nothing
 * here starts a thread: the window stays alive because those callbacks turn the event loop, so a
 * handler may run while a reception is still on the call stack. Two flags keep this in order:
 * running says whether the reception should go on, receptionOnStack whether its call has yet to
 * return. ResetControls ends a reception by restoring the controls, then dropping the line watch
 * and closing the link.
 */
#include "CReceiverDlg.h"

#include "CAboutBox.h"
#include "ApplicationName.h"
#include "ControlIds.h"
#include "DialogControls.h"
#include "DialogBuilder.h"
#include "DialogTemplate.h"
#include "EndingWords.h"
#include "FailureReasons.h"
#include "PortRouteText.h"
#include "ReceiverTexts.h"
#include "ReceptionTexts.h"
#include "ReleaseFraming.h"
#include "RunReception.h"
#include "StringTable.h"
#include "WindowMenu.h"
#include "WrappedLabel.h"

#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <algorithm>
#include <iostream>

namespace {

// One millisecond, in the nanoseconds that nsecsElapsed() counts.
constexpr qint64 DrainIntervalNs = 1'000'000;

} // namespace

// The order matters. OnInitDialog needs the controls, the display and the items' values that
// BuildControls makes. The handlers are connected last because setting a list's current item from
// code emits its signal too: connected earlier, OnVariantChanged would run while the defaults are
// being set and replace the default speed with the release's own.
CReceiverDlg::CReceiverDlg(QWidget* parent)
    : QDialog(parent), byteCountDlg(this)
{
    BuildControls();
    OnInitDialog();
    ConnectHandlers();
    CentreOnScreen();
}

void CReceiverDlg::BuildControls()
{
    controls = BuildDialog(*this, LoadDialogTemplate(DialogId::Receiver));
    byteCountButton = FindControl<QPushButton>(controls, ReceiverControl::ByteCountButton);
    progress = FindControl<QProgressBar>(controls, ReceiverControl::Progress);
    status = FindControl<QLabel>(controls, ReceiverControl::Status);
    outcome = FindControl<WrappedLabel>(controls, ReceiverControl::Outcome);
    pathField = FindControl<QLineEdit>(controls, ReceiverControl::PathField);
    fileButton = FindControl<QPushButton>(controls, ReceiverControl::FileButton);
    portList = FindControl<QComboBox>(controls, ReceiverControl::PortList);
    receiveButton = FindControl<QPushButton>(controls, ReceiverControl::ReceiveButton);
    speedList = FindControl<QComboBox>(controls, ReceiverControl::SpeedList);
    variantList = FindControl<QComboBox>(controls, ReceiverControl::VariantList);
    aboutButton = FindControl<QPushButton>(controls, ReceiverControl::AboutButton);
    interfaceList = FindControl<QComboBox>(controls, ReceiverControl::InterfaceList);
    // Kept before an outcome is first added to the description, since ShowOutcome rebuilds the
    // description from it each time.
    statusPurpose = status->accessibleDescription();
    statusPanel = std::make_unique<StatusPanel>(*status, *outcome);
    display = std::make_unique<PacedDisplay>(status, progress);
    announcer = std::make_unique<StatusAnnouncer>(*status, *outcome);
    GiveItemsTheirValues();
    // The list's popup, so that its items are described as it opens.
    portList->view()->parentWidget()->installEventFilter(this);
}

// The release, speed and interface lists name their items; each item
// carries the value its name stands for, so that no code depends on the
// lists' order. Each list has as many items as its table has rows: a row
// the template lacks would be out of the user's reach.
void CReceiverDlg::GiveItemsTheirValues()
{
    // Equal counts do not show that the names agree, so the loops below look each name up as well.
    // A mismatch ends the program at start-up.
    if (static_cast<size_t>(variantList->count()) != Releases().size()
        || static_cast<size_t>(speedList->count()) != LineSpeeds.size()
        || static_cast<size_t>(interfaceList->count()) != LineInterfaces.size())
        qFatal("A list of the window's template lacks a row of its table");
    for (int item = 0; item < variantList->count(); ++item) {
        const std::optional<ProtocolVariant> variant = VariantNamed(variantList->itemText(item).toStdString());
        if (!variant)
            qFatal("The release list names an unknown release");
        // Stored as an int under the combo box's default data role, the one that currentData() and
        // findData() use, so a lookup must cast the enumerator to int in the same way.
        variantList->setItemData(item, static_cast<int>(*variant));
    }
    for (int item = 0; item < speedList->count(); ++item) {
        const std::string text = speedList->itemText(item).toStdString();
        // The item's text is not parsed: each speed of the table is turned into its text and
        // compared, so the template must spell a speed exactly as SpeedText does.
        const auto speed = std::find_if(LineSpeeds.begin(), LineSpeeds.end(),
                                        [&](uint32_t bitsPerSecond) { return SpeedText(bitsPerSecond) == text; });
        if (speed == LineSpeeds.end())
            qFatal("The speed list names an unknown speed");
        speedList->setItemData(item, *speed);
    }
    for (int item = 0; item < interfaceList->count(); ++item) {
        const std::optional<LineInterface> lineInterface = InterfaceNamed(interfaceList->itemText(item).toStdString());
        if (!lineInterface)
            qFatal("The interface list names an unknown interface");
        interfaceList->setItemData(item, static_cast<int>(*lineInterface));
    }
}

ProtocolVariant CReceiverDlg::CurrentVariant() const
{
    // With no item selected, currentData() is invalid and toInt() gives 0, so the answer means
    // something only while an item is selected.
    return static_cast<ProtocolVariant>(variantList->currentData().toInt());
}

void CReceiverDlg::SelectSpeed(uint32_t bitsPerSecond)
{
    // findData() gives -1 for a speed the list lacks, and setCurrentIndex(-1) then leaves nothing
    // selected; Settings() would read that as speed 0.
    speedList->setCurrentIndex(speedList->findData(bitsPerSecond));
}

void CReceiverDlg::SelectInterface(LineInterface lineInterface)
{
    interfaceList->setCurrentIndex(interfaceList->findData(static_cast<int>(lineInterface)));
}

// True for a release whose sender transmits the byte count itself. The count button then has
// nothing to ask: its clicks are ignored and it shows the unknown-size text until a count arrives.
bool CReceiverDlg::CountFollows() const
{
    return FramingOf(CurrentVariant()).countFollows;
}

void CReceiverDlg::ConnectHandlers()
{
    connect(receiveButton, &QPushButton::clicked, this, &CReceiverDlg::OnReceiveClicked);
    connect(byteCountButton, &QPushButton::clicked, this, &CReceiverDlg::OnByteCountClicked);
    connect(fileButton, &QPushButton::clicked, this, &CReceiverDlg::OnChooseFileClicked);
    connect(variantList, &QComboBox::currentIndexChanged, this, &CReceiverDlg::OnVariantChanged);
    connect(aboutButton, &QPushButton::clicked, this, &CReceiverDlg::OpenAboutBox);
}

void CReceiverDlg::BuildWindowMenu()
{
    windowMenu = new WindowMenu(*this, [this](int command) { OnSysCommand(command); });
    windowMenu->AddEntry(ReceiverText::Minimise, WindowCommand::Minimise);
    windowMenu->AddEntry(ReceiverText::Close, WindowCommand::Close, QKeySequence(Qt::ALT | Qt::Key_F4));
    const QString aboutEntry = LoadResourceString(StringId::AboutEntry);
    // Without a text for the About entry, the menu ends after Close, with no dangling separator.
    if (aboutEntry.isEmpty())
        return;
    windowMenu->AddSeparator();
    windowMenu->AddEntry(aboutEntry, WindowCommand::About);
}

void CReceiverDlg::OnSysCommand(int command)
{
    // The mask drops the low four bits, so 0x0013 and 0x0010 both compare as 0x0010. This works as
    // long as the About command's own low four bits are zero. The other commands are compared
    // whole.
    if ((command & 0xFFF0) == WindowCommand::About)
        OpenAboutBox();
    else if (command == WindowCommand::Minimise)
        showMinimized();
    else if (command == WindowCommand::Close)
        close();
}

void CReceiverDlg::OpenAboutBox()
{
    CAboutBox about(this);
    about.exec();
}

void CReceiverDlg::contextMenuEvent(QContextMenuEvent* event)
{
    windowMenu->ShowAt(event->globalPos());
}

// Puts the defaults of a fresh ReceptionSettings into the controls. The lists are set by text or
// by item value, not by position, so reordering the template's items does no harm.
void CReceiverDlg::OnInitDialog()
{
    BuildWindowMenu();
    const ReceptionSettings defaults;
    SetStatusText(ReceiverText::Idle);
    // A default port missing from the list gives index -1, which leaves no port selected and an
    // empty port name in Settings().
    portList->setCurrentIndex(portList->findText(QString::fromStdString(defaults.portName)));
    SelectSpeed(defaults.lineSpeed);
    running = 0;
    byteCount = defaults.byteCount;
    variantList->setCurrentIndex(variantList->findData(static_cast<int>(defaults.variant)));
    SelectInterface(defaults.lineInterface);
    byteCountButton->setText(ReceiverText::UnknownSize);
    byteCountButton->setFocus();
}

// A move places the frame; its size is known only once the window manager
// has framed the window, so the window is centred again then.
void CReceiverDlg::CentreOnScreen()
{
    // Centres the outer frame within the area left free by panels. On a 1920 by 1080 area starting
    // at 0,0, a 400 by 300 frame goes to 760,390.
    const QRect available = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    QRect frame(QPoint(), frameGeometry().size());
    frame.moveCenter(available.center());
    move(frame.topLeft());
}

bool CReceiverDlg::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // A frame larger than the window's own size shows that the window manager has added its
    // borders. Until then the two sizes are equal and the test fails.
    if (!centredByFrame && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        && frameGeometry().size() != size()) {
        // Set before the move, because move() can bring another Move event back into this method,
        // and later moves by the user must not centre the window again.
        centredByFrame = true;
        CentreOnScreen();
    }
    return handled;
}

void CReceiverDlg::OnReceiveClicked()
{
    // The same button stops a reception. The stop merely clears the flag that Running() reports;
    // the earlier call of this method, still on the stack, returns by itself.
    if (running) {
        running = 0;
        sinceStopClick.start();
        return;
    }
    // ResetControls clears running and then turns the event loop while RunReception has yet to
    // return, so a click handled there gets past the test above and has to be stopped here.
    if (receptionOnStack)
        return;
    // The second click of a double-click on "Stopper" comes once the button
    // reads "Recevoir" again: a new reception then would empty the file just
    // received.
    if (sinceStopClick.isValid()
        && sinceStopClick.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval())
        return;
    sinceStopClick.invalidate();
    receiveButton->setText(ReceiverText::Stop);
    ShowOutcome({});
    running = 1;
    SetSettingControlsEnabled(false);
    // Set before the first drain: a Stop and a new click handled there must
    // not run a reception of their own ahead of this one.
    receptionOnStack = true;
    // Lets the new button text and the disabled controls show before the reception begins. The
    // settings are read afterwards, when the user can no longer change them.
    ProcessEvents(QEventLoop::AllEvents);
    const ReceptionSettings settings = Settings();
    // Kept for Ended, which passes it to the notice. It is taken from the path field again because
    // the user may have typed over a chosen name.
    destinationPath = QString::fromStdString(settings.destinationPath);
    RunReception(*this, settings);
    receptionOnStack = false;
    display->Flush();
}

// Brings the window back to its idle state. running is cleared before the event loop turns, so a
// click handled in that turn is not taken for a Stop.
void CReceiverDlg::ResetControls()
{
    receiveButton->setText(ReceiverText::Receive);
    running = 0;
    SetSettingControlsEnabled(true);
    display->Flush();
    progress->setValue(0);
    // The button may still show the count the sender gave, which says nothing of the next file.
    // For other releases it keeps showing the user's own count.
    if (CountFollows())
        byteCountButton->setText(ReceiverText::UnknownSize);
    ProcessEvents(QEventLoop::AllEvents);
    // The watch was made on the link's handle, so it has to go before the link closes.
    lineWatch.reset();
    link.Close();
}

void CReceiverDlg::SetSettingControlsEnabled(bool enabled)
{
    byteCountButton->setEnabled(enabled);
    pathField->setEnabled(enabled);
    fileButton->setEnabled(enabled);
    // A release with a fixed speed keeps this list disabled even when the other settings are
    // enabled; a fixedSpeed of 0 means the user may choose. OnVariantChanged applies the same
    // rule.
    speedList->setEnabled(enabled && FramingOf(CurrentVariant()).fixedSpeed == 0);
    portList->setEnabled(enabled);
    variantList->setEnabled(enabled);
    interfaceList->setEnabled(enabled);
    aboutButton->setEnabled(enabled);
}

void CReceiverDlg::OnByteCountClicked()
{
    if (CountFollows())
        return;
    // The dialog's value may hold a number its range check refused, so it is copied only on
    // acceptance. After a cancel the button shows the previous count again.
    if (byteCountDlg.exec() == QDialog::Accepted)
        byteCount = byteCountDlg.value;
    ShowByteCount();
}

void CReceiverDlg::ShowByteCount()
{
    byteCountButton->setText(QString::number(byteCount) + ReceiverText::ByteCountSuffix);
}

void CReceiverDlg::OnChooseFileClicked()
{
    fileChooser.SetFilter(ReceiverText::AllFilesFilter);
    // Unlike a cancelled chooser, a typed path must survive a change of mind.
    if (!fileChooser.ShowSave())
        return;
    destinationPath = fileChooser.GetFileName();
    // The field is what a reception reads its path from, so the chosen name must be put there to
    // take effect.
    pathField->setText(destinationPath);
}

// A change of release replaces whatever speed was selected with the new release's default, even if
// the old speed would still be allowed. The user's byte count is kept and shown again on return to
// a release that needs it.
void CReceiverDlg::OnVariantChanged(int selection)
{
    const auto variant = static_cast<ProtocolVariant>(variantList->itemData(selection).toInt());
    if (FramingOf(variant).countFollows)
        byteCountButton->setText(ReceiverText::UnknownSize);
    else
        ShowByteCount();
    SelectSpeed(DefaultLineSpeed(variant));
    speedList->setEnabled(FramingOf(variant).fixedSpeed == 0);
}

ReceptionSettings CReceiverDlg::Settings() const
{
    ReceptionSettings settings;
    settings.variant = CurrentVariant();
    settings.portName = portList->currentText().toStdString();
    settings.lineSpeed = speedList->currentData().toUInt();
    settings.lineInterface = static_cast<LineInterface>(interfaceList->currentData().toInt());
    settings.byteCount = byteCount;
    settings.destinationPath = pathField->text().toStdString();
    return settings;
}

// Shows the text without announcing it. The first call comes from the constructor, where a virtual
// call stays in this class, so a derived class's override does not see the idle text.
void CReceiverDlg::SetStatusText(const std::string& text)
{
    display->ShowPhase(QString::fromStdString(text));
}

void CReceiverDlg::ShowPhaseText(const std::string& text)
{
    SetStatusText(text);
    announcer->Announce();
}

void CReceiverDlg::ShowOutcome(const QString& text)
{
    statusPanel->ShowOutcome(text);
    status->setToolTip(text);
    // Built from the bare purpose each time, so outcomes do not pile up: purpose "P" with text "T"
    // gives "P : T", and an empty text gives "P" again.
    const QString description = text.isEmpty() ? statusPurpose : statusPurpose + " : " + text;
    // Qt announces every setting, a change or not.
    if (description != status->accessibleDescription())
        status->setAccessibleDescription(description);
}

void CReceiverDlg::PortOpening()
{
    ShowOutcome({});
    // A provisional range that makes position 0 an empty bar; DataAwaited sets the real one once
    // the count is known.
    display->SetRange(100);
    display->SetPosition(0);
    ShowPhaseText(ReceptionText::OpeningPort);
}

void CReceiverDlg::SenderAwaited(const ReleaseFraming& release)
{
    ShowPhaseText(release.waitingText);
}

void CReceiverDlg::CountAwaited()
{
    ShowPhaseText(ReceptionText::ReceivingSize);
}

void CReceiverDlg::CountReceived(uint32_t count)
{
    // Changes the button's text alone. byteCount stays the user's own number, so a count sent by
    // one sender does not become a setting for a later reception.
    byteCountButton->setText(QString::fromStdString(ReceptionText::ReceivedCount(count)));
}

void CReceiverDlg::DataAwaited(uint32_t count)
{
    display->SetRange(count);
    display->SetPosition(0);
    ShowPhaseText(ReceptionText::ReceivingData);
}

void CReceiverDlg::ProgressStep(uint64_t sequence, uint32_t count)
{
    display->SetPosition(static_cast<uint32_t>(sequence));
    display->SetCount(sequence, count);
}

void CReceiverDlg::Ended(const ReceptionResult& result)
{
    const EndingWords words = EndingWords::Of(result);
    // The outcome first: the ending is spoken with it.
    ShowOutcome(QString::fromStdString(words.outcome));
    // An ending without a status text leaves the last phase's text standing and announces nothing.
    if (!words.status.empty())
        ShowPhaseText(words.status);
    endingNotice.Ended(words, destinationPath);
    LogFailure(result.failure);
    LogFailure(result.fileCheck);
    // Shown last because the message box blocks until it is dismissed; by then the status, the
    // notice and the log already carry the ending.
    if (!words.fileError.empty())
        ShowFileError(words.fileError);
}

// A fast line brings a progress step, and its drain, every few microseconds;
// a turn of the event loop costs more than the step's bytes. Turns closer
// together than this find nothing new for a person to see or do, and a Stop
// still acts within the interval.
void CReceiverDlg::DrainMessages()
{
    // The timer is invalid until the first turn, so the first call goes through. After that, a
    // call 0.3 ms after the last turn returns at once, and one 1.2 ms after it turns the loop.
    if (sinceEventsProcessed.isValid() && sinceEventsProcessed.nsecsElapsed() < DrainIntervalNs)
        return;
    ProcessEvents(QEventLoop::AllEvents);
}

void CReceiverDlg::WaitForInputOrEvent()
{
    // Sleeps in the event loop until a window event wakes it, or the line
    // watch has taken bytes or found the line gone.
    ProcessEvents(QEventLoop::WaitForMoreEvents);
}

void CReceiverDlg::ProcessEvents(QEventLoop::ProcessEventsFlags flags)
{
    // Done before each turn, so that the watch can take bytes during it. There is a watch only
    // between WatchLine and ResetControls.
    if (lineWatch)
        lineWatch->Resume();
    QCoreApplication::processEvents(flags);
    // Started after the turn, so the interval counts from its end and a slow turn is not followed
    // at once by another.
    sinceEventsProcessed.start();
}

bool CReceiverDlg::WatchLine(LineIntake& intake)
{
    lineWatch = std::make_unique<LineWatch>(link.Handle(), intake);
    return true;
}

void CReceiverDlg::ShowFileError(const std::string& message)
{
    QMessageBox::critical(this, ApplicationName(), QString::fromStdString(message));
}

void CReceiverDlg::LogFailure(const std::optional<ReceptionFailure>& failure)
{
    if (failure)
        std::cerr << FailureReason(*failure) << std::endl;
}

// Each port's item tells where it leads. Devices come and go, so this is
// looked at again whenever the user may be about to choose.
void CReceiverDlg::DescribePorts()
{
    for (int item = 0; item < portList->count(); ++item) {
        const QString where = QString::fromStdString(PortRouteText(portList->itemText(item).toStdString()));
        // The same text serves twice: as a tooltip for the eye and as a description for a screen
        // reader.
        portList->setItemData(item, where, Qt::ToolTipRole);
        portList->setItemData(item, where, Qt::AccessibleDescriptionRole);
    }
}

void CReceiverDlg::changeEvent(QEvent* event)
{
    // The event comes both when the window gains activation and when it loses it; only a gain
    // calls for a fresh look at the ports.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        DescribePorts();
    QDialog::changeEvent(event);
}

bool CReceiverDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == portList->view()->parentWidget())
        DescribePorts();
    // The popup's event is only observed: the base class's answer is returned so that the popup
    // still shows.
    return QDialog::eventFilter(watched, event);
}

void CReceiverDlg::closeEvent(QCloseEvent* event)
{
    // Tells a reception under way to stop. The window's exec() cannot return before the click
    // handler that holds RunReception does, so the window outlives the reception.
    running = 0;
    QDialog::closeEvent(event);
}

void CReceiverDlg::keyPressEvent(QKeyEvent* event)
{
    // During a reception the window's drains apply no dialog keys.
    if (receptionOnStack) {
        // Accepted so that the key goes no further; Escape or Enter would otherwise close the
        // window in mid-reception.
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_F1:
        ShowHelpFailure();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the button that has the focus. With the focus elsewhere, such as in the
        // path field, it closes the window through accept().
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CReceiverDlg::ShowHelpFailure()
{
    QMessageBox::warning(this, ApplicationName(), ReceiverText::HelpFailed);
}
