// The main window: the picture, the "&Sistema" and "&Ayuda" menus. Enter does
// nothing; Escape, the close box and "&Salir" end it and with it the program.
#pragma once

#include <QAction>
#include <map>

#include "app/TaskDialogs.h"
#include "uikit/Dialog.h"

class QMenuBar;

namespace app {

class MainDialog : public uikit::Dialog {
    Q_OBJECT
  public:
    explicit MainDialog(std::map<int, TaskFactory> factories = DefaultTaskFactories());

    // The menu item of a command; nullptr when there is none.
    QAction* Command(int commandId) const;
    QMenuBar* MenuBar() const { return menuBar_; }

    void SetTaskFactory(int commandId, TaskFactory factory);

    // The OK command does nothing in the main window.
    void accept() override {}

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAction* AddCommand(QMenu* menu, std::string_view caption, int commandId);
    void RunCommand(int commandId);
    void RunTask(int commandId);

    QMenuBar* menuBar_ = nullptr;
    std::map<int, QAction*> commands_;
    std::map<int, TaskFactory> factories_;
};

}  // namespace app
