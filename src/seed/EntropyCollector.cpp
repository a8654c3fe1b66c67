/*
 * The explanation window lays out its instructions and a "Continuar" button; pressing it swaps the
 * button for a progress bar and runs a maximised popup modally. Each mouse movement over the popup
 * becomes one numbered sample, which the collector stores in the seed's byte buffer and turns into
 * a bar position, until the popup reaches its limit or is closed early. The popup's destructor
 * records in the seed's truncation flag whether it fell short. The collector then ends with the
 * cancelled result on truncation, or with the completed result once the requested count was
 * reached.
 */
#include "seed/EntropyCollector.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "text/Cp1252.h"
#include "uikit/Text.h"

namespace seed {

EntropyCollector::EntropyCollector(QWidget* owner, int samplesRequested, crypto::SeedState& seed)
    : uikit::Dialog(owner), samplesRequested_(samplesRequested), seed_(seed) {
    setWindowTitle(uikit::ToQt("Generación de Números Aleatorios"_w));

    constexpr std::string_view kLines[] = {
        "La generación de los archivos criptográficos requiere del procesamiento de una gran cantidad"_w,
        "de cálculos, por lo que PUEDE DURAR ALGUNOS SEGUNDOS."_w,
        "Para garantizar la seguridad de su clave pública y privada, en el proceso de generación es"_w,
        "necesario proporcionar números aleatorios, para ello se le solicita lo siguiente:"_w,
        "1. Oprima el botón Continuar."_w,
        "2. MUEVA EL RATON (o mouse) en distintas direcciones hasta que la barra de progreso se"_w,
        "haya completado y se cierre esta ventana."_w,
        "3. Espere hasta que el cursor cambie del estado espera a su estado normal y aparezca el"_w,
        "mensaje de finalización del proceso."_w,
    };
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        // A gap before the third and fifth lines groups the text into three paragraphs: the
        // duration notice, the purpose, and the numbered steps.
        if (i == 2 || i == 4) {
            texts->addSpacing(Units().Y(6));
        }
        texts->addWidget(uikit::MakeLabel(this, kLines[i]));
    }

    auto* picture = uikit::MakePicture(this, QStringLiteral(":/pictures/seed.svg"));
    picture->setFixedSize(Units().Size(64, 58));
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(Units().X(6));
    top->addLayout(texts);

    continueButton_ = uikit::MakeButton(this, kIdContinue, "Continuar"_w);
    continueButton_->setDefault(true);
    continueButton_->setMinimumWidth(Units().X(50));
    progress_ = uikit::MakeProgressBar(this, kIdProgress);
    progress_->hide();
    OnClicked(kIdContinue, [this] { OnContinue(); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(progress_, 1);
    bottom->addStretch();
    bottom->addWidget(continueButton_);
    bottom->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(Units().Y(8));
    layout->addLayout(bottom);
    // The window takes its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void EntropyCollector::OnContinue() {
    continueButton_->hide();
    progress_->show();
    {
        // The popup lives only inside this block, so its destructor has written seed_.truncated
        // before the check below reads it; moving the check into the block would read the flag
        // left from before.
        EntropyPopup popup(*this, samplesRequested_);
        popup_ = &popup;
        popup.exec();
        popup_ = nullptr;
    }  // the popup sets the truncation flag as it goes
    if (seed_.truncated) {
        done(kResultCancelled);
    } else if (completed_) {
        done(kResultCompleted);
    }
}

// Clamped to the 0 to 100 range that the popup's drawn bar uses, whatever the widget reports; a
// reset QProgressBar reports one below its minimum.
int EntropyCollector::Progress() const {
    return std::clamp(progress_->value(), 0, 100);
}

void EntropyCollector::StoreSample(int x, int y, int n) {
    // Numbering starts at 1, so ignoring n below 1 keeps the index n - 1 from going negative.
    if (n < 1) {
        return;
    }
    // Samples beyond the buffer are not stored but still count.
    if (n <= static_cast<int>(seed_.bytes.size())) {
        // Sample n fills byte n - 1: with a 4-byte buffer, samples 1 to 4 fill it and sample 5
        // only moves the bar and may complete the count.
        seed_.bytes[static_cast<std::size_t>(n - 1)] = crypto::SampleByte(x, y, n);
    }
    // A negative position from ProgressAfterSample leaves the bar where it is.
    if (const int position = crypto::ProgressAfterSample(n); position >= 0) {
        progress_->setValue(position);
    }
    // Only the exact requested count marks completion.
    if (n == samplesRequested_) {
        completed_ = true;  // ends as soon as the popup has closed
    }
}

EntropyPopup::EntropyPopup(EntropyCollector& owner, int sampleLimit)
    : uikit::Dialog(&owner), owner_(owner), limit_(sampleLimit) {
    // The title bar carries no close, minimise or maximise buttons, so moving the mouse or a key
    // is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(uikit::ToQt("Generación de números aleatorios"_w));
    resize(Units().Size(186, 95));
    // Without tracking, move events arrive only while a button is held.
    setMouseTracking(true);
    // Maximised, and as large as the screen where no window manager
    // maximises it.
    if (const QScreen* screen = owner.screen()) {
        setGeometry(screen->availableGeometry());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

EntropyPopup::~EntropyPopup() {
    // For example, a limit of 512 and a popup closed after 300 movements sets the flag to true.
    owner_.Seed().truncated = count_ < limit_;
}

void EntropyPopup::mouseMoveEvent(QMouseEvent* event) {
    // Movements after the limit are not counted but still go to the base class.
    if (count_ < limit_) {
        ++count_;
        const QPoint at = event->position().toPoint();
        owner_.StoreSample(at.x(), at.y(), count_);
        // Repaints only when the bar's value differs from the last one drawn, not on every
        // movement.
        if (owner_.Progress() != shownProgress_) {
            update();
        }
        if (count_ == limit_) {
            // The result code is not read; OnContinue decides from the truncation flag and the
            // completion mark.
            done(0);
        }
    }
    uikit::Dialog::mouseMoveEvent(event);
}

std::string_view EntropyPopup::Instruction() {
    return "MUEVA EL RATÓN (o mouse) sobre esta ventana, en distintas direcciones, hasta que la barra de progreso se complete."_w;
}

void EntropyPopup::paintEvent(QPaintEvent* event) {
    uikit::Dialog::paintEvent(event);
    QPainter painter(this);
    const QRect area = rect();
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString instruction = uikit::ToQt(Instruction());

    // The line and, below it, a bar as wide as the line, both centred. A
    // window too narrow for the line (no window manager maximised it)
    // wraps it.
    const int margin = metrics.height();
    // The line's natural width, capped at the window width minus one line height of margin on each
    // side and at least 1: a 900-pixel line in an 800-pixel window with a 20-pixel margin gets 760
    // and wraps.
    const int width =
        std::max(1, std::min(metrics.horizontalAdvance(instruction), area.width() - 2 * margin));
    constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const int textHeight =
        metrics.boundingRect(QRect(0, 0, width, area.height()), kTextFlags, instruction).height();
    const int barHeight = metrics.height() * 3 / 2;
    // The text, a one-margin gap and the bar are centred as one block: height 600, text 20, margin
    // 20 and bar 30 give a top of 300 - 35 = 265.
    const int top = std::max(0, area.center().y() - (textHeight + margin + barHeight) / 2);
    const QRect text(area.center().x() - width / 2, top, width, textHeight);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text, kTextFlags, instruction);

    QStyleOptionProgressBar bar;
    bar.initFrom(this);
    bar.rect = QRect(text.left(), text.bottom() + margin, width, barHeight);
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = owner_.Progress();
    bar.text = QStringLiteral("%1%").arg(bar.progress);
    bar.textVisible = true;
    bar.textAlignment = Qt::AlignCenter;
    bar.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_ProgressBar, &bar, &painter, this);
    // Remembered so that mouseMoveEvent can tell whether the value has moved since this paint.
    shownProgress_ = bar.progress;
}

void EntropyPopup::keyPressEvent(QKeyEvent* event) {
    // Enter ends the popup like Escape does; the count decides what it means.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done(1);
        return;
    }
    uikit::Dialog::keyPressEvent(event);
}

}  // namespace seed
