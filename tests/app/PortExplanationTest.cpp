/*
 * Checks what the receiver window tells the user about its ports and about a reception that cannot
 * start. Before each test or data row, init makes a pseudo-terminal, a port map leading COM2 to it
 * and a temporary folder; a test then bends the map or the files to get the case it wants.
 * Receptions are run by calling OnReceiveClicked directly, which returns once the reception is
 * over, so results can be read on the next line. Port descriptions are read from the item data of
 * the port list.
 */
#include "HoldingProcess.h"
#include "ObservedReceiver.h"
#include "PtyPair.h"
#include "TempFolder.h"
#include "TestBytes.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// Whatever the program writes to standard error while it lives.
class CapturedStandardError {
public:
    // The original descriptor is duplicated before standard error is pointed at the file, so that
    // Restore can bring it back.
    explicit CapturedStandardError(const std::string& path)
        : path(path), saved(dup(STDERR_FILENO))
    {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // Redirecting the descriptor catches output from any layer, C++ streams and Qt messages
        // alike. Descriptor 2 keeps the file open after the extra one is closed.
        dup2(file, STDERR_FILENO);
        close(file);
    }
    // A copy would hold the same saved descriptor and close it a second time.
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;
    ~CapturedStandardError() { Restore(); }

    // Reading ends the capture: standard error is restored first, and whatever is written later
    // goes to the original place.
    std::string Text()
    {
        Restore();
        const std::vector<unsigned char> bytes = ReadWholeFile(path);
        return {bytes.begin(), bytes.end()};
    }

private:
    // Runs from both Text and the destructor; the -1 makes the second run do nothing, so a
    // descriptor number reused in the meantime is not closed by mistake.
    void Restore()
    {
        if (saved < 0)
            return;
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
    }

    std::string path;
    int saved;
};

enum class Failure {
    MissingMapTarget,
    RegularFileAsPort,
    PortHeldByAnotherProgram,
    LineOfASenderThatEnded,
    MissingDestinationFolder,
};

// The path of a simulated line whose sender has ended and whose process
// number is now another program's: this test's own, with its own terminal.
std::string EndedSendersLine(const std::string& slavePath)
{
    // On Linux /proc/<pid>/root leads to that process's root directory, so with this test's own
    // number the path reaches the same terminal: for process 4321, /dev/pts/5 becomes
    // /proc/4321/root/dev/pts/5.
    return "/proc/" + std::to_string(getpid()) + "/root" + slavePath;
}

// Replaces every occurrence of each name, in the order given, working on text already filled in; a
// name that is the start of another must therefore come after it.
QString Filled(QString text, const std::vector<std::pair<QString, std::string>>& values)
{
    for (const auto& [name, value] : values)
        text.replace(name, QString::fromStdString(value));
    return text;
}

} // namespace

// Lets Failure be a column of the test table, whose values travel as QVariant. The macro has to
// stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(Failure)

class PortExplanationTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PtyPair> line;
    std::unique_ptr<TempPortMap> portMap;
    std::unique_ptr<TempFolder> folder;

    QComboBox* PortListOf(ObservedReceiver& receiver) const { return receiver.Item<QComboBox>(PortList); }

private slots:
    void init()
    {
        // The line comes first because the map entry needs its path.
        line = std::make_unique<PtyPair>();
        portMap = std::make_unique<TempPortMap>();
        portMap->Point("COM2", line->SlavePath());
        folder = std::make_unique<TempFolder>();
    }

    // Runs after a failed test too, and undoes init in reverse, so the map is gone before the line
    // it leads to.
    void cleanup()
    {
        folder.reset();
        portMap.reset();
        line.reset();
    }

    // Paths and process numbers are known only at run time, so the reasons carry $ names that the
    // test fills in before comparing.
    void failureShowsItsReasonBesideTheStatus_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing map target") << Failure::MissingMapTarget
            << "Erreur d'ouverture du port de communication" << "COM3 ($folder/unplugged) est absent.";
        QTest::newRow("regular file as port") << Failure::RegularFileAsPort
            << "Erreur d'ouverture du port de communication" << "COM2 ($folder/notes.txt) n'est pas un port serie.";
        QTest::newRow("port held by another program") << Failure::PortHeldByAnotherProgram
            << "Erreur d'ouverture du port de communication"
            << "COM2 ($line) est occupe par un autre programme : minicom (pid $pid).";
        QTest::newRow("line of a sender that ended") << Failure::LineOfASenderThatEnded
            << "Erreur d'ouverture du port de communication"
            << "COM2 ($served) menait a un tavinel-send qui s'est arrete : relancez-le, ou retirez l'entree "
               "(tavinel-port unmap COM2).";
        QTest::newRow("missing destination folder") << Failure::MissingDestinationFolder
            << "Erreur de creation du fichier"
            << "$folder/none/received.bin : le dossier $folder/none n'existe pas.";
    }

    // The status text stays the program's; the reason goes to the status
    // line's tooltip and description, and to standard error.
    void failureShowsItsReasonBesideTheStatus()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, status);
        QFETCH(QString, reason);
        ObservedReceiver receiver;
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(folder->Path("received.bin")));
        // Taken before the failure, since the reason is expected to be appended to this text and
        // not to replace it.
        const QString purpose = receiver.Item<QLabel>(Status)->accessibleDescription();
        // Declared outside the switch so that the other program still holds the port when the
        // reception tries to open it.
        std::optional<HoldingProcess> holder;
        switch (failure) {
        case Failure::MissingMapTarget:
            portMap->Point("COM3", folder->Path("unplugged"));
            // COM3 has to be chosen by hand; the other port rows expect COM2 in their reason
            // without selecting it.
            PortListOf(receiver)->setCurrentText("COM3");
            break;
        case Failure::RegularFileAsPort:
            WriteWholeFile(folder->Path("notes.txt"), {'n'});
            portMap->Point("COM2", folder->Path("notes.txt"));
            break;
        case Failure::PortHeldByAnotherProgram:
            holder.emplace(line->SlavePath(), "minicom");
            QVERIFY(holder->Holding());
            break;
        case Failure::LineOfASenderThatEnded:
            // The terminal behind this path is alive and would open, yet the reception must refuse
            // it because of the form of the path.
            portMap->Point("COM2", EndedSendersLine(line->SlavePath()));
            break;
        case Failure::MissingDestinationFolder:
            // The folder "none" is never created, so the port is fine and creating the file is
            // what fails.
            receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(folder->Path("none/received.bin")));
            break;
        }
        // Filled in after the switch, as the process number exists only once the holder has
        // started. "$folder/" takes its slash along, so Path("") has to supply one.
        reason = Filled(reason, {{"$folder/", folder->Path("")},
                                 {"$served", EndedSendersLine(line->SlavePath())},
                                 {"$line", line->SlavePath()},
                                 {"$pid", holder ? std::to_string(holder->Pid()) : ""}});
        // Capture begins just before the click, because the file must hold the reason and one line
        // break and nothing else.
        CapturedStandardError standardError(folder->Path("stderr.txt"));

        receiver.OnReceiveClicked();

        QCOMPARE(receiver.StatusText(), status);
        const QLabel* statusLine = receiver.Item<QLabel>(Status);
        QCOMPARE(statusLine->toolTip(), reason);
        QCOMPARE(statusLine->accessibleDescription(), purpose + " : " + reason);
        QCOMPARE(QString::fromStdString(standardError.Text()), reason + "\n");
    }

    // A first reception fails on COM3, which init leaves unmapped, and leaves a reason behind. A
    // second one on COM2 must have cleared it by the time it waits for data.
    void nextReceptionClearsTheReason()
    {
        ObservedReceiver receiver;
        const QLabel* statusLine = receiver.Item<QLabel>(Status);
        const QString purpose = statusLine->accessibleDescription();
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(folder->Path("received.bin")));
        PortListOf(receiver)->setCurrentText("COM3");
        {
            // Keeps the expected failure out of the test's own output; leaving the block restores
            // standard error.
            CapturedStandardError quiet(folder->Path("stderr.txt"));
            receiver.OnReceiveClicked();
        }
        QVERIFY(!statusLine->toolTip().isEmpty());

        PortListOf(receiver)->setCurrentText("COM2");
        // The starting text differs from the expected empty one, so the test fails if the waiting
        // status never comes.
        QString toolTipWhileWaiting = "not waited";
        QString descriptionWhileWaiting;
        receiver.onStatus = [&](const std::string& text) {
            if (text.rfind("Attente", 0) != 0)
                return;
            toolTipWhileWaiting = statusLine->toolTip();
            descriptionWhileWaiting = statusLine->accessibleDescription();
            // No sender is attached to the line, so this second click, made from inside the first
            // one's call, is what ends the wait and lets the outer call return with "Termine".
            receiver.OnReceiveClicked();
        };
        receiver.OnReceiveClicked();

        QCOMPARE(receiver.StatusText(), QString("Termine"));
        QCOMPARE(toolTipWhileWaiting, QString());
        QCOMPARE(descriptionWhileWaiting, purpose);
    }

    // Each item tells where its COM name leads, and tells it again when the
    // list opens or the window comes back, as devices come and go.
    void portItemsTellWhereEachLeads()
    {
        PtyPair other;
        portMap->Point("COM1", other.SlavePath());
        portMap->Point("COM3", folder->Path("unplugged"));
        WriteWholeFile(folder->Path("notes.txt"), {'n'});
        portMap->Point("COM4", folder->Path("notes.txt"));
        ObservedReceiver receiver;
        receiver.show();
        QVERIFY(QTest::qWaitForWindowActive(&receiver));
        QComboBox* ports = PortListOf(receiver);
        // Folds two roles into one string so that one comparison checks both: equal texts give
        // that text, while differing ones give "a / b", which matches no expected value.
        const auto described = [&](int item) {
            const QString toolTip = ports->itemData(item, Qt::ToolTipRole).toString();
            const QString description = ports->itemData(item, Qt::AccessibleDescriptionRole).toString();
            return toolTip == description ? toolTip : toolTip + " / " + description;
        };
        const QString arrow = QString::fromUtf8(" \u2192 ");

        QCOMPARE(described(0), "COM1" + arrow + QString::fromStdString(other.SlavePath()) + "  (pseudo-terminal)");
        QCOMPARE(described(1), "COM2" + arrow + QString::fromStdString(line->SlavePath()) + "  (pseudo-terminal)");
        QCOMPARE(described(2), "COM3" + arrow + QString::fromStdString(folder->Path("unplugged")) + ", absent");
        QCOMPARE(described(3), "COM4" + arrow + QString::fromStdString(folder->Path("notes.txt")));

        PtyPair plugged;
        portMap->Point("COM3", plugged.SlavePath());
        // The map changed while the window stayed open, so the new target can show only if opening
        // the list reads it again.
        ports->showPopup();
        QCOMPARE(described(2), "COM3" + arrow + QString::fromStdString(plugged.SlavePath()) + "  (pseudo-terminal)");
        ports->hidePopup();

        // The map entry for COM4 stays as it was; just the file behind it goes. The window is then
        // deactivated and activated again, and each change is waited for because the window system
        // reports it through events.
        std::filesystem::remove(folder->Path("notes.txt"));
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!receiver.isActiveWindow());
        QApplication::setActiveWindow(&receiver);
        QTRY_VERIFY(receiver.isActiveWindow());
        QCOMPARE(described(3), "COM4" + arrow + QString::fromStdString(folder->Path("notes.txt")) + ", absent");

        // The path still reaches a live terminal, but its form marks a sender that has ended, and
        // the item must say so in place of "(pseudo-terminal)".
        portMap->Point("COM1", EndedSendersLine(other.SlavePath()));
        ports->showPopup();
        QCOMPARE(described(0), "COM1" + arrow + QString::fromStdString(EndedSendersLine(other.SlavePath()))
                                   + ", emetteur simule arrete");
        ports->hidePopup();
    }
};

QTEST_MAIN(PortExplanationTest)
#include "PortExplanationTest.moc"
