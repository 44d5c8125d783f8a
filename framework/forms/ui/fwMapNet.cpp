/*
 * Asks for a town and an optional postal code and opens a map search for them in the chosen web
 * service. The search button follows the town field, and Search builds the address from the fields
 * and the selected radio button. The dialog stays open after a search, so several can be made in a
 * row.
 */
#include "framework/forms/ui/fwMapNet.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/util/fwExecut.h"

namespace talvo {

TfrmMapNet::TfrmMapNet(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMapNet"));
    setWindowTitle(QStringLiteral("Buscar Mapa Población en Internet"));

    edtPloblacion = new QLineEdit(this);
    edtPloblacion->setObjectName(QStringLiteral("edtPloblacion"));
    edtPostal = new QLineEdit(this);
    edtPostal->setObjectName(QStringLiteral("edtPostal"));

    auto *cmbBuscarEn = new QGroupBox(this);
    cmbBuscarEn->setObjectName(QStringLiteral("cmbBuscarEn"));
    rbGoogleMaps = new QRadioButton(QStringLiteral("Google Maps"), cmbBuscarEn);
    rbMaporama = new QRadioButton(QStringLiteral("Maporama"), cmbBuscarEn);
    auto *group = new QButtonGroup(cmbBuscarEn);
    group->addButton(rbGoogleMaps, msGoogleMaps);
    group->addButton(rbMaporama, msMaporama);
    // One service is selected from the start, and the exclusive group keeps one selected from then
    // on.
    rbGoogleMaps->setChecked(true);
    auto *radios = new QVBoxLayout(cmbBuscarEn);
    radios->addWidget(rbGoogleMaps);
    radios->addWidget(rbMaporama);

    btnIniciar = new QPushButton(QStringLiteral("Buscar"), this);
    btnIniciar->setObjectName(QStringLiteral("btnIniciar"));
    btnIniciar->setDefault(true);
    btnCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    btnCerrar->setObjectName(QStringLiteral("btnCerrar"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Población:"), this), 0, 0);
    grid->addWidget(edtPloblacion, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("C. Postal"), this), 1, 0);
    grid->addWidget(edtPostal, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Buscar en:"), this), 2, 0, Qt::AlignTop);
    grid->addWidget(cmbBuscarEn, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnIniciar);
    buttons->addWidget(btnCerrar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(edtPloblacion, &QLineEdit::textChanged, this, &TfrmMapNet::updateSearchButton);
    connect(edtPostal, &QLineEdit::textChanged, this, &TfrmMapNet::updateSearchButton);
    connect(btnIniciar, &QPushButton::clicked, this, &TfrmMapNet::Search);
    connect(btnCerrar, &QPushButton::clicked, this, &QDialog::reject);
    // The connections react to later changes only; this call sets the initial state, disabled, as
    // both fields start empty.
    updateSearchButton();
}

void TfrmMapNet::Execute()
{
    exec();
}

// The town alone decides: "Lugo" enables the button, while blanks, or a postal code without a
// town, leave it disabled.
void TfrmMapNet::updateSearchButton()
{
    btnIniciar->setEnabled(!edtPloblacion->text().trimmed().isEmpty());
}

void TfrmMapNet::Search()
{
    // A blank town searches nothing, even when the button is pressed by code.
    if (edtPloblacion->text().trimmed().isEmpty())
        return;
    // Google Maps is the choice whenever Maporama is not checked. The trimmed text served for the
    // test above; the address is built from the fields as typed.
    const TfwMapService service = rbMaporama->isChecked() ? msMaporama : msGoogleMaps;
    OpenWebAddress(MapSearchAddress(service, edtPloblacion->text(), edtPostal->text()));
}

} // namespace talvo
