#include "app/Application.h"

#include "app/MainDialog.h"
#include "crypto/Algorithms.h"
#include "crypto/CryptoServices.h"
#include "uikit/Help.h"
#include "validation/FieldValidator.h"

namespace app {

void ConstructProcessObjects() {
    // Function-local instances: built here in this order, destroyed in
    // reverse after main returns.
    validation::FieldValidator::Instance();
    crypto::CryptoServices::Instance();
}

int Application::Run() {
    crypto::RegisterAlgorithmTables();
    {
        MainDialog mainWindow;
        mainWindow.exec();  // the end code is not used
    }
    crypto::ReleaseAlgorithmTables();
    return 0;
}

void Application::OnHelp() {
    uikit::ShowHelpMessage();
}

}  // namespace app
