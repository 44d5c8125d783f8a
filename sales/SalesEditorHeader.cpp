/*
 * Reacts to changes in the header of a sales document: a value is checked while its field is
 * validated, and once accepted it is carried to other header fields and to the lines. Choosing a
 * customer takes the longest path, from the check through the copy of the customer's data and a
 * post of the header to a pass over the lines. Header changes that affect lines meet in one loop,
 * which edits, recalculates and posts each line and then checks credit. Writing a field sets off
 * that field's own rules, so guard flags shared by the handlers keep them from running inside one
 * another.
 */
#include "sales/SalesEditor.h"

#include "sales/SalesDocumentComponents.h"

#include <QVariantList>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/TaxIdVerification.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVendedores.h"
#include "masterdata/qmCentros.h"
#include "masterdata/spAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesLineRules.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"
#include "shell/core/Routines.h"
#include "stock/dmMovimientos.h"

// The header rules of the controller: the field rules, the customer's
// check and copy, the exchange rate and the bulk update of the lines.
namespace talvo::sales {

using dataset::DataSetState;
using namespace controller;

// ---- header field rules

void TpcSalesEditor::installHeaderFieldRules()
{
    TdcSalesHeader &cab = *Cab;
    // The handlers outlive this method, so they capture the company by value and reach the header
    // through the member Cab, not through the local reference.
    const int company = m_env.Company;

    cab.Centro->OnValidate = [this](dataset::Field &field) {
        if (blankText(&field))
            return;
        // The centre is read once here; SerieCentro and AlmacenCentro carry its series and
        // warehouse to the change handler that follows.
        BuscarDatosCentro->Centro = field.AsString();
        if (BuscarDatosCentro->Execute(true)) {
            SerieCentro = BuscarDatosCentro->Serie;
            AlmacenCentro = BuscarDatosCentro->Almacen;
        }
    };
    cab.Centro->OnChange = [this](dataset::Field &field) {
        if (blankText(&field))
            return;
        // Only a header being inserted follows the centre's series; a stored one keeps its series
        // and takes just the warehouse.
        if (Cab->State() == DataSetState::Insert && Cab->Serie->AsInteger() != SerieCentro) {
            // The number goes first: a numbered header refuses another series.
            Cab->Numero->Clear();
            Cab->Serie->setAsInteger(SerieCentro);
        }
        // A centre without a warehouse leaves the header's as it was. Writing Almacen sets off its
        // own rule, which passes the warehouse on to the lines.
        if (!AlmacenCentro.trimmed().isEmpty())
            Cab->Almacen->setAsString(AlmacenCentro);
    };

    cab.Serie->OnValidate = [this](dataset::Field &) {
        if (Cab->State() == DataSetState::Edit || !blankText(Cab->Numero))
            RaiseStop(QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. "));
    };
    cab.Serie->OnChange = [this](dataset::Field &field) {
        const int exempt = m_env.Settings.Fill.SerieIVAExento;
        // A setting of 0 means that no series is exempt. Otherwise choosing that series sets
        // RegimenIVA to 2, and the handler of RegimenIVA does the rest; leaving the series does
        // not put the old regime back.
        if (exempt != 0 && !field.IsNull() && field.AsInteger() == exempt)
            Cab->RegimenIVA->setAsInteger(2);
    };

    cab.Numero->OnChange = [this](dataset::Field &) {
        // Only a number the user typed moves: not one the document writes.
        if (!Guarded(TSalesGuard::AsignandoNumero) && !(m_document && m_document->SettingNumber()))
            moveToTypedNumber();
    };

    cab.Fecha->OnChange = [this](dataset::Field &field) {
        // The rate depends on the date as well as on the currency, so both fields call this.
        UpdateExchangeRate();
        headerDateChanged(field);
        FechaAnterior = field.Value();
    };

    cab.VenCliente->OnValidate = [this](dataset::Field &) {
        // ApplyCustomer posts the header while this guard is set; without it the customer could be
        // checked and copied again from inside that post.
        if (Guarded(TSalesGuard::PosteandoCliente))
            return;
        TfwHourglass hourglass;
        CheckCustomerChange();
    };
    cab.VenCliente->OnChange = [this](dataset::Field &) {
        if (Guarded(TSalesGuard::PosteandoCliente))
            return;
        TfwHourglass hourglass;
        ApplyCustomer();
    };

    cab.EnvCodigo->OnValidate = [this, company](dataset::Field &field) {
        // The key is the customer plus the code, so an address of another customer is refused even
        // if its code exists there.
        if (!blankText(&field))
            selectOrRaise(*ClientesDirEnvio(), company, QVariantList {Cab->VenCliente->Value(), field.AsString()});
    };
    cab.EnvCodigo->OnChange = [this, company](dataset::Field &field) {
        if (!blankText(&field))
            selectQuietly(*ClientesDirEnvio(), company, QVariantList {Cab->VenCliente->Value(), field.AsString()});
        // Runs for a blank code too, so that the ship-to data follows the field when it is
        // emptied.
        fillShipTo();
    };
    FieldAnnexOf(cab.EnvCodigo)->OnButtonClick = [this](TfwFieldAnnex &) { lookupShipTo(); };

    cab.Proyecto->OnValidate = [this, company](dataset::Field &field) {
        if (blankText(&field))
            return;
        selectOrRaise(*Proyectos(), company, field.AsString());
        Proyectos()->CheckNotFinished();
    };
    cab.Proyecto->OnChange = [this, company](dataset::Field &field) {
        if (blankText(&field) || !selectQuietly(*Proyectos(), company, field.AsString()))
            return;
        const int cliente = Proyectos()->Cliente->IsNull() ? 0 : Proyectos()->Cliente->AsInteger();
        // The customer goes first because this write runs the whole customer copy; the project's
        // data is filled in after it and so is not overwritten by that copy.
        if (cliente != 0)
            Cab->VenCliente->setAsInteger(cliente);
        FillSalesDocumentFromProject(Proyectos(), Cab);
    };

    cab.Vendedor->OnValidate = [this, company](dataset::Field &field) {
        // An unknown salesperson is only reported, not refused: the code stays, and the change
        // handler then clears GrupoComision.
        if (!blankText(&field) && !selectQuietly(*Vendedores(), company, field.AsString()))
            Tell(m_ask,
                QStringLiteral("El código de Vendedor: ") + field.AsString() + QStringLiteral(" no esta creado"),
                TfwRuleLook::Information);
    };
    cab.Vendedor->OnChange = [this, company](dataset::Field &field) {
        if (blankText(&field))
            return;
        // Either branch writes GrupoComision, whose own handler recalculates the commission of the
        // lines.
        if (selectQuietly(*Vendedores(), company, field.AsString()))
            Cab->GrupoComision->setValue(Vendedores()->GrupoComis->Value());
        else
            Cab->GrupoComision->Clear();
    };

    cab.Moneda->OnValidate = [this, company](dataset::Field &field) {
        if (blankText(&field)) {
            // No currency means the company's own, so its decimals apply; UpdateExchangeRate
            // likewise gives such a header a rate of 1.
            Cab->MonedaDecimales->setAsInteger(m_env.Settings.Decimales);
            return;
        }
        selectOrRaise(*Monedas(), company, field.AsString());
        Cab->MonedaDecimales->setValue(Monedas()->DataSet()->FieldByName(QStringLiteral("DecimalesImportes"))->Value());
    };
    cab.Moneda->OnChange = [this](dataset::Field &) { UpdateExchangeRate(); };

    cab.RegimenIVA->OnChange = [this](dataset::Field &field) {
        TfwSmallintField *declarar = intrastatDeclarar();
        if (!field.IsNull() && field.AsInteger() == 4 && m_env.Settings.IntrastatVentas)
            declarar->setAsInteger(1);
        else if (!declarar->IsNull() && declarar->AsInteger() != 0)
            declarar->setAsInteger(0);
        ReapplyToLines({TSalesLineAction::VAT}, true);
    };
    cab.TipoIRPF->OnValidate = [this, company](dataset::Field &field) {
        if (!blankText(&field))
            selectOrRaise(*TiposIRPF(), company, field.AsString());
    };
    cab.Tarifa->OnChange = [this](dataset::Field &) { ReapplyToLines({TSalesLineAction::Price}, false); };
    cab.DtoCliente->OnChange = [this](dataset::Field &) { ReapplyToLines({TSalesLineAction::CustomerDiscount}, true); };
    const auto commission = [this](dataset::Field &) { ReapplyToLines({TSalesLineAction::Commission}, true); };
    cab.GrupoComision->OnChange = commission;
    cab.ModalidadComision->OnChange = commission;
    cab.Almacen->OnChange = [this](dataset::Field &) {
        // Actions run in list order on each line: the warehouse is written before the cost is
        // loaded, so the cost is looked up with the line already on its new warehouse.
        ReapplyToLines({TSalesLineAction::Warehouse, TSalesLineAction::Cost}, true);
    };

    FieldAnnexOf(cab.Comentario)->OnButtonClick = [this](TfwFieldAnnex &) { editComment(); };

    cab.NIF->OnSetText = [this](dataset::Field &, const QString &text) { enterTaxId(text); };
    cab.NIF->OnValidate = [this](dataset::Field &field) {
        // While a customer is being copied the tax number comes from the customer's own record, so
        // the search for duplicates is left to numbers entered by hand.
        if (Guarded(TSalesGuard::RellenandoCliente) || blankText(&field))
            return;
        BuscarNIFDuplicado()->Execute(field.AsString(), Cab->VenCliente->AsInteger(), m_ask);
    };
    // The tax agency's check, when the tax area installed it.
    if (HasTaxIdVerifier()) {
        // Whether the button gets a handler is decided once, when the rules are installed; a
        // verifier installed later does not reach an editor that already exists.
        FieldAnnexOf(cab.NIF)->OnButtonClick = [this](TfwFieldAnnex &) {
            if (!blankText(Cab->NIF))
                VerifyTaxIdWithAgency(
                    Cab->TipoNIF->AsInteger(), Cab->NIF->AsString(), Cab->VenNombre->AsString().trimmed(), false);
        };
    }
}

void TpcSalesEditor::editComment()
{
    if (Card)
        Card->SavePendingEdits();
    QString edited;
    if (!EditTextDialog(Cab->Comentario->DisplayLabel(), Cab->Comentario->AsString(), edited, true))
        return;
    // Comments may be written on history documents too.
    const TSalesGuardScope own(*this, TSalesGuard::PermitirCambioHistorico);
    // A header already in edit or insert is not put into edit again. The post below stores the
    // whole header, so other changes pending in it are saved along with the comment.
    if (Cab->State() == DataSetState::Browse)
        Cab->Edit();
    Cab->Comentario->setAsString(edited);
    Cab->Post();
}

void TpcSalesEditor::enterTaxId(const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        Cab->NIF->setAsString(QString());
        return;
    }
    // The check depends on the type and country already in the header. A number that fails it
    // needs the user's confirmation; a refusal aborts here, before anything is written to the
    // field.
    if (!ValidateTaxIdOfType(Cab->TipoNIF->AsInteger(), Cab->VenPais->AsString(), typed))
        ConfirmFieldOrAbort(Cab->NIF, QStringLiteral("no reconocido"), 2);
    Cab->NIF->setAsString(NormalizeTaxId(typed));
}

void TpcSalesEditor::lookupShipTo()
{
    const QVariant chosen = OpenModuleWindow(
        QStringLiteral("TkvVE004B"), QVariantList {QStringLiteral("PK"), Cab->VenCliente->Value()}, true);
    if (!chosen.isValid() || chosen.isNull())
        return;
    // The header is left in edit: the chosen code runs the EnvCodigo rules like a typed one, and
    // posting is left to the user or to a later step.
    if (Cab->State() == DataSetState::Browse)
        Cab->Edit();
    // A key of several values ends with the ship-to code.
    const bool list = chosen.typeId() == QMetaType::QVariantList;
    Cab->EnvCodigo->setValue(list && !chosen.toList().isEmpty() ? chosen.toList().last() : chosen);
}

// Goes to the document whose number was typed. The number and key are read before any Cancel,
// which would put the stored values back. For a header keyed by TipoDoc and Numero, typing 150 on
// type 1 looks up [1, 150]; for one keyed by Numero alone the key is the plain value 150. An
// emptied number on a new header does nothing, so clearing Numero from the centre's rule is
// harmless.
void TpcSalesEditor::moveToTypedNumber()
{
    const QString number = Cab->Numero->AsString().trimmed();
    QVariantList parts = HeaderKey();
    parts.last() = number;
    const QVariant key = parts.size() == 1 ? parts.first() : QVariant(parts);
    TdcSalesHeader *finder = searchHeader();
    struct CloseFinder {
        TdcSalesHeader *dc;
        ~CloseFinder() { dc->Close(); }
    } closeFinder {finder};
    // On a stored header a typed number means navigation, not renumbering: the edit is cancelled
    // whether or not the number exists, and pending changes are lost with it.
    if (Cab->State() == DataSetState::Edit) {
        Cab->Cancel();
        if (finder->SelectByPKInCompany(m_env.Company, key)) {
            Cab->SelectByPKInCompanyOrRaise(m_env.Company, key);
            ReopenLines();
        } else {
            Tell(m_ask, QStringLiteral("Numero Inexistente: ") + number);
            if (Card)
                Card->FocusField(Cab->Numero);
        }
    } else if (Cab->State() == DataSetState::Insert && !number.isEmpty()) {
        // The second header does the lookup so that the one being inserted stays intact. If the
        // number is free, the insert goes on with it; if it is taken, the insert is dropped and
        // the existing document is shown.
        if (finder->SelectByPKInCompany(m_env.Company, key)) {
            Cab->Cancel();
            Cab->SelectByPKInCompanyOrRaise(m_env.Company, key);
            ReopenLines();
        }
    }
}

// ---- customer

void TpcSalesEditor::checkChosenCustomerCredit()
{
    // A customer billed to nobody else has FacturarA 0, which has no limit
    // and no bills: its own credit is checked at the first line posted.
    checkCreditOf(Clientes->FacturarA->IsNull() ? 0 : Clientes->FacturarA->AsInteger(), Currency());
}

void TpcSalesEditor::CheckCustomerChange()
{
    if (Guarded(TSalesGuard::ComprobandoCliente) || Guarded(TSalesGuard::RellenandoCliente))
        return;
    const TSalesGuardScope checking(*this, TSalesGuard::ComprobandoCliente);
    // The question is asked only when a stored customer is replaced by a different one; a new
    // header, or the same customer entered again, passes without it.
    const QVariant stored = Cab->VenCliente->OldValue();
    if (Cab->State() != DataSetState::Insert && stored.isValid() && stored != Cab->VenCliente->Value()
        && !AskYes(m_ask, QStringLiteral("¿Confirma el cambio de Cliente para este documento?"), 2))
        Abort();
    // Both checks below read the row selected here, so the selection must come first.
    selectOrRaise(*Clientes, m_env.Company, Cab->VenCliente->Value());
    Clientes->CheckUseInDocument();
    checkChosenCustomerCredit();
}

void TpcSalesEditor::ApplyCustomer()
{
    // A customer being copied is not copied again from inside its copy.
    if (Guarded(TSalesGuard::RellenandoCliente))
        return;
    {
        const TSalesGuardScope filling(*this, TSalesGuard::RellenandoCliente);
        try {
            selectOrRaise(*Clientes, m_env.Company, Cab->VenCliente->Value());
            fillFromCustomer();
        } catch (...) {
            // The state is read before Cancel, which ends the insert. A failed copy leaves no
            // half-filled header: an insert starts over with a fresh one, an edit returns to its
            // stored values, and the error still reaches the caller.
            const bool inserting = Cab->State() == DataSetState::Insert;
            Cab->Cancel();
            if (inserting)
                Cab->Append();
            throw;
        }
    }
    // The copy's guard has to be released by now, because ReapplyToLines returns at once while it
    // is set. That also keeps the header fields written by the copy from each starting a pass over
    // the lines.
    const int cliente = Cab->VenCliente->AsInteger();
    // ClienteAnterior is the last customer applied, 0 for none. Going from 0 to 25 updates no
    // lines; going from 25 to 40 posts the header and updates them, if there are any.
    if (ClienteAnterior != 0 && ClienteAnterior != cliente && Lin->Active() && !Lin->IsEmpty()) {
        {
            const TSalesGuardScope posting(*this, TSalesGuard::PosteandoCliente);
            try {
                Cab->Post();
            } catch (...) {
                Cab->Cancel();
                throw;
            }
        }
        if (AskYes(m_ask, QStringLiteral("¿Desea actualizar los precios de las líneas?"), 1)) {
            ReapplyToLines({TSalesLineAction::VAT, TSalesLineAction::Price, TSalesLineAction::CustomerDiscount,
                               TSalesLineAction::Commission, TSalesLineAction::Cost},
                false);
        } else {
            // Declining keeps the line prices, but VAT, commission, customer discount and cost
            // still follow the new customer.
            ReapplyToLines({TSalesLineAction::VAT, TSalesLineAction::Commission, TSalesLineAction::CustomerDiscount,
                               TSalesLineAction::Cost},
                true);
        }
    }
    ClienteAnterior = cliente;
}

void TpcSalesEditor::UpdateExchangeRate()
{
    // The rate stays 1 when there is no currency, the lookup fails or it returns 0, so Cotizacion
    // is never set to 0 here.
    double rate = 1;
    if (!blankText(Cab->Moneda)) {
        TspGetCotizacionMoneda *proc = CotizacionMoneda();
        proc->Moneda = Cab->Moneda->AsString();
        proc->Fecha = Cab->Fecha->AsDateTime();
        proc->Cotizacion = 0;
        if (proc->Execute() && proc->Cotizacion != 0)
            rate = proc->Cotizacion;
    }
    Cab->Cotizacion->setAsFloat(rate);
}

// ---- bulk update of the lines

void TpcSalesEditor::ReapplyToLines(const QList<TSalesLineAction> &actions, bool disableControls)
{
    // A new header has no lines yet: those shown until the document selects
    // its (none) are another header's.
    if (Guarded(TSalesGuard::AplicandoALineas) || Guarded(TSalesGuard::RellenandoCliente) || !Lin->Active()
        || Lin->IsEmpty() || Cab->State() == DataSetState::Insert)
        return;
    {
        TfwHourglass hourglass;
        const TSalesGuardScope applying(*this, TSalesGuard::AplicandoALineas);
        const TControlsOff controls(Lin->DataSet(), disableControls);
        for (Lin->First(); !Lin->Eof(); Lin->Next()) {
            Lin->Edit();
            if (LineHasProduct(*Lin)) {
                // The actions work on the current Productos and ProductosStocks rows, so both are
                // moved to the line's product first. A missing product raises; a missing stock row
                // is let through.
                selectOrRaise(*Productos(), m_env.Company, Lin->Producto->AsString());
                ProductosStocks->SelectByPK(QVariantList {Lin->Producto->AsString(), Lin->Almacen->AsString()});
            }
            for (TSalesLineAction action : actions)
                applyToLine(action);
            // Amounts are worked out once, after all the actions, so that they come from the
            // line's final price, discounts and cost.
            RecalculateLine();
            Lin->Post();
        }
        Lin->First();
    }
    // Stands outside the block so that the hourglass, the guard and the disabled controls are gone
    // before the user may be asked anything. The amount is zero because the lines are already
    // posted.
    CheckCredit(Currency());
}

void TpcSalesEditor::applyToLine(TSalesLineAction action)
{
    const bool withProduct = LineHasProduct(*Lin);
    switch (action) {
    case TSalesLineAction::VAT:
        // The type is set before the rates, which are looked up from it. A line without a product
        // passes no product, leaving the header's regime and the company's TipoIVA to decide.
        SetLineVATTypeByRegime(*Cab, *Lin, withProduct ? Productos() : nullptr, m_env.Settings.TipoIVA);
        SetSalesDocumentLineVATRates(*Cab, *Lin, m_vatTypes);
        break;
    case TSalesLineAction::Price:
        if (withProduct)
            ApplyPriceAndDiscounts();
        break;
    case TSalesLineAction::CustomerDiscount:
        CopyCustomerDiscount();
        break;
    case TSalesLineAction::Commission:
        CalcCommission();
        break;
    case TSalesLineAction::Cost:
        if (withProduct)
            LoadLineCost();
        break;
    case TSalesLineAction::Warehouse:
        Lin->Almacen->setValue(Cab->Almacen->Value());
        break;
    }
}

void TpcSalesEditor::ReapplyAll(bool reprice)
{
    // Repricing adds only the Price action. CustomerDiscount follows it in the list, so the
    // header's discount is applied after the discounts the price search brings.
    if (reprice) {
        ReapplyToLines({TSalesLineAction::VAT, TSalesLineAction::Price, TSalesLineAction::CustomerDiscount,
                           TSalesLineAction::Commission, TSalesLineAction::Warehouse, TSalesLineAction::Cost},
            false);
    } else {
        ReapplyToLines({TSalesLineAction::VAT, TSalesLineAction::CustomerDiscount, TSalesLineAction::Commission,
                           TSalesLineAction::Warehouse, TSalesLineAction::Cost},
            true);
    }
}

} // namespace talvo::sales
