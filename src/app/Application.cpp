#include "app/Application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/MainDialog.h"
#include "crypto/Algorithms.h"
#include "crypto/CryptoServices.h"
#include "uikit/Help.h"
#include "uikit/Resources.h"
#include "validation/FieldValidator.h"

namespace app {

void PrepareApplication() {
    QApplication::setApplicationName(QStringLiteral("VARNOKE"));
    QApplication::setDesktopFileName(QStringLiteral("varnoke"));
    uikit::EnsureResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/varnoke.svg")));
    // The program speaks Spanish whatever the system's language: Qt's own
    // file dialogs and standard buttons too. The catalogue is mapped, not
    // read, so this costs little; without it they stay in English.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_es"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

void ConstructProcessObjects() {
    // Function-local instances: built here in this order, destroyed in
    // reverse after main returns.
    validation::FieldValidator::Instance();
    crypto::CryptoServices::Instance();
}

int Application::Run() {
    uikit::InstallHelpKey();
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
