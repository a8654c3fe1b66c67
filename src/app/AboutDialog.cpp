/*
 * Builds the about box: a framed group holding the program icon beside two title lines and three
 * paragraphs of notes, with a centred Aceptar button beneath it that accepts the dialog. Sizes and
 * spacing are in dialog units from Units(), and the dialog is fixed at its layout's size.
 */
#include "app/AboutDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/Commands.h"
#include "text/Cp1252.h"
#include "uikit/Text.h"

namespace app {

AboutDialog::AboutDialog(QWidget* parent) : uikit::Dialog(parent) {
    setWindowTitle(uikit::ToQt("Acerca de VARNOKE"_w));
    const uikit::DialogUnits units = Units();

    auto* frame = uikit::MakeGroup(this);
    auto* icon = uikit::MakePicture(frame, QStringLiteral(":/icons/varnoke.svg"));
    icon->setFixedSize(48, 48);
    auto* title = new QVBoxLayout;
    title->addWidget(uikit::MakeLabel(frame, "Solicitud de Certificado Digital"_w));
    title->addWidget(uikit::MakeLabel(frame, "VARNOKE Versión 1.2"_w));
    auto* heading = new QHBoxLayout;
    heading->addSpacing(units.X(20));
    heading->addWidget(icon);
    heading->addSpacing(units.X(10));
    heading->addLayout(title);
    heading->addStretch();

    auto* notes = new QVBoxLayout;
    notes->setSpacing(0);
    notes->addWidget(uikit::MakeLabel(frame, "NOTAS:"_w));
    // Three paragraphs of up to three lines each; an empty entry marks an unused slot and is
    // skipped below.
    const std::string_view paragraphs[3][3] = {
        {"* Esta aplicación incluye software desarrollado en el"_w,
         "Proyecto OpenSSL para usarse en el \"OpenSSL Toolkit\""_w, "(http://www.openssl.org/)"_w},
        {"** Esta aplicación incluye software de criptografía"_w,
         "escrito por Eric Young (eay@cryptsoft.com)"_w,
         {}},
        {"*** Esta aplicación incluye software escrito por "_w,
         "Tim Hudson (tjh@cryptsoft.com)"_w,
         {}},
    };
    for (const auto& paragraph : paragraphs) {
        // The gap comes before each paragraph, the first included, so the first paragraph is set
        // off from the NOTAS heading.
        notes->addSpacing(units.Y(4));
        for (std::string_view line : paragraph) {
            if (!line.empty()) {
                notes->addWidget(uikit::MakeLabel(frame, line));
            }
        }
    }

    auto* inside = new QVBoxLayout(frame);
    inside->addLayout(heading);
    inside->addSpacing(units.Y(6));
    inside->addLayout(notes);
    inside->addStretch();

    auto* accept = uikit::MakeButton(this, kIdOk, "Aceptar"_w);
    accept->setDefault(true);
    // The button is at least 50 by 14 dialog units, and grows to its size hint when its text needs
    // more.
    accept->setFixedSize(units.Size(50, 14).expandedTo(accept->sizeHint()));
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(accept, 0, Qt::AlignHCenter);
    setMinimumSize(units.Size(235, 180));
    // The dialog then takes its layout's size, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace app
