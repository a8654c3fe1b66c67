// Helpers for driving the request dialogs: acting inside a modal dialog once
// it is up, typing into fields, finishing the mouse seed collection, and
// reading the written files back with the openssl command line.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "seed/EntropyCollector.h"
#include "support/TempDir.h"
#include "support/qt/Fakes.h"
#include "uikit/Dialog.h"
#include "uikit/Text.h"

namespace requesttest {

// Runs action on the first dialog of type T that becomes the active modal
// window, polling the event loop. Create it before the click that opens the
// dialog; it stops polling when it goes out of scope.
template <typename T>
class WhenModal {
  public:
    explicit WhenModal(std::function<void(T&)> action) : timer_(new QTimer) {
        QObject::connect(timer_, &QTimer::timeout, timer_, [this, action = std::move(action)] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isVisible()) {
                timer_->stop();
                ++runs;
                action(*dialog);
            }
        });
        timer_->start(2);
    }
    ~WhenModal() { delete timer_; }
    WhenModal(const WhenModal&) = delete;
    WhenModal& operator=(const WhenModal&) = delete;

    int runs = 0;

  private:
    QTimer* timer_;
};

// Gives the control the focus (moving it away from where it was) and, when
// text is given, replaces the field's content by typing it.
inline void TypeInto(uikit::Dialog& dialog, int id, const QString& text) {
    QWidget* control = dialog.Control(id);
    QVERIFY(control != nullptr);
    QVERIFY(testing_qt::GiveFocus(control));
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(edit, c.toLatin1());
            } else {
                // Letters beyond ASCII arrive as text, as a keyboard layout sends them.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(edit, &press);
            }
        }
    }
}

// Moves the focus to the control; a check may send it back at once.
inline void MoveFocus(uikit::Dialog& dialog, int id) {
    testing_qt::GiveFocus(dialog.Control(id));
}

inline void Click(uikit::Dialog& dialog, int id) {
    auto* button = dialog.ControlAs<QAbstractButton>(id);
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

inline QString FieldText(const uikit::Dialog& dialog, int id) {
    auto* edit = dialog.ControlAs<QLineEdit>(id);
    return edit != nullptr ? edit->text() : QStringLiteral("<no field>");
}

// When the seed collection comes up: presses "Continuar" and moves the mouse
// over the popup `moves` times; a popup still open afterwards gets Escape.
using SeedCollection = std::unique_ptr<WhenModal<seed::EntropyCollector>>;
[[nodiscard]] inline SeedCollection CollectSeedWhenAsked(int moves = crypto::kSeedSize) {
    return std::make_unique<WhenModal<seed::EntropyCollector>>(
        [moves](seed::EntropyCollector& collector) {
            QTimer::singleShot(0, &collector, [&collector, moves] {
                seed::EntropyPopup* popup = collector.Popup();
                if (popup == nullptr) {
                    return;
                }
                for (int n = 1; n <= moves && popup->isVisible(); ++n) {
                    const QPointF at((n * 37) % 900, (n * 53) % 700);
                    QMouseEvent event(QEvent::MouseMove, at, popup->mapToGlobal(at), Qt::NoButton,
                                      Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(popup, &event);
                }
                if (popup->isVisible()) {
                    QTest::keyClick(popup, Qt::Key_Escape);
                }
            });
            QTest::mouseClick(collector.ControlAs<QPushButton>(seed::kIdContinue), Qt::LeftButton);
        });
}

inline std::string Run(const std::string& command) {
    const testsupport::CommandResult r = testsupport::RunCommand(command);
    return r.exitCode == 0 ? r.output : "FAILED(" + std::to_string(r.exitCode) + "): " + r.output;
}

// "openssl req -verify -subject" output of a DER request.
inline std::string RequestSubject(const std::filesystem::path& request) {
    return Run(testsupport::OpenSslCli() +
               " req -inform DER -noout -verify -subject -nameopt RFC2253,-esc_msb -in " +
               testsupport::ShellQuote(request.string()) + " 2>&1");
}

inline std::string RequestModulus(const std::filesystem::path& request) {
    return Run(testsupport::OpenSslCli() + " req -inform DER -noout -modulus -in " +
               testsupport::ShellQuote(request.string()));
}

// The modulus of the private key file decrypted with exactly the password
// bytes (PKCS #8 DER with DES-CBC needs the legacy provider).
inline std::string KeyModulus(const std::filesystem::path& key, const std::string& password,
                              const std::filesystem::path& scratch) {
    const auto passwordFile = scratch / "password.txt";
    testsupport::WriteFileBytes(passwordFile, password);
    const std::string result =
        Run(testsupport::OpenSslCli() +
            " pkcs8 -inform DER -provider legacy -provider default -passin " +
            testsupport::ShellQuote("file:" + passwordFile.string()) + " -in " +
            testsupport::ShellQuote(key.string()) + " | " + testsupport::OpenSslCli() +
            " rsa -noout -modulus");
    std::filesystem::remove(passwordFile);
    return result;
}

}  // namespace requesttest
