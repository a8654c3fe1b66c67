// Scripted stand-ins for the message boxes and file dialogs, shared by every
// dialog test. Each installs itself for its lifetime:
//
//     FakeMessageBoxes boxes;            // installed now
//     boxes.Answers({uikit::Answer::kYes});
//     ... drive the dialog ...
//     QCOMPARE(boxes.shown.size(), 1u);
//     QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QString>

#include "uikit/FileDialogs.h"
#include "uikit/MessageBoxes.h"

namespace testing_qt {

struct ShownBox {
    QPointer<QWidget> owner;
    bool hadOwner = false;
    std::string text;     // Windows-1252 bytes, as the program passed them
    std::string caption;  // Windows-1252 bytes
    uikit::Icon icon = uikit::Icon::kNone;
    uikit::Buttons buttons = uikit::Buttons::kOk;
    uikit::Answer answer = uikit::Answer::kOk;
    QWidget* focusWhenShown = nullptr;  // the focus widget while the box was up
};

class FakeMessageBoxes : public uikit::MessageBoxes {
  public:
    FakeMessageBoxes();
    ~FakeMessageBoxes() override;

    // Answers for the coming boxes, in order. A box with only an OK button
    // takes no scripted answer. When no answer is left, a question gets
    // No (or Cancel) and is counted in unscripted.
    void Answers(std::initializer_list<uikit::Answer> answers);

    uikit::Answer Show(QWidget* owner, std::string_view text, std::string_view caption,
                       uikit::Icon icon, uikit::Buttons buttons) override;

    // Runs while a box is "up", before it returns (may drive the program).
    std::function<void(const ShownBox&)> onShow;

    std::deque<uikit::Answer> pending;
    std::vector<ShownBox> shown;
    int unscripted = 0;

    // Text of the last box as UTF-8 (for readable failure output).
    QString LastText() const;

  private:
    uikit::ScopedMessageBoxes scope_;
};

struct FileRequestRecord {
    QWidget* owner = nullptr;
    bool open = true;
    QString startName;
    QStringList nameFilters;
    QString defaultSuffix;
};

class FakeFileDialogs : public uikit::FileDialogs {
  public:
    FakeFileDialogs();
    ~FakeFileDialogs() override;

    // The next choices: a path the user confirms, or std::nullopt for cancel.
    // With no choice left the dialog is cancelled.
    void Choices(std::initializer_list<std::optional<QString>> choices);

    std::optional<QString> Choose(const uikit::FileDialogRequest& request) override;

    struct Choice {
        bool confirmed = false;
        QString path;
    };
    std::deque<Choice> pending;
    std::vector<FileRequestRecord> requests;

  private:
    uikit::ScopedFileDialogs scope_;
};

// Moves the keyboard focus to a widget, activating its window first, and
// processes the resulting events. Returns false when the focus did not arrive.
bool GiveFocus(QWidget* widget);

// Shows a top-level widget and waits until it is the active window.
bool ShowAndActivate(QWidget* window);

}  // namespace testing_qt
