// Controls with the styles our dialog templates use, and placement in
// dialog units.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <string_view>

namespace uikit {

enum class LetterCase { kAsTyped, kUpper, kLower };

struct EditStyle {
    int limit = 0;  // most characters the field takes; 0 = no limit of ours
    LetterCase letterCase = LetterCase::kAsTyped;
    bool password = false;  // characters hidden
    bool readOnly = false;
};

// The text with every letter in the requested case. A letter whose other case
// Windows-1252 lacks (or that has no single-character other case) is kept.
QString ForceCase(const QString& text, LetterCase letterCase);

// Line edit that applies an EditStyle. Case forcing acts on what the user
// types or pastes; text the program writes is shown as it is (a path in a
// read-only field must not change its case).
class EditField : public QLineEdit {
    Q_OBJECT
  public:
    EditField(QWidget* parent, const EditStyle& style);
    const EditStyle& Style() const { return style_; }

  private:
    void OnEdited(const QString& text);
    EditStyle style_;
};

// Factories: each control gets its identifier (0 = none) and Spanish text
// given as Windows-1252 bytes.
EditField* MakeEdit(QWidget* parent, int id, const EditStyle& style);
QPushButton* MakeButton(QWidget* parent, int id, std::string_view caption);
QCheckBox* MakeCheckBox(QWidget* parent, int id, std::string_view caption);
QLabel* MakeLabel(QWidget* parent, std::string_view caption);
QGroupBox* MakeGroup(QWidget* parent, std::string_view caption = {});
// A picture from the resources (an SVG or bitmap path such as ":/pictures/x.svg"),
// drawn scaled into the label.
QLabel* MakePicture(QWidget* parent, const QString& resource);
QProgressBar* MakeProgressBar(QWidget* parent, int id);

// Dialog units of a font: horizontal units are a quarter of the average
// character width, vertical units an eighth of the character height.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);
    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;
    // Moves a control to its template rectangle. A label whose text needs more
    // room than the template gives grows to the right instead of being cut.
    void Place(QWidget* control, int x, int y, int width, int height) const;

  private:
    int baseX_;
    int baseY_;
};

// Fixes the dialog's size: at least minimum (dialog units), and large enough
// for every direct child with a right margin of 7 units.
void FixSizeAroundChildren(QWidget& dialog, const DialogUnits& units, int minimumWidth,
                           int minimumHeight);

}  // namespace uikit
