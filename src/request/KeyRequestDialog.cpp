/*
 * Creates a new private key and its signed request, and writes both files. The constructor builds
 * the controls and widens them to their texts. It then proposes "<base>.req" and "<base>.key" in
 * the working folder and publishes them, with the renewal path, through CurrentPaths. "Generar"
 * runs the password checks, the path checks and a confirmation, then collects mouse entropy. After
 * that GenerateAndWrite creates the key pair, builds the request, and writes the request file
 * before the key file; each write can be retried at the user's request. RunKeyGeneration wraps the
 * dialog. It puts a revocation code into the subject's challenge-password row, runs the dialog
 * modally and always resets the subject table afterwards.
 */
#include "request/KeyRequestDialog.h"

#include <openssl/crypto.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <utility>

#include "crypto/CryptoSession.h"
#include "crypto/SeedBuffer.h"
#include "platform/Clock.h"
#include "request/CurrentFilePaths.h"
#include "seed/EntropyCollector.h"
#include "text/Captions.h"
#include "text/Cp1252.h"
#include "text/Format.h"
#include "text/Limits.h"
#include "uikit/SelectFile.h"
#include "uikit/Text.h"
#include "uikit/WaitCursor.h"

namespace request {

namespace {

// These field names and captions appear in the validator's messages and in the message boxes'
// titles.
constexpr std::string_view kPasswordName = "Contraseña de la clave privada"_w;
constexpr std::string_view kConfirmationName = "Confirmación de la Contraseña"_w;
constexpr std::string_view kRequestPathName =
    "Ruta de almacenamiento para el archivo de Requerimiento"_w;
constexpr std::string_view kKeyPathName =
    "Ruta de almacenamiento para el archivo de Clave Privada"_w;
constexpr std::string_view kRequestFileCaption = "Creación del archivo de Requerimiento"_w;
constexpr std::string_view kKeyFileCaption = "Creación del archivo de la llave privada"_w;

// Links followed at the end of a path before giving up, as the system does.
constexpr int kMaxLinkHops = 40;
// Request bytes the generation can hold.
constexpr std::size_t kRequestCapacity = 4096;

// A path as the file system spells it. The field's own text is used, so a
// folder name with characters that Windows-1252 lacks still names the file
// the user chose.
std::filesystem::path FileSystemPath(const QString& text) {
    // QFile::encodeName gives the bytes the local file system uses for this name.
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

// Where a path leads: a link at its end is followed (even to a file that
// does not exist yet), and its folder is taken as the file system resolves
// it, through links, "." and "..".
std::filesystem::path Resolved(std::filesystem::path path) {
    namespace fs = std::filesystem;
    // The error_code overloads keep a missing or unreadable path from throwing. The error is
    // examined only where a step depends on it.
    std::error_code error;
    // The path is made absolute first, so the parent of a relative link is a real folder.
    path = fs::absolute(path, error);
    // The loop stops at the first path that is not a link, after kMaxLinkHops links, or when a
    // link cannot be read.
    for (int hop = 0; hop < kMaxLinkHops && fs::is_symlink(fs::symlink_status(path, error));
         ++hop) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            break;
        }
        // A relative target is taken from the link's own folder: a link "/a/l" pointing to "x/y"
        // becomes "/a/x/y".
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    // weakly_canonical resolves the existing part of the folder and normalizes the rest. If it
    // fails, the folder is only normalized lexically, so "/a/b/../c" becomes "/a/c".
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    return (error ? path.parent_path().lexically_normal() : folder) / path.filename();
}

// Whether two path fields name one file: the key would then replace the
// request just written. The folders are compared as the file system sees
// them, so that a folder reached through a link, a ".." or a second name is
// the same folder.
bool SameFile(const QString& first, const QString& second) {
    namespace fs = std::filesystem;
    // An empty field never names the same file as another.
    if (first.isEmpty() || second.isEmpty()) {
        return false;
    }
    std::error_code error;
    const fs::path a = FileSystemPath(first);
    const fs::path b = FileSystemPath(second);
    // When both files exist, equivalent compares them as the file system identifies them, so links
    // and second names match.
    if (fs::exists(a, error) && fs::exists(b, error)) {
        return fs::equivalent(a, b, error);
    }
    const fs::path resolvedA = Resolved(a);
    const fs::path resolvedB = Resolved(b);
    // Otherwise the file names must match exactly, with the path comparison's own letter case.
    // After that the resolved folders are compared.
    if (resolvedA.filename() != resolvedB.filename()) {
        return false;
    }
    // The folders match if they are spelled the same or are the same folder on disk. If one of
    // them is missing, equivalent fails and the answer is false.
    return resolvedA.parent_path() == resolvedB.parent_path() ||
           fs::equivalent(resolvedA.parent_path(), resolvedB.parent_path(), error);
}

bool CanBeOpened(const QString& path) {
    QFile file(path);
    // The empty check runs first, so no open is tried on an empty path. Read access stands in for
    // "the file exists".
    return !path.isEmpty() && file.open(QIODevice::ReadOnly);
}

}  // namespace

// Holds the wait cursor in an optional, so it can be removed before a message box and put back
// afterwards. Resume never stacks a second cursor. Pause and Stop both remove it, and destruction
// removes it too.
class KeyRequestDialog::BusyCursor {
  public:
    BusyCursor() { cursor_.emplace(); }
    void Pause() { cursor_.reset(); }
    void Resume() {
        if (!cursor_.has_value()) {
            cursor_.emplace();
        }
    }
    void Stop() { cursor_.reset(); }

  private:
    std::optional<uikit::WaitCursor> cursor_;
};

uikit::NamingMode NamingModeFor(RequestKind kind) {
    // Advanced-signature requests keep the file name fixed in the save dialog; other kinds let the
    // user rename.
    return kind == RequestKind::kAdvancedSignature ? uikit::NamingMode::kFixedName
                                                   : uikit::NamingMode::kFree;
}

// ProposePaths runs last because it writes the fields that the BindText calls have just bound.
KeyRequestDialog::KeyRequestDialog(QWidget* parent, std::string baseName, RequestKind kind,
                                   validation::RfcKind rfcKind, const crypto::SubjectData& subject)
    : uikit::Dialog(parent),
      baseName_(std::move(baseName)),
      kind_(kind),
      rfcKind_(rfcKind),
      subject_(subject) {
    setWindowTitle(uikit::ToQt("Generación Requerimiento de Inscripción"_w));
    CreateControls();
    BindText(kIdPassword, password_);
    BindText(kIdConfirmation, confirmation_);
    BindText(kIdRequestPath, requestPath_);
    BindText(kIdKeyPath, keyPath_);
    OnClicked(kIdChooseRequest, [this] { OnChooseRequestPath(); });
    OnClicked(kIdChooseKey, [this] { OnChooseKeyPath(); });
    OnClicked(kIdGenerate, [this] { OnGenerate(); });
    OnClicked(kIdBack, [this] { reject(); });
    ProposePaths();
}

KeyRequestDialog::~KeyRequestDialog() {
    // Both password copies are wiped when the dialog is destroyed.
    text::Wipe(password_);
    text::Wipe(confirmation_);
}

// FitToTexts moves the path rows and the buttons, so they must already exist.
// FixSizeAroundChildren then sizes the dialog around them with a 348 by 196 unit template.
void KeyRequestDialog::CreateControls() {
    const uikit::DialogUnits units = Units();
    QGroupBox* frame = CreateTexts(units);
    CreatePathRows(units);
    CreateButtons(units);
    FitToTexts(units, frame);

    uikit::FixSizeAroundChildren(*this, units, 348, 196);
}

// The frame, the advice and the two password fields.
QGroupBox* KeyRequestDialog::CreateTexts(const uikit::DialogUnits& units) {
    using uikit::MakeLabel;
    QGroupBox* frame = uikit::MakeGroup(this);
    units.Place(frame, 7, 4, 334, 162);
    units.Place(
        MakeLabel(
            this,
            "La contraseña que proporcione servirá para encriptar su clave privada, por lo que es muy"_w),
        14, 12, 320, 8);
    units.Place(MakeLabel(this, "importante elegir una contraseña difícil de adivinar."_w), 14, 21,
                320, 8);
    units.Place(uikit::MakePicture(this, QStringLiteral(":/pictures/key.svg")), 14, 34, 44, 30);
    units.Place(
        MakeLabel(
            this,
            "Proporcione como contraseña una cadena de caracteres, cuyo tamaño debe ser al menos"_w),
        64, 34, 276, 8);
    units.Place(
        MakeLabel(
            this,
            "de 8 y máximo de 255, se sugiere utilizar letras, números y caracteres especiales."_w),
        64, 43, 276, 8);
    units.Place(
        MakeLabel(
            this,
            "Se recomienda respaldar el archivo de clave privada (*.key), en un lugar alterno y seguro."_w),
        64, 54, 276, 8);
    units.Place(MakeLabel(this, "Contraseña de la clave privada:"_w), 64, 70, 112, 8);
    units.Place(uikit::MakeEdit(this, kIdPassword,
                                {.limit = limits::kPasswordFieldLength, .password = true}),
                180, 68, 110, 12);
    units.Place(MakeLabel(this, "Confirmación de contraseña:"_w), 64, 86, 112, 8);
    units.Place(uikit::MakeEdit(this, kIdConfirmation,
                                {.limit = limits::kPasswordFieldLength, .password = true}),
                180, 84, 110, 12);
    return frame;
}

// The request and key paths, each a read-only field with its "?" button.
void KeyRequestDialog::CreatePathRows(const uikit::DialogUnits& units) {
    using uikit::MakeLabel;
    const uikit::EditStyle pathStyle{.limit = limits::kPathFieldLength,
                                     .letterCase = uikit::LetterCase::kLower,
                                     .readOnly = true};
    units.Place(
        MakeLabel(this, "Elija una ruta para almacenar el archivo requerimiento (*.req) :"_w), 14,
        104, 320, 8);
    units.Place(uikit::MakeEdit(this, kIdRequestPath, pathStyle), 14, 114, 300, 12);
    units.Place(uikit::MakeButton(this, kIdChooseRequest, "?"_w), 318, 114, 16, 12);
    units.Place(
        MakeLabel(
            this,
            "Elija una ruta y nombre para almacenar el archivo de la clave privada (*.key) :"_w),
        14, 132, 320, 8);
    units.Place(uikit::MakeEdit(this, kIdKeyPath, pathStyle), 14, 142, 300, 12);
    units.Place(uikit::MakeButton(this, kIdChooseKey, "?"_w), 318, 142, 16, 12);
}

void KeyRequestDialog::CreateButtons(const uikit::DialogUnits& units) {
    auto* generate = uikit::MakeButton(this, kIdGenerate, "Generar"_w);
    generate->setDefault(true);
    auto* back = uikit::MakeButton(this, kIdBack, "Regresar"_w);
    // Enter presses the button that has the focus, "Generar" otherwise.
    for (const int id : {kIdChooseRequest, kIdChooseKey, kIdGenerate, kIdBack}) {
        ControlAs<QPushButton>(id)->setAutoDefault(true);
    }
    units.Place(back, 0, 174, 50, 14);
    units.Place(generate, 0, 174, 50, 14);
}

// Texts wider in this font than in the template widen the frame; the path
// fields, the "?" buttons and the buttons below follow its edge.
void KeyRequestDialog::FitToTexts(const uikit::DialogUnits& units, QGroupBox* frame) {
    // textRight starts at the frame's inner edge, 7 units inside its right side, and so can only
    // grow. The frame therefore never narrows.
    int textRight = frame->geometry().right() - units.X(7);
    for (const QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        textRight = std::max(textRight, label->geometry().right());
    }
    // The frame keeps 7 units past the widest label. With X(7) equal to 10, a label ending at 560
    // puts the frame's right edge at 570.
    frame->resize(textRight + units.X(7) - frame->x() + 1, frame->height());
    const int inner = frame->geometry().right() - units.X(7);
    for (const auto& [edit, button] :
         {std::pair{kIdRequestPath, kIdChooseRequest}, std::pair{kIdKeyPath, kIdChooseKey}}) {
        QWidget* choose = Control(button);
        // Each "?" button is set flush with the frame's inner edge, and its edit is made to end 4
        // units before the button.
        choose->move(inner - choose->width() + 1, choose->y());
        QWidget* field = Control(edit);
        field->resize(choose->x() - units.X(4) - field->x(), field->height());
    }
    QWidget* back = Control(kIdBack);
    // "Regresar" ends at the frame's right edge, and "Generar" sits 7 units to its left.
    back->move(frame->geometry().right() - back->width() + 1, back->y());
    QWidget* generate = Control(kIdGenerate);
    generate->move(back->x() - units.X(7) - generate->width(), generate->y());
}

void KeyRequestDialog::ProposePaths() {
    CurrentFilePaths& paths = CurrentPaths();
    const QString directory = QDir::currentPath();
    const std::string folder = uikit::FromQt(directory);
    // A folder that cannot be read, is too long, or cannot be spelled in
    // Windows-1252 is not proposed: the user chooses one with "?".
    if (directory.isEmpty() || directory.size() > limits::kWorkingFolderLength ||
        uikit::ToQt(folder) != directory) {
        requestPath_.clear();
        keyPath_.clear();
        paths = CurrentFilePaths{};
        WriteControls();
        return;
    }
    std::string base = folder;
    // A trailing '/' is added unless present, so the root "/" does not get a second one. Folder
    // "/home/u" with base "ABC" gives "/home/u/ABC.key", "/home/u/ABC.req", "/home/u/ABC.ren" and
    // the file name "ABC.ren".
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    base += baseName_;
    keyPath_ = base + ".key";
    requestPath_ = base + ".req";
    paths.privateKeyPath = keyPath_;
    paths.requestPath = requestPath_;
    paths.renewalPath = base + ".ren";
    paths.renewalFileName = baseName_ + ".ren";
    WriteControls();
}

void KeyRequestDialog::OnChooseRequestPath() {
    // lastSelectionConfirmed_ records whether the save dialog was confirmed.
    lastSelectionConfirmed_ =
        uikit::SelectFile(*this, uikit::FileAccess::kSave, requestPath_, kIdRequestPath,
                          uikit::FileKind::kRequest, baseName_, NamingModeFor(kind_));
    if (lastSelectionConfirmed_) {
        ReadControls();
        CurrentFilePaths& paths = CurrentPaths();
        paths.requestPath = requestPath_;
        // The last character is replaced with 'n', so "/d/x.req" is published as "/d/x.ren".
        paths.renewalPath = requestPath_;
        if (!paths.renewalPath.empty()) {
            paths.renewalPath.back() = 'n';  // ".req" becomes ".ren"
        }
        FocusControl(kIdChooseKey);
        requestPathChosen_ = true;
    } else {
        // A cancelled choice makes PathsMayBeWritten ask about an existing request file again.
        requestPathChosen_ = false;
    }
    ReadControls();
}

void KeyRequestDialog::OnChooseKeyPath() {
    lastSelectionConfirmed_ =
        uikit::SelectFile(*this, uikit::FileAccess::kSave, keyPath_, kIdKeyPath,
                          uikit::FileKind::kPrivateKey, baseName_, NamingModeFor(kind_));
    if (lastSelectionConfirmed_) {
        ReadControls();
        // Only a confirmed choice is published to CurrentPaths.
        CurrentPaths().privateKeyPath = keyPath_;
        FocusControl(kIdGenerate);
    }
    // The question about an existing key file is asked in every case.
    keyPathChosen_ = false;
    ReadControls();
}

bool KeyRequestDialog::PasswordPasses() {
    validation::FieldValidator& validator = validation::FieldValidator::Instance();
    // The order of checks is: allowed characters in both fields, minimum length, match between the
    // fields, and letters and digits. Only the first failure is reported.
    if (!CheckPasswordText(kIdPassword, kPasswordName) ||
        !CheckPasswordText(kIdConfirmation, kConfirmationName)) {
        return false;
    }
    std::string& message = validation::MessageArea();
    if (!validator.MinimumLength(kPasswordName, password_, limits::kMinimumPasswordLength,
                                 message)) {
        FieldError(message, kIdPassword);
        return false;
    }
    int which = 0;
    if (!validator.ConfirmMatch(kPasswordName, password_, kConfirmationName, confirmation_, which,
                                message)) {
        // A mismatch clears both fields, so both must be typed again.
        text::Wipe(password_);
        text::Wipe(confirmation_);
        WriteControls();
        FieldError(message, kIdPassword);
        return false;
    }
    if (!validator.LettersAndDigits(kPasswordName, password_, message)) {
        FieldError(message, kIdPassword);
        return false;
    }
    return true;
}

bool KeyRequestDialog::MayOverwrite(const std::string& path, std::string_view question) {
    // The question holds a single %s, which is filled with the path. Only a Yes answer allows the
    // overwrite.
    const std::string text = text::Format(question, {path});
    return Message(text, text::kProgramCaption, uikit::Icon::kQuestion, uikit::Buttons::kYesNo) ==
           uikit::Answer::kYes;
}

void KeyRequestDialog::OnGenerate() {
    ReadControls();
    // Each check reports its own error. A later check runs only if the earlier ones passed, so the
    // confirmation is asked only when the fields and paths are usable.
    if (!PasswordPasses() || !PathsMayBeWritten() || !Confirmed()) {
        return;
    }
    // The password exactly as typed, for as long as the files are written.
    std::string keyPassword = password_;
    // Each return path wipes the copy.
    if (!SeedCollected()) {
        text::Wipe(keyPassword);
        return;
    }
    const GenerationOutcome outcome = GenerateAndWrite(keyPassword);
    text::Wipe(keyPassword);
    // kStayOpen keeps the inputs so the user can try again. kNotWritten closes the dialog with
    // Rejected.
    if (outcome == GenerationOutcome::kStayOpen) {
        return;
    }
    done(outcome == GenerationOutcome::kWritten ? QDialog::Accepted : QDialog::Rejected);
}

// A path is chosen with its "?" button when none was proposed.
bool KeyRequestDialog::PathGiven(std::string_view fieldName, const std::string& path,
                                 int chooseId) {
    // Checked on a copy: the path keeps its blanks.
    std::string copy = path;
    std::string& message = validation::MessageArea();
    // RequiredField checks the copy; an empty result reports the error on the "?" button that
    // chooses this path.
    if (validation::FieldValidator::Instance().RequiredField(fieldName, copy, message)) {
        return true;
    }
    FieldError(message, chooseId);
    return false;
}

// The key must not replace the request, and existing files are replaced only
// when the user agrees (a request path chosen with "?" was asked about there).
bool KeyRequestDialog::PathsMayBeWritten() {
    if (!PathGiven(kRequestPathName, requestPath_, kIdChooseRequest) ||
        !PathGiven(kKeyPathName, keyPath_, kIdChooseKey)) {
        return false;
    }
    // The paths are taken from the fields' own text rather than the members, so characters without
    // a Windows-1252 spelling still name the right file.
    const QString requestFile = ControlAs<QLineEdit>(kIdRequestPath)->text();
    const QString keyFile = ControlAs<QLineEdit>(kIdKeyPath)->text();
    if (SameFile(requestFile, keyFile)) {
        FieldError(
            "El archivo de requerimiento y el de la clave privada deben ser distintos.\nElija otra ruta o nombre para el archivo de la clave privada (*.key)."_w,
            kIdChooseKey);
        return false;
    }
    // The request question is skipped when the path was confirmed through "?", and also when no
    // file there can be opened.
    if (!requestPathChosen_ && CanBeOpened(requestFile) &&
        !MayOverwrite(requestPath_,
                      "Existe el archivo de requerimiento: \n %s \n¿Desea sobreescribirlo?"_w)) {
        return false;
    }
    // An existing key file is asked about whenever keyPathChosen_ is false, which OnChooseKeyPath
    // always sets.
    return keyPathChosen_ || !CanBeOpened(keyFile) ||
           MayOverwrite(keyPath_,
                        "Existe el archivo de clave privada: \n %s \n¿Desea sobreescribirlo?"_w);
}

bool KeyRequestDialog::Confirmed() {
    // The confirmation text depends on the request kind. Only a Yes answer continues.
    const std::string_view confirmation =
        kind_ == RequestKind::kAdvancedSignature
            ? "Ahora el sistema generará la clave privada (*.key). Este archivo deberá guardarse en\nlugar seguro ya que su uso será responsabilidad absoluta del usuario propietario.\n\nTambién se generará el requerimiento (*.req) digital, el cual deberá entregarse \npersonalmente en la Unidad Administrativa del QTA más cercana para obtener después \nel archivo Certificado digital.\n\nSe recomienda respaldar el archivo de clave privada (*.key), en un lugar alterno y seguro.\n\n¿Están correctos los datos?"_w
            : "Ahora el sistema generará la clave privada (*.key). Este archivo deberá guardarse en\nlugar seguro ya que su uso será responsabilidad absoluta del usuario propietario.\n\nTambién se generará el requerimiento digital (*.req), el cual deberá posteriormente \nensobretar para enviar al QTA por medio de Internet. \n"_w;
    return Message(confirmation, text::kProgramCaption, uikit::Icon::kQuestion,
                   uikit::Buttons::kYesNo) == uikit::Answer::kYes;
}

// Mouse randomness for the key; a collection cut short is reported.
bool KeyRequestDialog::SeedCollected() {
    crypto::SeedState& seed = crypto::SharedSeed();
    // The seed is prepared before the collector fills it.
    seed.Prepare();
    {
        // The inner scope destroys the collector before seed.truncated is read.
        seed::EntropyCollector collector(nullptr, crypto::kSeedSize, seed);
        collector.exec();
    }
    if (seed.truncated) {
        Message("El proceso de generación de números\naleatorios fue truncado.\n"_w,
                text::kProgramCaption, uikit::Icon::kStop);
        return false;
    }
    return true;
}

KeyRequestDialog::GenerationOutcome KeyRequestDialog::GenerateAndWrite(
    std::string_view keyPassword) {
    // The busy cursor covers the whole generation and is removed on every return, when it is
    // destroyed.
    BusyCursor cursor;
    ReadControls();
    crypto::SeedState& seed = crypto::SharedSeed();
    // The collected seed is fed into the random pool before generation. OPENSSL_cleanse then
    // overwrites the seed bytes, so they do not stay in memory.
    crypto::FeedRandomPool(seed);
    OPENSSL_cleanse(seed.bytes.data(), seed.bytes.size());

    const crypto::CryptoSession session;
    crypto::PkeyPtr key;
    const crypto::CryptoStatus s = session.GenerateKeyPair(limits::kKeyBits, key);
    // A failed key generation leaves the dialog open, and no file has been written at that point.
    if (s != crypto::status::kOk) {
        cursor.Stop();
        Message(
            text::Format("Se presento el error: %d, %s\nPor lo que no se generaron las claves"_w,
                         {s, crypto::DescribeStatus(s)}),
            text::kValidationCaption, uikit::Icon::kStop);
        return GenerationOutcome::kStayOpen;
    }
    // The request file first; giving up on it writes no key file either.
    std::string request;
    if (!BuildRequest(cursor, key, request) || !WriteRequestFile(cursor, request) ||
        !WriteKeyFile(cursor, key, keyPassword)) {
        return GenerationOutcome::kNotWritten;
    }
    return GenerationOutcome::kWritten;
}

// The request's bytes, signed with the new key.
bool KeyRequestDialog::BuildRequest(BusyCursor& cursor, const crypto::PkeyPtr& key,
                                    std::string& request) {
    const std::vector<crypto::RequestRow> subject = crypto::SubjectRequestRows(subject_);
    const std::vector<crypto::RequestRow> attributes = crypto::AttributeRequestRows(subject_);
    // The request is built into a zeroed buffer of kRequestCapacity bytes. length goes in as the
    // buffer's capacity, and only length bytes are copied out afterwards.
    std::array<unsigned char, kRequestCapacity> buffer{};
    std::size_t length = buffer.size();
    // The request is signed with the new key using a SHA-1 digest.
    const crypto::CryptoStatus s = crypto::CryptoSession().CreateRequest(
        buffer, length, key, subject, attributes, crypto::DigestKind::kSha1);
    if (s != crypto::status::kOk) {
        // The cursor is removed for the message box. The caller then returns without resuming it.
        cursor.Pause();
        Message(
            text::Format(
                "Error al generar al generar la estructura del Requerimiento: %d.\nPor lo que no se generaron los archivos correspondientes."_w,
                {s}),
            kKeyFileCaption, uikit::Icon::kStop);
        return false;
    }
    request.assign(reinterpret_cast<const char*>(buffer.data()), length);
    return true;
}

bool KeyRequestDialog::WriteWithRetry(BusyCursor& cursor, std::string_view caption,
                                      const std::function<std::optional<std::string>()>& attempt) {
    // Each attempt returns no value on success, or the question to ask. Yes brings back the cursor
    // and tries again; No returns false. The loop ends only on success or No.
    for (;;) {
        const std::optional<std::string> question = attempt();
        if (!question.has_value()) {
            return true;
        }
        cursor.Pause();
        if (Message(*question, caption, uikit::Icon::kQuestion, uikit::Buttons::kYesNo) !=
            uikit::Answer::kYes) {
            return false;
        }
        cursor.Resume();
    }
}

bool KeyRequestDialog::WriteRequestFile(BusyCursor& cursor, std::string_view request) {
    return WriteWithRetry(cursor, kRequestFileCaption, [&]() -> std::optional<std::string> {
        // The file is written at the path from the field's text. The message quotes the
        // requestPath_ member.
        if (crypto::CryptoSession().WriteWholeFile(
                FileSystemPath(ControlAs<QLineEdit>(kIdRequestPath)->text()), request)) {
            return std::nullopt;
        }
        return std::string("Error al crear el archivo de requerimiento \""_w) + requestPath_ +
               std::string(
                   "\"\nRevise que el disco:\n     no esté protegido contra escritura\n     que tenga espacio suficiente (4 Kbytes)\n     que tenga permisos de escritura en él.\n\n¿Volver a intentar crear el archivo de requerimiento?"_w);
    });
}

// The key, encrypted with the password; retried with the same key.
bool KeyRequestDialog::WriteKeyFile(BusyCursor& cursor, const crypto::PkeyPtr& key,
                                    std::string_view keyPassword) {
    return WriteWithRetry(cursor, kKeyFileCaption, [&]() -> std::optional<std::string> {
        // The write sets opened when it could create the file. This separates a disk or permission
        // problem from a failure reported with a status.
        bool opened = false;
        const crypto::CryptoStatus s = crypto::CryptoSession().WritePrivateKeyFile(
            FileSystemPath(ControlAs<QLineEdit>(kIdKeyPath)->text()), key, keyPassword,
            crypto::CipherKind::kDesCbc, crypto::KeyFileFormat::kPkcs8Der, &opened);
        if (s == crypto::status::kOk) {
            return std::nullopt;
        }
        if (!opened) {
            return std::string("Error al crear el archivo de la llave privada \""_w) + keyPath_ +
                   std::string(
                       "\"\nRevise que el disco:\n     no esté protegido contra escritura\n     tenga espacio suficiente (4 Kbytes)\n     tenga permisos de escritura en él.\n\n ¿Volver a intentar crear el archivo de la llave privada?"_w);
        }
        return text::Format("Se presentó el error (%d), '%s'"_w, {s, crypto::DescribeStatus(s)}) +
               std::string(
                   "\nPor lo que no se generó el archivo de llave privada (*.key)\n\n ¿Volver a intentar crear el archivo de la llave privada?"_w);
    });
}

std::string LocalTimeSuffix() {
    const platform::DateTime now = platform::CurrentClock().LocalNow();
    std::string suffix = "_";
    // Each part yields exactly two digits, its tens and units. 5 gives "05", and 123 gives "23".
    // The suffix is "_" followed by 10 digits.
    for (const int part : {now.year % 100, now.month, now.day, now.hour, now.minute}) {
        suffix += static_cast<char>('0' + part / 10 % 10);
        suffix += static_cast<char>('0' + part % 10);
    }
    return suffix;
}

KeyGenerationOutcome RunKeyGeneration(std::string_view rfc, std::string_view revocationPassword,
                                      crypto::SubjectData& subject, std::string baseName,
                                      RequestKind kind, validation::RfcKind rfcKind) {
    const crypto::CryptoSession session;
    std::string code;
    // Without a revocation code the subject table is reset and the dialog is never shown.
    if (session.ComputeRevocationCode(rfc, revocationPassword, code) != crypto::status::kOk) {
        session.ResetSubjectTable(subject);
        return KeyGenerationOutcome::kNoRevocationCode;
    }
    // The code travels only in the subject's challenge-password row, and the local copy is wiped.
    subject.attributes[crypto::kChallengePasswordRow].value = code;
    text::Wipe(code);

    int result = QDialog::Rejected;
    {
        // The scope destroys the dialog, wiping its password copies, before the subject table is
        // reset.
        KeyRequestDialog generation(nullptr, std::move(baseName), kind, rfcKind, subject);
        result = generation.exec();
    }
    // The table is reset whether the dialog was accepted or not.
    session.ResetSubjectTable(subject);
    return result == QDialog::Accepted ? KeyGenerationOutcome::kGenerated
                                       : KeyGenerationOutcome::kCancelled;
}

}  // namespace request
