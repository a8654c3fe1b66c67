/*
 * Pushes the wait cursor on construction and pops it exactly once, in Restore or in the
 * destructor, whichever comes first.
 */
#include "uikit/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace uikit {

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    Restore();
}

void WaitCursor::Restore() {
    if (active_) {
        active_ = false;
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace uikit
