// The program's command line: the options it takes, what they print, and
// the renewal switch they set.
#include <QProcess>
#include <QTest>

#include "app/CommandLine.h"
#include "uikit/Switches.h"

namespace {

struct Run {
    int exitCode = -1;
    QString output;  // stdout
    QString errors;  // stderr
};

Run RunProgram(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
        app::ApplyCommandLine({QStringLiteral("varnoke"), QStringLiteral("--renovacion")});
        QVERIFY(uikit::RenewalEnabled());
        app::ApplyCommandLine({QStringLiteral("varnoke")});
        QVERIFY(!uikit::RenewalEnabled());
    }

    void helpAndVersionPrintAndEnd() {
        const Run version = RunProgram({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.output.trimmed(), QStringLiteral("VARNOKE 1.2"));
        const Run help = RunProgram({QStringLiteral("--help")});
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
        const Run run = RunProgram({argument});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QString(argument).remove(QStringLiteral("--"))),
                 qPrintable(run.errors));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
