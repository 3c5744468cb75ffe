// What one progress count costs the window to show when counts come a
// second apart, as at 9600 bps in 1 KiB bursts: the real receiver window
// (offscreen), its status line and bar driven through the window's paced
// display, no line and no reception. Each second does one thing, after a
// sleep that lets the rest of the machine push the window's code and data
// out of the caches: a turn of the event loop with nothing to show (the
// baseline: what every wake costs anyway), or a new count set and the turn
// that shows it (right after it, the next one again, hot), or, to tell the
// text's share from the bar's, a new text alone set on the status line and
// shown, or a new position alone on the bar. Processor time of the window's thread
// (CLOCK_THREAD_CPUTIME_ID), per count, median and quartiles over the counts
// of three runs, and the cold count less the empty turn.
// An argument sets how many counts a run shows (20 unless told).

#include "BenchSupport.h"
#include "ObservedReceiver.h"
#include "PacedDisplay.h"
#include "ReceptionTexts.h"

#include <QApplication>
#include <QProgressBar>
#include <cstdio>
#include <ctime>

namespace {

constexpr auto Apart = std::chrono::seconds(1);
constexpr uint32_t FileSize = 60 * 1024;
constexpr uint32_t StepBytes = 1024;

double ThreadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

void Turn()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// What `action` costs the thread.
template <typename Action>
double Cost(Action action)
{
    const double start = ThreadMicroseconds();
    action();
    return ThreadMicroseconds() - start;
}

struct Costs {
    std::vector<double> emptyTurn, set, shownTurn, hotCount, textAlone, barAlone;
};

void Run(int counts, Costs& costs)
{
    ObservedReceiver window;
    window.show();
    auto* status = window.Item<QLabel>(Status);
    auto* bar = window.Item<QProgressBar>(Progress);
    PacedDisplay display(status, bar);
    display.SetRange(FileSize);
    Turn();
    uint32_t received = 0;
    const auto next = [&] {
        received = received + StepBytes > FileSize ? StepBytes : received + StepBytes;
        return received;
    };
    const auto text = [](uint32_t position) {
        return QString::fromStdString(ReceptionText::Progress(position, FileSize));
    };
    const auto count = [&] {
        display.SetPosition(next());
        display.SetCount(received, FileSize);
    };
    for (int shown = 0; shown < counts; ++shown) {
        std::this_thread::sleep_for(Apart);
        costs.emptyTurn.push_back(Cost(Turn));
        std::this_thread::sleep_for(Apart);
        costs.set.push_back(Cost(count));
        costs.shownTurn.push_back(Cost(Turn));
        // The display shows at most four counts a second: a flush stands in
        // for the frame's end.
        costs.hotCount.push_back(Cost([&] {
            count();
            display.Flush();
            Turn();
        }));
        std::this_thread::sleep_for(Apart);
        costs.textAlone.push_back(Cost([&] {
            status->setText(text(next()));
            Turn();
        }));
        std::this_thread::sleep_for(Apart);
        costs.barAlone.push_back(Cost([&] {
            bar->setValue(static_cast<int>(next()));
            Turn();
        }));
    }
}

double Quartile(std::vector<double> values, int quarter)
{
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) * quarter / 4];
}

void Print(const char* what, const std::vector<double>& values)
{
    std::printf("  %-44s %7.1f µs (quartiles %.1f, %.1f)\n", what, Quartile(values, 2), Quartile(values, 1),
                Quartile(values, 3));
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const TempPortMap ports;
    const int counts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    Costs costs;
    for (int run = 1; run <= Runs; ++run)
        Run(counts, costs);
    std::vector<double> coldCount, coldLessTurn;
    for (size_t i = 0; i < costs.set.size(); ++i) {
        coldCount.push_back(costs.set[i] + costs.shownTurn[i]);
        coldLessTurn.push_back(coldCount.back() - costs.emptyTurn[i]);
    }
    std::printf("a count shown, counts %lld s apart, %zu counts in %d runs, median:\n",
                static_cast<long long>(Apart.count()), coldCount.size(), Runs);
    Print("an event-loop turn with nothing to show", costs.emptyTurn);
    Print("a count set (text and bar)", costs.set);
    Print("the turn that follows it", costs.shownTurn);
    Print("a count, set and shown", coldCount);
    Print("a count less a turn with nothing to show", coldLessTurn);
    Print("the next count right after, hot", costs.hotCount);
    Print("a new text alone, set and shown", costs.textAlone);
    Print("a new bar position alone, set and shown", costs.barAlone);
    return 0;
}
