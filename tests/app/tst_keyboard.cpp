// Escape and F1 as a user presses them. On the xcb platform (run under
// xvfb-run) the keys go through the X server with xdotool, as a keyboard's
// would; elsewhere they enter Qt at the window, as the platform delivers them.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "app/AboutDialog.h"
#include "app/Commands.h"
#include "app/MainDialog.h"
#include "support/qt/Fakes.h"
#include "uikit/Help.h"

using namespace app;
using testing_qt::FakeMessageBoxes;

namespace {

bool ThroughXServer() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// One key press and release, with modifiers. xdotool names the key for the X
// server ("alt+s", "Escape", "F1").
void Press(const char* xdotoolKey, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (ThroughXServer()) {
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("key"), QString::fromLatin1(xdotoolKey)}),
                 0);
        return;
    }
    // The offscreen platform may leave no focus window when a menu closes;
    // the window that is active then takes the key.
    QWindow* target = QGuiApplication::focusWindow();
    if (target == nullptr) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->isActiveWindow()) {
                target = window->windowHandle();
            }
        }
    }
    QVERIFY(target != nullptr);
    QTest::keyClick(target, key, modifiers);
}

// Runs action once on the first visible modal dialog of type T, from the
// event loop (the dialog's own modal loop is running then).
template <typename T>
class WhenModal {
  public:
    explicit WhenModal(std::function<void(T&)> action) {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, action = std::move(action)] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isVisible() && dialog->isActiveWindow()) {
                timer_.stop();
                action(*dialog);
                ran = true;
            }
        });
        timer_.start(20);
    }
    bool ran = false;

  private:
    QTimer timer_;
};

// Stands in for a task dialog.
class TaskProbe : public uikit::Dialog {
    Q_OBJECT
  public:
    TaskProbe() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(uikit::MakeEdit(this, 1001, {.limit = 13}));
    }
};

// Back in the main window after a modal dialog: a window manager activates
// it again; the bare X server of the test run has none, so do its part.
bool BackIn(MainDialog& window) {
    if (!QTest::qWaitFor(
            [] {
                return QApplication::activeModalWidget() == nullptr ||
                       qobject_cast<MainDialog*>(QApplication::activeModalWidget());
            },
            5000)) {
        return false;
    }
    return testing_qt::ShowAndActivate(&window);
}

QMenu* SystemMenu(const MainDialog& window) {
    return window.MenuBar()->actions().at(0)->menu();
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        uikit::InstallHelpKey();
        QVERIFY(QGuiApplication::platformName() != QLatin1String("xcb") ||
                QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) == 0);
    }

    // Alt+S opens the menu; Escape closes it and leaves its title highlighted;
    // the next Escape leaves the menu bar; the next ends the window.
    void escapeAfterTheMenu() {
        MainDialog window;
        QVERIFY(testing_qt::ShowAndActivate(&window));
        Press("alt+s", Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(SystemMenu(window)->isVisible());
        Press("Escape", Qt::Key_Escape);
        QTRY_VERIFY(!SystemMenu(window)->isVisible());
        QVERIFY(window.isVisible());
        if (window.MenuBar()->activeAction() != nullptr) {
            Press("Escape", Qt::Key_Escape);
            QTRY_COMPARE(window.MenuBar()->activeAction(), nullptr);
            QVERIFY(window.isVisible());
        }
        Press("Escape", Qt::Key_Escape);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
    }

    // After a command chosen from the keyboard has run its dialog, one
    // Escape ends the window.
    void escapeAfterADialog_data() {
        QTest::addColumn<QString>("menuKey");
        QTest::addColumn<QString>("itemKey");
        QTest::addColumn<bool>("about");
        QTest::newRow("about box") << "alt+a"
                                   << "c" << true;
        QTest::newRow("task dialog") << "alt+s"
                                     << "t" << false;
    }
    void escapeAfterADialog() {
        QFETCH(QString, menuKey);
        QFETCH(QString, itemKey);
        QFETCH(bool, about);
        MainDialog window;
        window.SetTaskFactory(kCmdSealRequests, [] { return std::make_unique<TaskProbe>(); });
        QVERIFY(testing_qt::ShowAndActivate(&window));

        // The dialog is left with Escape too, as a user would.
        WhenModal<AboutDialog> closeAbout([](AboutDialog&) { Press("Escape", Qt::Key_Escape); });
        WhenModal<TaskProbe> closeTask([](TaskProbe&) { Press("Escape", Qt::Key_Escape); });
        const QByteArray menu = menuKey.toLatin1();
        const QByteArray item = itemKey.toLatin1();
        Press(menu.constData(), about ? Qt::Key_A : Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        Press(item.constData(), about ? Qt::Key_C : Qt::Key_T);
        QTRY_VERIFY(about ? closeAbout.ran : closeTask.ran);
        QVERIFY(BackIn(window));
        QVERIFY(window.isVisible());

        Press("Escape", Qt::Key_Escape);
        QTRY_VERIFY(!window.isVisible());
    }

    // F1 in the main window, in an open menu and in a message box: one help
    // box each, with no owner; the menu is closed for it.
    void f1InEveryWindow() {
        FakeMessageBoxes boxes;
        MainDialog window;
        QVERIFY(testing_qt::ShowAndActivate(&window));
        Press("F1", Qt::Key_F1);
        QTRY_COMPARE(boxes.shown.size(), std::size_t{1});

        Press("alt+s", Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(SystemMenu(window)->isVisible());
        Press("F1", Qt::Key_F1);
        QTRY_COMPARE(boxes.shown.size(), std::size_t{2});
        QTRY_VERIFY(!SystemMenu(window)->isVisible());

        QMessageBox box(QMessageBox::Information, QStringLiteral("VARNOKE"), QStringLiteral("Hola"),
                        QMessageBox::Ok, &window);
        QVERIFY(testing_qt::ShowAndActivate(&box));
        Press("F1", Qt::Key_F1);
        QTRY_COMPARE(boxes.shown.size(), std::size_t{3});
        QVERIFY(box.isVisible());

        // With a modifier F1 asks for nothing.
        Press("shift+F1", Qt::Key_F1, Qt::ShiftModifier);
        QTest::qWait(100);
        QCOMPARE(boxes.shown.size(), std::size_t{3});
        for (const auto& shown : boxes.shown) {
            QCOMPARE(shown.caption, std::string("VARNOKE-HELP"));
            QCOMPARE(shown.text, uikit::HelpMessageText());
            QVERIFY(!shown.hadOwner);
        }
    }

    // F1 pressed inside the help box shows no second one.
    void f1InsideTheHelpBox() {
        FakeMessageBoxes boxes;
        QWidget window;
        QVERIFY(testing_qt::ShowAndActivate(&window));
        boxes.onShow = [](const testing_qt::ShownBox&) {
            uikit::ShowHelpMessage();  // what F1 in the box would ask for
        };
        uikit::ShowHelpMessage();
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        boxes.onShow = nullptr;
        uikit::ShowHelpMessage();
        QCOMPARE(boxes.shown.size(), std::size_t{2});
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
