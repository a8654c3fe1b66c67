#include "app/Application.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>
#include <QResource>
#include <QTranslator>
#include <system_error>

#include <fontconfig/fontconfig.h>

#include "app/MainDialog.h"
#include "crypto/Algorithms.h"
#include "crypto/CryptoServices.h"
#include "uikit/Help.h"
#include "uikit/Resources.h"
#include "validation/FieldValidator.h"

namespace app {

QIcon ProgramIcon() {
    uikit::EnsureResources();
    // Each size is kept as raw premultiplied RGBA bytes, ready for a pixmap:
    // no decoding, no drawing.
    QIcon icon;
    for (const int size : {16, 32, 64, 128}) {
        const QByteArray pixels =
            QResource(QStringLiteral(":/icons/varnoke-%1.rgba").arg(size)).uncompressedData();
        if (pixels.size() == qsizetype{size} * size * 4) {
            const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), size, size,
                               size * 4, QImage::Format_RGBA8888_Premultiplied);
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon.isNull() ? QIcon(QStringLiteral(":/icons/varnoke.svg")) : icon;
}

void PrepareApplication() {
    QApplication::setApplicationName(QStringLiteral("VARNOKE"));
    QApplication::setDesktopFileName(QStringLiteral("varnoke"));
    QApplication::setWindowIcon(ProgramIcon());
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

FontWarmUp::FontWarmUp() {
    try {
        // The configuration is process-wide and its loading thread-safe; the
        // toolkit's own font database then finds it ready.
        thread_ = std::thread([] { (void)FcInit(); });
    } catch (const std::system_error&) {
        // Without a second thread the toolkit reads it when first needed.
    }
}

FontWarmUp::~FontWarmUp() {
    Wait();
}

void FontWarmUp::Wait() {
    if (thread_.joinable()) {
        thread_.join();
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
    // Should they fail to load, each operation that needs them reports its
    // own failure when the user asks for it.
    (void)crypto::RegisterAlgorithmTables();
    fonts_.Wait();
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
