// The program's start-up as main() runs it, before the main window.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/Application.h"

class StartUpTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { app::PrepareApplication(); }

    void namesAndIconAreThePrograms() {
        QCOMPARE(QApplication::applicationName(), QStringLiteral("VARNOKE"));
        QCOMPARE(QApplication::desktopFileName(), QStringLiteral("varnoke"));
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    void standardButtonsSpeakSpanish_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Cancelar");
        QTest::newRow("Save") << int(QDialogButtonBox::Save) << QStringLiteral("Guardar");
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QStringLiteral("&Sí");
    }
    void standardButtonsSpeakSpanish() {
        QFETCH(int, button);
        QFETCH(QString, text);
        const auto which = static_cast<QDialogButtonBox::StandardButton>(button);
        QDialogButtonBox box(which);
        QCOMPARE(box.button(which)->text(), text);
    }

    void fileDialogSpeaksSpanish() {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Guardar como"));
        const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn != nullptr);
        QCOMPARE(lookIn->text(), QStringLiteral("Ver en:"));
    }
};

QTEST_MAIN(StartUpTest)
#include "tst_start_up.moc"
