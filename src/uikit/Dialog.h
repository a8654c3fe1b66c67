// Base of the program's top-level dialogs.
//
// A dialog creates its controls with the factories of Controls.h, giving each
// the identifier of its template, then binds members to them:
//
//     MakeEdit(this, 1001, {.limit = 13, .letterCase = LetterCase::kUpper});
//     BindText(1001, rfc_);               // std::string, Windows-1252
//     BindCheck(1010, incapacity_);       // int 0/1
//     OnClicked(1000, [this] { OnContinue(); });
//     OnFocusLeave(1001, [this](const FocusTarget& to) { OnRfcLeave(to); });
//
// ReadControls() copies every bound control into its member (text limits
// enforced again), WriteControls() the reverse. F1 shows the help message.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/Controls.h"
#include "uikit/MessageBoxes.h"

namespace uikit {

// Where the keyboard focus went when a control lost it.
struct FocusTarget {
    QWidget* widget = nullptr;  // the widget that has the focus now; nullptr: none
    int controlId = 0;          // its identifier when it is a control of this dialog, else 0
    bool inDialog = false;      // the widget belongs to this dialog (not a message box,
                                // not another window)
};

class Dialog : public QDialog {
    Q_OBJECT
  public:
    explicit Dialog(QWidget* parent = nullptr);
    ~Dialog() override;

    QWidget* Control(int id) const;
    template <typename T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }

    // Data exchange between the bound controls and their members.
    void BindText(int id, std::string& member);
    void BindCheck(int id, int& member);
    void ReadControls();
    void WriteControls();

    // Events of controls.
    void OnClicked(int id, std::function<void()> handler);
    void OnFocusEnter(int id, std::function<void()> handler);
    void OnFocusLeave(int id, std::function<void(const FocusTarget&)> handler);

    void EnableControl(int id, bool enabled);
    void FocusControl(int id);

    // Message boxes owned by this dialog.
    Answer Message(std::string_view text, std::string_view caption, Icon icon = Icon::kNone,
                   Buttons buttons = Buttons::kOk);
    // "Validación" box with the stop icon, then focus to the control.
    void FieldError(std::string_view message, int controlId);
    // A password must reach us exactly as typed: text with a character that
    // Windows-1252 lacks is refused with a "Validación" box naming the field,
    // and the focus goes to the field. Returns true when the text can be used.
    [[nodiscard]] bool CheckPasswordText(int controlId, std::string_view fieldName);

    DialogUnits Units() const { return DialogUnits(font()); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct TextBinding {
        int id;
        std::string* member;
    };
    struct CheckBinding {
        int id;
        int* member;
    };
    void Watch(QWidget* control);
    FocusTarget TargetOf(QWidget* widget) const;

    std::vector<TextBinding> texts_;
    std::vector<CheckBinding> checks_;
    std::map<int, std::function<void()>> enterHandlers_;
    std::map<int, std::function<void(const FocusTarget&)>> leaveHandlers_;
    bool alive_ = true;
};

}  // namespace uikit
