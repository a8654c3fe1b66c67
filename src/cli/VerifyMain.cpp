// varnoke-verificar: checks request, certificate, key, envelope and renewal
// files from the command line and prints the same report as the window.
// Exits 0 only when every check of every file holds, 1 when one does not,
// 2 for a usage error.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "crypto/Algorithms.h"
#include "inspect/Inspector.h"
#include "text/Cp1252.h"

namespace {

// Written to standard error on a usage error, and to standard output for --help.
constexpr const char* kUsage =
    "Uso: varnoke-verificar ARCHIVO... [--req REQUERIMIENTO | --cer CERTIFICADO] [--revocacion]\n"
    "\n"
    "Verifica requerimientos (*.req), certificados (*.cer), claves privadas (*.key),\n"
    "sobres de sellos (*.sdg) y archivos de renovación (*.ren) antes de entregarlos.\n"
    "\n"
    "  --req REQUERIMIENTO  comprueba que cada clave privada corresponda a este requerimiento\n"
    "  --cer CERTIFICADO    comprueba que cada clave privada corresponda a este certificado\n"
    "  --revocacion         pide la contraseña de revocación y la compara con el código\n"
    "                       de cada requerimiento\n"
    "  --help               muestra esta ayuda\n"
    "\n"
    "Las contraseñas se leen de la terminal sin mostrarlas, o de la entrada estándar\n"
    "(una por línea) cuando no es una terminal; nunca de los argumentos.\n"
    "Termina con 0 sólo cuando todas las verificaciones son correctas.\n";

struct Arguments {
    std::vector<std::string> files;
    // Both --req and --cer fill this one field, so only one of them may be given.
    std::optional<std::string> counterpart;
    bool revocation = false;
};

// false: show the usage and end with 2; help: show it and end with 0.
bool ParseArguments(int argc, char** argv, Arguments& out, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help ends parsing at once; arguments after it are not checked, but an error found before
        // it still gives false.
        if (arg == "--help" || arg == "-h") {
            help = true;
            return true;
        }
        if (arg == "--req" || arg == "--cer") {
            // A second counterpart option, or one with no path after it, is a usage error.
            if (i + 1 >= argc || out.counterpart) {
                return false;
            }
            out.counterpart = argv[++i];
        } else if (arg == "--revocacion") {
            out.revocation = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return false;
        } else {
            out.files.push_back(arg);
        }
    }
    // No files at all means the usage is shown and 2 is returned.
    return !out.files.empty();
}

// Keeps the terminal's echo off for the object's life.
class EchoOff {
  public:
    // tcgetattr fails when standard input is not a terminal; then echo is neither changed nor
    // restored.
    EchoOff() : active_(tcgetattr(STDIN_FILENO, &saved_) == 0) {
        if (active_) {
            termios quiet = saved_;
            quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
            // TCSAFLUSH also drops input typed but not yet read, so no earlier keystrokes count as
            // part of the password.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
    }
    ~EchoOff() {
        if (active_) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

  private:
    termios saved_{};
    bool active_;
};

// One password line as Windows-1252 bytes; none at the end of the input or
// when the text has characters that Windows-1252 lacks (they would become
// other bytes, so a different password).
std::optional<std::string> ReadPassword(const std::string& prompt) {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    std::string line;
    bool read = false;
    std::cerr << prompt << std::flush;
    if (terminal) {
        EchoOff quiet;
        read = static_cast<bool>(std::getline(std::cin, line));
        // Stands in for the Enter key, which is not echoed.
        std::cerr << '\n';
    } else {
        read = static_cast<bool>(std::getline(std::cin, line));
    }
    if (!read) {
        return std::nullopt;
    }
    std::string password = text::Utf8ToCp1252(line);
    // The converted text must convert back to the same UTF-8 line, otherwise some character had no
    // Windows-1252 byte.
    const bool exact = text::Cp1252ToUtf8(password) == line;
    text::Wipe(line);
    if (!exact) {
        text::Wipe(password);
        std::cerr << "La contraseña tiene caracteres que no se pueden usar.\n";
        return std::nullopt;
    }
    return password;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    bool help = false;
    if (!ParseArguments(argc, argv, arguments, help)) {
        std::cerr << kUsage;
        return 2;
    }
    if (help) {
        std::cout << kUsage;
        return 0;
    }
    // The providers are loaded before any file is inspected; failure ends with 2, like a usage
    // error.
    if (!crypto::RegisterAlgorithmTables()) {
        std::cerr << "No se pudieron cargar los algoritmos criptográficos.\n";
        return 2;
    }
    std::optional<std::string> revocation;
    if (arguments.revocation) {
        // Read once and used for every file; end of input or an unusable character ends with 2.
        revocation = ReadPassword("Contraseña de revocación: ");
        if (!revocation) {
            return 2;
        }
    }
    bool allHold = true;
    for (const std::string& file : arguments.files) {
        inspect::InspectOptions options;
        if (revocation) {
            options.revocationPassword = *revocation;
        }
        if (arguments.counterpart) {
            options.counterpart = *arguments.counterpart;
        }
        std::optional<std::string> keyPassword;
        // Only a private key file prompts; end of input or an unusable character leaves the
        // password unset, and the key is inspected without one.
        if (inspect::IdentifyFile(file) == inspect::FileType::kPrivateKey) {
            keyPassword = ReadPassword("Contraseña de la clave privada " + file + ": ");
            if (keyPassword) {
                options.keyPassword = *keyPassword;
            }
        }
        const inspect::Report report = inspect::InspectFile(file, options);
        if (keyPassword) {
            text::Wipe(*keyPassword);
        }
        std::cout << text::Cp1252ToUtf8(inspect::RenderReport(report)) << '\n';
        // Every file is still inspected after one fails; a single failure makes the exit code 1.
        allHold = allHold && report.AllHold();
    }
    if (revocation) {
        text::Wipe(*revocation);
    }
    return allHold ? 0 : 1;
}
