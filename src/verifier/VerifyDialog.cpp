/*
 * Builds and runs the file-verification dialog. CreateControls lays out the kind choices, the path
 * and password fields, the report area and the buttons. The constructor ties the two path edits to
 * path_ and counterpartPath_ and each button to its handler. Each handler calls ReadControls
 * first, so the bound members hold what is on screen. OnVerify checks the inputs, gathers the
 * optional passwords and counterpart into InspectOptions, runs inspect::InspectFile under a wait
 * cursor, wipes the passwords and passes the result to ShowReport. ShowReport keeps the plain
 * rendered text in reportText_ and shows it as HTML, with failing and passing lines coloured.
 */
#include "verifier/VerifyDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTextEdit>

#include "inspect/Inspector.h"
#include "text/Cp1252.h"
#include "text/Format.h"
#include "text/Limits.h"
#include "uikit/ControlId.h"
#include "uikit/SelectFile.h"
#include "uikit/Text.h"
#include "uikit/WaitCursor.h"

namespace verifier {
namespace {

// The kinds the file list offers, in the order of the choice box.
constexpr uikit::FileKind kKinds[] = {uikit::FileKind::kRequest, uikit::FileKind::kCertificate,
                                      uikit::FileKind::kPrivateKey, uikit::FileKind::kEnvelope,
                                      uikit::FileKind::kRenewal};
// The counterpart choice box lists only these two kinds, in this order, and OnChooseCounterpart
// indexes this array with its current index.
constexpr uikit::FileKind kCounterpartKinds[] = {uikit::FileKind::kRequest,
                                                 uikit::FileKind::kCertificate};

// Creates a combo box owned by parent and tags it with id, the identifier ControlAs later looks it
// up by. Each Windows-1252 item is converted for Qt before it is added.
QComboBox* MakeChoice(QWidget* parent, int id, std::initializer_list<std::string_view> items) {
    auto* box = new QComboBox(parent);
    uikit::SetControlId(box, id);
    for (const std::string_view item : items) {
        box->addItem(uikit::ToQt(item));
    }
    return box;
}

// Report text is escaped before it goes into the HTML, so characters such as < and & show
// literally instead of being read as markup.
QString Escaped(std::string_view cp1252) {
    return uikit::ToQt(cp1252).toHtmlEscaped();
}

}  // namespace

VerifyDialog::VerifyDialog(QWidget* parent) : uikit::Dialog(parent) {
    setWindowTitle(uikit::ToQt("Verificar archivos"_w));
    CreateControls();
    // Each handler calls ReadControls before reading these members, so they reflect the bound
    // edits.
    BindText(kIdPath, path_);
    BindText(kIdCounterpartPath, counterpartPath_);
    OnClicked(kIdChoosePath, [this] { OnChoosePath(); });
    OnClicked(kIdChooseCounterpart, [this] { OnChooseCounterpart(); });
    OnClicked(kIdVerify, [this] { OnVerify(); });
    OnClicked(kIdExit, [this] { reject(); });
}

VerifyDialog::~VerifyDialog() = default;

void VerifyDialog::CreateControls() {
    using uikit::MakeButton;
    using uikit::MakeEdit;
    using uikit::MakeLabel;
    // The path edits are read-only for the user; SelectFile is passed their ids.
    const uikit::EditStyle pathStyle{.limit = limits::kPathFieldLength, .readOnly = true};
    const uikit::EditStyle passwordStyle{.limit = limits::kPasswordFieldLength, .password = true};

    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(this, "Tipo de archivo:"_w), 0, 0);
    // The item order must match kKinds, because OnChoosePath indexes kKinds with the selected
    // index.
    grid->addWidget(
        MakeChoice(this, kIdKind,
                   {"Requerimiento (*.req)"_w, "Certificado (*.cer)"_w, "Clave privada (*.key)"_w,
                    "Sobre de sellos (*.sdg)"_w, "Renovación (*.ren)"_w}),
        0, 1, 1, 2);
    grid->addWidget(MakeLabel(this, "Archivo a verificar:"_w), 1, 0);
    grid->addWidget(MakeEdit(this, kIdPath, pathStyle), 1, 1);
    grid->addWidget(MakeButton(this, kIdChoosePath, "?"_w), 1, 2);
    grid->addWidget(MakeLabel(this, "Contraseña de la clave privada:"_w), 2, 0);
    grid->addWidget(MakeEdit(this, kIdKeyPassword, passwordStyle), 2, 1, 1, 2);
    grid->addWidget(MakeLabel(this, "Contraseña de revocación (opcional):"_w), 3, 0);
    grid->addWidget(MakeEdit(this, kIdRevocationPassword, passwordStyle), 3, 1, 1, 2);
    grid->addWidget(MakeLabel(this, "Comparar la clave privada con:"_w), 4, 0);
    grid->addWidget(
        MakeChoice(this, kIdCounterpartKind, {"Requerimiento (*.req)"_w, "Certificado (*.cer)"_w}),
        4, 1, 1, 2);
    // The counterpart row has no label of its own; the label on row 4 covers both its choice box
    // and this path.
    grid->addWidget(MakeEdit(this, kIdCounterpartPath, pathStyle), 5, 1);
    grid->addWidget(MakeButton(this, kIdChooseCounterpart, "?"_w), 5, 2);
    grid->setColumnStretch(1, 1);

    auto* report = new QTextEdit(this);
    uikit::SetControlId(report, kIdReport);
    report->setReadOnly(true);
    report->setMinimumSize(760, 360);
    report->setTabChangesFocus(true);

    for (const int id : {kIdChoosePath, kIdChooseCounterpart}) {
        // The ? buttons get a fixed width of twice their preferred height, so a 24-pixel hint
        // gives 48 pixels.
        Control(id)->setFixedWidth(Control(id)->sizeHint().height() * 2);
    }
    auto* verify = MakeButton(this, kIdVerify, "&Verificar"_w);
    // Verify is the default button, so Enter in the dialog runs OnVerify.
    verify->setDefault(true);
    auto* exit = MakeButton(this, kIdExit, "&Salir"_w);
    for (auto* button : {verify, exit}) {
        button->setAutoDefault(true);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(verify);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // Stretch factor 1 gives the report all extra vertical space when the dialog grows.
    layout->addWidget(report, 1);
    layout->addLayout(buttons);
}

void VerifyDialog::OnChoosePath() {
    ReadControls();
    // currentIndex is -1 when nothing is selected, and that case falls back to the first kind.
    const int index = ControlAs<QComboBox>(kIdKind)->currentIndex();
    (void)uikit::SelectFile(*this, uikit::FileAccess::kOpen, path_, kIdPath,
                            kKinds[index < 0 ? 0 : index], {}, uikit::NamingMode::kFree);
}

void VerifyDialog::OnChooseCounterpart() {
    ReadControls();
    const int index = ControlAs<QComboBox>(kIdCounterpartKind)->currentIndex();
    (void)uikit::SelectFile(*this, uikit::FileAccess::kOpen, counterpartPath_, kIdCounterpartPath,
                            kCounterpartKinds[index < 0 ? 0 : index], {}, uikit::NamingMode::kFree);
}

bool VerifyDialog::ReadPassword(int controlId, std::string_view fieldName, std::string& out) {
    // On failure out is left untouched and OnVerify stops.
    if (!CheckPasswordText(controlId, fieldName)) {
        return false;
    }
    // A conversion that yields nothing gives an empty password, which OnVerify treats as no
    // password.
    out = uikit::FromQtExact(ControlAs<QLineEdit>(controlId)->text()).value_or(std::string());
    return true;
}

void VerifyDialog::OnVerify() {
    ReadControls();
    if (path_.empty()) {
        FieldError("Elija el archivo a verificar."_w, kIdChoosePath);
        return;
    }
    std::string keyPassword;
    std::string revocationPassword;
    // Because of short-circuiting, the revocation password is not read when the key password is
    // rejected.
    if (!ReadPassword(kIdKeyPassword, "Contraseña de la Clave Privada"_w, keyPassword) ||
        !ReadPassword(kIdRevocationPassword, "Contraseña de Revocación"_w, revocationPassword)) {
        return;
    }
    inspect::InspectOptions options;
    // Empty passwords and an empty counterpart path leave those options at their defaults.
    if (!keyPassword.empty()) {
        options.keyPassword = keyPassword;
    }
    if (!revocationPassword.empty()) {
        options.revocationPassword = revocationPassword;
    }
    if (!counterpartPath_.empty()) {
        // Paths go from Windows-1252 through QString to a UTF-8 std::string before they become
        // filesystem paths.
        options.counterpart = std::filesystem::path(uikit::ToQt(counterpartPath_).toStdString());
    }
    const std::filesystem::path file(uikit::ToQt(path_).toStdString());
    uikit::WaitCursor wait;
    const inspect::Report report = inspect::InspectFile(file, options);
    // The local password strings are wiped as soon as InspectFile returns, before the cursor is
    // restored and the report is drawn.
    text::Wipe(keyPassword);
    text::Wipe(revocationPassword);
    wait.Restore();
    ShowReport(report);
}

void VerifyDialog::ShowReport(const inspect::Report& report) {
    reportText_ = inspect::RenderReport(report);
    QString html = QStringLiteral("<pre style=\"font-family: monospace\">");
    std::string_view rest = reportText_;
    // The loop splits on '\n'. When no newline is left, substr(0, npos) takes the rest and rest
    // becomes empty. So "a\n\nb" yields "a", "" and "b", and a trailing newline adds no empty
    // line.
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Lines starting "[FALLA]" are shown bold red, lines starting "[  OK ]" green, and others
        // plain. The prefix must match exactly, spaces included.
        if (line.starts_with("[FALLA]")) {
            html += QStringLiteral("<span style=\"color:#b00000; font-weight:bold\">") +
                    Escaped(line) + QStringLiteral("</span>\n");
        } else if (line.starts_with("[  OK ]")) {
            html += QStringLiteral("<span style=\"color:#006000\">") + Escaped(line) +
                    QStringLiteral("</span>\n");
        } else {
            html += Escaped(line) + QLatin1Char('\n');
        }
    }
    html += QStringLiteral("</pre>");
    ControlAs<QTextEdit>(kIdReport)->setHtml(html);
}

}  // namespace verifier
