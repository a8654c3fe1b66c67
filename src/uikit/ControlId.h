// Numeric control identifiers. Every control that a dialog handles carries
// the identifier of its dialog template, and handlers find controls by it.
#pragma once

#include <QWidget>

namespace uikit {

// Gives a widget its identifier (also its object name, "ctl<id>").
void SetControlId(QWidget* widget, int id);

// The identifier of a widget; 0 when it has none.
int ControlId(const QWidget* widget);

// The control with the identifier inside the dialog; nullptr when absent.
QWidget* FindControl(const QWidget* dialog, int id);

template <typename T>
T* FindControlAs(const QWidget* dialog, int id) {
    return qobject_cast<T*>(FindControl(dialog, id));
}

}  // namespace uikit
