/*
 * Implements the scripted message boxes and file dialogs. Each fake is installed for its lifetime
 * through a scope_ member constructed from the fake itself. Show and Choose consume queued answers
 * or choices from the front and record every call for later checks. The focus helpers activate a
 * window and pump events, so focus checks see the delivered state.
 */
#include "support/qt/Fakes.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "uikit/Text.h"

namespace testing_qt {

FakeMessageBoxes::FakeMessageBoxes() : scope_(*this) {}
FakeMessageBoxes::~FakeMessageBoxes() = default;

void FakeMessageBoxes::Answers(std::initializer_list<uikit::Answer> answers) {
    pending.insert(pending.end(), answers.begin(), answers.end());
}

uikit::Answer FakeMessageBoxes::Show(QWidget* owner, std::string_view text,
                                     std::string_view caption, uikit::Icon icon,
                                     uikit::Buttons buttons) {
    ShownBox box;
    box.owner = owner;
    box.hadOwner = owner != nullptr;
    box.text = std::string(text);
    box.caption = std::string(caption);
    box.icon = icon;
    box.buttons = buttons;
    box.focusWhenShown = QApplication::focusWidget();
    // A box with only an OK button answers kOk without consuming a scripted answer.
    if (buttons == uikit::Buttons::kOk) {
        box.answer = uikit::Answer::kOk;
    } else if (!pending.empty()) {
        box.answer = pending.front();
        pending.pop_front();
    } else {
        // Once the script runs out, the box is counted in unscripted and gets the negative answer:
        // kNo for Yes/No boxes, kCancel for the others.
        ++unscripted;
        box.answer =
            buttons == uikit::Buttons::kYesNo ? uikit::Answer::kNo : uikit::Answer::kCancel;
    }
    shown.push_back(box);
    // onShow runs after the box is recorded, so a callback can inspect shown, including the box
    // itself.
    if (onShow) {
        onShow(shown.back());
    }
    return box.answer;
}

QString FakeMessageBoxes::LastText() const {
    return shown.empty() ? QString() : uikit::ToQt(shown.back().text);
}

FakeFileDialogs::FakeFileDialogs() : scope_(*this) {}
FakeFileDialogs::~FakeFileDialogs() = default;

void FakeFileDialogs::Choices(std::initializer_list<std::optional<QString>> choices) {
    for (const auto& choice : choices) {
        pending.push_back(choice.has_value() ? Choice{true, *choice} : Choice{});
    }
}

std::optional<QString> FakeFileDialogs::Choose(const uikit::FileDialogRequest& request) {
    // Every request is recorded, including ones that end cancelled because no choice is left.
    requests.push_back({request.owner, request.open, request.startName, request.nameFilters,
                        request.defaultSuffix});
    if (pending.empty()) {
        return std::nullopt;
    }
    const Choice choice = pending.front();
    pending.pop_front();
    if (!choice.confirmed) {
        return std::nullopt;
    }
    return choice.path;
}

bool ShowAndActivate(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

bool GiveFocus(QWidget* widget) {
    QWidget* window = widget->window();
    // The window is activated only when it is not already the active one; failing activation
    // returns false before focus is tried.
    if (QApplication::activeWindow() != window && !ShowAndActivate(window)) {
        return false;
    }
    widget->setFocus(Qt::TabFocusReason);
    // Processing events delivers the focus change before hasFocus is read.
    QCoreApplication::processEvents();
    return widget->hasFocus();
}

}  // namespace testing_qt
