// The program's command line: the options it takes, what they print, and
// the renewal switch they set.
#include <QProcess>
#include <QTest>

#include "app/CommandLine.h"
#include "uikit/Switches.h"

namespace {

// exitCode stays -1 when the run timed out, and is set to -1 when the program did not exit
// normally.
struct Run {
    int exitCode = -1;
    QString output;  // stdout
    QString errors;  // stderr
};

// Where the program may draw: an offscreen screen, or no display at all (a
// text console, where --help and --version must still answer).
enum class Graphics { kOffscreen, kNoDisplay };

// Starts the program named by VARNOKE_PROGRAM with the given arguments and waits up to 30 seconds.
// A run that takes longer is killed and returned as a default Run.
Run RunProgram(const QStringList& arguments, Graphics graphics = Graphics::kOffscreen) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (graphics == Graphics::kOffscreen) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // Removing both display variables while asking for xcb leaves the program no display to
        // connect to, as on a text console.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VARNOKE_PROGRAM), arguments);
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
  private slots:
    void renewalSwitch() {
        // The first element stands for the program name. The second call, without the switch,
        // shows that the switch turns renewal off again instead of keeping the last state.
        app::ApplyCommandLine({QStringLiteral("varnoke"), QStringLiteral("--renovacion")});
        QVERIFY(uikit::RenewalEnabled());
        app::ApplyCommandLine({QStringLiteral("varnoke")});
        QVERIFY(!uikit::RenewalEnabled());
    }

    void helpAndVersionPrintAndEnd() {
        // The program runs with no display, so it must print and end without building a window.
        const Run version = RunProgram({QStringLiteral("--version")}, Graphics::kNoDisplay);
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.output.trimmed(), QStringLiteral("VARNOKE 1.2"));
        const Run help = RunProgram({QStringLiteral("--help")}, Graphics::kNoDisplay);
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.output.contains(QStringLiteral("--renovacion")), qPrintable(help.output));
        QVERIFY2(help.output.contains(QString::fromUtf8("archivos de renovación (*.ren)")),
                 qPrintable(help.output));
    }

    void unknownArgumentsEndWithAnError_data() {
        QTest::addColumn<QString>("argument");
        QTest::newRow("option") << "--renovar";
        QTest::newRow("file") << "solicitud.req";
    }

    void unknownArgumentsEndWithAnError() {
        QFETCH(QString, argument);
        const Run run = RunProgram({argument}, Graphics::kNoDisplay);
        QCOMPARE(run.exitCode, 1);
        // The error text must name the argument without its leading "--": "--renovar" is looked
        // for as "renovar", and "solicitud.req" is looked for unchanged.
        QVERIFY2(run.errors.contains(QString(argument).remove(QStringLiteral("--"))),
                 qPrintable(run.errors));
    }
};

// No QApplication is made, since the in-process test touches no widgets and the other tests run
// the program as a separate process.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
