/*
 * Parses the process arguments with QCommandLineParser after setting the program's name and
 * version, and accepts help, version and renovacion. Any positional argument is reported on stderr
 * and ends the program; otherwise whether renovacion was given is stored as the process-wide
 * renewal switch.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "text/Cp1252.h"
#include "uikit/Switches.h"
#include "uikit/Text.h"

namespace app {

void ApplyCommandLine(const QStringList& arguments) {
    // The program's name and the project's version, the one the about box shows.
    QCoreApplication::setApplicationName(QStringLiteral("VARNOKE"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNOKE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(uikit::ToQt("Solicitud de Certificado Digital (VARNOKE)"_w));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption renewal(
        QStringLiteral("renovacion"),
        uikit::ToQt(
            "Habilita los archivos de renovación (*.ren): la casilla \"Solicitud de Renovación\" y el menú \"Formato Renovación FEA\"."_w));
    parser.addOption(renewal);
    parser.process(arguments);  // ends the program for --help, --version and errors
    // process() lets positional arguments through, so they are rejected here, and only the first
    // one is named.
    if (!parser.positionalArguments().isEmpty()) {
        const QByteArray text = uikit::ToQt("Argumento no reconocido: %1\n"_w)
                                    .arg(parser.positionalArguments().first())
                                    .toLocal8Bit();
        std::fputs(text.constData(), stderr);
        std::exit(EXIT_FAILURE);
    }
    // The switch is set either way, to false when the option is absent.
    uikit::SetRenewalEnabled(parser.isSet(renewal));
}

}  // namespace app
