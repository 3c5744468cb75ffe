/*
 * Opens the byte-count dialog modally and checks what a user meets: the value shown, where the
 * focus lands, which input is refused and how the dialog closes. Each test first hands
 * WhenNextModalOpens the steps to play, then calls exec(), which does not return until those steps
 * have closed the dialog. The steps leave what they saw in locals captured by reference, which are
 * checked afterwards along with the result of exec() and the public `value`.
 */
#include "ApplicationName.h"
#include "CByteCountDlg.h"
#include "ModalDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// Qt Test runs each private slot as a test, in the order declared. Every slot builds its own
// dialog, so none relies on what an earlier one left in it.
class ByteCountDlgTest : public QObject {
    Q_OBJECT

private slots:
    void OpensShowingTheValueWithTheFocusOnOk();
    void EnterAtOnceAcceptsTheValueShown();
    void ReopensShowingTheAcceptedCount();
    void RefusesAndKeepsTheDialogOpen();
    void CancelsWithoutReadingTheField();
    void EnterOnAFocusedAnnulerCancels();
    void RefusesTypedNonDigitsButNotPastedText();
    void OpensCentredOverItsOwnerInsideTheScreen();
};

namespace {

QLineEdit& Field(QWidget& dialog)
{
    return *dialog.findChild<QLineEdit*>();
}

// Finds a button by its exact caption. qFatal ends the program when none matches, so no path
// returns without a reference.
QPushButton& Button(QWidget& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return *button;
    }
    qFatal("No button %s", qPrintable(text));
}

void Click(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton);
}

// Replaces the field's text as a user would, clicking in and selecting all.
void Type(QWidget& dialog, const QString& text)
{
    Click(Field(dialog));
    QTest::keyClick(&Field(dialog), Qt::Key_A, Qt::ControlModifier);
    // Needed for an empty `text`: keyClicks then sends no key at all, and without the Delete the
    // old content would stay in the field.
    QTest::keyClick(&Field(dialog), Qt::Key_Delete);
    QTest::keyClicks(&Field(dialog), text);
}

// Pastes over the selected content, so the text arrives whole rather than key by key. That is how
// signs and letters, which the field drops when typed, get into it.
void Paste(QWidget& dialog, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    Click(Field(dialog));
    QTest::keyClick(&Field(dialog), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Field(dialog), Qt::Key_V, Qt::ControlModifier);
}

// Opens the dialog and returns the field's text as shown at opening.
QString ShownAtOpening(CByteCountDlg& dialog)
{
    QString shown;
    // Armed before exec() because that call blocks. Closing with Annuler leaves `value` as it was,
    // so the caller can go on using the same dialog.
    WhenNextModalOpens([&](QWidget& modal) {
        shown = Field(modal).text();
        Click(Button(modal, "Annuler"));
    });
    dialog.exec();
    return shown;
}

} // namespace

void ByteCountDlgTest::OpensShowingTheValueWithTheFocusOnOk()
{
    CByteCountDlg dialog;
    QCOMPARE(ShownAtOpening(dialog), QString("0"));

    dialog.value = 1234;
    QWidget* focused = nullptr;
    WhenNextModalOpens([&](QWidget& modal) {
        focused = modal.focusWidget();
        QCOMPARE(Field(modal).text(), QString("1234"));
        Click(Button(modal, "Annuler"));
    });
    // The field had the focus when it last closed; opening moves it to OK.
    Click(Field(dialog));
    dialog.exec();
    QCOMPARE(focused, &Button(dialog, "OK"));
    QCOMPARE(dialog.windowTitle(), QString("Nombre d'octets a recevoir"));
}

void ByteCountDlgTest::EnterAtOnceAcceptsTheValueShown()
{
    CByteCountDlg dialog;
    dialog.value = 300;
    WhenNextModalOpens([](QWidget& modal) {
        // Sent to the window and not to a chosen widget, so Qt passes the key to whatever has the
        // focus at opening.
        QTest::keyClick(modal.windowHandle(), Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.value, 300);
}

void ByteCountDlgTest::ReopensShowingTheAcceptedCount()
{
    CByteCountDlg dialog;
    WhenNextModalOpens([](QWidget& modal) {
        Type(modal, "500");
        Click(Button(modal, "OK"));
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.value, 500);
    QCOMPARE(ShownAtOpening(dialog), QString("500"));
}

void ByteCountDlgTest::RefusesAndKeepsTheDialogOpen()
{
    const QString notANumber = "Tapez un nombre entier.";
    const QString outOfRange = "Tapez un nombre entier compris entre 0 et 1048576.";
    // `pasted` is set where the text holds characters the field drops when typed. `valueAfter`
    // shows when the dialog stores: 1048577 goes into `value` before the range check, so it is
    // refused yet kept, while a text refused as not a number leaves the starting 321.
    const struct {
        const char* name;
        bool pasted;
        QString text;
        QString message;
        int32_t valueAfter;
    } cases[] = {
        {"far above the range", false, "2000000", outOfRange, 2000000},
        {"just above the range", false, "1048577", outOfRange, 1048577},
        {"negative", true, "-1", outOfRange, -1},
        {"letters", true, "abc", notANumber, 321},
        {"empty field", false, "", notANumber, 321},
        {"signed zero", true, "+0", notANumber, 321},
    };
    for (const auto& c : cases) {
        CByteCountDlg dialog;
        dialog.value = 321;
        AnsweredMessage message;
        QWidget* focusAfter = nullptr;
        QString selectedAfter;
        WhenNextModalOpens([&](QWidget& modal) {
            c.pasted ? Paste(modal, c.text) : Type(modal, c.text);
            // Armed before the click on OK, because the message box opens during that click and
            // something must answer it.
            WhenNextModalOpens([&](QWidget& box) { message = AnswerMessageBox(box); });
            Click(Button(modal, "OK"));
            focusAfter = modal.focusWidget();
            selectedAfter = Field(modal).selectedText();
            Click(Button(modal, "Annuler"));
        });
        const int result = dialog.exec();

        const QString trace = c.name;
        QVERIFY2(result == QDialog::Rejected, qPrintable(trace));
        QVERIFY2(message.text == c.message, qPrintable(trace + ": " + message.text));
        QVERIFY2(message.caption == ApplicationName(), qPrintable(trace));
        QVERIFY2(message.icon == QMessageBox::Warning, qPrintable(trace));
        QVERIFY2(message.buttons == QMessageBox::Ok, qPrintable(trace));
        QVERIFY2(message.owner == &dialog, qPrintable(trace));
        QVERIFY2(focusAfter == &Field(dialog), qPrintable(trace));
        // The whole refused text is selected, so the next key typed replaces it.
        QVERIFY2(selectedAfter == c.text, qPrintable(trace));
        QVERIFY2(dialog.value == c.valueAfter, qPrintable(trace));
        QVERIFY2(ShownAtOpening(dialog) == QString::number(c.valueAfter), qPrintable(trace));
    }
    // Pins the name to a literal, as the caption check above only compares it with the same
    // function.
    QCOMPARE(ApplicationName(), QString("byte_count_dialog_tests"));
}

// A valid number is typed each time: reading the field would change `value`.
void ByteCountDlgTest::CancelsWithoutReadingTheField()
{
    const struct {
        const char* name;
        std::function<void(QWidget&)> cancel;
    } cases[] = {
        {"Escape", [](QWidget& modal) { QTest::keyClick(modal.windowHandle(), Qt::Key_Escape); }},
        {"Annuler", [](QWidget& modal) { Click(Button(modal, "Annuler")); }},
        {"Escape in the field", [](QWidget& modal) { QTest::keyClick(&Field(modal), Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        CByteCountDlg dialog;
        WhenNextModalOpens([&](QWidget& modal) {
            Type(modal, "12");
            c.cancel(modal);
        });
        // A new dialog holds 0, so a 12 here would mean that the field had been read on the way
        // out.
        QVERIFY2(dialog.exec() == QDialog::Rejected, c.name);
        QVERIFY2(dialog.value == 0, c.name);
    }
}

void ByteCountDlgTest::EnterOnAFocusedAnnulerCancels()
{
    CByteCountDlg dialog;
    WhenNextModalOpens([](QWidget& modal) {
        Type(modal, "12");
        Button(modal, "Annuler").setFocus(Qt::TabFocusReason);
        QTest::keyClick(modal.windowHandle(), Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.value, 0);
}

void ByteCountDlgTest::RefusesTypedNonDigitsButNotPastedText()
{
    CByteCountDlg dialog;
    QString typed;
    QString pasted;
    WhenNextModalOpens([&](QWidget& modal) {
        Type(modal, "4a2 -+.,x7");
        typed = Field(modal).text();
        // Paste selects all first, so the new text replaces the 427 instead of joining it. The
        // space and the x stay in the field.
        Paste(modal, " 12x");
        pasted = Field(modal).text();
        Click(Button(modal, "Annuler"));
    });
    dialog.exec();
    QCOMPARE(typed, QString("427"));
    QCOMPARE(pasted, QString(" 12x"));
}

void ByteCountDlgTest::OpensCentredOverItsOwnerInsideTheScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The second owner starts 60 pixels left of and 30 above the bottom right corner but measures
    // 400 x 240, so its centre is off the screen and centring alone would put the dialog outside.
    const struct {
        const char* name;
        QRect owner;
    } cases[] = {
        {"owner in the middle", QRect(screen.center() - QPoint(200, 120), QSize(400, 240))},
        {"owner at the bottom right corner",
         QRect(screen.bottomRight() - QPoint(60, 30), QSize(400, 240))},
    };
    for (const auto& c : cases) {
        QWidget owner;
        owner.setGeometry(c.owner);
        owner.show();
        CByteCountDlg dialog(&owner);
        QRect opened;
        WhenNextModalOpens([&](QWidget& modal) {
            opened = modal.frameGeometry();
            Click(Button(modal, "Annuler"));
        });
        dialog.exec();
        QVERIFY2(screen.contains(opened), c.name);
        // Centring is only asked for when the owner lies wholly on the screen; otherwise staying
        // inside the screen wins.
        if (screen.contains(owner.frameGeometry())) {
            const QPoint offset = opened.center() - owner.frameGeometry().center();
            QVERIFY2(offset.manhattanLength() <= 2, c.name);
        }
    }
}

QTEST_MAIN(ByteCountDlgTest)
#include "ByteCountDlgTest.moc"
