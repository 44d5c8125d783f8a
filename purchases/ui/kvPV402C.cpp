/*
 * Collects the date and accounts for the ledger entry of a purchase invoice, and runs the process
 * that creates the entry. TkvPV402C holds the date and a copy of the account parameters; its user
 * button opens TkvPV402D, which edits that copy and hands it back on OK to be stored. PostInvoice
 * copies both into a TpuAsiento for a given invoice number and reports where the entry went.
 */
#include "purchases/ui/kvPV402C.h"

#include <QPushButton>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"

namespace talvo {

using kvAsientoCompras::TAsientoParametros;

namespace {

const QString kDateNode = QStringLiteral("FechaAsiento");

// Ties a caption and node name to a member of the parameters, so that building, filling and
// reading the sheet run over one table. A new account needs one more row there.
struct TAccountNode {
    const char *caption;
    const char *name;
    QString TAsientoParametros::*value;
};

const TAccountNode kAccountNodes[] = {
    {"Cuenta P.Pago", "CuentaPPago", &TAsientoParametros::CuentaPPago},
    {"Cuenta Financiación", "CuentaFinan", &TAsientoParametros::CuentaFinan},
    {"Cuenta Suplidos", "CuentaSuplidos", &TAsientoParametros::CuentaSuplidos},
};

void closeWithOk(reports::TfwModuleOptionsForm &form)
{
    form.SetModalResult(mrOk);
    if (form.ModalLoop())
        form.CloseWithResult(mrOk);
    else
        form.CloseModule();
}

} // namespace

TkvPV402C::TkvPV402C(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPV402C::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Asiento Factura Compras"));
    SetButtonsKind(reports::bkDialog);
    // SetFechaAsiento and FechaAsiento look this node up without a null check, so it must exist
    // before either is called.
    DataSheet()->AddNode(QStringLiteral("Fecha Asiento"), kDateNode, ntDate)->SetValue(QDate::currentDate());
    btnUser()->setText(QStringLiteral("Parametros Asiento"));
    btnUser()->show();
    kvAsientoCompras::LoadParameters(nullptr, QStringLiteral("TkvPV402C"), Parametros);
}

void TkvPV402C::DoUserButtonClick(QObject *)
{
    EditParameters();
}

void TkvPV402C::SetFechaAsiento(const QDate &date)
{
    DataSheet()->FindNode(kDateNode)->SetValue(date);
}

QDate TkvPV402C::FechaAsiento() const
{
    return DataSheet()->FindNode(kDateNode)->GetValue().toDate();
}

void TkvPV402C::EditParameters()
{
    const QString module = QStringLiteral("TkvPV402C");
    // Stored values are read again before editing, so the dialog starts from what was last saved.
    kvAsientoCompras::LoadParameters(nullptr, module, Parametros);
    auto *dialog = static_cast<TkvPV402D *>(CreateModule(QStringLiteral("TkvPV402D")));
    bool accepted = false;
    // The dialog is freed by hand on both paths, and its parameters are copied out before that.
    try {
        dialog->SetParameters(Parametros);
        accepted = dialog->ShowModalWindow() == mrOk;
        if (accepted)
            Parametros = dialog->Parameters();
    } catch (...) {
        dialog->Free();
        throw;
    }
    dialog->Free();
    if (accepted)
        kvAsientoCompras::SaveParameters(nullptr, module, Parametros);
}

bool TkvPV402C::PostInvoice(const QString &numFactura)
{
    kvAsientoCompras::TpuAsiento process(nullptr, SessionContext());
    process.Parametros = Parametros;
    process.NumFactura = numFactura;
    // A missing or unreadable date falls back to the current day.
    process.FechaAsiento = FechaAsiento().isValid() ? FechaAsiento() : QDate::currentDate();
    if (!process.Execute(true))
        return false;
    // An entry in another company cannot be opened from this one, so its number and company are
    // only announced. Otherwise its window opens, provided the number is above 0.
    if (process.Empresa != int(CurrentCompany))
        ShowInformation(QStringLiteral("Asiento: ") + QString::number(process.NumeroAsiento)
            + QStringLiteral(". Para Visualizarlo debe ir a la Empresa: ") + QString::number(process.Empresa));
    else if (process.NumeroAsiento > 0)
        OpenModuleWindow(QStringLiteral("TkvLDG521"), QVariantList {process.Ejercicio, process.NumeroAsiento});
    return true;
}

void TkvPV402C::Execute()
{
    closeWithOk(*this);
}

TkvPV402D::TkvPV402D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPV402D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Asiento Compras Parametros"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    for (const TAccountNode &node : kAccountNodes)
        sheet->AddNode(QString::fromUtf8(node.caption), QString::fromLatin1(node.name), ntString)->EditModule
            = QStringLiteral("TkvLDG512C");
    sheet->EndUpdate();
    // Runs after the nodes are added, as SetParameters looks each one up.
    SetParameters(m_parameters);
}

void TkvPV402D::SetParameters(const TAsientoParametros &parameters)
{
    m_parameters = parameters;
    for (const TAccountNode &node : kAccountNodes)
        DataSheet()->FindNode(QString::fromLatin1(node.name))->SetValue(parameters.*node.value);
}

void TkvPV402D::Execute()
{
    // The sheet is read back only on acceptance, so until then Parameters gives the values that
    // were passed in.
    for (const TAccountNode &node : kAccountNodes)
        m_parameters.*node.value = DataSheet()->FindNode(QString::fromLatin1(node.name))->GetValue().toString();
    closeWithOk(*this);
}

} // namespace talvo
