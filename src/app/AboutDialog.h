// "Acerca de VARNOKE": the program's name and version and the notes that the
// OpenSSL licence asks for.
#pragma once

#include "uikit/Dialog.h"

namespace app {

class AboutDialog : public uikit::Dialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace app
