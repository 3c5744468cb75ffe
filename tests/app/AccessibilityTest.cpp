/*
 * Checks what assistive technology learns of the receiver window and its About box: names,
 * descriptions, labels, roles, values, and the events sent while a reception runs. initTestCase
 * switches accessibility on and directs the events to RecordAnnouncement, which adds them to the
 * shared `announcements`; init empties that list and makes a new rig for each test. Some tests
 * compare the interfaces with the widgets' visible state, mostly through AccessibilityFaults.
 * Others run a reception, or call its phases straight on the window, and then read the list
 * through NamesAnnounced, LastNameAnnounced and NotificationsSpoken.
 */
#include "CAboutBox.h"
#include "ObservedReceiver.h"
#include "PtyPair.h"
#include "TestBytes.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// What each control is for, written here once more on purpose: a wrong
// template is caught.
const struct {
    int id;
    // Expected as the control's description and, for lists and edit fields, also as the name of
    // the label tied to it.
    const char* purpose;
} Purposes[] = {
    {ByteCountButton, "Nombre d'octets a recevoir"},
    {Status, "Etat de la reception"},
    {Outcome, "Resultat de la reception"},
    {PathField, "Fichier de destination"},
    {PortList, "Port"},
    {SpeedList, "Vitesse"},
    {VariantList, "Version de l'emetteur"},
    {InterfaceList, "Interface"},
};

// A widget without an interface gives a text that matches no expected one, so it is reported as a
// fault instead of crashing the test.
QString AccessibleText(QWidget* widget, QAccessible::Text text)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(text) : QString("(no interface)");
}

// The text a sighted user reads on the control; a list shows its current item. Other widgets, edit
// fields among them, give an empty string.
QString VisibleText(QWidget* widget)
{
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    return {};
}

// What a screen reader would get wrong about the window, one line a fault.
QStringList AccessibilityFaults(const ObservedReceiver& receiver)
{
    QStringList faults;
    // The three texts are put in by a single arg call, so that a "%1" inside one of them is not
    // taken for a marker and replaced in turn.
    const auto fault = [&](int id, const QString& what, const QString& got, const QString& wanted) {
        if (got != wanted)
            faults.append(QString("%1 %2: \"%3\", not \"%4\"").arg(id).arg(what, got, wanted));
    };
    // The path field is not in this list, as VisibleText knows no text for it; what it holds is
    // checked as its value at the end.
    for (const int id : {ByteCountButton, Status, Outcome, ReceiveButton, FileButton, AboutButton, PortList,
                         SpeedList, VariantList, InterfaceList}) {
        QWidget* widget = receiver.GetDlgItem(id);
        fault(id, "name", AccessibleText(widget, QAccessible::Name), VisibleText(widget));
    }
    for (const auto& row : Purposes) {
        QWidget* widget = receiver.GetDlgItem(row.id);
        // The status's purpose is followed by the last reception's outcome.
        const QString outcome = receiver.Item<QLabel>(Outcome)->text();
        // With the outcome "10 octets recus, fichier complet" the status is described as "Etat de
        // la reception : 10 octets recus, fichier complet"; with none, by the purpose alone. The
        // inner parentheses make a QString first, as two plain C strings cannot be added.
        const QString description =
            row.id == Status && !outcome.isEmpty() ? row.purpose + (" : " + outcome) : QString(row.purpose);
        fault(row.id, "description", AccessibleText(widget, QAccessible::Description), description);
        if (!qobject_cast<QComboBox*>(widget) && !qobject_cast<QLineEdit*>(widget))
            continue;
        // Lists and edit fields show a value, and are told by their label.
        const auto labels = QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label);
        // Exactly one label is wanted: none, or two, give an empty text, which differs from every
        // purpose and so is a fault.
        fault(row.id, "label", labels.size() == 1 ? labels.first().first->text(QAccessible::Name) : "",
              row.purpose);
    }
    QWidget* path = receiver.GetDlgItem(PathField);
    fault(PathField, "value", AccessibleText(path, QAccessible::Value),
          receiver.Item<QLineEdit>(PathField)->text());
    return faults;
}

// Every event that assistive technology would be sent, with the name that
// its object had then, and for a showing object the interface it came from.
struct Announcement {
    // Only compared with other pointers. The object may have been destroyed since, so it must not
    // be followed.
    QObject* object;
    QAccessible::Event type;
    QString name;
    // 0 for events other than showings.
    QAccessible::Id shown = 0;
};
// Shared by all tests, because the update handler is a plain function and can capture nothing. It
// is in the order the events were sent.
std::vector<Announcement> announcements;

// Names are read only for name changes and showings: other events come from
// widgets being destroyed, whose interfaces must not be asked anything.
void RecordAnnouncement(QAccessibleEvent* event)
{
    QString name;
    QAccessible::Id shown = 0;
    if (event->type() == QAccessible::NameChanged)
        name = event->accessibleInterface()->text(QAccessible::Name);
    // The id is kept instead of the interface, which may be gone by the time it is read; looking
    // up the id then gives null.
    if (event->type() == QAccessible::ObjectShow)
        shown = event->uniqueId();
    announcements.push_back({event->object(), event->type(), name, shown});
}

// What a screen reader speaks of the notifications shown so far, read as it
// would read them: after the fact, from the objects the events came from.
QStringList NotificationsSpoken()
{
    QStringList spoken;
    for (const Announcement& announcement : announcements) {
        // Null for an event that was no showing, and for an object whose interface no longer
        // exists; both are passed over.
        QAccessibleInterface* shown = announcement.shown ? QAccessible::accessibleInterface(announcement.shown) : nullptr;
        if (!shown || shown->role() != QAccessible::Notification)
            continue;
        const QString detail = shown->text(QAccessible::Description);
        // A notification with a description reads "Termine | 10000 octets recus, fichier complet",
        // one without reads as its name alone, with no bar.
        spoken.append(shown->text(QAccessible::Name) + (detail.isEmpty() ? "" : " | " + detail));
    }
    return spoken;
}

// The names that one object announced, oldest first, with repeats kept; each is the name as it was
// at the event, not as it is now.
std::vector<QString> NamesAnnounced(QObject* object)
{
    std::vector<QString> names;
    for (const Announcement& announcement : announcements) {
        if (announcement.object == object && announcement.type == QAccessible::NameChanged)
            names.push_back(announcement.name);
    }
    return names;
}

// "(none)" makes a comparison fail with a readable message when the object announced no name.
QString LastNameAnnounced(QObject* object)
{
    const std::vector<QString> names = NamesAnnounced(object);
    return names.empty() ? QString("(none)") : names.back();
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    // Made anew by init for each test. A test's receiver is a local, so it is destroyed before
    // cleanup takes the rig away.
    std::unique_ptr<WindowRig> rig;

    QString Destination() const { return QString::fromStdString(rig->Destination()); }

private slots:
    void initTestCase()
    {
        // Events reach assistive technology only while a client listens; the
        // offscreen platform has none, so the test stands in for one.
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        // Events go to the recorder from here on, for every test of the class.
        QAccessible::installUpdateHandler(RecordAnnouncement);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void init()
    {
        rig = std::make_unique<WindowRig>();
        // Entries of the last test point to destroyed widgets, and a new widget may be given the
        // same address, so none may remain.
        announcements.clear();
    }

    void cleanup()
    {
        rig.reset();
    }

    void namesAreTheVisibleTextsAtEachStage_data()
    {
        // Says when to look: empty, without starting a reception; "end", once it is over; anything
        // else, at the first status that begins with it.
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("hangUp");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("receiveButton");
        QTest::addColumn<QString>("byteCount");
        QTest::newRow("idle") << "" << false << "En attente d'une commande" << "Recevoir" << "Taille inconnue";
        QTest::newRow("waiting") << "Attente" << false << "Attente de la communication... (Version 1.8)"
                                 << "Stopper" << "Taille inconnue";
        QTest::newRow("receiving") << "Reception: " << false << "Reception: 1024/10000 Octets Recus" << "Stopper"
                                   << "10000 octets";
        QTest::newRow("done") << "end" << false << "Termine" << "Recevoir" << "Taille inconnue";
        QTest::newRow("error") << "end" << true << "Erreur de reception" << "Recevoir" << "Taille inconnue";
    }

    void namesAreTheVisibleTextsAtEachStage()
    {
        QFETCH(QString, stage);
        QFETCH(bool, hangUp);
        QFETCH(QString, status);
        QFETCH(QString, receiveButton);
        QFETCH(QString, byteCount);
        ObservedReceiver receiver;
        receiver.show();
        receiver.Item<QLineEdit>(PathField)->setText(Destination());
        QStringList faults;
        QStringList names;
        bool seen = false;
        // Both lists are filled in one go, so that the faults and the names describe the same
        // moment.
        const auto look = [&] {
            faults = AccessibilityFaults(receiver);
            for (const int id : {Status, ReceiveButton, ByteCountButton})
                names.append(AccessibleText(receiver.GetDlgItem(id), QAccessible::Name));
        };
        if (!hangUp)
            receiver.SendWhenWaiting(rig->line, Framed18(PatternBytes(10000)));
        receiver.onStatus = [&](const std::string& text) {
            // One look is enough: "Reception: " begins the status of every count, and a second
            // look would add three more names.
            if (seen || stage.isEmpty() || !QString::fromStdString(text).startsWith(stage))
                return;
            // Set before the wait below, which runs the event loop: further statuses arrive
            // meanwhile and must be turned away.
            seen = true;
            // The status line shows a text at most once per frame.
            QVERIFY(QTest::qWaitFor([&] { return receiver.StatusText() == status; }));
            look();
            // The button reads "Stopper" at this stage; clicking it ends the reception, so the
            // click that started it can return.
            if (stage == "Attente")
                receiver.Item<QPushButton>(ReceiveButton)->click();
        };
        // This replaces the handler above, which the hang-up row can do without: it looks at the
        // end only.
        if (hangUp)
            receiver.onStatus = [&](const std::string& text) {
                if (text.rfind("Attente", 0) == 0)
                    Soon([&] { rig->line.HangUp(); }, 20);
            };
        if (!stage.isEmpty())
            receiver.Item<QPushButton>(ReceiveButton)->click();
        // The click has returned by now, so the window is in its final state.
        if (stage.isEmpty() || stage == "end")
            look();

        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // In the order of the ids in `look`. If the awaited stage never came, the list is empty
        // and fails here, though no fault was found.
        QCOMPARE(names, (QStringList{status, receiveButton, byteCount}));
    }

    void changesAreAnnouncedAsShown()
    {
        ObservedReceiver receiver;
        receiver.show();
        receiver.Item<QLineEdit>(PathField)->setText(Destination());
        receiver.SendWhenWaiting(rig->line, Framed18(PatternBytes(10000)));
        // Drops what showing the window and filling in the path announced, leaving the reception's
        // events alone.
        announcements.clear();
        receiver.Item<QPushButton>(ReceiveButton)->click();
        QCOMPARE(receiver.StatusText(), QString("Termine"));

        // A text is announced as it is shown: the paced status line may skip
        // one, never tell one that was not set, and ends on the last.
        const std::vector<QString> statuses = NamesAnnounced(receiver.GetDlgItem(Status));
        QVERIFY(!statuses.empty());
        QCOMPARE(statuses.back(), QString("Termine"));
        // The search goes on from the last match and never back. If A, B and C were set, then A, C
        // passes and C, A fails. The iterator stays on its match, so a text announced twice
        // running passes too.
        auto set = receiver.statuses.begin();
        for (const QString& announced : statuses) {
            set = std::find(set, receiver.statuses.end(), announced.toStdString());
            QVERIFY2(set != receiver.statuses.end(), qPrintable(announced));
        }

        // Unlike the status, the buttons must announce these names exactly: one change as the
        // reception starts or its size is known, one as it ends.
        const struct {
            int id;
            std::vector<QString> names;
        } buttons[] = {
            {ReceiveButton, {"Stopper", "Recevoir"}},
            {ByteCountButton, {"10000 octets", "Taille inconnue"}},
        };
        for (const auto& button : buttons)
            QCOMPARE(NamesAnnounced(receiver.GetDlgItem(button.id)), button.names);

        const auto progressChanges = std::count_if(announcements.begin(), announcements.end(), [&](const Announcement& a) {
            return a.object == receiver.GetDlgItem(Progress) && a.type == QAccessible::ValueChanged;
        });
        // More than one change is asked for, so a bar that only jumped once would not do; the
        // exact number depends on pacing.
        QVERIFY(progressChanges >= 2);
    }

    // A phase is told as it comes; a count waits for the paint rate.
    void phaseIsAnnouncedAtOnceWhileCountsArePaced()
    {
        ObservedReceiver receiver;
        receiver.show();
        QWidget* status = receiver.GetDlgItem(Status);
        announcements.clear();
        // The phases are called directly, with no line and no event loop run in between, so what
        // is recorded was announced within the call itself.
        receiver.PortOpening();
        QCOMPARE(LastNameAnnounced(status), QString("Ouverture du port de communication..."));
        receiver.CountAwaited();
        QCOMPARE(LastNameAnnounced(status), QString("Reception de la taille du fichier..."));
        receiver.DataAwaited(10000);
        QCOMPARE(LastNameAnnounced(status), QString("Reception des donnees..."));
        receiver.ProgressStep(1024, 10000);
        // The count 1024/10000 has been set but not yet shown, so the last name announced is still
        // that of the phase.
        QCOMPARE(LastNameAnnounced(status), QString("Reception des donnees..."));
        // One for each of the three phases; the progress step adds none.
        QCOMPARE(NotificationsSpoken().size(), 3);
        receiver.Ended({.ending = ReceptionEnding::Complete, .expectedCount = 10000, .bytesWritten = 10000});
        QCOMPARE(LastNameAnnounced(status), QString("Termine"));
        // The end is a single notification, with the status as its name and the outcome as its
        // description.
        QCOMPARE(NotificationsSpoken().last(), QString("Termine | 10000 octets recus, fichier complet"));
        QCOMPARE(LastNameAnnounced(receiver.GetDlgItem(Outcome)), QString("10000 octets recus, fichier complet"));
    }

    // A fast line runs through its phases within milliseconds; a screen
    // reader that comes to them later still hears each as it was.
    void eachPhaseIsToldInItsOwnWords_data()
    {
        QTest::addColumn<bool>("hangUp");
        QTest::addColumn<QStringList>("spoken");
        QTest::newRow("complete") << false
                                  << QStringList{"Ouverture du port de communication...",
                                                 "Attente de la communication... (Version 1.8)",
                                                 "Reception de la taille du fichier...", "Reception des donnees...",
                                                 "Termine | 10000 octets recus, fichier complet"};
        // The size and data phases are missing because the line is hung up while the window still
        // waits for the sender.
        QTest::newRow("line lost") << true
                                   << QStringList{"Ouverture du port de communication...",
                                                  "Attente de la communication... (Version 1.8)",
                                                  "Erreur de reception | "};
    }

    void eachPhaseIsToldInItsOwnWords()
    {
        QFETCH(bool, hangUp);
        QFETCH(QStringList, spoken);
        ObservedReceiver receiver;
        receiver.show();
        receiver.Item<QLineEdit>(PathField)->setText(Destination());
        // Either the line is cut shortly after the wait begins, or a whole file is sent once the
        // window waits; never both.
        if (hangUp)
            receiver.onStatus = [&](const std::string& text) {
                if (text.rfind("Attente", 0) == 0)
                    Soon([&] { rig->line.HangUp(); }, 20);
            };
        else
            receiver.SendWhenWaiting(rig->line, Framed18(PatternBytes(10000)));
        announcements.clear();
        receiver.Item<QPushButton>(ReceiveButton)->click();

        // The outcome of a lost line names the device: only its start is
        // written here.
        if (hangUp)
            spoken.last() += receiver.Item<QLabel>(Outcome)->text();
        // The whole list is compared, so a phase told twice, left out or out of order fails, as
        // does a count told as a notification.
        QCOMPARE(NotificationsSpoken(), spoken);
    }

    // The window is the program's main window; its status line the status
    // bar a screen reader's command reads; a list tells its current item as
    // its text, which Orca reads as the list's value.
    void screenReaderKnowsWhatEachPartIs()
    {
        ObservedReceiver receiver;
        QCOMPARE(QAccessible::queryAccessibleInterface(&receiver)->role(), QAccessible::Window);
        QCOMPARE(QAccessible::queryAccessibleInterface(receiver.GetDlgItem(Status))->role(), QAccessible::StatusBar);
        for (const int id : {PortList, SpeedList, VariantList, InterfaceList}) {
            auto* list = receiver.Item<QComboBox>(id);
            // The last item is chosen so that, in a list of several, the text must follow a change
            // of the current item.
            list->setCurrentIndex(list->count() - 1);
            QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(list)->textInterface();
            // Checked before use, since an interface without text support returns null here; the
            // message tells which list it was.
            QVERIFY2(text, qPrintable(QString::number(id)));
            QCOMPARE(text->text(0, text->characterCount()), list->currentText());
        }
    }

    void progressBarTellsItsValue()
    {
        ObservedReceiver receiver;
        receiver.DataAwaited(4000);
        receiver.ProgressStep(1024, 4000);
        // The bar is not drawn at every step, so its value is awaited before the interface is
        // asked.
        QVERIFY(QTest::qWaitFor([&] { return receiver.Item<QProgressBar>(Progress)->value() == 1024; }));
        QAccessibleValueInterface* value =
            QAccessible::queryAccessibleInterface(receiver.GetDlgItem(Progress))->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 1024);
        // The maximum is the byte count given to DataAwaited, so the value reads as bytes, 1024 of
        // 4000, not as a percentage.
        QCOMPARE(value->maximumValue().toInt(), 4000);
    }

    void aboutBoxTellsWhatItShows()
    {
        CAboutBox about(nullptr);
        const struct {
            const char* name;
            const char* description;
        } expected[] = {
            {"Tavinel version 1.3", ""},
            {"(c) 2026 Tavinel", "Mention legale"},
            {"contact@tavinel.example", "Adresse de contact"},
            {"Tavinel Receiver", ""},
        };
        const QList<QLabel*> labels = about.findChildren<QLabel*>();
        // Compared first, because the loop below indexes `expected` by label; the rows must follow
        // the order in which findChildren returns the labels.
        QCOMPARE(labels.size(), qsizetype(std::size(expected)));
        for (qsizetype index = 0; index < labels.size(); ++index) {
            const QString trace = QString("About box control %1").arg(index);
            // The texts are compared inside QVERIFY2 so that a failure can name the label's index.
            QVERIFY2(AccessibleText(labels[index], QAccessible::Name) == expected[index].name, qPrintable(trace));
            QVERIFY2(AccessibleText(labels[index], QAccessible::Description) == expected[index].description,
                     qPrintable(trace));
        }
    }

    // Orca takes a caret's move told before the focus for the focus itself,
    // reads the empty field at the caret as nothing and then stays silent:
    // a field reached by Tab, empty or not, must tell its focus first.
    void editFieldTellsItsFocusBeforeItsCaret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("holding a path") << QString("/tmp/recu.bin");
    }

    void editFieldTellsItsFocusBeforeItsCaret()
    {
        QFETCH(QString, text);
        ObservedReceiver receiver;
        auto* path = receiver.Item<QLineEdit>(PathField);
        path->setText(text);
        receiver.show();
        // Focus events are sent only in an active window, so without this wait Tab might announce
        // nothing.
        QVERIFY(QTest::qWaitForWindowActive(&receiver));
        // The path field comes next after this button in the tab order, as the check after the key
        // confirms.
        receiver.GetDlgItem(ByteCountButton)->setFocus();
        // Leaves only what the Tab key causes; the focus given to the button just above would
        // otherwise be in the list.
        announcements.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), path);
        std::vector<QAccessible::Event> told;
        for (const Announcement& announcement : announcements)
            if (announcement.object == path)
                told.push_back(announcement.type);
        QVERIFY(!told.empty());
        // Only the first event counts here; the caret and selection events may follow in any
        // order.
        QCOMPARE(told.front(), QAccessible::Focus);
        // Entering by Tab selects the whole path, so typing replaces it; for the empty row both
        // sides are empty.
        QCOMPARE(path->selectedText(), text);
    }

    void outcomeFollowsThePurposeUntilTheNextReception()
    {
        ObservedReceiver receiver;
        QWidget* status = receiver.GetDlgItem(Status);
        // An outcome set without any reception must reach the description too, and be announced as
        // a change of it.
        receiver.ShowOutcome("COM2 est ouvert par un autre programme");
        QCOMPARE(AccessibleText(status, QAccessible::Description),
                 QString("Etat de la reception : COM2 est ouvert par un autre programme"));
        QVERIFY(std::any_of(announcements.begin(), announcements.end(), [&](const Announcement& a) {
            return a.object == status && a.type == QAccessible::DescriptionChanged;
        }));

        receiver.Item<QLineEdit>(PathField)->setText(Destination());
        receiver.SendWhenWaiting(rig->line, Framed18(PatternBytes(10)));
        QString descriptionWhileWaiting;
        receiver.onStatus = [&](const std::string& text) {
            // Read during the click below, when the new reception has begun but has no outcome
            // yet; later statuses do not overwrite it.
            if (text.rfind("Attente", 0) == 0)
                descriptionWhileWaiting = AccessibleText(status, QAccessible::Description);
        };
        receiver.Item<QPushButton>(ReceiveButton)->click();
        // The earlier message about the port is gone as soon as the next reception waits, so it
        // cannot be taken for the new one's result.
        QCOMPARE(descriptionWhileWaiting, QString("Etat de la reception"));
        QCOMPARE(AccessibleText(status, QAccessible::Description),
                 QString("Etat de la reception : 10 octets recus, fichier complet"));
        // The outcome's own label carries the same text as its name, without the purpose in front.
        QCOMPARE(AccessibleText(receiver.GetDlgItem(Outcome), QAccessible::Name),
                 QString("10 octets recus, fichier complet"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
