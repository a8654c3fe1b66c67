#include "uikit/Help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "text/Cp1252.h"
#include "uikit/MessageBoxes.h"

namespace uikit {
namespace {
// The authority's web site, where the user manual is published.
constexpr std::string_view kAuthoritySite = "www.qta.gob.mx";

bool IsHelpKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_F1 &&
           (key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                               Qt::MetaModifier)) == Qt::NoModifier;
}

// Sees every key press of the program before its receiver does. Dialogs of
// the UI kit answer F1 through their own shortcut, so the key press never
// arrives here from them; every other window's F1 does.
class HelpKeyFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A key press passes the window first and then the widget: take it
        // at the widget only, so one press is one request.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
            !IsHelpKey(*static_cast<QKeyEvent*>(event))) {
            return false;
        }
        // An open menu holds the keyboard and the mouse: close it (and the
        // menus it came from) so that the help box can be used.
        for (int open = 0; open < 16; ++open) {
            QWidget* popup = QApplication::activePopupWidget();
            if (popup == nullptr) {
                break;
            }
            popup->close();
        }
        ShowHelpMessage();
        return true;
    }
};

bool g_helpShown = false;

}  // namespace

std::string HelpMessageText() {
    std::string message("Consulte el manual. Lo puede obtener en:\n\n"_w);
    message += kAuthoritySite;
    message += "\n\nen la liga correspondiente a Firma Electrónica Avanzada"_w;
    return message;
}

void ShowHelpMessage() {
    if (g_helpShown) {
        return;  // F1 inside the help box itself
    }
    g_helpShown = true;
    ShowMessage(nullptr, HelpMessageText(), "VARNOKE-HELP"_w, Icon::kInformation, Buttons::kOk);
    g_helpShown = false;
}

void InstallHelpKey() {
    static bool installed = false;
    QCoreApplication* application = QCoreApplication::instance();
    if (installed || application == nullptr) {
        return;
    }
    application->installEventFilter(new HelpKeyFilter(application));
    installed = true;
}

}  // namespace uikit
