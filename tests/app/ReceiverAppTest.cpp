// The program as started: the application object, its window and how the
// process meets the signals a desktop or a terminal sends it.
#include "CReceiverApp.h"
#include "CReceiverDlg.h"
#include "ControlIds.h"
#include "TestFramer.h"
#include "LineSender.h"
#include "ModalDriver.h"
#include "PtyPair.h"
#include "TempFolder.h"
#include "TestBytes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

uintmax_t SizeOf(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::file_size(path, ignored);
}

// Runs the program's window as start-up does; `user` acts on it once it
// shows, from inside its modal loop.
void RunTheProgram(const std::function<void(CReceiverDlg&)>& user)
{
    WhenNextModalOpens([&](QWidget& window) { user(*qobject_cast<CReceiverDlg*>(&window)); });
    QCOMPARE(static_cast<CReceiverApp*>(qApp)->InitInstance(), false);
}

void StartReception(CReceiverDlg& receiver, const std::string& destination)
{
    qobject_cast<QLineEdit*>(receiver.GetDlgItem(ReceiverControl::PathField))->setText(QString::fromStdString(destination));
    qobject_cast<QPushButton*>(receiver.GetDlgItem(ReceiverControl::ReceiveButton))->click();
}

// Calls `act` once `condition` holds, looking every few milliseconds from
// the window's event loop (the reception's drains included).
void Once(QObject* owner, std::function<bool()> condition, std::function<void()> act)
{
    auto* look = new QTimer(owner);
    QObject::connect(look, &QTimer::timeout, look, [look, condition, act] {
        if (!condition())
            return;
        look->stop();
        act();
    });
    look->start(5);
}

bool PortIsFree(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const bool free = descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    if (descriptor >= 0)
        close(descriptor);
    return free;
}

// The reader of a named pipe, which takes a few bytes and goes away.
class PipeReader {
public:
    PipeReader(const std::string& path, size_t takes)
        : descriptor(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
        thread = std::thread([this, takes] {
            size_t taken = 0;
            unsigned char buffer[256];
            while (taken < takes) {
                pollfd input{descriptor, POLLIN, 0};
                poll(&input, 1, 100);
                const ssize_t got = read(descriptor, buffer, std::min(sizeof buffer, takes - taken));
                if (got > 0)
                    taken += static_cast<size_t>(got);
            }
            close(descriptor);
        });
    }
    ~PipeReader() { thread.join(); }

private:
    int descriptor;
    std::thread thread;
};

// A ceiling on the size of the files this process writes, for the length
// of one test; the signal it raises is left as the program set it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous); }

private:
    rlimit previous{};
};

} // namespace

class ReceiverAppTest : public QObject {
    Q_OBJECT

private slots:
    void signalIsACloseRequest_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    // The signal comes in the middle of the data: the reception ends as a
    // stop, and every byte sent is either in the file, in order, or still
    // on the line.
    void signalIsACloseRequest()
    {
        QFETCH(int, signal);
        PtyPair line;
        TempPortMap portMap;
        portMap.Point("COM2", line.SlavePath());
        TempFolder folder;
        const std::string destination = folder.Path("received.bin");
        const Bytes data = PatternBytes(3000);
        line.Send(Framed18(100000, data));

        RunTheProgram([&](CReceiverDlg& receiver) {
            Once(&receiver, [&] { return SizeOf(destination) > 0; },
                 [signal] { kill(getpid(), signal); });
            StartReception(receiver, destination);
        });

        Bytes accounted = ReadWholeFile(destination);
        QVERIFY(!accounted.empty());
        const Bytes unread = line.UnreadAtReceiver(data.size() - accounted.size());
        accounted.insert(accounted.end(), unread.begin(), unread.end());
        QVERIFY(accounted == data);
        QVERIFY(PortIsFree(line.SlavePath()));
    }

    void signalWithNoReceptionEndsTheProgram()
    {
        RunTheProgram([](CReceiverDlg&) { kill(getpid(), SIGTERM); });
    }

    void failedWriteIsReportedNotFatal_data()
    {
        QTest::addColumn<bool>("toAPipe");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("a pipe whose reader goes away") << true << "Plus aucun programme ne lit ";
        QTest::newRow("past the file-size limit")
            << false << "Taille maximale de fichier dépassée lors de l'accès à ";
    }

    void failedWriteIsReportedNotFatal()
    {
        QFETCH(bool, toAPipe);
        QFETCH(QString, messageStart);
        PtyPair line;
        TempPortMap portMap;
        portMap.Point("COM2", line.SlavePath());
        TempFolder folder;
        const std::string destination = folder.Path(toAPipe ? "pipe" : "received.bin");
        const Bytes data = PatternBytes(200000);
        std::optional<PipeReader> reader;
        std::optional<FileSizeLimit> limit;
        if (toAPipe) {
            QCOMPARE(mkfifo(destination.c_str(), 0600), 0);
            reader.emplace(destination, 1000);
        } else {
            limit.emplace(3000);
        }
        LineSender sender(line);
        sender.Start(Framed18(data));

        AnsweredMessage answered;
        RunTheProgram([&](CReceiverDlg& receiver) {
            WhenNextModalOpens([&](QWidget& box) {
                answered = AnswerMessageBox(box);
                QTimer::singleShot(0, &receiver, [&receiver] { receiver.close(); });
            });
            StartReception(receiver, destination);
        });
        limit.reset();

        QCOMPARE(answered.text, messageStart + QString::fromStdString(destination) + ".");
        if (!toAPipe)
            QVERIFY(ReadWholeFile(destination) == Bytes(data.begin(), data.begin() + 3000));
    }
};

int main(int argc, char** argv)
{
    CReceiverApp application(argc, argv);
    ReceiverAppTest test;
    // Qt Test's crash handler would catch the signals whose handling is
    // under test.
    QStringList arguments = application.arguments();
    arguments << "-nocrashhandler";
    return QTest::qExec(&test, arguments);
}

#include "ReceiverAppTest.moc"
