#include "app/MainDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include "app/AboutDialog.h"
#include "app/Application.h"
#include "app/Commands.h"
#include "crypto/CryptoServices.h"
#include "text/Cp1252.h"
#include "uikit/Resources.h"
#include "uikit/Switches.h"
#include "uikit/Text.h"

namespace app {

MainDialog::MainDialog(std::map<int, TaskFactory> factories)
    : uikit::Dialog(nullptr), factories_(std::move(factories)) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(uikit::ToQt("Solicitud de Certificado Digital (VARNOKE)"_w));
    setWindowIcon(ProgramIcon());

    menuBar_ = new QMenuBar(this);
    // Once the menu has been used from the keyboard the menu bar keeps the
    // focus, since the window has no field to hand it back to.
    menuBar_->installEventFilter(this);
    QMenu* system = menuBar_->addMenu(uikit::ToQt("&Sistema"_w));
    AddCommand(system, "Re&querimiento FEA"_w, kCmdTaxpayerRequest);
    system->addSeparator();
    // Renewal for an existing request is shown grayed unless renewals are on.
    AddCommand(system, "&Formato Renovación FEA"_w, kCmdRenewal)
        ->setEnabled(uikit::RenewalEnabled());
    system->addSeparator();
    AddCommand(system, "Requerimien&to Sellos"_w, kCmdSealRequests);
    AddCommand(system, "&Ensobreta Sellos"_w, kCmdEnvelope);
    AddCommand(system, "&Verificar Archivos"_w, kCmdVerify);
    system->addSeparator();
    AddCommand(system, "&Salir"_w, kCmdExit);
    QMenu* help = menuBar_->addMenu(uikit::ToQt("&Ayuda"_w));
    AddCommand(help, "A&cerca del VARNOKE"_w, kCmdAbout);

    const uikit::DialogUnits units = Units();
    auto* client = new QWidget(this);
    client->setFixedSize(units.Size(417, 302));
    auto* frame = uikit::MakeGroup(client);
    units.Place(frame, 7, 4, 403, 291);
    auto* picture = uikit::MakePicture(client, QStringLiteral(":/pictures/main.svg"));
    units.Place(picture, 11, 12, 397, 279);
    // The OK button exists for the OK command but is never shown.
    auto* ok = uikit::MakeButton(client, kIdOk, "OK"_w);
    units.Place(ok, 320, 281, 50, 14);
    ok->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(client);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The request and certificate readers look subject elements up by these.
    crypto::CryptoServices::Instance().FillIdentifierLists();

    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frameRect = frameGeometry();
        frameRect.moveCenter(screen->availableGeometry().center());
        move(frameRect.topLeft());
    }
}

QAction* MainDialog::AddCommand(QMenu* menu, std::string_view caption, int commandId) {
    QAction* action = menu->addAction(uikit::ToQt(caption));
    action->setData(commandId);
    commands_[commandId] = action;
    connect(action, &QAction::triggered, this, [this, commandId] { RunCommand(commandId); });
    return action;
}

QAction* MainDialog::Command(int commandId) const {
    const auto it = commands_.find(commandId);
    return it == commands_.end() ? nullptr : it->second;
}

void MainDialog::SetTaskFactory(int commandId, TaskFactory factory) {
    factories_[commandId] = std::move(factory);
}

void MainDialog::RunCommand(int commandId) {
    switch (commandId) {
        case kCmdExit:
            done(kExitEndCode);
            return;
        case kCmdAbout: {
            AboutDialog about(this);
            about.exec();
            return;
        }
        default:
            RunTask(commandId);
    }
}

void MainDialog::RunTask(int commandId) {
    const auto it = factories_.find(commandId);
    if (it == factories_.end() || !it->second) {
        return;
    }
    // A fresh dialog every time; nothing is kept between runs.
    std::unique_ptr<QDialog> dialog = it->second();
    if (dialog) {
        dialog->exec();
    }
}

void MainDialog::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();  // the OK command does nothing here
            return;
        }
    }
    uikit::Dialog::keyPressEvent(event);
}

bool MainDialog::eventFilter(QObject* watched, QEvent* event) {
    // With the focus on the menu bar and no menu title highlighted, Escape is
    // the cancel command, as anywhere else in the window: it ends the window.
    // With a title highlighted it only leaves the menu bar.
    if (watched == menuBar_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            menuBar_->activeAction() == nullptr) {
            reject();
            return true;
        }
    }
    return uikit::Dialog::eventFilter(watched, event);
}

}  // namespace app
