/*
 * Shows real Qt message boxes for the MessageBoxes interface, maps its icons, button sets and
 * answers onto QMessageBox, and holds the replacement that tests install. Each box is modal and
 * plain text, sized so the text's own lines are not wrapped, with Spanish button captions.
 * ShowFieldError and ShowValidationError show their box through ShowMessage, so an installed
 * replacement receives it too, and then move the focus to the owner's control.
 */
#include "uikit/MessageBoxes.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "text/Captions.h"
#include "text/Cp1252.h"
#include "uikit/ControlId.h"
#include "uikit/Text.h"

namespace uikit {
namespace {

MessageBoxes* g_replacement = nullptr;

QMessageBox::Icon QtIcon(Icon icon) {
    switch (icon) {
        case Icon::kStop:
            return QMessageBox::Critical;
        case Icon::kQuestion:
            return QMessageBox::Question;
        case Icon::kWarning:
            return QMessageBox::Warning;
        case Icon::kInformation:
            return QMessageBox::Information;
        case Icon::kNone:
            break;
    }
    return QMessageBox::NoIcon;
}

// Our texts carry their own line breaks. QMessageBox wraps anything wider
// than half the screen, which breaks those lines in the middle; give the text
// the width of its widest line instead (within most of the screen).
void KeepLinesWhole(QMessageBox& box) {
    // This is the label's object name inside QMessageBox; if it is not found, the box keeps Qt's
    // wrapping.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) {
        return;
    }
    int widest = 0;
    for (const QString& line : box.text().split(QLatin1Char('\n'))) {
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(line));
    }
    const QScreen* screen = box.screen();
    // The cap is four fifths of the available screen width, so a 1920-pixel screen caps at 1536
    // pixels; with no screen, the text's own width applies, and the 2 extra pixels give the widest
    // line some room.
    const int cap = screen != nullptr ? screen->availableGeometry().width() * 4 / 5 : widest + 2;
    label->setMinimumWidth(qMin(widest + 2, cap));
}

}  // namespace

Answer QtMessageBoxes::Show(QWidget* owner, std::string_view text, std::string_view caption,
                            Icon icon, Buttons buttons) {
    QMessageBox box(QtIcon(icon), ToQt(caption), ToQt(text), QMessageBox::NoButton, owner);
    // Plain text: characters such as < and & in messages are shown as they are, not read as
    // markup.
    box.setTextFormat(Qt::PlainText);
    KeepLinesWhole(box);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* retry = nullptr;
    switch (buttons) {
        case Buttons::kOk:
            ok = box.addButton(ToQt("Aceptar"_w), QMessageBox::AcceptRole);
            // With OK alone, Escape and the close box choose OK.
            box.setEscapeButton(ok);
            break;
        case Buttons::kOkCancel:
            ok = box.addButton(ToQt("Aceptar"_w), QMessageBox::AcceptRole);
            cancel = box.addButton(ToQt("Cancelar"_w), QMessageBox::RejectRole);
            break;
        case Buttons::kYesNo:
            yes = box.addButton(ToQt("Sí"_w), QMessageBox::YesRole);
            no = box.addButton(ToQt("No"_w), QMessageBox::NoRole);
            break;
        case Buttons::kYesNoCancel:
            yes = box.addButton(ToQt("Sí"_w), QMessageBox::YesRole);
            no = box.addButton(ToQt("No"_w), QMessageBox::NoRole);
            cancel = box.addButton(ToQt("Cancelar"_w), QMessageBox::RejectRole);
            break;
        case Buttons::kRetryCancel:
            retry = box.addButton(ToQt("Reintentar"_w), QMessageBox::AcceptRole);
            cancel = box.addButton(ToQt("Cancelar"_w), QMessageBox::RejectRole);
            break;
    }
    // The default for Enter is OK, else Yes, else Retry.
    box.setDefaultButton(ok != nullptr ? ok : (yes != nullptr ? yes : retry));
    box.exec();
    const auto* clicked = box.clickedButton();
    if (clicked == nullptr) {
        // Closed with Escape or the close box where no button is the escape.
        return cancel != nullptr ? Answer::kCancel : (no != nullptr ? Answer::kNo : Answer::kOk);
    }
    if (clicked == ok) {
        return Answer::kOk;
    }
    if (clicked == yes) {
        return Answer::kYes;
    }
    if (clicked == no) {
        return Answer::kNo;
    }
    if (clicked == retry) {
        return Answer::kRetry;
    }
    // Only the Cancel button is left at this point.
    return Answer::kCancel;
}

MessageBoxes& CurrentMessageBoxes() {
    static QtMessageBoxes real;
    return g_replacement != nullptr ? *g_replacement : real;
}

ScopedMessageBoxes::ScopedMessageBoxes(MessageBoxes& replacement) : previous_(g_replacement) {
    g_replacement = &replacement;
}

ScopedMessageBoxes::~ScopedMessageBoxes() {
    g_replacement = previous_;
}

void ShowFieldError(QWidget* owner, std::string_view caption, std::string_view message, Icon icon,
                    int controlId) {
    ShowMessage(owner, message, caption, icon, Buttons::kOk);
    // The box is shown first, then the focus moves; a null owner or an unknown id moves nothing.
    if (QWidget* control = FindControl(owner, controlId)) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

void ShowValidationError(QWidget* owner, std::string_view message, int controlId) {
    ShowFieldError(owner, text::kValidationCaption, message, Icon::kStop, controlId);
}

}  // namespace uikit
