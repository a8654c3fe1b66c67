/*
 * Tests the main window's menus, commands and keys, and the program's run around it. Task commands
 * are pointed through SetTaskFactory at ProbeDialog. Its static counters and recorded start texts
 * show how many dialogs each command builds and destroys and whether each starts empty. Help boxes
 * are caught by FakeMessageBoxes, which records caption, text, icon, buttons and owner. Checks
 * that must run while a modal loop is going are queued with zero-delay timers before the call that
 * starts the loop.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AboutDialog.h"
#include "app/Application.h"
#include "app/Commands.h"
#include "app/MainDialog.h"
#include "crypto/Algorithms.h"
#include "support/qt/Fakes.h"
#include "text/Cp1252.h"
#include "uikit/Help.h"
#include "uikit/Switches.h"
#include "uikit/Text.h"

using namespace app;
using testing_qt::FakeMessageBoxes;

namespace {

// Stands in for a task dialog: one field, so "fresh" can be seen.
class ProbeDialog : public uikit::Dialog {
  public:
    // The optional script runs inside the modal loop before the dialog types and closes, so a test
    // can act on a live dialog.
    explicit ProbeDialog(std::function<void(ProbeDialog&)> script) : script_(std::move(script)) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(uikit::MakeEdit(this, 1001, {.limit = 13}));
        // created and destroyed are static and shared by every test, so a test that counts them
        // resets them first.
        ++created;
    }
    ~ProbeDialog() override { ++destroyed; }
    int exec() override {
        // Queued with zero delay so it fires inside the loop that Dialog::exec starts. It records
        // the field's text, runs the script, then types into the field and rejects, which ends
        // exec. A later dialog must therefore still start empty even though this one was typed
        // into.
        QTimer::singleShot(0, this, [this] {
            QLineEdit* field = ControlAs<QLineEdit>(1001);
            textsAtStart.push_back(field->text());
            if (script_) {
                script_(*this);
            }
            field->setText(QStringLiteral("ESCRITO"));
            reject();
        });
        return uikit::Dialog::exec();
    }
    static inline int created = 0;
    static inline int destroyed = 0;
    static inline QStringList textsAtStart;

  private:
    std::function<void(ProbeDialog&)> script_;
};

// Gives the menu entries as text, with separators as "-", for comparison with an expected list.
QStringList ItemTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

}  // namespace

class MainDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void menusHaveTheirItemsAndStates() {
        MainDialog window;
        QCOMPARE(window.windowTitle(), uikit::ToQt("Solicitud de Certificado Digital (VARNOKE)"_w));
        const QList<QAction*> popups = window.MenuBar()->actions();
        QCOMPARE(popups.size(), 2);
        QCOMPARE(popups[0]->text(), QStringLiteral("&Sistema"));
        QCOMPARE(popups[1]->text(), QStringLiteral("&Ayuda"));
        QCOMPARE(ItemTexts(popups[0]->menu()),
                 (QStringList{
                     QStringLiteral("Re&querimiento FEA"), "-",
                     QString::fromUtf8("&Formato Renovación FEA"), "-",
                     QStringLiteral("Requerimien&to Sellos"), QStringLiteral("&Ensobreta Sellos"),
                     QStringLiteral("&Verificar Archivos"), "-", QStringLiteral("&Salir")}));
        QCOMPARE(ItemTexts(popups[1]->menu()), QStringList{QStringLiteral("A&cerca del VARNOKE")});

        // Each command id is paired with whether its action should start enabled; renewal is the
        // only one in the table that is off.
        const std::pair<int, bool> commands[] = {
            {kCmdTaxpayerRequest, true}, {kCmdRenewal, false}, {kCmdSealRequests, true},
            {kCmdEnvelope, true},        {kCmdExit, true},     {kCmdAbout, true}};
        for (const auto& [id, enabled] : commands) {
            QAction* action = window.Command(id);
            QVERIFY2(action != nullptr, qPrintable(QString::number(id)));
            // The action's data carries its command id.
            QCOMPARE(action->data().toInt(), id);
            QVERIFY(action->isVisible());
            QCOMPARE(action->isEnabled(), enabled);
        }
        // Showing the window or opening the menu does not enable renewal.
        QVERIFY(testing_qt::ShowAndActivate(&window));
        // The state is checked while the popup is open, so opening the menu must not be what
        // enables renewal.
        popups[0]->menu()->popup(QPoint(0, 0));
        QVERIFY(!window.Command(kCmdRenewal)->isEnabled());
        popups[0]->menu()->hide();
    }

    void renewalCannotBeChosen() {
        int opened = 0;
        MainDialog window;
        window.SetTaskFactory(kCmdRenewal, [&] {
            ++opened;
            return std::make_unique<ProbeDialog>(nullptr);
        });
        // Triggering the disabled action must not reach the factory.
        window.Command(kCmdRenewal)->trigger();
        QCOMPARE(opened, 0);
    }

    // Started with renewals on, the command can be chosen and opens its
    // dialog; the switch is read when the window is built.
    void renewalSwitchEnablesTheCommand() {
        uikit::SetRenewalEnabled(true);
        MainDialog window;
        // The switch is turned off right after construction, yet the built window keeps renewal
        // enabled. A window built afterwards does not have it, which shows the switch is read
        // once, at construction. Resetting it also leaves other tests at the default.
        uikit::SetRenewalEnabled(false);
        QVERIFY(window.Command(kCmdRenewal)->isEnabled());
        int opened = 0;
        window.SetTaskFactory(kCmdRenewal, [&] {
            ++opened;
            return std::make_unique<ProbeDialog>(nullptr);
        });
        window.Command(kCmdRenewal)->trigger();
        QCOMPARE(opened, 1);
        QVERIFY(!MainDialog().Command(kCmdRenewal)->isEnabled());
    }

    void enterDoesNothingEscapeEnds() {
        MainDialog window;
        QVERIFY(testing_qt::ShowAndActivate(&window));
        // Both Return and keypad Enter are sent, and neither may close the window.
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(window.isVisible());
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
    }

    void exitEndsWithCode102() {
        MainDialog window;
        // The trigger is queued so it runs inside the loop of exec, and exec must then return
        // kExitEndCode instead of a plain accept or reject result.
        QTimer::singleShot(0, &window, [&] { window.Command(kCmdExit)->trigger(); });
        QCOMPARE(window.exec(), kExitEndCode);
    }

    void eachCommandOpensAFreshDialog() {
        ProbeDialog::created = ProbeDialog::destroyed = 0;
        ProbeDialog::textsAtStart.clear();
        MainDialog window;
        QPointer<QDialog> last;
        for (int id : {kCmdTaxpayerRequest, kCmdSealRequests, kCmdEnvelope}) {
            // Each factory captures last by reference, so last points at the newest dialog until
            // that dialog is destroyed.
            window.SetTaskFactory(id, [&] {
                auto dialog = std::make_unique<ProbeDialog>(nullptr);
                last = dialog.get();
                return dialog;
            });
        }
        QVERIFY(testing_qt::ShowAndActivate(&window));
        window.Command(kCmdTaxpayerRequest)->trigger();
        window.Command(kCmdTaxpayerRequest)->trigger();
        window.Command(kCmdEnvelope)->trigger();
        // The counts are checked right after the triggers, so each trigger is expected to run its
        // dialog to the end before returning.
        QCOMPARE(ProbeDialog::created, 3);
        QCOMPARE(ProbeDialog::destroyed, 3);  // each run's dialog is gone afterwards
        // The QPointer is cleared when the last dialog is deleted.
        QVERIFY(last.isNull());
        // The text typed in the first run is not in the second.
        QCOMPARE(ProbeDialog::textsAtStart, (QStringList{"", "", ""}));
        QVERIFY(window.isVisible());
    }

    void f1ShowsTheSameHelpInMainWindowAndTaskDialog() {
        FakeMessageBoxes boxes;
        MainDialog window;
        QVERIFY(testing_qt::ShowAndActivate(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(boxes.shown.size(), std::size_t{1});

        window.SetTaskFactory(kCmdEnvelope, [] {
            // The script gives the probe's field focus and presses F1 there, from inside the task
            // dialog's modal loop.
            return std::make_unique<ProbeDialog>([](ProbeDialog& dialog) {
                QVERIFY(testing_qt::GiveFocus(dialog.Control(1001)));
                QTest::keyClick(dialog.Control(1001), Qt::Key_F1);
            });
        });
        window.Command(kCmdEnvelope)->trigger();
        QCOMPARE(boxes.shown.size(), std::size_t{2});
        // Both presses must produce the same information box, with one OK button and no owner
        // window.
        for (const auto& box : boxes.shown) {
            QCOMPARE(box.caption, std::string("VARNOKE-HELP"));
            QCOMPARE(box.text, uikit::HelpMessageText());
            QCOMPARE(box.icon, uikit::Icon::kInformation);
            QCOMPARE(box.buttons, uikit::Buttons::kOk);
            QVERIFY(!box.hadOwner);
        }
    }

    void aboutBoxShowsNotesAndCloses() {
        MainDialog window;
        QVERIFY(testing_qt::ShowAndActivate(&window));
        QStringList labels;
        bool closed = false;
        // The timer fires once the modal loop of AboutDialog is running. If no AboutDialog is
        // active it returns, closed stays false and the test fails.
        QTimer::singleShot(0, &window, [&] {
            auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
            if (about == nullptr) {
                return;
            }
            for (const QLabel* label : about->findChildren<QLabel*>()) {
                labels << label->text();
            }
            QTest::mouseClick(about->ControlAs<QPushButton>(kIdOk), Qt::LeftButton);
            // Clicking OK must hide the dialog at once.
            closed = !about->isVisible();
        });
        window.Command(kCmdAbout)->trigger();
        QVERIFY(closed);
        // After trigger returns, no modal dialog is left.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        for (const char* expected :
             {"Solicitud de Certificado Digital", "VARNOKE Versión 1.2",
              "NOTAS:", "* Esta aplicación incluye software desarrollado en el",
              "Proyecto OpenSSL para usarse en el \"OpenSSL Toolkit\"",
              "** Esta aplicación incluye software de criptografía",
              "*** Esta aplicación incluye software escrito por "}) {
            // Each note must be a whole label's text, not part of one.
            QVERIFY2(labels.contains(QString::fromUtf8(expected)), expected);
        }
    }

    void runRegistersTablesAroundTheMainWindow() {
        FakeMessageBoxes boxes;
        bool registeredWhileShown = false;
        // Queued before Run so it fires once the main window's modal loop is up. It checks that
        // the algorithm tables are registered while the window shows and presses F1 on a message
        // box the program did not create. Escape then ends the window and Run returns.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<MainDialog*>(QApplication::activeModalWidget());
            if (window == nullptr) {
                return;
            }
            registeredWhileShown = crypto::AlgorithmTablesRegistered();
            // The running program answers F1 outside its own dialogs too.
            QMessageBox other(QMessageBox::Information, QStringLiteral("VARNOKE"),
                              QStringLiteral("Hola"), QMessageBox::Ok, window);
            other.show();
            QTest::keyClick(&other, Qt::Key_F1);
            other.hide();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        Application application;
        // Run must return 0 after Escape. Afterwards the tables must be unregistered, and exactly
        // one help box must have been shown.
        QCOMPARE(application.Run(), 0);
        QVERIFY(registeredWhileShown);
        QVERIFY(!crypto::AlgorithmTablesRegistered());
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.shown[0].caption, std::string("VARNOKE-HELP"));
    }
};

QTEST_MAIN(MainDialogTest)
#include "tst_main_dialog.moc"
