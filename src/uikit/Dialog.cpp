/*
 * Implements the dialog base: it finds controls by identifier beneath itself, copies bound members
 * to and from their controls on request, and runs focus handlers from an event filter it installs
 * on each watched control. Bindings keep raw pointers to members, so each member must outlive the
 * dialog's ReadControls and WriteControls calls.
 */
#include "uikit/Dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QShortcut>

#include "text/Cp1252.h"
#include "text/Format.h"
#include "uikit/ControlId.h"
#include "uikit/Help.h"
#include "uikit/Text.h"

namespace uikit {

namespace {

constexpr std::string_view kUnusableCharacters =
    "El campo %s contiene caracteres que no es posible usar.\n"
    "Escríbalo solo con letras del alfabeto latino, números y signos comunes."_w;

}  // namespace

Dialog::Dialog(QWidget* parent) : QDialog(parent) {
    // Only a title bar with system menu and close button: no minimize, maximize or context-help
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 anywhere in this dialog's window, not just in one control, shows the help.
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [] { ShowHelpMessage(); });
}

Dialog::~Dialog() {
    // Lets the event filter ignore focus events that arrive while the dialog and its children are
    // torn down.
    alive_ = false;
}

QWidget* Dialog::Control(int id) const {
    return FindControl(this, id);
}

void Dialog::BindText(int id, std::string& member) {
    texts_.push_back({id, &member});
}

void Dialog::BindCheck(int id, int& member) {
    checks_.push_back({id, &member});
}

void Dialog::ReadControls() {
    for (const TextBinding& binding : texts_) {
        // Missing controls and ones that are not line edits leave their member unchanged.
        auto* edit = ControlAs<QLineEdit>(binding.id);
        if (edit == nullptr) {
            continue;
        }
        std::string value = FromQt(edit->text());
        if (auto* field = qobject_cast<EditField*>(edit); field != nullptr) {
            const int limit = field->Style().limit;
            // The field's limit is applied again to the converted bytes: with limit 13, a 15-byte
            // value keeps its first 13.
            if (limit > 0 && value.size() > static_cast<std::size_t>(limit)) {
                value.resize(static_cast<std::size_t>(limit));
            }
        }
        *binding.member = std::move(value);
    }
    for (const CheckBinding& binding : checks_) {
        // Any button type can be bound, and the member gets exactly 0 or 1.
        if (auto* box = ControlAs<QAbstractButton>(binding.id); box != nullptr) {
            *binding.member = box->isChecked() ? 1 : 0;
        }
    }
}

void Dialog::WriteControls() {
    for (const TextBinding& binding : texts_) {
        if (auto* edit = ControlAs<QLineEdit>(binding.id); edit != nullptr) {
            // A field whose text still reads as the member keeps it as typed:
            // writing the member back would turn a character that
            // Windows-1252 lacks into '?' before any check could see it.
            if (FromQt(edit->text()) != *binding.member) {
                edit->setText(ToQt(*binding.member));
            }
        }
    }
    for (const CheckBinding& binding : checks_) {
        if (auto* box = ControlAs<QAbstractButton>(binding.id); box != nullptr) {
            box->setChecked(*binding.member != 0);
        }
    }
}

void Dialog::OnClicked(int id, std::function<void()> handler) {
    if (auto* button = ControlAs<QAbstractButton>(id); button != nullptr) {
        // The clicked argument is dropped; each call adds one more connection.
        connect(button, &QAbstractButton::clicked, this, [h = std::move(handler)](bool) { h(); });
    }
}

void Dialog::OnFocusEnter(int id, std::function<void()> handler) {
    // One handler per id: registering again replaces the earlier one.
    enterHandlers_[id] = std::move(handler);
    Watch(Control(id));
}

void Dialog::OnFocusLeave(int id, std::function<void(const FocusTarget&)> handler) {
    leaveHandlers_[id] = std::move(handler);
    Watch(Control(id));
}

void Dialog::Watch(QWidget* control) {
    if (control != nullptr) {
        // Removing first keeps a single filter on a control watched for both enter and leave, so
        // each event runs its handler once.
        control->removeEventFilter(this);
        control->installEventFilter(this);
    }
}

FocusTarget Dialog::TargetOf(QWidget* widget) const {
    FocusTarget target;
    target.widget = widget;
    // A widget in another top-level window, such as a message box, gets inDialog false and control
    // id 0.
    target.inDialog = widget != nullptr && widget->window() == window();
    if (target.inDialog) {
        // A focus proxy's inner widget counts as the control itself.
        for (QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
            // The nearest tagged widget below the dialog gives the id; with none, it stays 0.
            if (const int id = ControlId(w); id != 0) {
                target.controlId = id;
                break;
            }
        }
    }
    return target;
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    // Non-widget objects, and anything after destruction begins, go straight to the base filter.
    if (!alive_ || !watched->isWidgetType()) {
        return QDialog::eventFilter(watched, event);
    }
    const int id = ControlId(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::FocusIn) {
        if (auto it = enterHandlers_.find(id); it != enterHandlers_.end()) {
            // Copied before the call so it stays valid if the handler registers a new one for the
            // same id.
            auto handler = it->second;
            handler();
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (auto it = leaveHandlers_.find(id); it != leaveHandlers_.end()) {
            // The focus widget has already moved when the control hears it
            // lost the focus: that is where the focus went.
            QWidget* now = QApplication::focusWidget();
            // Focus still on the watched control itself is reported as no widget.
            FocusTarget target = TargetOf(now == watched ? nullptr : now);
            auto handler = it->second;
            handler(target);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Dialog::EnableControl(int id, bool enabled) {
    if (QWidget* control = Control(id)) {
        control->setEnabled(enabled);
    }
}

void Dialog::FocusControl(int id) {
    if (QWidget* control = Control(id)) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

Answer Dialog::Message(std::string_view text, std::string_view caption, Icon icon,
                       Buttons buttons) {
    return ShowMessage(this, text, caption, icon, buttons);
}

void Dialog::FieldError(std::string_view message, int controlId) {
    ShowValidationError(this, message, controlId);
}

bool Dialog::CheckPasswordText(int controlId, std::string_view fieldName) {
    const auto* edit = ControlAs<QLineEdit>(controlId);
    if (edit == nullptr || FitsWindows1252(edit->text())) {
        return true;
    }
    FieldError(text::Format(kUnusableCharacters, {fieldName}), controlId);
    return false;
}

}  // namespace uikit
