// The taxpayer data dialog, driven by keyboard and mouse with scripted
// message boxes; the generation dialog it opens is the real one.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "RequestTestSupport.h"
#include "app/Commands.h"
#include "app/TaskDialogs.h"
#include "crypto/Algorithms.h"
#include "platform/Clock.h"
#include "renewal/RenewalDialog.h"
#include "request/KeyRequestDialog.h"
#include "request/TaxpayerDataDialog.h"
#include "support/TempDir.h"
#include "support/qt/Fakes.h"
#include "text/Cp1252.h"
#include "uikit/ControlId.h"
#include "uikit/Switches.h"
#include "uikit/Text.h"
#include "validation/FieldValidator.h"

using request::KeyRequestDialog;
using request::TaxpayerDataDialog;
using testing_qt::FakeMessageBoxes;
using uikit::Answer;
using namespace requesttest;

namespace {

using D = TaxpayerDataDialog;

// 23 November 2024, 10:15 local time.
const platform::FixedClock kNow({2024, 11, 23, 10, 15, 0});

// kAdult and kAdultCurp are a matching holder RFC and CURP. kEntity is twelve characters, one
// fewer than the personal RFCs, and holderCases expects it to disable the CURP and incapacity
// controls. kRepresentative and kRepresentativeCurp are a second person's pair, used wherever a
// legal representative is needed.
constexpr const char* kAdult = "GODE561231GR8";
constexpr const char* kAdultCurp = "GODE561231HDFRRN09";
constexpr const char* kMinor = "PEMA100315AB1";  // born 2010 or 1910: the century question
constexpr const char* kEntity = "ABC010101AB1";
constexpr const char* kRepresentative = "REPL700101XY2";
constexpr const char* kRepresentativeCurp = "REPL700101HDFPPL05";

// Converts CP1252 bytes to a QString. Box texts and the generation dialog's subject rows are
// stored as CP1252 std::string, so they go through this before being compared with the UTF-8
// literals in the tests.
QString U(std::string_view cp1252) {
    return uikit::ToQt(cp1252);
}

// Reads whether a control is enabled, looking it up by its numeric id through the dialog's own
// Control lookup.
bool Enabled(const D& dialog, int id) {
    return dialog.Control(id)->isEnabled();
}

// Reads the checked state of a control that the test knows is a QCheckBox, such as kIdIncapacity
// or kIdRenewalRequested.
bool Ticked(const D& dialog, int id) {
    return dialog.ControlAs<QCheckBox>(id)->isChecked();
}

// What the generation dialog received, captured while it was up.
struct Generation {
    // Copied out of the KeyRequestDialog inside the WhenModal callback, while it is still open.
    // baseName is later compared with the RFC followed by the clock stamp.
    std::string baseName;
    // The three subject rows in order: row 0 is the RFC, row 1 the CURP and row 2 the e-mail. When
    // there is a representative, row 0 and row 1 read "holder / representative".
    std::array<std::string, 3> rows;
    // The value at crypto::kChallengePasswordRow in the subject's attributes. holderCases checks
    // only its length.
    std::string challenge;
};

}  // namespace

// The fixture is per test. init pins the clock, resets the minor flag and moves the working
// directory into a fresh temporary directory, and cleanup undoes each of these. Message boxes are
// scripted by FakeMessageBoxes objects, and nested dialogs are driven through WhenModal callbacks.
class TaxpayerDataDialogTest : public QObject {
    Q_OBJECT
  private:
    // Holds time at kNow for the whole test, so every generated base name ends in the same stamp,
    // _2411231015.
    std::unique_ptr<platform::ScopedClock> clock_;
    // The generated .req, .key and .ren files land here, because init makes this directory current
    // and fullRunWritesBothFiles compares the paths against dir_->path().
    std::unique_ptr<testsupport::TempDir> dir_;
    // Saved in init and restored in cleanup before dir_ is destroyed, so the temporary directory
    // is no longer the working directory when it is removed.
    QString previousDirectory_;
    // Answers any box a test did not expect, so that none waits for a user.
    std::unique_ptr<FakeMessageBoxes> unexpectedBoxes_;

    // Returns nullptr when the dialog cannot be shown and activated. Callers QVERIFY the result,
    // because the focus-driven leave checks tested here need an active window.
    static std::unique_ptr<D> Open() {
        auto dialog = std::make_unique<D>();
        dialog->setModal(true);
        if (!testing_qt::ShowAndActivate(dialog.get())) {
            return nullptr;
        }
        return dialog;
    }

    // Puts text into a field as if it had been there (no focus moves).
    static void Preset(D& dialog, int id, const char* text) {
        // setText does not move focus, so no leave check runs for this field or for any other.
        // fromLatin1 is enough because only ASCII constants are passed in.
        dialog.ControlAs<QLineEdit>(id)->setText(QString::fromLatin1(text));
    }

    // Types the RFC and leaves it by tabbing (to the CURP field).
    static void EnterRfc(D& dialog, const char* rfc) {
        // The Tab press moves the focus to the CURP field, and leaving the RFC that way is what
        // triggers its leave check, including the century question for kMinor.
        TypeInto(dialog, D::kIdRfc, QString::fromLatin1(rfc));
        QTest::keyClick(dialog.Control(D::kIdRfc), Qt::Key_Tab);
    }

    static void EnterPasswords(D& dialog, const QString& password, const QString& confirmation) {
        // The password is typed first and then the confirmation. Typing into the confirmation
        // therefore leaves the password field, so any leave check on the password runs before
        // "Continuar".
        TypeInto(dialog, D::kIdRevocationPassword, password);
        TypeInto(dialog, D::kIdConfirmation, confirmation);
    }

    // Clicks "Continuar"; when the generation dialog comes up, records what it
    // received and leaves it with "Regresar".
    static std::optional<Generation> ContinueAndReturn(D& dialog) {
        // Stays empty unless a KeyRequestDialog becomes modal during the click. A nullopt result
        // therefore means "Continuar" refused the data.
        std::optional<Generation> seen;
        // The callback runs while the generation dialog is modal, that is, inside the Click below.
        // That is why seen is already filled by the time Click returns.
        WhenModal<KeyRequestDialog> back([&seen](KeyRequestDialog& generation) {
            Generation g;
            g.baseName = generation.BaseName();
            // Copies the three subject rows' values in order, up to g.rows.size(), which is 3.
            for (std::size_t i = 0; i < g.rows.size(); ++i) {
                g.rows[i] = generation.Subject().rows[i].value;
            }
            g.challenge = generation.Subject().attributes[crypto::kChallengePasswordRow].value;
            seen = g;
            // Leaving through "Regresar" closes only the generation dialog. holderCases then
            // checks that the data dialog is still visible with result 0.
            Click(generation, KeyRequestDialog::kIdBack);
        });
        // This blocks until the generation dialog closes, if one opens at all.
        Click(dialog, D::kIdContinue);
        return seen;
    }

    // Counts the recorded boxes whose text, once converted from CP1252, starts with start.
    // cancelledGenerationKeepsTheDataAndChecksAgain uses it to count century questions across two
    // "Continuar" clicks.
    static int CountTexts(const FakeMessageBoxes& boxes, const QString& start) {
        int n = 0;
        for (const auto& box : boxes.shown) {
            n += U(box.text).startsWith(start) ? 1 : 0;
        }
        return n;
    }

  private slots:
    // Runs once before all tests. If the algorithm tables cannot be registered, the whole run
    // stops here, before any key generation is tried.
    void initTestCase() { QVERIFY(crypto::RegisterAlgorithmTables()); }

    void init() {
        // Created first in every test. Any box that no test-local FakeMessageBoxes was expecting
        // ends up here, and cleanup turns that into a failure.
        unexpectedBoxes_ = std::make_unique<FakeMessageBoxes>();
        clock_ = std::make_unique<platform::ScopedClock>(kNow);
        // A global that the century question sets (centuryQuestion checks it), so it is cleared
        // before each test to keep one test's answer from leaking into the next.
        validation::HolderIsMinor() = false;
        dir_ = std::make_unique<testsupport::TempDir>();
        previousDirectory_ = QDir::currentPath();
        // Generated files are written relative to the working directory, as the paths checked in
        // fullRunWritesBothFiles show.
        QVERIFY(QDir::setCurrent(QString::fromStdString(dir_->path().string())));
    }

    void cleanup() {
        // The order matters. The working directory is restored first, then the temporary directory
        // and clock are released, and the box count is compared last. Because QCOMPARE returns
        // early on failure, doing it last means nothing is left set up.
        QDir::setCurrent(previousDirectory_);
        dir_.reset();
        clock_.reset();
        // The count is read before the reset, since unexpectedBoxes_ no longer exists afterwards.
        const std::size_t unexpected = unexpectedBoxes_->shown.size();
        unexpectedBoxes_.reset();
        QCOMPARE(unexpected, std::size_t{0});
    }

    // On opening, all seven text fields are empty, and the incapacity box, both representative
    // fields and the renewal box are disabled. The renewal box is also left unticked.
    void opensEmptyWithItsInitialStates() {
        auto dialog = Open();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(),
                 QString::fromUtf8("Solicitud del Certificado de Firma Electrónica Avanzada"));
        for (int id : {D::kIdRfc, D::kIdCurp, D::kIdEmail, D::kIdRepresentativeRfc,
                       D::kIdRepresentativeCurp, D::kIdRevocationPassword, D::kIdConfirmation}) {
            QVERIFY(FieldText(*dialog, id).isEmpty());
        }
        QVERIFY(!Enabled(*dialog, D::kIdIncapacity));
        QVERIFY(!Enabled(*dialog, D::kIdRepresentativeRfc));
        QVERIFY(!Enabled(*dialog, D::kIdRepresentativeCurp));
        QVERIFY(!Enabled(*dialog, D::kIdRenewalRequested));
        QVERIFY(!Ticked(*dialog, D::kIdRenewalRequested));
        // The confirmation field masks its input. The test checks only the confirmation field's
        // echo mode.
        QCOMPARE(dialog->ControlAs<QLineEdit>(D::kIdConfirmation)->echoMode(), QLineEdit::Password);

        // The tab order of every control.
        QList<int> order;
        // Walks the focus chain once around, starting from and ending at the RFC field. Widgets
        // with id 0 (uikit::ControlId returns 0 for them) and widgets without tab focus are
        // skipped, so only tabbable controls are listed.
        QWidget* w = dialog->Control(D::kIdRfc);
        do {
            if (const int id = uikit::ControlId(w); id != 0 && (w->focusPolicy() & Qt::TabFocus)) {
                order << id;
            }
            w = w->nextInFocusChain();
        } while (w != dialog->Control(D::kIdRfc));
        // Eleven controls: the five data fields in on-screen order, then the two passwords, the
        // renewal box and the two buttons. The disabled controls still appear, because only the
        // focus policy is tested.
        QCOMPARE(order, (QList<int>{D::kIdRfc, D::kIdCurp, D::kIdEmail, D::kIdIncapacity,
                                    D::kIdRepresentativeRfc, D::kIdRepresentativeCurp,
                                    D::kIdRevocationPassword, D::kIdConfirmation,
                                    D::kIdRenewalRequested, D::kIdContinue, D::kIdExit}));
    }

    // What the user types ends up in the field's case and within its limit.
    void fieldsForceCaseAndLimit_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The 16 lower-case characters typed become the first 13, in upper case.
        QTest::newRow("rfc upper, 13")
            << D::kIdRfc << QString::fromUtf8("gode561231gr8xyz") << "GODE561231GR8";
        // Upper-casing covers ñ too, so the field shows Ñ.
        QTest::newRow("rfc ñ") << D::kIdRfc << QString::fromUtf8("ñand")
                               << QString::fromUtf8("ÑAND");
        // The 20 characters typed are cut to 18 and upper-cased.
        QTest::newRow("curp upper, 18") << D::kIdCurp << "gode561231hdfrrn09zz"
                                        << "GODE561231HDFRRN09";
        // The e-mail field is forced to lower case.
        QTest::newRow("e-mail lower") << D::kIdEmail << "Ana.Perez@Example.COM"
                                      << "ana.perez@example.com";
        // The password keeps its case, but 300 characters are cut to 255.
        QTest::newRow("password as typed, 255")
            << D::kIdRevocationPassword << QString(300, QLatin1Char('A'))
            << QString(255, QLatin1Char('A'));
    }
    void fieldsForceCaseAndLimit() {
        QFETCH(int, id);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto dialog = Open();
        QVERIFY(dialog);
        // For every field except the RFC itself, a valid RFC is preset so that focus moving off it
        // cannot raise a box that unexpectedBoxes_ would count.
        if (id != D::kIdRfc) {
            Preset(*dialog, D::kIdRfc, kAdult);  // leaving it checks nothing to report
        }
        TypeInto(*dialog, id, typed);
        // Checks that typing, not presetting, applies the case and the limit, since TypeInto goes
        // through the keyboard.
        QCOMPARE(FieldText(*dialog, id), shown);
    }

    // The legal representative rules for the four kinds of holder: the
    // fields that leaving the RFC enables, and what "Continuar" accepts.
    void holderCases_data() {
        QTest::addColumn<QString>("rfc");
        // When not -1, the answer is given as int(Answer) and scripted for the single box expected
        // on leaving the RFC.
        QTest::addColumn<int>("centuryAnswer");  // -1: no question
        QTest::addColumn<bool>("representativeEnabled");
        QTest::addColumn<bool>("incapacityEnabled");
        QTest::addColumn<bool>("curpEnabled");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("representative");
        QTest::addColumn<QString>("representativeCurp");
        // A non-empty refusal is the exact text of the last box shown after "Continuar".
        // refusalFocus is the id expected to hold the focus afterwards, or 0 when the generation
        // dialog opens.
        QTest::addColumn<QString>("refusal");  // empty: the generation dialog opens
        QTest::addColumn<int>("refusalFocus");
        // row1 and row2 are the expected subject rows 0 and 1. They are empty in refused cases
        // because no generation happens.
        QTest::addColumn<QString>("row1");
        QTest::addColumn<QString>("row2");

        // An empty representative or representative CURP means the test never types into that
        // field.
        const QString noRep;
        const int yes = int(Answer::kYes);
        // A plain adult: the representative fields are disabled and the incapacity and CURP
        // controls are enabled. Row 1 is the bare RFC and row 2 is the CURP preset in the test.
        QTest::newRow("adult") << kAdult << -1 << false << true << true << false << noRep << noRep
                               << QString() << 0 << kAdult << kAdultCurp;
        // Ticking incapacity without a representative is refused, with the focus sent back to the
        // incapacity box.
        QTest::newRow("adult, incapacity, no representative")
            << kAdult << -1 << false << true << true << true << noRep << noRep
            << QString::fromUtf8(
                   "Para personas con Incapacidad de ejercicio o con \nrestricción "
                   "del mismo es obligatorio el RFC del \nRepresentante Legal")
            << int(D::kIdIncapacity) << QString() << QString();
        // With incapacity and a representative, each row joins the holder and the representative
        // with " / ".
        QTest::newRow("adult, incapacity, representative")
            << kAdult << -1 << false << true << true << true << kRepresentative
            << kRepresentativeCurp << QString() << 0 << "GODE561231GR8 / REPL700101XY2"
            << "GODE561231HDFRRN09 / REPL700101HDFPPL05";
        // A representative RFC equal to the holder's is refused, with the focus on the
        // representative RFC field.
        QTest::newRow("adult, incapacity, representative is the holder")
            << kAdult << -1 << false << true << true << true << kAdult << noRep
            << "El RFC del Representante Legal debe ser diferente del \nRFC del titular del "
               "certificado"
            << int(D::kIdRepresentativeRfc) << QString() << QString();
        // The century question answered Yes makes the holder a minor. The representative fields
        // become enabled and incapacity is disabled, and with no representative typed, "Continuar"
        // gives the length message.
        QTest::newRow("minor, no representative")
            << kMinor << yes << true << false << true << false << noRep << noRep
            << "Verifique la longitud del RFC del Representante Legal"
            << int(D::kIdRepresentativeRfc) << QString() << QString();
        // Only the representative RFC is given, so row 2 stays the holder's CURP alone, with no "
        // / ".
        QTest::newRow("minor, representative")
            << kMinor << yes << true << false << true << false << kRepresentative << noRep
            << QString() << 0 << "PEMA100315AB1 / REPL700101XY2" << kAdultCurp;
        // An entity gets the representative fields enabled and the CURP disabled, and still needs
        // a representative RFC.
        QTest::newRow("entity, no representative")
            << kEntity << -1 << true << false << false << false << noRep << noRep
            << "Verifique la longitud del RFC del Representante Legal"
            << int(D::kIdRepresentativeRfc) << QString() << QString();
        // The entity's CURP was emptied on leaving the RFC, so row 2 starts with " / " followed by
        // the representative's CURP.
        QTest::newRow("entity, representative and CURP")
            << kEntity << -1 << true << false << false << false << kRepresentative
            << kRepresentativeCurp << QString() << 0 << "ABC010101AB1 / REPL700101XY2"
            << " / REPL700101HDFPPL05";
    }
    void holderCases() {
        QFETCH(QString, rfc);
        QFETCH(int, centuryAnswer);
        QFETCH(bool, representativeEnabled);
        QFETCH(bool, incapacityEnabled);
        QFETCH(bool, curpEnabled);
        QFETCH(bool, tick);
        QFETCH(QString, representative);
        QFETCH(QString, representativeCurp);
        QFETCH(QString, refusal);
        QFETCH(int, refusalFocus);
        QFETCH(QString, row1);
        QFETCH(QString, row2);

        // Answers are scripted only for the minor rows, where leaving the RFC asks the century
        // question.
        FakeMessageBoxes boxes;
        if (centuryAnswer >= 0) {
            boxes.Answers({static_cast<Answer>(centuryAnswer)});
        }
        auto dialog = Open();
        QVERIFY(dialog);
        // A CURP already there: an entity's is emptied when the RFC is left.
        Preset(*dialog, D::kIdCurp, kAdultCurp);
        TypeInto(*dialog, D::kIdRfc, rfc);
        // Tabbing out of the RFC runs its leave check, which decides which controls are enabled.
        QTest::keyClick(dialog->Control(D::kIdRfc), Qt::Key_Tab);
        // Exactly one box, the century question, for the minor rows, and none otherwise.
        QCOMPARE(boxes.shown.size(), std::size_t(centuryAnswer >= 0 ? 1 : 0));

        QCOMPARE(Enabled(*dialog, D::kIdRepresentativeRfc), representativeEnabled);
        QCOMPARE(Enabled(*dialog, D::kIdRepresentativeCurp), representativeEnabled);
        QCOMPARE(Enabled(*dialog, D::kIdIncapacity), incapacityEnabled);
        QCOMPARE(Enabled(*dialog, D::kIdCurp), curpEnabled);
        // Leaving the RFC never ticks incapacity; only the user's click in the tick branch below
        // does.
        QVERIFY(!Ticked(*dialog, D::kIdIncapacity));
        if (!curpEnabled) {
            QVERIFY(FieldText(*dialog, D::kIdCurp).isEmpty());
            // With the CURP field disabled, the Tab from the RFC lands on the e-mail field.
            QCOMPARE(QApplication::focusWidget(), dialog->Control(D::kIdEmail));
        }

        TypeInto(*dialog, D::kIdEmail, "ana@example.com");
        if (tick) {
            // The click should enable the representative RFC even though leaving the RFC left it
            // disabled for an adult.
            Click(*dialog, D::kIdIncapacity);
            QVERIFY(Enabled(*dialog, D::kIdRepresentativeRfc));
        }
        if (!representative.isEmpty()) {
            TypeInto(*dialog, D::kIdRepresentativeRfc, representative);
        }
        if (!representativeCurp.isEmpty()) {
            TypeInto(*dialog, D::kIdRepresentativeCurp, representativeCurp);
        }
        EnterPasswords(*dialog, "revoca123", "revoca123");
        // Boxes from the earlier steps are dropped, so LastText and the non-empty check refer only
        // to what "Continuar" raised.
        boxes.shown.clear();
        const std::optional<Generation> generation = ContinueAndReturn(*dialog);

        if (!refusal.isEmpty()) {
            // A refusal must stop before the generation dialog. It must show a stop box captioned
            // Validación, put the focus on refusalFocus and keep the data dialog open.
            QVERIFY(!generation.has_value());
            QVERIFY(!boxes.shown.empty());
            QCOMPARE(boxes.LastText(), refusal);
            QCOMPARE(boxes.shown.back().caption, std::string("Validación"_w));
            QCOMPARE(boxes.shown.back().icon, uikit::Icon::kStop);
            QCOMPARE(uikit::ControlId(QApplication::focusWidget()), refusalFocus);
            QVERIFY(dialog->isVisible());
            return;
        }
        // On failure, the last box's text is printed, which usually names the check that refused
        // the data.
        QVERIFY2(generation.has_value(), qPrintable(boxes.LastText()));
        QCOMPARE(U(generation->rows[0]), row1);
        QCOMPARE(U(generation->rows[1]), row2);
        QCOMPARE(generation->rows[2], std::string("ana@example.com"));
        // Only the challenge's length, 28, is checked; its content is not.
        QCOMPARE(generation->challenge.size(), std::size_t{28});
        // The base name is the RFC, an underscore and kNow as yymmddhhmm. 23 November 2024 at
        // 10:15 gives 2411231015, so kAdult gives GODE561231GR8_2411231015.
        QCOMPARE(generation->baseName, rfc.toStdString() + "_2411231015");
        QVERIFY(dialog->isVisible());
        // Going back with "Regresar" neither accepts nor rejects the data dialog, so its result
        // stays 0.
        QCOMPARE(dialog->result(), 0);
    }

    void centuryQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("minor");
        // Yes reads kMinor's year as 2010, which makes the holder a minor on kNow. No reads it as
        // 1910, which makes the holder an adult.
        QTest::newRow("yes: this century, a minor") << int(Answer::kYes) << true;
        QTest::newRow("no: last century, an adult") << int(Answer::kNo) << false;
    }
    void centuryQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, minor);
        FakeMessageBoxes boxes;
        boxes.Answers({static_cast<Answer>(answer)});
        auto dialog = Open();
        QVERIFY(dialog);
        EnterRfc(*dialog, kMinor);

        QCOMPARE(boxes.shown.size(), std::size_t{1});
        // The question shows the year in this century and tells the user to answer NO for the
        // previous one. The whole text, line breaks included, is compared.
        QCOMPARE(
            boxes.LastText(),
            QString::fromUtf8("El año del campo Registro Federal de Contribuyente es: "
                              "\n2010\n\nPara referirse a un año del siglo pasado responda NO"));
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QCOMPARE(boxes.shown[0].icon, uikit::Icon::kQuestion);
        // A Yes/No question with the question icon, owned by the data dialog itself rather than by
        // the application.
        QCOMPARE(boxes.shown[0].buttons, uikit::Buttons::kYesNo);
        QCOMPARE(boxes.shown[0].owner.data(), static_cast<QWidget*>(dialog.get()));
        // The answer is recorded in the global flag and also switches which controls are enabled:
        // the representative fields for a minor, and incapacity for an adult.
        QCOMPARE(validation::HolderIsMinor(), minor);
        QCOMPARE(Enabled(*dialog, D::kIdRepresentativeRfc), minor);
        QCOMPARE(Enabled(*dialog, D::kIdIncapacity), !minor);
    }

    // Pressing Enter in the RFC field skips the leave check, so "Continuar"
    // validates the RFC itself and, for a minor, demands the representative.
    void minorCheckedByContinueAsksForTheRepresentative() {
        FakeMessageBoxes boxes;
        // Two answers are scripted, for the century question and for the refusal that follows, so
        // neither box falls through to unexpectedBoxes_.
        boxes.Answers({Answer::kYes, Answer::kYes});
        auto dialog = Open();
        QVERIFY(dialog);
        TypeInto(*dialog, D::kIdRfc, kMinor);
        QTest::keyClick(dialog->Control(D::kIdRfc), Qt::Key_Return);

        // The century question comes first and the refusal second, and only the second box's text
        // is compared.
        QVERIFY(boxes.shown.size() >= 2);
        QCOMPARE(U(boxes.shown[1].text),
                 QString("Para menores de edad es obligatorio el RFC del Representante Legal"));
        // After the refusal the focus moves to the now-enabled representative RFC field, and the
        // dialog stays open.
        QCOMPARE(QApplication::focusWidget(), dialog->Control(D::kIdRepresentativeRfc));
        QVERIFY(Enabled(*dialog, D::kIdRepresentativeRfc));
        QVERIFY(!Enabled(*dialog, D::kIdIncapacity));
        QVERIFY(dialog->isVisible());
    }

    // "Continuar" checks the representative's RFC itself unless the one in
    // the field passed its leave check: never left (Enter pressed inside it),
    // or changed after passing and then Enter pressed.
    void representativeCheckedByContinue_data() {
        QTest::addColumn<QString>("rfc");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("passedFirst");
        // With incapacity ticked, the representative RFC field was entered but never left before
        // Return.
        QTest::newRow("incapacity, never left") << kAdult << true << false;
        // A valid representative RFC passed its leave check and was then overwritten without
        // leaving the field.
        QTest::newRow("incapacity, changed after passing") << kAdult << true << true;
        // The same sequence for an entity, where the representative fields are enabled without any
        // tick.
        QTest::newRow("entity, changed after passing") << kEntity << false << true;
    }
    void representativeCheckedByContinue() {
        QFETCH(QString, rfc);
        QFETCH(bool, tick);
        QFETCH(bool, passedFirst);
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        EnterRfc(*dialog, rfc.toLatin1().constData());
        TypeInto(*dialog, D::kIdEmail, "ana@example.com");
        EnterPasswords(*dialog, "revoca123", "revoca123");
        if (tick) {
            Click(*dialog, D::kIdIncapacity);
        }
        // kRepresentative is typed and the focus moved to the representative CURP field. This
        // leave check passes without a box, which the zero count confirms.
        if (passedFirst) {
            TypeInto(*dialog, D::kIdRepresentativeRfc, kRepresentative);
            MoveFocus(*dialog, D::kIdRepresentativeCurp);
            QCOMPARE(boxes.shown.size(), std::size_t{0});
        }
        // Eight characters, too short for an RFC. Because Return is pressed inside the field, no
        // leave check sees this value.
        TypeInto(*dialog, D::kIdRepresentativeRfc, "REPL7001");
        // Counts whether the generation dialog opened. If it did, "Regresar" closes it so the test
        // cannot hang.
        WhenModal<KeyRequestDialog> generation(
            [](KeyRequestDialog& g) { Click(g, KeyRequestDialog::kIdBack); });
        QTest::keyClick(dialog->Control(D::kIdRepresentativeRfc), Qt::Key_Return);

        // No generation and exactly one box, the length message, with the focus back in the
        // representative RFC field.
        QCOMPARE(generation.runs, 0);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.LastText(),
                 QString("Verifique la longitud del RFC del Representante Legal"));
        QCOMPARE(QApplication::focusWidget(), dialog->Control(D::kIdRepresentativeRfc));
    }

    // A representative's RFC that passed its leave check and was then
    // emptied: with a representative CURP left behind, the CURP is refused
    // for lacking its RFC; with nothing left, the entity still has to name
    // a representative.
    void emptiedRepresentativeRfc_data() {
        QTest::addColumn<QString>("curp");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("CURP left behind")
            << kRepresentativeCurp << "Debe proporcionar el RFC del Representante Legal"
            << int(D::kIdRepresentativeCurp);
        // With both representative fields empty, the entity is refused for lacking a
        // representative, and the focus goes to the representative RFC field.
        QTest::newRow("nothing left") << ""
                                      << "Verifique la longitud del RFC del Representante Legal"
                                      << int(D::kIdRepresentativeRfc);
    }
    void emptiedRepresentativeRfc() {
        QFETCH(QString, curp);
        QFETCH(QString, message);
        QFETCH(int, focus);
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        EnterRfc(*dialog, kEntity);
        TypeInto(*dialog, D::kIdEmail, "ana@example.com");
        EnterPasswords(*dialog, "revoca123", "revoca123");
        TypeInto(*dialog, D::kIdRepresentativeRfc, kRepresentative);
        // In the "nothing left" row, curp is empty, so this leaves the representative CURP field
        // empty.
        TypeInto(*dialog, D::kIdRepresentativeCurp, curp);
        // Emptying the RFC after it passed its leave check. The zero box count on the next line
        // shows that typing did not trigger a check.
        TypeInto(*dialog, D::kIdRepresentativeRfc, "");
        QCOMPARE(boxes.shown.size(), std::size_t{0});
        WhenModal<KeyRequestDialog> generation(
            [](KeyRequestDialog& g) { Click(g, KeyRequestDialog::kIdBack); });
        // Return inside the emptied field triggers "Continuar" without a leave check on it.
        QTest::keyClick(dialog->Control(D::kIdRepresentativeRfc), Qt::Key_Return);

        QCOMPARE(generation.runs, 0);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.LastText(), message);
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QCOMPARE(QApplication::focusWidget(), dialog->Control(focus));
    }

    // A leave check runs when the focus goes to another data field or to
    // "Continuar", not when it goes to "Salir" or to another window.
    void leaveChecksFollowTheFocus_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("target");  // 0: another window
        QTest::addColumn<QString>("message");
        // Only the start of each expected text is compared, so longer messages still match.
        const QString rfcLength =
            "Verifique la longitud del campo de Registro Federal de Contribuyente";
        const QString email =
            QString::fromUtf8("El Correo Electrónico debe llevar al menos una '@'");
        QTest::newRow("rfc to curp") << D::kIdRfc << "ABCD" << D::kIdCurp << rfcLength;
        QTest::newRow("rfc to password")
            << D::kIdRfc << "ABCD" << D::kIdRevocationPassword << rfcLength;
        QTest::newRow("rfc to continuar") << D::kIdRfc << "ABCD" << D::kIdContinue << rfcLength;
        // Leaving for "Salir" or for another window raises no box even though "ABCD" is too short.
        QTest::newRow("rfc to salir") << D::kIdRfc << "ABCD" << D::kIdExit << QString();
        QTest::newRow("rfc to another window") << D::kIdRfc << "ABCD" << 0 << QString();
        // An empty RFC is reported when it is left for another data field.
        QTest::newRow("empty rfc to e-mail")
            << D::kIdRfc << "" << D::kIdEmail
            << QString::fromUtf8(
                   "El campo Registro Federal de Contribuyente debe contener información");
        QTest::newRow("e-mail to rfc") << D::kIdEmail << "ana.example.com" << D::kIdRfc << email;
        QTest::newRow("e-mail to salir")
            << D::kIdEmail << "ana.example.com" << D::kIdExit << QString();
        // A CURP whose last character does not match is reported by position 18.
        QTest::newRow("curp to e-mail")
            << D::kIdCurp << "GODE561231HDFRRN0A" << D::kIdEmail
            << QString::fromUtf8("Dígito verificador erróneo posición 18");
        // An empty CURP raises nothing when the field is left.
        QTest::newRow("empty curp to e-mail") << D::kIdCurp << "" << D::kIdEmail << QString();
        QTest::newRow("curp to another window")
            << D::kIdCurp << "GODE561231HDFRRN0A" << 0 << QString();
    }
    void leaveChecksFollowTheFocus() {
        QFETCH(int, left);
        QFETCH(QString, typed);
        QFETCH(int, target);
        QFETCH(QString, message);
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        // A valid RFC is preset, as in fieldsForceCaseAndLimit, so only the field under test can
        // report.
        if (left != D::kIdRfc) {
            Preset(*dialog, D::kIdRfc, kAdult);
        }
        TypeInto(*dialog, left, typed);
        // A second top-level window, used only in the rows with target 0 to take the focus away
        // from the dialog.
        QWidget other;
        if (target == 0) {
            QVERIFY(testing_qt::ShowAndActivate(&other));
        } else {
            MoveFocus(*dialog, target);
        }
        if (message.isEmpty()) {
            QCOMPARE(boxes.shown.size(), std::size_t{0});
            return;
        }
        // When a check fails, exactly one box appears and the focus returns to the field that was
        // left.
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY2(boxes.LastText().startsWith(message), qPrintable(boxes.LastText()));
        QCOMPARE(QApplication::focusWidget(), dialog->Control(left));
    }

    // The error of one check moves the focus back, which leaves the field the
    // user went to: that second field is not checked meanwhile.
    void oneCheckAtATime() {
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        // An invalid CURP is planted without a leave check. If the focus bouncing back from the
        // RFC error checked the CURP field, a second box would appear.
        Preset(*dialog, D::kIdCurp, "BAD");
        TypeInto(*dialog, D::kIdRfc, "ABCD");
        QTest::keyClick(dialog->Control(D::kIdRfc), Qt::Key_Tab);  // to the CURP field
        // Only the RFC's box appears, and the focus is back on the RFC field.
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY(boxes.LastText().startsWith("Verifique la longitud del campo de Registro"));
        QCOMPARE(QApplication::focusWidget(), dialog->Control(D::kIdRfc));
        // Once idle, leaving the CURP field checks it.
        TypeInto(*dialog, D::kIdRfc, kAdult);
        MoveFocus(*dialog, D::kIdCurp);
        // From here, only the box raised by leaving the planted "BAD" CURP is counted.
        boxes.shown.clear();
        MoveFocus(*dialog, D::kIdEmail);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        // The message for the CURP's length.
        QVERIFY(boxes.LastText().startsWith("Verifique la longitud de la Clave"));
    }

    // Unticking incapacity disables both representative fields and empties them, without any box.
    void incapacityToggle() {
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        EnterRfc(*dialog, kAdult);
        Click(*dialog, D::kIdIncapacity);
        QVERIFY(Enabled(*dialog, D::kIdRepresentativeRfc));
        TypeInto(*dialog, D::kIdRepresentativeRfc, kRepresentative);
        TypeInto(*dialog, D::kIdRepresentativeCurp, kRepresentativeCurp);
        Click(*dialog, D::kIdIncapacity);
        QVERIFY(!Enabled(*dialog, D::kIdRepresentativeRfc));
        QVERIFY(!Enabled(*dialog, D::kIdRepresentativeCurp));
        QVERIFY(FieldText(*dialog, D::kIdRepresentativeRfc).isEmpty());
        QVERIFY(FieldText(*dialog, D::kIdRepresentativeCurp).isEmpty());
        QCOMPARE(boxes.shown.size(), std::size_t{0});
    }

    // The revocation password rules, in their order; a mismatch empties both.
    void revocationPasswordRules_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("emptied");
        // Seven characters are below the 8-character minimum.
        QTest::newRow("seven characters")
            << "abc1234"
            << "abc1234"
            << QString::fromUtf8(
                   "El campo Contraseña de Revocación debe tener un tamaño mínimo de: 8 caracteres")
            << false;
        // Eight letters meet the length but contain no digit.
        QTest::newRow("eight letters")
            << "abcdefgh"
            << "abcdefgh"
            << QString::fromUtf8(
                   "El campo de Clave de Revocación  debe contener \npor lo menos, "
                   "una combinación de letras y números")
            << false;
        // A password and confirmation that differ only in case are refused as a mismatch, and both
        // fields are emptied. The two earlier rules leave both fields as typed.
        QTest::newRow("case differs")
            << "revoca123"
            << "Revoca123"
            << QString::fromUtf8(
                   "El campo de Contraseña de Revocación \n y el campo de "
                   "Confirmación de Contraseña no coinciden, \nhay diferencia entre "
                   "los espacios en blanco \no en la posición de mayúsculas y "
                   "minúsculas")
            << true;
    }
    void revocationPasswordRules() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(bool, emptied);
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        EnterRfc(*dialog, kAdult);
        TypeInto(*dialog, D::kIdEmail, "ana@example.com");
        EnterPasswords(*dialog, password, confirmation);
        // Boxes raised while filling in the fields are dropped, so exactly one box, the refusal,
        // is expected.
        boxes.shown.clear();
        QVERIFY(!ContinueAndReturn(*dialog).has_value());
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.LastText(), message);
        // Every one of these refusals puts the focus on the revocation password field, not on the
        // confirmation field.
        QCOMPARE(QApplication::focusWidget(), dialog->Control(D::kIdRevocationPassword));
        QCOMPARE(FieldText(*dialog, D::kIdRevocationPassword).isEmpty(), emptied);
        QCOMPARE(FieldText(*dialog, D::kIdConfirmation).isEmpty(), emptied);
        // A password refusal leaves the other fields untouched.
        QCOMPARE(FieldText(*dialog, D::kIdRfc), QString(kAdult));
    }

    // A character that Windows-1252 lacks would change the revocation code
    // ("Пароль12ab" and "Жжжжжж12ab" would give the same one): refused.
    void revocationPasswordOutsideWindows1252_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("field");
        // Both fields hold Cyrillic letters, and the refusal points at the revocation password
        // field.
        QTest::newRow("both Cyrillic")
            << QString::fromUtf8("Пароль12ab") << QString::fromUtf8("Пароль12ab")
            << D::kIdRevocationPassword;
        // The password is plain ASCII. Only the confirmation holds characters outside
        // Windows-1252, so the refusal points at the confirmation field.
        QTest::newRow("confirmation only") << QStringLiteral("??????12ab")
                                           << QString::fromUtf8("Жжжжжж12ab") << D::kIdConfirmation;
    }
    void revocationPasswordOutsideWindows1252() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(int, field);
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        EnterRfc(*dialog, kAdult);
        TypeInto(*dialog, D::kIdEmail, "ana@example.com");
        EnterPasswords(*dialog, password, confirmation);
        boxes.shown.clear();
        QVERIFY(!ContinueAndReturn(*dialog).has_value());
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        // Only the message's start, "El campo ", and a fragment of its body are checked, so the
        // same test covers the message for either field.
        QVERIFY2(boxes.LastText().startsWith(QString::fromUtf8("El campo ")) &&
                     boxes.LastText().contains(QString::fromUtf8("caracteres que no es posible")),
                 qPrintable(boxes.LastText()));
        QCOMPARE(QApplication::focusWidget(), dialog->Control(field));
        // Unlike a mismatch, this refusal leaves the password text in place.
        QCOMPARE(FieldText(*dialog, D::kIdRevocationPassword), password);
    }

    // Leaving the generation dialog keeps every field; the next "Continuar"
    // validates the RFC again, century question included.
    void cancelledGenerationKeepsTheDataAndChecksAgain() {
        FakeMessageBoxes boxes;
        // Answers the century question raised when the RFC is left. No makes kMinor an adult, so
        // the representative is not needed.
        boxes.Answers({Answer::kNo});
        auto dialog = Open();
        QVERIFY(dialog);
        EnterRfc(*dialog, kMinor);  // answered No: born 1910
        TypeInto(*dialog, D::kIdCurp, kAdultCurp);
        TypeInto(*dialog, D::kIdEmail, "ana@example.com");
        EnterPasswords(*dialog, "revoca123", "revoca123");
        const QString century = QString::fromUtf8("El año del campo");

        // The first "Continuar" reaches the generation dialog without asking the century question
        // again.
        QVERIFY(ContinueAndReturn(*dialog).has_value());
        QCOMPARE(CountTexts(boxes, century), 1);  // validated on leaving, not again
        // All five fields keep what was typed after "Regresar", including both passwords.
        QCOMPARE(FieldText(*dialog, D::kIdRfc), QString(kMinor));
        QCOMPARE(FieldText(*dialog, D::kIdCurp), QString(kAdultCurp));
        QCOMPARE(FieldText(*dialog, D::kIdEmail), QString("ana@example.com"));
        QCOMPARE(FieldText(*dialog, D::kIdRevocationPassword), QString("revoca123"));
        QCOMPARE(FieldText(*dialog, D::kIdConfirmation), QString("revoca123"));
        QVERIFY(dialog->isVisible());

        // The second "Continuar" asks the century question again, so a second No is scripted for
        // it.
        boxes.Answers({Answer::kNo});
        QVERIFY(ContinueAndReturn(*dialog).has_value());
        // The second question is counted on top of the first.
        QCOMPARE(CountTexts(boxes, century), 2);
        QCOMPARE(boxes.unscripted, 0);
    }

    // From the first field to both files: the request verifies and carries
    // the typed RFC, CURP and e-mail in that order; the key decrypts with the
    // typed password and matches the request.
    void fullRunWritesBothFiles() {
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        // Lower-case input is upper-cased as it is typed. The upper-case RFC is what appears in
        // the file names and in the request.
        EnterRfc(*dialog, "gode561231gr8");
        TypeInto(*dialog, D::kIdCurp, "gode561231hdfrrn09");
        TypeInto(*dialog, D::kIdEmail, "Ana.Perez@Example.com");
        EnterPasswords(*dialog, "revoca123", "revoca123");

        std::string requestPath;
        std::string keyPath;
        WhenModal<KeyRequestDialog> generate([&](KeyRequestDialog& generation) {
            // The private key's password, the same as the one later given to KeyModulus to open
            // the key file.
            TypeInto(generation, KeyRequestDialog::kIdPassword, "clave%s%d99");
            TypeInto(generation, KeyRequestDialog::kIdConfirmation, "clave%s%d99");
            // The paths are read before generating, and then checked against the expected base
            // name.
            requestPath = generation.RequestPath();
            keyPath = generation.KeyPath();
            // One Yes for the box shown during generation, scripted only now so it cannot answer
            // anything that comes earlier.
            boxes.Answers({Answer::kYes});
            // Kept in seeding until the Generate click returns.
            const auto seeding = CollectSeedWhenAsked();
            Click(generation, KeyRequestDialog::kIdGenerate);
        });
        Click(*dialog, D::kIdContinue);

        QCOMPARE(generate.runs, 1);
        // A successful generation accepts and hides the data dialog.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        // The final information box is compared byte for byte, with its caption and with no icon.
        QCOMPARE(boxes.shown.back().text,
                 std::string("Ahora ya cuenta con un requerimiento digital y su clave "
                             "privada.\nProceda a entregarlo a un agente certificador"));
        QCOMPARE(boxes.shown.back().caption, std::string("VARNOKE"));
        QCOMPARE(boxes.shown.back().icon, uikit::Icon::kNone);

        // The same base name as in holderCases, placed in the temporary working directory, with
        // .req and .key added.
        const auto base = dir_->path() / "GODE561231GR8_2411231015";
        QCOMPARE(requestPath, base.string() + ".req");
        QCOMPARE(keyPath, base.string() + ".key");
        // The subject must carry the e-mail in lower case, the CURP as serialNumber and the RFC as
        // x500UniqueIdentifier, in that order, and the request must verify.
        const std::string subject = RequestSubject(requestPath);
        QVERIFY2(subject.find("verify OK") != std::string::npos, subject.c_str());
        QVERIFY2(
            subject.find("subject=emailAddress=ana.perez@example.com,"
                         "serialNumber=GODE561231HDFRRN09,x500UniqueIdentifier=GODE561231GR8\n") !=
                std::string::npos,
            subject.c_str());
        const std::string modulus = RequestModulus(requestPath);
        QVERIFY2(modulus.rfind("Modulus=", 0) == 0, modulus.c_str());
        // The modulus read from the key, decrypted with the typed password, must equal the
        // request's, which shows the key belongs to the request.
        QCOMPARE(KeyModulus(keyPath, "clave%s%d99", dir_->path()), modulus);
    }

    // Started with renewals on, the renewal box can be ticked; after the
    // files are written the renewal question comes, and Yes opens the
    // renewal dialog over the request just written. The data dialog closes
    // whatever that dialog returns.
    void renewalFollowsTheGenerationWhenSwitchedOn() {
        // The switch is on only while the dialog is built. The renewal box stays enabled after it
        // is turned off, so the dialog reads the switch when it is constructed.
        uikit::SetRenewalEnabled(true);
        auto dialog = Open();
        uikit::SetRenewalEnabled(false);
        QVERIFY(dialog);
        QVERIFY(Enabled(*dialog, D::kIdRenewalRequested));
        // Created after Open, so no box is expected while the dialog opens.
        FakeMessageBoxes boxes;
        EnterRfc(*dialog, kAdult);
        TypeInto(*dialog, D::kIdEmail, "ana@example.com");
        EnterPasswords(*dialog, "revoca123", "revoca123");
        Click(*dialog, D::kIdRenewalRequested);
        QVERIFY(Ticked(*dialog, D::kIdRenewalRequested));

        WhenModal<KeyRequestDialog> generate([&](KeyRequestDialog& generation) {
            TypeInto(generation, KeyRequestDialog::kIdPassword, "clave1234");
            TypeInto(generation, KeyRequestDialog::kIdConfirmation, "clave1234");
            // One Yes for the box shown during generation and one for the renewal question that
            // follows.
            boxes.Answers({Answer::kYes, Answer::kYes});
            const auto seeding = CollectSeedWhenAsked();
            Click(generation, KeyRequestDialog::kIdGenerate);
        });
        QString proposed;
        // Records the path the renewal dialog proposes, then cancels it.
        WhenModal<renewal::RenewalDialog> renewalDialog([&](renewal::RenewalDialog& r) {
            proposed = FieldText(r, renewal::RenewalDialog::kIdRenewalPath);
            Click(r, renewal::RenewalDialog::kIdCancel);
        });
        Click(*dialog, D::kIdContinue);

        QCOMPARE(generate.runs, 1);
        QCOMPARE(renewalDialog.runs, 1);
        QVERIFY(boxes.shown.size() >= 2);
        // The last box is the renewal question, asked with Yes/No buttons.
        QVERIFY(U(boxes.shown.back().text)
                    .startsWith(QString::fromUtf8(
                        "Ahora ya cuenta con un requerimiento digital y su clave privada.\nPara el "
                        "trámite de renovación")));
        QCOMPARE(boxes.shown.back().buttons, uikit::Buttons::kYesNo);
        const auto base = dir_->path() / "GODE561231GR8_2411231015";
        // The proposed renewal file sits next to the request, with .ren in place of .req.
        QCOMPARE(proposed, QString::fromStdString(base.string() + ".ren"));
        // The data dialog is accepted and closed even though the renewal dialog was cancelled.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
    }

    // The menu command opens a fresh, empty dialog each time.
    void menuCommandOpensAFreshDialog() {
        // Looks up the taxpayer request command's factory in the default table and calls it twice.
        const auto factories = app::DefaultTaskFactories();
        const auto it = factories.find(app::kCmdTaxpayerRequest);
        QVERIFY(it != factories.end());
        std::unique_ptr<QDialog> first = it->second();
        auto* taxpayer = qobject_cast<D*>(first.get());
        QVERIFY(taxpayer != nullptr);
        // The created dialog has no parent.
        QCOMPARE(taxpayer->parent(), nullptr);
        // Text set in the first dialog must not show up in the second, which proves the factory
        // does not hand back a reused instance.
        taxpayer->ControlAs<QLineEdit>(D::kIdRfc)->setText("GODE561231GR8");
        std::unique_ptr<QDialog> second = it->second();
        QVERIFY(second.get() != first.get());
        QVERIFY(FieldText(*qobject_cast<D*>(second.get()), D::kIdRfc).isEmpty());
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test. The moc include
// below provides the Q_OBJECT code for this class.
QTEST_MAIN(TaxpayerDataDialogTest)
#include "tst_taxpayer_data_dialog.moc"
