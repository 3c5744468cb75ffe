/*
 * Checks how the receiver window's status panel divides its room between the status line and the
 * outcome text, and how WrappedLines breaks text. The two window tests set a desktop font, build a
 * window under it, call ShowOutcome and then compare label geometry. DesktopFont has to come
 * before the window, so that the labels are laid out with the font under test. InsideOf and
 * StatusTextOf turn a label's own measures into rectangles in its parent's coordinates, which lets
 * the status and the outcome be compared directly.
 */
#include "CReceiverDlg.h"
#include "ControlIds.h"
#include "WrappedLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

using namespace ReceiverControl;

class StatusPanelTest : public QObject {
    Q_OBJECT

private slots:
    void StatusAloneIsCentredInItsPanel();
    void OutcomeSharesThePanelWithoutCoveringTheStatus();
    void WrapsAtWordsAndCutsWhatDoesNotFit();
};

namespace {

// The desktop's font for as long as it lives.
class DesktopFont {
public:
    // The current font is saved in the initialiser list, before the body replaces it, so the
    // destructor can put back what was there.
    explicit DesktopFont(int points) : saved(QApplication::font()) { QApplication::setFont(QFont("DejaVu Sans", points)); }
    ~DesktopFont() { QApplication::setFont(saved); }

private:
    QFont saved;
};

// The panel is the status label itself: its geometry less the frame on each side is the room both
// texts have to stay within.
QRect InsideOf(const QLabel& panel)
{
    const int frame = panel.frameWidth();
    return panel.geometry().adjusted(frame, frame, -frame, -frame);
}

// Where the status label draws its one line of text, in the window.
QRect StatusTextOf(const QLabel& status)
{
    // contentsRect is in the label's own coordinates and leaves out the frame but not QLabel's
    // margin, hence the shift by pos and the separate margin step.
    const QRect area = status.contentsRect().translated(status.pos()).adjusted(
        status.margin(), status.margin(), -status.margin(), -status.margin());
    const int height = status.fontMetrics().height();
    // Without the top flag the line is taken as vertically centred: in an area 40 pixels high, a
    // line of 16 starts 12 below the top.
    const int top = status.alignment() & Qt::AlignTop ? area.top() : area.top() + (area.height() - height) / 2;
    return QRect(area.left(), top, area.width(), height);
}

// Must stay too long for the panel at 8 and at 16 points, since the case that uses it expects a
// cut.
const QString Long = "COM2 (/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0) a ete ouvert par un "
                     "autre programme pendant la reception : cat (pid 4242) ; minicom (pid 4243) ; screen (pid "
                     "4244) ; picocom (pid 4245) ; ModemManager (pid 4246) ; gpsd (pid 4247) ; brltty (pid 4248) ; "
                     "cu (pid 4249) ; tio (pid 4250) ; putty (pid 4251) ; moserial (pid 4252)";

} // namespace

void StatusPanelTest::StatusAloneIsCentredInItsPanel()
{
    for (const int points : {8, 16}) {
        const DesktopFont desktop(points);
        CReceiverDlg window;
        window.ShowOutcome(Long);
        // Clearing a long outcome, rather than starting without one, shows that the room and
        // alignment it took are given back to the status.
        window.ShowOutcome({});
        const auto* status = qobject_cast<QLabel*>(window.GetDlgItem(Status));
        const QString trace = QString("%1 points").arg(points);
        QVERIFY2(window.GetDlgItem(Outcome)->isHidden(), qPrintable(trace));
        QVERIFY2(status->contentsRect().translated(status->pos()) == InsideOf(*status), qPrintable(trace));
        QVERIFY2(status->margin() == 0, qPrintable(trace));
        QVERIFY2(status->alignment() == (Qt::AlignHCenter | Qt::AlignVCenter), qPrintable(trace));
    }
}

void StatusPanelTest::OutcomeSharesThePanelWithoutCoveringTheStatus()
{
    const struct {
        const char* name;
        QString outcome;
        bool cut;
    } cases[] = {
        {"complete", "65536 octets recus, fichier complet", false},
        {"a reason on two lines",
         "Acces refuse a COM2 (/dev/ttyS1) : rejoignez le groupe dialout (sudo usermod -aG dialout $USER) puis "
         "reconnectez-vous.",
         false},
        {"a reason longer than the panel", Long, true},
        {"a path without a blank", "/" + QString("tavinel/").repeated(40) + "recu.bin", true},
    };
    for (const int points : {8, 16}) {
        const DesktopFont desktop(points);
        for (const auto& c : cases) {
            const QString trace = QString("%1 at %2 points").arg(c.name).arg(points);
            // Each case gets its own window, so no layout or tool tip left by the case before can
            // make it pass.
            CReceiverDlg window;
            window.ShowOutcome(c.outcome);
            const auto* status = qobject_cast<QLabel*>(window.GetDlgItem(Status));
            const auto* outcome = qobject_cast<WrappedLabel*>(window.GetDlgItem(Outcome));
            QVERIFY2(!outcome->isHidden(), qPrintable(trace));
            const QRect inside = InsideOf(*status);
            const QRect statusText = StatusTextOf(*status);
            const QRect outcomeArea = outcome->geometry();
            QVERIFY2(inside.contains(outcomeArea), qPrintable(trace));
            // The panel's frame stays whole around both.
            QVERIFY2(status->frameRect() == status->rect(), qPrintable(trace));
            // QRect's bottom is the last row inside the rectangle, so a strict comparison means
            // the two share no row.
            QVERIFY2(statusText.bottom() < outcomeArea.top(), qPrintable(trace));
            // Centred together: as much room over the status as under the outcome.
            const int above = statusText.top() - inside.top();
            const int below = inside.bottom() - outcomeArea.bottom();
            // An odd number of spare rows cannot be split evenly, so one pixel of difference is
            // allowed.
            QVERIFY2(std::abs(above - below) <= 1, qPrintable(trace + QString(": %1 over, %2 under").arg(above).arg(below)));

            const QFontMetrics metrics(outcome->font());
            // The line limit is derived from the label's height, rounded down. The next check then
            // demands that the lines fill that height exactly: with a spacing of 15, a height of
            // 47 gives at most 3 lines, or 45, and fails.
            const QStringList lines = WrappedLines(outcome->text(), outcome->font(), outcome->width(),
                                                   outcome->height() / metrics.lineSpacing());
            QVERIFY2(lines.size() * metrics.lineSpacing() == outcomeArea.height(), qPrintable(trace));
            // Holds for the path without a blank too, which offers no word break to wrap at.
            for (const QString& line : lines)
                QVERIFY2(metrics.horizontalAdvance(line) <= outcome->width(), qPrintable(trace + ": " + line));
            // U+2026 is the ellipsis. The comparison works both ways: a cut text must end with it,
            // and a text that fits must not.
            QVERIFY2(lines.last().endsWith(QChar(0x2026)) == c.cut, qPrintable(trace + ": " + lines.last()));
            // The whole words stay where a reader can have them.
            QVERIFY2(outcome->text() == c.outcome, qPrintable(trace));
            QVERIFY2(outcome->toolTip() == c.outcome && status->toolTip() == c.outcome, qPrintable(trace));
            QVERIFY2(status->accessibleDescription().endsWith(" : " + c.outcome), qPrintable(trace));
        }
    }
}

void StatusPanelTest::WrapsAtWordsAndCutsWhatDoesNotFit()
{
    const QFont font("DejaVu Sans", 10);
    const QFontMetrics metrics(font);
    // Measured from the font rather than fixed, so that exactly three words fit on a line whatever
    // the font's real widths are.
    const int width = metrics.horizontalAdvance("alpha beta gamma");
    const struct {
        const char* name;
        QString text;
        int maxLines;
        QStringList lines;
    } cases[] = {
        {"one line", "alpha beta", 3, {"alpha beta"}},
        {"broken at a blank", "alpha beta gamma delta", 3, {"alpha beta gamma", "delta"}},
        {"every line taken", "alpha beta gamma delta", 2, {"alpha beta gamma", "delta"}},
        {"cut short", "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda", 1,
         {metrics.elidedText("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda", Qt::ElideRight,
                             width)}},
    };
    // The limit alone brings no ellipsis: four words in two lines fill both and stay whole. With
    // one line allowed, the text is elided as a whole to the width.
    for (const auto& c : cases)
        QVERIFY2(WrappedLines(c.text, font, width, c.maxLines) == c.lines,
                 qPrintable(QString(c.name) + ": " + WrappedLines(c.text, font, width, c.maxLines).join("|")));
}

QTEST_MAIN(StatusPanelTest)
#include "StatusPanelTest.moc"
