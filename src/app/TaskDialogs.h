// The task dialogs that the main window's menu commands open. Each factory
// creates a fresh dialog with no parent; the main window runs it modally and
// destroys it.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <memory>

namespace app {

using TaskFactory = std::function<std::unique_ptr<QDialog>()>;

// Command identifier -> factory of the program's task dialogs.
std::map<int, TaskFactory> DefaultTaskFactories();

}  // namespace app
