/*
 * Checks that Qt's own texts come in the user's language, or in French where Qt has no
 * translation. One test loads a translator per locale and looks up two texts directly; the other
 * starts the application object, opens the real file dialog and reads its title and buttons.
 */
#include "CReceiverApp.h"
#include "CReceiverDlg.h"
#include "ModalDriver.h"
#include "QtTranslations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

namespace {

// QTranslator gives an empty string for a text it has no entry for. The source text then stands
// in, as Qt itself would show it, so "Cancel" passes for en_GB with or without an entry.
QString Translated(const QTranslator& translator, const char* context, const char* text)
{
    const QString translation = translator.translate(context, text);
    return translation.isEmpty() ? QString(text) : translation;
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void qtSpeaksTheUsersLanguageOrFrench()
    {
        const struct {
            const char* locale;
            const char* cancel;
            const char* saveAs;
        } cases[] = {
            {"fr_FR", "Annuler", "Enregistrer sous"},
            {"fr_CA", "Annuler", "Enregistrer sous"},
            {"de_DE", "Abbrechen", "Speichern unter"},
            {"en_GB", "Cancel", "Save As"},
            // No translation of Qt in these: the program's own language.
            {"C", "Annuler", "Enregistrer sous"},
            {"is_IS", "Annuler", "Enregistrer sous"},
        };
        for (const auto& c : cases) {
            QTranslator translator;
            QVERIFY2(LoadQtTranslations(translator, QLocale(c.locale)), c.locale);
            QVERIFY2(Translated(translator, "QPlatformTheme", "Cancel") == c.cancel, c.locale);
            QVERIFY2(Translated(translator, "QFileDialog", "Save As") == c.saveAs, c.locale);
        }
    }

    // Run with the C locale, for which Qt has no translation.
    void startUpMakesQtsDialogsFrench()
    {
        int argc = 1;
        char name[] = "translations_tests";
        char* argv[] = {name, nullptr};
        CReceiverApp application(argc, argv);
        CReceiverDlg receiver;
        QString title;
        QStringList buttons;
        // Has to be set up before the click, because the modal dialog keeps OnChooseFileClicked
        // from returning until it is closed.
        WhenNextModalOpens([&](QWidget& modal) {
            title = modal.windowTitle();
            for (const QPushButton* button : modal.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
                buttons.append(button->text());
            // Rejecting closes the dialog without a choice, which lets the test go on.
            qobject_cast<QDialog*>(&modal)->reject();
        });
        receiver.OnChooseFileClicked();
        QCOMPARE(title, QString("Enregistrer sous"));
        // Button order depends on the platform's style. Once sorted, "&Enregistrer" comes first
        // because '&' precedes the letters.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"&Enregistrer", "Annuler"}));
    }
};

// No application object from QtTest here: the test creates its own, and Qt allows one at a time.
QTEST_APPLESS_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
