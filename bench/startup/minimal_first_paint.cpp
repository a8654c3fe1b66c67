// Start-up of a minimal Qt Widgets program (an empty dialog) to its first
// paint.
#include <QApplication>
#include <QDialog>

#include "FirstPaint.h"

int main(int argc, char* argv[]) {
    QApplication framework(argc, argv);
    QDialog window;
    FirstPaintWatch watch;
    window.installEventFilter(&watch);
    window.exec();
}
