/*
 * Checks SelectFile, which shows a file dialog for a path field and writes the chosen path into
 * both the field and its bound member. The file dialogs and message boxes are replaced by fakes.
 * These record each request and box, and they return scripted choices and answers. The tests cover
 * the filter and default suffix for each file kind. They also cover swapping the typed name for a
 * base name in fixed naming, the overwrite question, cancel, and refusing paths the field cannot
 * hold. One test drives a real QFileDialog to check the default suffix and the process's current
 * directory.
 */
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "support/qt/Fakes.h"
#include "text/Cp1252.h"
#include "uikit/Dialog.h"
#include "uikit/SelectFile.h"
#include "uikit/Text.h"

using testing_qt::FakeFileDialogs;
using uikit::Answer;
using uikit::FileAccess;
using uikit::FileKind;
using uikit::NamingMode;
using uikit::SelectFile;

namespace {

// An owner with a read-only path field bound to a member, as the task dialogs have.
class PathOwner : public uikit::Dialog {
  public:
    // The field is bound before path is set, and WriteControls then copies the member into the
    // field, so each test starts with "/datos/previo.req" in both.
    PathOwner() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(uikit::MakeEdit(
            this, 1015, {.limit = 512, .letterCase = uikit::LetterCase::kLower, .readOnly = true}));
        BindText(1015, path);
        path = "/datos/previo.req";
        WriteControls();
    }
    QString Field() const { return ControlAs<QLineEdit>(1015)->text(); }
    std::string path;
};

}  // namespace

// Each test creates its own fakes before calling SelectFile, so every call is served by the fakes
// the test scripted.
class SelectFileTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives a FileKind number, the filter the dialog must list first, and the default
    // suffix it must get.
    void filtersAndExtensionsPerKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("extension");
        QTest::newRow("request") << 1 << "Archivos de Requerimiento (*.req)"
                                 << "req";
        QTest::newRow("certificate") << 2 << "Archivos de Certificado (*.cer)"
                                     << "cer";
        QTest::newRow("key") << 3 << "Archivos de Clave Privada (*.key)"
                             << "key";
        QTest::newRow("renewal") << 4 << QString::fromUtf8("Archivos de Renovación (*.ren)")
                                 << "ren";
        QTest::newRow("envelope") << 5 << "Archivos para Sellos Digitales (*.sdg)"
                                  << "sdg";
    }
    void filtersAndExtensionsPerKind() {
        QFETCH(int, kind);
        QFETCH(QString, first);
        QFETCH(QString, extension);
        FakeFileDialogs files;
        PathOwner owner;
        const auto fileKind = static_cast<FileKind>(kind);
        QVERIFY(uikit::ToQt(uikit::FilterText(fileKind))
                    .endsWith(QStringLiteral("|All Files (*.*)|*.*||")));
        // No choice is scripted, so SelectFile returns false; the test only inspects the single
        // request the fake recorded.
        QVERIFY(!SelectFile(owner, FileAccess::kOpen, "", 1015, fileKind, "", NamingMode::kFree));
        QCOMPARE(files.requests.size(), std::size_t{1});
        // Own pattern first; "All Files" second and matching names without a dot.
        QCOMPARE(files.requests[0].nameFilters,
                 (QStringList{first, QStringLiteral("All Files (*)")}));
        QCOMPARE(files.requests[0].defaultSuffix, extension);
    }

    void fixedNameKeepsOnlyTheFolder() {
        FakeFileDialogs files;
        // The user picks x.txt, but fixed naming keeps only the folder and adds the base name plus
        // the kind's extension: "/tmp/Datos/" + base + ".req".
        files.Choices({QStringLiteral("/tmp/Datos/x.txt")});
        PathOwner owner;
        QVERIFY(SelectFile(owner, FileAccess::kSave, "/datos/previo.req", 1015, FileKind::kRequest,
                           "AAA010101AAA_2412011530", NamingMode::kFixedName));
        QCOMPARE(owner.Field(), QStringLiteral("/tmp/Datos/AAA010101AAA_2412011530.req"));
        QCOMPARE(owner.path, std::string("/tmp/Datos/AAA010101AAA_2412011530.req"));
        // The save dialog started with the base name in the current path's folder.
        QCOMPARE(files.requests[0].open, false);
        // The start name is the folder of the current path "/datos/previo.req" followed by the
        // base name, with no extension.
        QCOMPARE(files.requests[0].startName, QStringLiteral("/datos/AAA010101AAA_2412011530"));
        QCOMPARE(files.requests[0].owner, &owner);

        // With an empty current path and the renewal kind, the extension becomes ".ren". The
        // folder's 'ñ' reaches the member as a Windows-1252 byte, so the expected value is a _w
        // literal.
        files.Choices({QString::fromUtf8("/tmp/Años/nombre.req")});
        QVERIFY(SelectFile(owner, FileAccess::kSave, "", 1015, FileKind::kRenewal, "BASE",
                           NamingMode::kFixedName));
        QCOMPARE(owner.path, std::string("/tmp/Años/BASE.ren"_w));
    }

    // The save dialog asked about the typed name only: an existing request
    // under the produced name is asked about here, and No keeps it and the
    // field.
    void fixedNameAsksBeforeReplacingAnotherFile_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("question");  // "" when none is asked
        QTest::addColumn<bool>("accepted");
        const QString request = QString::fromUtf8(
            "Existe el archivo de requerimiento: \n %1 \n¿Desea sobreescribirlo?");
        // A typed name other than the produced one gets exactly one question. Typing "BASE.req"
        // itself gets none, because the save dialog already asked about that name.
        QTest::newRow("request, No") << "x.txt" << QList<int>{int(Answer::kNo)} << request << false;
        QTest::newRow("request, Yes")
            << "x.txt" << QList<int>{int(Answer::kYes)} << request << true;
        QTest::newRow("produced name typed") << "BASE.req" << QList<int>{} << QString() << true;
    }
    void fixedNameAsksBeforeReplacingAnotherFile() {
        QFETCH(QString, typed);
        QFETCH(QList<int>, answers);
        QFETCH(QString, question);
        QFETCH(bool, accepted);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A file already exists under the produced name, so the overwrite question has something
        // to ask about.
        const QString produced = folder.path() + "/BASE.req";
        QFile existing(produced);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        FakeFileDialogs files;
        files.Choices({folder.path() + "/" + typed});
        testing_qt::FakeMessageBoxes boxes;
        // The fake returns the queued answers in order, one for each box shown.
        for (const int answer : answers) {
            boxes.pending.push_back(static_cast<Answer>(answer));
        }
        PathOwner owner;
        QCOMPARE(SelectFile(owner, FileAccess::kSave, "/datos/previo.req", 1015, FileKind::kRequest,
                            "BASE", NamingMode::kFixedName),
                 accepted);
        if (question.isEmpty()) {
            QVERIFY(boxes.shown.empty());
        } else {
            QCOMPARE(boxes.shown.size(), std::size_t{1});
            // The question names the full produced path in place of %1.
            QCOMPARE(uikit::ToQt(boxes.shown[0].text), question.arg(produced));
            QCOMPARE(boxes.shown[0].caption, std::string("VARNOKE"));
            QCOMPARE(boxes.shown[0].buttons, uikit::Buttons::kYesNo);
            QCOMPARE(boxes.shown[0].icon, uikit::Icon::kQuestion);
            QCOMPARE(boxes.shown[0].owner.data(), &owner);
        }
        // On No, both the field and the member keep the previous path.
        const QString expected = accepted ? produced : QStringLiteral("/datos/previo.req");
        QCOMPARE(owner.Field(), expected);
        QCOMPARE(uikit::ToQt(owner.path), expected);
        // The file still holds "old" in every row, so SelectFile only chooses a name and never
        // writes the file.
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("old"));
    }

    void otherCombinationsKeepTheTypedName_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::newRow("envelope, save, free") << false << 5 << 2;
        QTest::newRow("request, save, free") << false << 1 << 2;
        QTest::newRow("key, save, fixed") << false << 3 << 1;
        QTest::newRow("request, open, fixed") << true << 1 << 1;
        QTest::newRow("certificate, open, free") << true << 2 << 2;
    }
    // Per the row names, these include a fixed-name save of a key and fixed-name opens. In each
    // case the chosen path is stored exactly as typed, blank and .txt extension included.
    void otherCombinationsKeepTheTypedName() {
        QFETCH(bool, open);
        QFETCH(int, kind);
        QFETCH(int, mode);
        FakeFileDialogs files;
        files.Choices({QStringLiteral("/tmp/Datos/Mi Sobre.txt")});
        PathOwner owner;
        QVERIFY(SelectFile(owner, open ? FileAccess::kOpen : FileAccess::kSave, "/tmp/inicio.cer",
                           1015, static_cast<FileKind>(kind), "BASE",
                           static_cast<NamingMode>(mode)));
        QCOMPARE(owner.path, std::string("/tmp/Datos/Mi Sobre.txt"));
        QCOMPARE(owner.Field(), QStringLiteral("/tmp/Datos/Mi Sobre.txt"));
        if (open) {
            // An open dialog starts at the current path as given, not at a folder plus the base
            // name.
            QCOMPARE(files.requests[0].startName, QStringLiteral("/tmp/inicio.cer"));
        }
    }

    void cancelChangesNothing() {
        FakeFileDialogs files;
        // A null choice makes the fake dialog report a cancel.
        files.Choices({std::nullopt});
        PathOwner owner;
        // The field is given text that differs from the member, so the test can tell that neither
        // is rewritten on cancel.
        owner.ControlAs<QLineEdit>(1015)->setText(QStringLiteral("/en/pantalla.req"));
        QVERIFY(!SelectFile(owner, FileAccess::kSave, "/datos/previo.req", 1015, FileKind::kRequest,
                            "BASE", NamingMode::kFixedName));
        QCOMPARE(owner.Field(), QStringLiteral("/en/pantalla.req"));
        QCOMPARE(owner.path, std::string("/datos/previo.req"));  // members not refreshed
    }

    // A path that the field would cut or misspell names another file: refused.
    void pathTheFieldCannotHoldIsRefused_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accepted");
        // folder500 is "/" plus 499 letters, 500 characters in all.
        const QString folder500 = QStringLiteral("/") + QString(499, QLatin1Char('d'));
        // 5 + 600 + 4 = 609 characters, more than the field's 512.
        QTest::newRow("longer than the field")
            << QStringLiteral("/tmp/") + QString(600, QLatin1Char('a')) + QStringLiteral(".sdg")
            << 5 << false;
        // The typed name fits; the base name put in its place does not.
        QTest::newRow("fixed name past the limit")
            << folder500 + QStringLiteral("/x.txt") << 1 << false;
        // 500 + 1 + 7 + 4 = 512, exactly the field limit, so the path is accepted; the envelope
        // kind keeps the typed name.
        QTest::newRow("exactly the limit")
            << folder500 + QStringLiteral("/") + QString(7, QLatin1Char('n')) +
                   QStringLiteral(".sdg")
            << 5 << true;
        // These characters have no Windows-1252 byte, so the member could not hold the path
        // unchanged.
        QTest::newRow("outside Windows-1252")
            << QString::fromUtf8("/tmp/数据/sobre.sdg") << 5 << false;
    }
    void pathTheFieldCannotHoldIsRefused() {
        QFETCH(QString, chosen);
        QFETCH(int, kind);
        QFETCH(bool, accepted);
        FakeFileDialogs files;
        testing_qt::FakeMessageBoxes boxes;
        files.Choices({chosen});
        PathOwner owner;
        QCOMPARE(SelectFile(owner, FileAccess::kSave, "/datos/previo.req", 1015,
                            static_cast<FileKind>(kind), "AAA010101AAA_2412011530",
                            NamingMode::kFixedName),
                 accepted);
        if (accepted) {
            QCOMPARE(owner.Field(), chosen);
            QCOMPARE(uikit::ToQt(owner.path), chosen);
            QVERIFY(boxes.shown.empty());
            return;
        }
        // A refused path leaves both the field and the member as they were, and shows one stop box
        // owned by the dialog.
        QCOMPARE(owner.Field(), QStringLiteral("/datos/previo.req"));
        QCOMPARE(owner.path, std::string("/datos/previo.req"));
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QCOMPARE(boxes.shown[0].icon, uikit::Icon::kStop);
        QCOMPARE(boxes.shown[0].owner.data(), &owner);
    }

    // The real dialog: a typed name in a save dialog, the default extension
    // and the process's current directory.
    void realDialogKeepsCurrentDirectory() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString before = QDir::currentPath();
        PathOwner owner;
        // The zero-delay timer fires once the modal dialog's event loop is running. It then fills
        // in the dialog that SelectFile opened and accepts it.
        QTimer::singleShot(0, &owner, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // If no file dialog is modal at that moment, the lambda returns without acting.
            if (dialog == nullptr) {
                return;
            }
            dialog->setDirectory(folder.path());
            QDir::setCurrent(folder.path());  // as a platform dialog may do
            dialog->selectFile(QStringLiteral("sobre"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QVERIFY(SelectFile(owner, FileAccess::kSave, "", 1015, FileKind::kEnvelope, "propuesto",
                           NamingMode::kFree));
        // "sobre" was typed with no extension, so the envelope kind's default suffix adds ".sdg".
        QCOMPARE(owner.Field(), folder.path() + QStringLiteral("/sobre.sdg"));
        // SelectFile puts back the current directory that was changed while the dialog was open.
        QCOMPARE(QDir::currentPath(), before);
    }
};

QTEST_MAIN(SelectFileTest)
#include "tst_select_file.moc"
