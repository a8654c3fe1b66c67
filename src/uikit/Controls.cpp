/*
 * Creates the controls that dialogs use and places them in dialog units. The Make functions build
 * each widget under its parent, turn Windows-1252 captions into QStrings and tag the widget with
 * its identifier when that is nonzero; EditField re-cases what the user types through ForceCase.
 * DialogUnits converts template coordinates to pixels from a font's letter width and height, and
 * FixSizeAroundChildren sizes the dialog once its children are placed.
 */
#include "uikit/Controls.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSvgRenderer>

#include "text/Cp1252.h"
#include "uikit/ControlId.h"
#include "uikit/Resources.h"
#include "uikit/Text.h"

namespace uikit {

QString ForceCase(const QString& text, LetterCase letterCase) {
    if (letterCase == LetterCase::kAsTyped) {
        return text;
    }
    QString out = text;
    for (QChar& c : out) {
        const QChar changed = letterCase == LetterCase::kUpper ? c.toUpper() : c.toLower();
        // A change is kept only when the new character exists in Windows-1252, so the text still
        // converts to bytes.
        if (changed != c && text::Cp1252FromCodePoint(changed.unicode()) >= 0) {
            c = changed;
        }
    }
    return out;
}

EditField::EditField(QWidget* parent, const EditStyle& style) : QLineEdit(parent), style_(style) {
    if (style_.limit > 0) {
        setMaxLength(style_.limit);
    }
    if (style_.password) {
        setEchoMode(QLineEdit::Password);
    }
    setReadOnly(style_.readOnly);
    // textEdited fires for user edits only, not for setText, so text the program writes keeps its
    // case.
    if (style_.letterCase != LetterCase::kAsTyped) {
        connect(this, &QLineEdit::textEdited, this, &EditField::OnEdited);
    }
}

void EditField::OnEdited(const QString& typed) {
    const QString forced = ForceCase(typed, style_.letterCase);
    if (forced != typed) {
        // setText sends the cursor to the end; restoring it keeps mid-text typing in place, and
        // case forcing never changes the length.
        const int cursor = cursorPosition();
        setText(forced);
        setCursorPosition(cursor);
    }
}

EditField* MakeEdit(QWidget* parent, int id, const EditStyle& style) {
    auto* edit = new EditField(parent, style);
    if (id != 0) {
        SetControlId(edit, id);
    }
    return edit;
}

QPushButton* MakeButton(QWidget* parent, int id, std::string_view caption) {
    auto* button = new QPushButton(ToQt(caption), parent);
    // The button does not become the default button when it gets the focus.
    button->setAutoDefault(false);
    if (id != 0) {
        SetControlId(button, id);
    }
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, int id, std::string_view caption) {
    auto* box = new QCheckBox(ToQt(caption), parent);
    if (id != 0) {
        SetControlId(box, id);
    }
    return box;
}

QLabel* MakeLabel(QWidget* parent, std::string_view caption) {
    return new QLabel(ToQt(caption), parent);
}

QGroupBox* MakeGroup(QWidget* parent, std::string_view caption) {
    return new QGroupBox(ToQt(caption), parent);
}

namespace {

// Draws a picture resource scaled to the label's size.
class PictureLabel : public QLabel {
  public:
    PictureLabel(QWidget* parent, const QString& resource) : QLabel(parent), renderer_(resource) {
        // A resource that QSvgRenderer cannot read is shown as a scaled bitmap instead.
        if (!renderer_.isValid()) {
            setPixmap(QPixmap(resource));
            setScaledContents(true);
        }
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        if (!renderer_.isValid()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer_.render(&painter, QRectF(rect()));
    }
    QSize sizeHint() const override {
        return renderer_.isValid() ? renderer_.defaultSize() : QLabel::sizeHint();
    }

  private:
    QSvgRenderer renderer_;
};

}  // namespace

QLabel* MakePicture(QWidget* parent, const QString& resource) {
    EnsureResources();
    return new PictureLabel(parent, resource);
}

QProgressBar* MakeProgressBar(QWidget* parent, int id) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    if (id != 0) {
        SetControlId(bar, id);
    }
    return bar;
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The advance of the 52 letters divided by 26 is twice the average width, and (n + 1) / 2
    // rounds it: 364 pixels give 14, then 7.
    baseX_ = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    baseY_ = metrics.height();
    if (baseX_ <= 0) {
        baseX_ = 6;
    }
    if (baseY_ <= 0) {
        baseY_ = 13;
    }
}

int DialogUnits::X(int units) const {
    // Rounded to nearest: with baseX_ 7, 10 units give (70 + 2) / 4 = 18 pixels.
    return (units * baseX_ + 2) / 4;
}
int DialogUnits::Y(int units) const {
    // With baseY_ 13, 8 units give (104 + 4) / 8 = 13 pixels.
    return (units * baseY_ + 4) / 8;
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    return QRect(X(x), Y(y), X(width), Y(height));
}

QSize DialogUnits::Size(int width, int height) const {
    return QSize(X(width), Y(height));
}

void DialogUnits::Place(QWidget* control, int x, int y, int width, int height) const {
    QRect r = Rect(x, y, width, height);
    // Only labels with text grow, and only to the right.
    if (auto* label = qobject_cast<QLabel*>(control);
        label != nullptr && !label->text().isEmpty()) {
        const int needed = label->sizeHint().width();
        if (needed > r.width()) {
            r.setWidth(needed);
        }
    }
    control->setGeometry(r);
}

void FixSizeAroundChildren(QWidget& dialog, const DialogUnits& units, int minimumWidth,
                           int minimumHeight) {
    QSize size = units.Size(minimumWidth, minimumHeight);
    for (const QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The 7-unit margin goes after the rightmost child; the bottom gets just 1 because QRect's
        // bottom is inclusive.
        size = size.expandedTo(
            QSize(child->geometry().right() + units.X(7), child->geometry().bottom() + 1));
    }
    dialog.setFixedSize(size);
}

}  // namespace uikit
