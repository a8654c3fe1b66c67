// Message boxes behind one interface. Dialogs call ShowMessage; the program
// shows real Qt boxes and tests install a scripted stand-in.
#pragma once

#include <string_view>

class QWidget;

namespace uikit {

enum class Icon { kNone, kStop, kQuestion, kWarning, kInformation };
enum class Buttons { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel };
enum class Answer { kOk, kCancel, kYes, kNo, kRetry };

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box over owner (nullptr: a box with no owner) and returns
    // the button the user chose. Text and caption are Windows-1252 bytes.
    virtual Answer Show(QWidget* owner, std::string_view text, std::string_view caption, Icon icon,
                        Buttons buttons) = 0;
};

// The boxes of the real program.
class QtMessageBoxes : public MessageBoxes {
  public:
    Answer Show(QWidget* owner, std::string_view text, std::string_view caption, Icon icon,
                Buttons buttons) override;
};

// The boxes in use: the real ones unless a replacement is installed.
MessageBoxes& CurrentMessageBoxes();

// Installs a replacement for its lifetime (tests).
class ScopedMessageBoxes {
  public:
    explicit ScopedMessageBoxes(MessageBoxes& replacement);
    ~ScopedMessageBoxes();
    ScopedMessageBoxes(const ScopedMessageBoxes&) = delete;
    ScopedMessageBoxes& operator=(const ScopedMessageBoxes&) = delete;

  private:
    MessageBoxes* previous_;
};

inline Answer ShowMessage(QWidget* owner, std::string_view text, std::string_view caption,
                          Icon icon = Icon::kNone, Buttons buttons = Buttons::kOk) {
    return CurrentMessageBoxes().Show(owner, text, caption, icon, buttons);
}

// A failed field check: the message with an OK button, then the keyboard focus
// to the owner's control controlId. The program passes the caption
// "Validación" and the stop icon.
void ShowFieldError(QWidget* owner, std::string_view caption, std::string_view message, Icon icon,
                    int controlId);

// ShowFieldError with the caption "Validación" and the stop icon.
void ShowValidationError(QWidget* owner, std::string_view message, int controlId);

}  // namespace uikit
