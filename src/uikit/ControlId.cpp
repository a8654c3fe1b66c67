/*
 * Tags widgets with a numeric identifier, kept as a dynamic property and in the object name, and
 * finds a dialog's descendant by that identifier.
 */
#include "uikit/ControlId.h"

#include <QVariant>

namespace uikit {
namespace {
constexpr const char* kIdProperty = "varnokeControlId";
}

void SetControlId(QWidget* widget, int id) {
    widget->setProperty(kIdProperty, id);
    widget->setObjectName(QStringLiteral("ctl%1").arg(id));
}

int ControlId(const QWidget* widget) {
    if (widget == nullptr) {
        return 0;
    }
    const QVariant id = widget->property(kIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

QWidget* FindControl(const QWidget* dialog, int id) {
    if (dialog == nullptr) {
        return nullptr;
    }
    const auto children = dialog->findChildren<QWidget*>();
    for (QWidget* child : children) {
        // Descendants that are windows of their own, such as child dialogs, are skipped; an id of
        // 0 matches the first untagged widget.
        if (ControlId(child) == id && child->window() == dialog->window()) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace uikit
