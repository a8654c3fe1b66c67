// The program's start-up as main() runs it, before the main window.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/Application.h"

namespace {

// What the window manager receives for an icon at one size.
QImage Drawn(const QIcon& icon, QSize size) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class StartUpTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { app::PrepareApplication(); }

    void namesAndIconAreThePrograms() {
        QCOMPARE(QApplication::applicationName(), QStringLiteral("VARNOKE"));
        QCOMPARE(QApplication::desktopFileName(), QStringLiteral("varnoke"));
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    // The window manager gets the pictures at these sizes; they must be the
    // SVG's own drawing, pixel for pixel. To draw them again after the SVG
    // changes: VARNOKE_WRITE_ICONS=src/resources/icons tst_start_up
    void programIconIsTheSvgDrawnAtEachSize() {
        const QIcon svg(QStringLiteral(":/icons/varnoke.svg"));
        const QString writeTo = qEnvironmentVariable("VARNOKE_WRITE_ICONS");
        const QList<QSize> sizes{{16, 16}, {32, 32}, {64, 64}, {128, 128}};
        if (!writeTo.isEmpty()) {
            for (const QSize& size : sizes) {
                const QImage image = svg.pixmap(size).toImage().convertToFormat(
                    QImage::Format_RGBA8888_Premultiplied);
                QFile file(QStringLiteral("%1/varnoke-%2.rgba").arg(writeTo).arg(size.width()));
                QVERIFY(file.open(QIODevice::WriteOnly));
                QCOMPARE(file.write(reinterpret_cast<const char*>(image.constBits()),
                                    image.sizeInBytes()),
                         image.sizeInBytes());
            }
        }
        const QIcon icon = app::ProgramIcon();
        QCOMPARE(icon.availableSizes(), sizes);
        for (const QSize& size : sizes) {
            QCOMPARE(Drawn(icon, size), Drawn(svg, size));
        }
    }

    // The application object starts a font thread; ending without running
    // the main window must still wait for it rather than abort.
    void applicationEndsCleanlyWithoutRunning() {
        { const app::Application application; }
        QVERIFY(QFontMetrics(QApplication::font()).height() > 0);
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
