/*
 * Checks the dialog kit shared by the program's Qt dialogs. It covers conversion between
 * Windows-1252 bytes and QString, lossy and exact, and edit fields that force case, cap length,
 * hide passwords or are read-only. It also checks binding controls by number to members, with
 * WriteControls filling fields and ReadControls reading them back. The rest covers click and focus
 * handlers, field errors, F1 help and the wait cursor. FakeMessageBoxes records each box shown,
 * including its owner and the widget focused at that moment. This lets the tests check the order
 * of box and focus.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <optional>

#include "support/qt/Fakes.h"
#include "text/Cp1252.h"
#include "uikit/ControlId.h"
#include "uikit/Dialog.h"
#include "uikit/Help.h"
#include "uikit/Text.h"
#include "uikit/WaitCursor.h"

using namespace uikit;
using testing_qt::FakeMessageBoxes;

namespace {

// A small dialog with the field styles the program's dialogs use.
class FieldsDialog : public Dialog {
  public:
    // The controls are numbered 1000 to 1015 and bound to the members below. The number is how
    // both FindControl and the handlers reach a control.
    FieldsDialog() {
        auto* layout = new QVBoxLayout(this);
        // The upper-case field takes 13 characters at most, as the typing and round-trip tests
        // use.
        layout->addWidget(MakeEdit(this, 1001, {.limit = 13, .letterCase = LetterCase::kUpper}));
        layout->addWidget(MakeEdit(this, 1002, {.limit = 255, .letterCase = LetterCase::kLower}));
        layout->addWidget(MakeEdit(this, 1003, {.limit = 255, .password = true}));
        layout->addWidget(MakeEdit(
            this, 1015, {.limit = 512, .letterCase = LetterCase::kLower, .readOnly = true}));
        layout->addWidget(MakeCheckBox(this, 1010, "Incapacidad"_w));
        layout->addWidget(MakeButton(this, 1000, "Continuar"_w));
        BindText(1001, upper);
        BindText(1002, lower);
        BindText(1003, password);
        BindText(1015, path);
        BindCheck(1010, ticked);
        OnClicked(1000, [this] { ++clicks; });
        OnFocusLeave(1001, [this](const FocusTarget& to) { leaves.push_back(to); });
        OnFocusEnter(1002, [this] { ++enters; });
    }
    std::string upper, lower, password, path;
    int ticked = 0;
    int clicks = 0;
    int enters = 0;
    std::vector<FocusTarget> leaves;
};

}  // namespace

// Most tests build a fresh FieldsDialog; those that expect boxes create FakeMessageBoxes first.
class UiKitTest : public QObject {
    Q_OBJECT
  private slots:
    void convertsWindows1252BothWays() {
        const std::string bytes("Año €ñÁ"_w);
        // ToQt reads each byte as Windows-1252, so "€" arrives as one byte and leaves as one
        // QChar.
        const QString qt = ToQt(bytes);
        QCOMPARE(qt, QString::fromUtf8("Año €ñÁ"));
        QCOMPARE(FromQt(qt), bytes);
        // Characters outside Windows-1252 (CJK, an emoji, a Greek letter) become '?'.
        QCOMPARE(FromQt(QString::fromUtf8("a中b😀cΩ")), std::string("a?b?c?"));
    }

    // Exact conversion gives nothing rather than a '?' in place of a character.
    void exactConversion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        // U+0081 counts as fitting, so exact conversion keeps it and converts back to the same
        // text.
        QTest::newRow("accents, euro, C1 byte") << QString::fromUtf8("Año €ñÁ\u0081") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("Cyrillic") << QString::fromUtf8("Пароль12ab") << false;
        QTest::newRow("one Greek letter") << QString::fromUtf8("clave12Ω") << false;
        QTest::newRow("emoji (surrogate pair)") << QString::fromUtf8("clave12😀") << false;
        // An unpaired surrogate half has no Windows-1252 byte, so it fails like a whole character
        // outside the set.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "12ab" << false;
        // Question marks in the input do not count as loss; only a character that would have to
        // become '?' does.
        QTest::newRow("literal question marks") << QStringLiteral("??????12ab") << true;
    }
    void exactConversion() {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        const std::optional<std::string> exact = FromQtExact(text);
        QCOMPARE(exact.has_value(), fits);
        QCOMPARE(FitsWindows1252(text), fits);
        if (fits) {
            // When the text fits, the exact result matches the lossy one and converts back
            // unchanged.
            QCOMPARE(*exact, FromQt(text));
            QCOMPARE(ToQt(*exact), text);
        }
    }

    void passwordTextCheckRefusesLossyText() {
        FakeMessageBoxes boxes;
        FieldsDialog dialog;
        auto* password = dialog.ControlAs<QLineEdit>(1003);
        password->setText(QString::fromUtf8("clave ñ€12"));
        // Focus is moved to another field first, so the check can be seen moving it back to the
        // password field.
        QVERIFY(testing_qt::GiveFocus(dialog.Control(1001)));
        QVERIFY(dialog.CheckPasswordText(1003, "Contraseña"_w));
        QCOMPARE(boxes.shown.size(), std::size_t{0});

        password->setText(QString::fromUtf8("Пароль12ab"));
        // A round trip through the member must not put '?' into the field
        // before the check has seen it.
        dialog.ReadControls();
        dialog.WriteControls();
        QCOMPARE(password->text(), QString::fromUtf8("Пароль12ab"));
        // The check fails once the text holds a character outside Windows-1252. It shows one stop
        // box and keeps the typed text.
        QVERIFY(!dialog.CheckPasswordText(1003, "Contraseña"_w));
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        const auto& box = boxes.shown[0];
        QCOMPARE(box.caption, std::string("Validación"_w));
        QCOMPARE(box.icon, Icon::kStop);
        QCOMPARE(box.owner.data(), &dialog);
        QVERIFY2(box.text.starts_with("El campo Contraseña contiene caracteres"_w),
                 qPrintable(boxes.LastText()));
        QVERIFY(password->hasFocus());
        // The field keeps what was typed, so the user can correct it.
        QCOMPARE(password->text(), QString::fromUtf8("Пароль12ab"));
    }

    void forcesCaseOnlyWithinWindows1252() {
        // 'ß' and the digit and dash stay as they are, while the accented letters change case.
        QCOMPARE(ForceCase(QString::fromUtf8("abcñé1-ß"), LetterCase::kUpper),
                 QString::fromUtf8("ABCÑÉ1-ß"));
        QCOMPARE(ForceCase(QString::fromUtf8("ABCÑÉ"), LetterCase::kLower),
                 QString::fromUtf8("abcñé"));
        // 'µ' upper-cases to a Greek letter that Windows-1252 lacks: kept.
        QCOMPARE(ForceCase(QString::fromUtf8("µ"), LetterCase::kUpper), QString::fromUtf8("µ"));
    }

    void editStylesApplyToTyping() {
        FieldsDialog dialog;
        // The dialog must be shown and active for the key clicks to reach the fields.
        QVERIFY(testing_qt::ShowAndActivate(&dialog));
        auto* upper = dialog.ControlAs<QLineEdit>(1001);
        auto* lower = dialog.ControlAs<QLineEdit>(1002);
        QVERIFY(upper && lower);
        QTest::keyClicks(upper, QString::fromUtf8("abcd123456xyzqrs"));
        QCOMPARE(upper->text(), QString::fromUtf8("ABCD123456XYZ"));  // 13 at most
        QTest::keyClicks(lower, QString::fromUtf8("Juan.PÉREZ@Mail.MX"));
        QCOMPARE(lower->text(), QString::fromUtf8("juan.pérez@mail.mx"));
        // Typing in the middle keeps the cursor where the user put it.
        lower->setCursorPosition(0);
        QTest::keyClicks(lower, QStringLiteral("AB"));
        // Cursor at 0: "AB" goes in lower-cased before "juan", and the cursor ends at 2, after the
        // inserted text.
        QCOMPARE(lower->text().left(4), QStringLiteral("abju"));
        QCOMPARE(lower->cursorPosition(), 2);

        QCOMPARE(dialog.ControlAs<QLineEdit>(1003)->echoMode(), QLineEdit::Password);
        auto* path = dialog.ControlAs<QLineEdit>(1015);
        QVERIFY(path->isReadOnly());
        // A path the program writes keeps its case even in a lower-case field.
        dialog.path = "/home/Ana/Datos/AAA010101AAA_2412011530.req";
        dialog.WriteControls();
        QCOMPARE(path->text(), QStringLiteral("/home/Ana/Datos/AAA010101AAA_2412011530.req"));
    }

    void exchangesDataBothWays() {
        FieldsDialog dialog;
        dialog.upper = "AÑO010101AB1"_w;
        dialog.password = "clave 100%"_w;
        dialog.ticked = 1;
        dialog.WriteControls();
        QCOMPARE(dialog.ControlAs<QLineEdit>(1001)->text(), QString::fromUtf8("AÑO010101AB1"));
        QVERIFY(dialog.ControlAs<QCheckBox>(1010)->isChecked());

        dialog.ControlAs<QLineEdit>(1002)->setText(QString::fromUtf8("josé@correo.mx"));
        dialog.ControlAs<QCheckBox>(1010)->setChecked(false);
        // ReadControls copies the field texts back. upper and password come back unchanged because
        // their fields held the written values.
        dialog.ReadControls();
        QCOMPARE(dialog.lower, std::string("josé@correo.mx"_w));
        QCOMPARE(dialog.upper, std::string("AÑO010101AB1"_w));
        QCOMPARE(dialog.password, std::string("clave 100%"));
        QCOMPARE(dialog.ticked, 0);

        // An over-long member is cut to the field's limit on its way back.
        dialog.upper = std::string(20, 'A');
        dialog.WriteControls();
        // 20 'A's written to a field limited to 13 come back as 13.
        dialog.ReadControls();
        QCOMPARE(dialog.upper, std::string(13, 'A'));
    }

    void findsControlsAndRunsClickHandlers() {
        FieldsDialog dialog;
        QWidget* button = FindControl(&dialog, 1000);
        QVERIFY(button != nullptr);
        QCOMPARE(ControlId(button), 1000);
        // An unknown number gives nullptr.
        QCOMPARE(FindControl(&dialog, 4242), nullptr);
        QTest::mouseClick(static_cast<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(dialog.clicks, 1);
        // A disabled button takes no clicks, so the handler's count stays at 1.
        dialog.EnableControl(1000, false);
        QTest::mouseClick(static_cast<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(dialog.clicks, 1);
    }

    void focusLeaveNamesTheNewFocus() {
        FieldsDialog dialog;
        QVERIFY(testing_qt::GiveFocus(dialog.Control(1001)));
        QVERIFY(testing_qt::GiveFocus(dialog.Control(1002)));
        QCOMPARE(dialog.enters, 1);
        QCOMPARE(dialog.leaves.size(), std::size_t{1});
        // The leave handler is told which control gets focus next. Here that is field 1002, inside
        // the dialog, and focus entering 1002 counts once.
        QCOMPARE(dialog.leaves[0].controlId, 1002);
        QVERIFY(dialog.leaves[0].inDialog);

        // Focus taken by another window (a message box does this) is told
        // apart from a field of the dialog.
        QVERIFY(testing_qt::GiveFocus(dialog.Control(1001)));
        QWidget other;
        auto* otherButton = new QPushButton(QStringLiteral("OK"), &other);
        uikit::SetControlId(otherButton, 1002);  // same number, other window
        QVERIFY(testing_qt::GiveFocus(otherButton));
        QCOMPARE(dialog.leaves.size(), std::size_t{2});
        QVERIFY(!dialog.leaves[1].inDialog);
        // A widget in another window reports control number 0 even though its own number is 1002,
        // with the widget pointer set.
        QCOMPARE(dialog.leaves[1].controlId, 0);
        QCOMPARE(dialog.leaves[1].widget, otherButton);
    }

    void fieldErrorShowsBoxThenFocusesControl() {
        FakeMessageBoxes boxes;
        FieldsDialog dialog;
        QVERIFY(testing_qt::GiveFocus(dialog.Control(1002)));
        dialog.FieldError("El campo Correo electrónico debe contener información"_w, 1001);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        const auto& box = boxes.shown[0];
        QCOMPARE(box.caption, std::string("Validación"_w));
        QCOMPARE(box.text, std::string("El campo Correo electrónico debe contener información"_w));
        QCOMPARE(box.icon, Icon::kStop);
        QCOMPARE(box.buttons, Buttons::kOk);
        QCOMPARE(box.owner.data(), &dialog);
        // The focus moves only after the box has closed.
        QCOMPARE(box.focusWhenShown, dialog.Control(1002));
        QVERIFY(dialog.Control(1001)->hasFocus());
    }

    void f1ShowsTheHelpMessage() {
        FakeMessageBoxes boxes;
        FieldsDialog dialog;
        QVERIFY(testing_qt::GiveFocus(dialog.Control(1001)));
        QTest::keyClick(dialog.Control(1001), Qt::Key_F1);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        const auto& box = boxes.shown[0];
        QCOMPARE(box.caption, std::string("VARNOKE-HELP"));
        QCOMPARE(box.icon, Icon::kInformation);
        // The help box is shown with no owner window.
        QVERIFY(!box.hadOwner);
        QCOMPARE(box.text, HelpMessageText());
        QVERIFY(box.text.starts_with("Consulte el manual. Lo puede obtener en:\n\n"));
        QVERIFY(
            box.text.ends_with("\n\nen la liga correspondiente a Firma Electrónica Avanzada"_w));
        // The whole help text stays under 200 bytes.
        QVERIFY(box.text.size() < 200);
        // F1 with a modifier is no help request.
        QTest::keyClick(dialog.Control(1001), Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
    }

    void fakeAnswersInOrderAndCountsUnscripted() {
        FakeMessageBoxes boxes;
        // Only one answer is scripted. The Ok-only box then returns kOk and is not counted, while
        // the unscripted Yes/No box returns kNo and raises the count to 1.
        boxes.Answers({Answer::kYes});
        QCOMPARE(ShowMessage(nullptr, "a", "VARNOKE", Icon::kQuestion, Buttons::kYesNo),
                 Answer::kYes);
        QCOMPARE(ShowMessage(nullptr, "b", "VARNOKE"), Answer::kOk);
        QCOMPARE(boxes.unscripted, 0);
        QCOMPARE(ShowMessage(nullptr, "c", "VARNOKE", Icon::kQuestion, Buttons::kYesNo),
                 Answer::kNo);
        QCOMPARE(boxes.unscripted, 1);
    }

    void waitCursorIsRestored() {
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        {
            // Creating WaitCursor sets a wait override cursor and Restore removes it. Leaving the
            // scope after Restore leaves no override cursor.
            WaitCursor wait;
            QVERIFY(QApplication::overrideCursor() != nullptr);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            wait.Restore();
            QCOMPARE(QApplication::overrideCursor(), nullptr);
        }
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

QTEST_MAIN(UiKitTest)
#include "tst_uikit.moc"
