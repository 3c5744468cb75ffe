/*
 * Builds the program's dialogs from their numbered templates and compares the widgets with the
 * values expected. Positions and sizes are given in dialog units, which BaseUnitsOf and
 * DialogUnitsToPixels turn into pixels for the dialog's own font, so the checks are not tied to
 * one desktop font. The conversion itself is tested first, against fixed numbers. BuildDialog
 * fills a QDialog and returns its controls keyed by id, through which several tests reach them.
 * Tests that depend on the font size set it through DesktopFont, for the length of a scope.
 */
#include "DialogBuilder.h"
#include "DialogUnits.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

class DialogBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void ConvertsDialogUnitsLikeWindows();
    void KeepsTheAverageCharacterWidthUnrounded();
    void PlacesControlsWithTheDialogFont();
    void BuildsEveryReceiverWindowControl();
    void FillsTheReceiverWindowLists();
    void SortsSortedLists();
    void TabVisitsTheReceiverWindowControlsInCreationOrder();
    void GivesNoButtonOfTheReceiverWindowEnter();
    void PicturesFillTheirFramesAtEveryFontSize();
    void FollowsTheDesktopFontWithinReadableBounds();
    void SetsEachDialogsWindowStyle();
    void FitsEveryTextInItsControl();
};

namespace {

// The desktop's font for as long as it lives.
class DesktopFont {
public:
    // The initializer saves the current font before the body replaces it; the other way round
    // there would be nothing to restore.
    explicit DesktopFont(const QFont& font) : saved(QApplication::font()) { QApplication::setFont(font); }
    // Runs also when a failed QVERIFY2 returns from the test early, so the font does not leak into
    // the next test.
    ~DesktopFont() { QApplication::setFont(saved); }

private:
    QFont saved;
};

// Tells a picture from a text label by its pixmap, and returns the first one found in the dialog,
// or null if no label has one.
const QLabel* PictureOf(const QDialog& dialog)
{
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            return label;
    }
    return nullptr;
}

// The word for null lets a table row state that an id has no widget, as row 1008 does.
QString ClassOf(const QWidget* widget)
{
    return widget ? QString(widget->metaObject()->className()) : QString("none");
}

} // namespace

// Reference: "MS Sans Serif" 8 points at 96 dpi has base units 6 x 13, so a
// 50 x 14 button is 75 x 23 pixels; halves round up as MulDiv does.
void DialogBuilderTest::ConvertsDialogUnitsLikeWindows()
{
    const DialogBaseUnits msSansSerif{6, 13};
    // Horizontal values are multiplied by 6 / 4 and vertical ones by 13 / 8. In the half-pixel
    // case x is 1 * 6 / 4 = 1.5, giving 2, and the width is 3 * 6 / 4 = 4.5, giving 5. The
    // standard button's height is 14 * 13 / 8 = 22.75, giving 23.
    const struct {
        const char* name;
        QRect dialogUnits;
        QRect pixels;
    } cases[] = {
        {"standard button", QRect(0, 0, 50, 14), QRect(0, 0, 75, 23)},
        {"byte-count OK button", QRect(4, 23, 58, 14), QRect(6, 37, 87, 23)},
        {"half pixel rounds up", QRect(1, 3, 3, 5), QRect(2, 5, 5, 8)},
        {"receiver window progress bar", QRect(7, 123, 268, 15), QRect(11, 200, 402, 24)},
    };
    for (const auto& c : cases) {
        QCOMPARE(DialogUnitsToPixels(c.dialogUnits, msSansSerif), c.pixels);
    }
    QCOMPARE(DialogUnitsToPixels(QSize(282, 145), msSansSerif), QSize(423, 236));
}

// The average width stays fractional, so 100 units follow the font closely;
// only the pixels are rounded.
void DialogBuilderTest::KeepsTheAverageCharacterWidthUnrounded()
{
    // The expected pixels equal alphabetWidth / 52 letters * 100 / 4. For 337 the average is 6.48
    // and the result 162; for 338 it is 6.5, and 162.5 rounds up to 163. An average first rounded
    // to 6 or 7 could only give 150 or 175.
    const struct {
        int alphabetWidth;
        int pixelsFor100Units;
    } cases[] = {{312, 150}, {337, 162}, {338, 163}, {385, 185}};
    for (const auto& c : cases) {
        const DialogBaseUnits base = BaseUnitsFromMetrics(c.alphabetWidth, 13);
        QCOMPARE(DialogUnitsToPixels(QSize(100, 8), base), QSize(c.pixelsFor100Units, 13));
    }
}

void DialogBuilderTest::PlacesControlsWithTheDialogFont()
{
    QDialog dialog;
    const QHash<int, QWidget*> controls = BuildDialog(dialog, LoadDialogTemplate(129));
    QCOMPARE(dialog.font().family(), QApplication::font().family());

    const DialogBaseUnits base = BaseUnitsOf(dialog.font());
    QVERIFY(base.width > 0 && base.height > 0);
    QCOMPARE(dialog.size(), DialogUnitsToPixels(QSize(128, 39), base));
    // Equal limits mean that the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(controls.value(1)->geometry(), DialogUnitsToPixels(QRect(4, 23, 58, 14), base));
    QCOMPARE(controls.value(1000)->geometry(), DialogUnitsToPixels(QRect(3, 4, 120, 15), base));
    QCOMPARE(controls.value(1000)->font(), dialog.font());
}

void DialogBuilderTest::BuildsEveryReceiverWindowControl()
{
    QDialog dialog;
    const QHash<int, QWidget*> controls = BuildDialog(dialog, LoadDialogTemplate(102));
    QCOMPARE(dialog.windowTitle(), QString("Tavinel Receiver V1.3"));

    // `text` is what the control shows right after building: a button's caption, the text of a
    // label or line, or the selected entry of a list, which is the first one in each.
    const struct {
        int id;
        const char* className;
        const char* text;
        const char* description;
    } cases[] = {
        {1001, "QPushButton", "0 octets", "Nombre d'octets a recevoir"},
        {1002, "QProgressBar", "", "Progression de la reception"},
        {1003, "QLabel", "", "Etat de la reception"},
        {1004, "FocusFirstLineEdit", "", "Fichier de destination"},
        {1005, "QPushButton", "Fichier...", "Choisir le fichier de destination"},
        {1006, "QComboBox", "COM1", "Port"},
        {1007, "QPushButton", "Recevoir", "Recevoir ou stopper la reception"},
        {1008, "none", "", ""},
        {1009, "QComboBox", "115200 bps", "Vitesse"},
        {1010, "QLabel", "", ""},
        {1011, "QComboBox", "Tavinel 1.8", "Version de l'emetteur"},
        {1012, "QPushButton", "A propos de Tavinel Receiver", "Ouvrir la fenetre A propos"},
        {1013, "QComboBox", "FXI", "Interface"},
        {1014, "WrappedLabel", "", "Resultat de la reception"},
    };
    for (const auto& c : cases) {
        const QWidget* widget = controls.value(c.id);
        const QString trace = QString("control %1").arg(c.id);
        QVERIFY2(ClassOf(widget) == c.className, qPrintable(trace));
        if (!widget)
            continue;
        // Stays empty for a class that none of the casts below matches, such as the progress bar.
        // The casts also accept derived classes, so WrappedLabel is read as a QLabel and
        // FocusFirstLineEdit as a QLineEdit.
        QString text;
        if (auto* button = qobject_cast<const QPushButton*>(widget))
            text = button->text();
        if (auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        if (auto* edit = qobject_cast<const QLineEdit*>(widget))
            text = edit->text();
        if (auto* combo = qobject_cast<const QComboBox*>(widget))
            text = combo->currentText();
        QVERIFY2(text == c.text, qPrintable(trace));
        // The name is what the control shows; a fixed one would hide it.
        QVERIFY2(widget->accessibleName().isEmpty() || c.id == 1010, qPrintable(trace));
        QVERIFY2(widget->accessibleDescription() == c.description, qPrintable(trace));
    }
    // Fourteen rows less the absent 1008: an extra control that the table does not list would show
    // here.
    QCOMPARE(controls.size(), 13);

    // The window at its own size: the status panel one line high with room
    // for a second, the progress bar under it.
    const DialogBaseUnits base = BaseUnitsOf(dialog.font());
    QCOMPARE(dialog.size(), DialogUnitsToPixels(QSize(282, 145), base));
    QCOMPARE(controls.value(1003)->geometry(), DialogUnitsToPixels(QRect(7, 94, 268, 28), base));
    // The panel ends at unit 122 (94 + 28), so one unit separates it from the bar.
    QCOMPARE(controls.value(1002)->geometry(), DialogUnitsToPixels(QRect(7, 123, 268, 15), base));
    auto* status = qobject_cast<QLabel*>(controls.value(1003));
    // The status centred in its sunken panel, the outcome in the panel too,
    // smaller.
    QCOMPARE(status->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(status->frameShadow(), QFrame::Sunken);
    auto* outcome = qobject_cast<QLabel*>(controls.value(1014));
    QVERIFY(status->geometry().contains(outcome->geometry()));
    // QFontInfo gives the pixel size in use, while QFont::pixelSize() returns -1 for a font set in
    // points.
    QVERIFY(QFontInfo(outcome->font()).pixelSize() < QFontInfo(status->font()).pixelSize());
    auto* path = qobject_cast<QLineEdit*>(controls.value(1004));
    QCOMPARE(path->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(path->hasFrame());
    auto* progress = qobject_cast<QProgressBar*>(controls.value(1002));
    QCOMPARE(progress->value(), 0);
    QVERIFY(!progress->isTextVisible());
}

void DialogBuilderTest::FillsTheReceiverWindowLists()
{
    QDialog dialog;
    const QHash<int, QWidget*> controls = BuildDialog(dialog, LoadDialogTemplate(102));
    const struct {
        int id;
        QStringList items;
    } cases[] = {
        {1006, {"COM1", "COM2", "COM3", "COM4"}},
        {1009, {"115200 bps", "57600 bps", "38400 bps", "19200 bps", "9600 bps", "4800 bps"}},
        {1011, {"Tavinel 1.8", "Tavinel 1.7", "Tavinel 1.6"}},
        {1013, {"FXI", "SB 87"}},
    };
    for (const auto& c : cases) {
        auto* combo = qobject_cast<QComboBox*>(controls.value(c.id));
        QVERIFY(combo);
        QVERIFY(!combo->isEditable());
        // The whole list is collected so that the order and any extra entry are compared too.
        QStringList items;
        for (int index = 0; index < combo->count(); ++index)
            items.append(combo->itemText(index));
        QCOMPARE(items, c.items);
        // Closed, a list is one line high whatever its dropped height.
        QCOMPARE(combo->height(), combo->sizeHint().height());
        QVERIFY(combo->maxVisibleItems() >= combo->count());
    }
}

void DialogBuilderTest::SortsSortedLists()
{
    // Both lists get the same entries and, id and place apart, differ only in the sorted style, so
    // a difference in order comes from that.
    DialogTemplate unsorted;
    unsorted.size = QSize(100, 100);
    unsorted.controls = {
        {7, "dropDownList", "", {"SB 87", "fxi", "COM"}, QRect(0, 0, 50, 60), {"sorted"}, "", ""},
        {8, "dropDownList", "", {"SB 87", "fxi", "COM"}, QRect(0, 20, 50, 60), {}, "", ""},
    };
    QDialog dialog;
    const QHash<int, QWidget*> controls = BuildDialog(dialog, unsorted);
    auto* sorted = qobject_cast<QComboBox*>(controls.value(7));
    auto* asGiven = qobject_cast<QComboBox*>(controls.value(8));
    QCOMPARE(sorted->itemText(0), QString("COM"));
    // Sorting ignores case: by character code the capital S of "SB 87" would come before the small
    // f of "fxi".
    QCOMPARE(sorted->itemText(1), QString("fxi"));
    QCOMPARE(sorted->itemText(2), QString("SB 87"));
    QCOMPARE(asGiven->itemText(0), QString("SB 87"));
}

void DialogBuilderTest::TabVisitsTheReceiverWindowControlsInCreationOrder()
{
    QDialog dialog;
    const QHash<int, QWidget*> controls = BuildDialog(dialog, LoadDialogTemplate(102));
    dialog.show();
    controls.value(1001)->setFocus();

    // Nine stops, then 1001 again to show that Tab wraps round. The ids left out are the labels,
    // the progress bar and 1008, which has no widget.
    const QList<int> expected{1001, 1004, 1005, 1006, 1007, 1009, 1011, 1012, 1013, 1001};
    QList<int> visited;
    for (qsizetype step = 0; step < expected.size(); ++step) {
        // Records the focus before the key goes out, so 1001 comes first. key() looks the id up by
        // its widget and yields -1 for a widget that is not in the table, which would show as a
        // mismatch.
        visited.append(controls.key(dialog.focusWidget(), -1));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
}

void DialogBuilderTest::GivesNoButtonOfTheReceiverWindowEnter()
{
    QDialog dialog;
    BuildDialog(dialog, LoadDialogTemplate(102));
    dialog.show();
    // Qt turns autoDefault on for push buttons inside a QDialog, and such a button takes Enter
    // when it has the focus. Both flags must be off for Enter to press no button.
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        QVERIFY2(!button->isDefault(), qPrintable(button->text()));
        QVERIFY2(!button->autoDefault(), qPrintable(button->text()));
    }
}

void DialogBuilderTest::PicturesFillTheirFramesAtEveryFontSize()
{
    const struct {
        int templateId;
        QRect frame;
    } pictures[] = {{102, QRect(7, 7, 112, 52)}, {100, QRect(7, 7, 111, 102)}};
    // Filled in loop order: 0 and 1 are templates 102 and 100 at 8 points, 2 and 3 the same at 13
    // points. The last check relies on it.
    QList<QSize> sizes;
    for (const int points : {8, 13}) {
        const DesktopFont desktop(QFont("DejaVu Sans", points));
        for (const auto& c : pictures) {
            const QString trace = QString("template %1 at %2 points").arg(c.templateId).arg(points);
            QDialog dialog;
            BuildDialog(dialog, LoadDialogTemplate(c.templateId));
            QVERIFY2(dialog.font().pointSize() == points, qPrintable(trace));
            const QLabel* picture = PictureOf(dialog);
            QVERIFY2(picture, qPrintable(trace));
            const QRect frame = DialogUnitsToPixels(c.frame, BaseUnitsOf(dialog.font()));
            QVERIFY2(picture->geometry() == frame, qPrintable(trace));
            const QPixmap pixmap = picture->pixmap();
            // Compared with contentsRect(), the part inside the frame border, and in
            // device-independent pixels, as the pixmap may hold more pixels on a scaled screen.
            QVERIFY2(pixmap.deviceIndependentSize().toSize() == picture->contentsRect().size(), qPrintable(trace));
            QVERIFY2(pixmap.devicePixelRatio() == picture->devicePixelRatioF(), qPrintable(trace));
            // Drawn all over: no corner is left empty.
            const QImage image = pixmap.toImage();
            for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
                QVERIFY2(qAlpha(image.pixel(corner)) == 255, qPrintable(trace));
            QVERIFY2(picture->frameShadow() == QFrame::Sunken, qPrintable(trace));
            QVERIFY2(picture->focusPolicy() == Qt::NoFocus, qPrintable(trace));
            sizes.append(frame.size());
        }
    }
    // Compares each picture at 13 points with itself at 8, to prove that the desktop font really
    // changed the frames.
    QVERIFY(sizes[2].width() > sizes[0].width() && sizes[3].height() > sizes[1].height());
}

void DialogBuilderTest::FollowsTheDesktopFontWithinReadableBounds()
{
    // Point sizes are held between 8 and 16: 5 becomes 8, 30 becomes 16 and 11 passes unchanged.
    const struct {
        int desktopPoints;
        int dialogPoints;
    } cases[] = {{5, 8}, {8, 8}, {11, 11}, {16, 16}, {30, 16}};
    for (const auto& c : cases) {
        const DesktopFont desktop(QFont("DejaVu Sans", c.desktopPoints));
        QDialog dialog;
        BuildDialog(dialog, LoadDialogTemplate(102));
        const QString trace = QString("desktop at %1 points").arg(c.desktopPoints);
        QVERIFY2(dialog.font().family() == "DejaVu Sans", qPrintable(trace));
        QVERIFY2(dialog.font().pointSize() == c.dialogPoints, qPrintable(trace));
        QVERIFY2(dialog.size() == DialogUnitsToPixels(QSize(282, 145), BaseUnitsOf(dialog.font())),
                 qPrintable(trace));
    }
}

void DialogBuilderTest::SetsEachDialogsWindowStyle()
{
    const struct {
        int templateId;
        const char* caption;
        Qt::WindowType type;
        bool closeButton;
        bool minimizeButton;
        int focusableControls;
    } cases[] = {
        {102, "Tavinel Receiver V1.3", Qt::Dialog, true, true, 9},
        {129, "Nombre d'octets a recevoir", Qt::Tool, false, false, 3},
        {100, "A propos de Tavinel", Qt::Dialog, true, false, 0},
    };
    for (const auto& c : cases) {
        QDialog dialog;
        BuildDialog(dialog, LoadDialogTemplate(c.templateId));
        const QString trace = QString("template %1").arg(c.templateId);
        QVERIFY2(dialog.windowTitle() == c.caption, qPrintable(trace));
        QVERIFY2(dialog.windowType() == c.type, qPrintable(trace));
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY2(flags.testFlag(Qt::WindowCloseButtonHint) == c.closeButton, qPrintable(trace));
        QVERIFY2(flags.testFlag(Qt::WindowSystemMenuHint) == c.closeButton, qPrintable(trace));
        QVERIFY2(flags.testFlag(Qt::WindowMinimizeButtonHint) == c.minimizeButton, qPrintable(trace));
        QVERIFY2(!flags.testFlag(Qt::WindowMaximizeButtonHint), qPrintable(trace));
        int focusable = 0;
        for (const QWidget* child : dialog.findChildren<QWidget*>()) {
            // Tests the Tab bit alone, so a control that takes the focus by click only is not
            // counted. Template 102 gives 9, the same nine stops as in the Tab order test.
            if (child->focusPolicy() & Qt::TabFocus)
                ++focusable;
        }
        QVERIFY2(focusable == c.focusableControls, qPrintable(trace));
    }
}

void DialogBuilderTest::FitsEveryTextInItsControl()
{
    // The sizes span the 8 to 16 points a dialog can have, both ends included.
    for (const int points : {8, 9, 12, 16}) {
        const DesktopFont desktop(QFont("DejaVu Sans", points));
        for (const int templateId : {100, 102, 129}) {
            const QString trace = QString("template %1 at %2 points: ").arg(templateId).arg(points);
            QDialog dialog;
            BuildDialog(dialog, LoadDialogTemplate(templateId));
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                // The dialog is not shown here, so isVisible() would be false for every label;
                // isHidden() is true only for one hidden by itself.
                if (label->isHidden())
                    continue;
                const int width = label->fontMetrics().horizontalAdvance(label->text());
                QVERIFY2(width <= label->contentsRect().width(), qPrintable(trace + label->text()));
            }
            for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
                const int width = button->fontMetrics().horizontalAdvance(button->text());
                // A label may fill its contents to the last pixel, but a button's text has to stay
                // narrower than the button, whose full width includes its border.
                QVERIFY2(width < button->width(), qPrintable(trace + button->text()));
            }
        }
    }
}

QTEST_MAIN(DialogBuilderTest)
#include "DialogBuilderTest.moc"
