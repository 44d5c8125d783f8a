// The purchase quote and order controller's line rules: numbering and the
// defaults of a new line, product entry (codes, barcodes, the supplier's
// reference), the quantity cascades, units, VAT, prices and the supplier
// tariff, the checks before a line is written and the running total.
#include <cmath>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/dmVariantes.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/PurchaseLineWindows.h"
#include "purchases/PurchaseNoteHelpers.h"
#include "purchases/PurchaseOrderRules.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/kvDocumentosCompras.h"
#include "purchases/kvOCompras.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "stock/StockQueries.h"
#include "stock/dmMovimientos.h"

namespace talvo::purchases {

using dataset::DataSetEvent;
using dataset::DataSetState;

namespace {

// A value of nothing but spaces counts as blank, so a field that looks empty on screen is treated
// as empty by the rules below.
bool isBlank(const dataset::Field *field)
{
    return field->AsString().trimmed().isEmpty();
}

// A null reads as 0, which lets the package calculations run on a line whose package fields have
// not been filled.
double lineFloat(const dataset::Field *field)
{
    return field->IsNull() ? 0 : field->AsFloat();
}

dataset::Field *productField(TdcProductos *p, const char *name)
{
    return p->DataSet()->FieldByName(QLatin1String(name));
}

// Reads whatever product record is selected at that moment, so the caller must have selected the
// line's product first.
Currency productMoney(TdcProductos *p, const char *name)
{
    const dataset::Field *f = productField(p, name);
    return f->AsCurrency();
}

// Under regimes 2, 4 and 5 a line needs no VAT type: lineDefaults gives none, lineVatTypeByRegime
// clears it on a line without product, and lineNotes does not ask for one.
bool regimeWithoutVat(int regimen)
{
    return regimen == 2 || regimen == 4 || regimen == 5;
}

using noteeditor::TControlsOff;

TPurchaseLineWindowFields lineWindowFields(TdcDocumentosComprasLin &lin)
{
    return PurchaseLineWindowFieldsOf(lin);
}

} // namespace

// Puts the memory of the current line at its starting point. An empty previous product makes the
// first product entered count as a change, so its data is copied in full, and a previous amount of
// 0 lets afterLinePost add the new line's whole amount to the total.
void TpcEdicionDocumentosCompras::forgetLineState()
{
    m_productoAnterior.clear();
    m_precioTecleado = false;
    m_minimoTarifa = Currency();
    m_unidadesAnterior = Currency();
    m_importeAnterior = Currency();
}

// ---- line events

void TpcEdicionDocumentosCompras::lineDefaults()
{
    // Without a header delivery date the line's own value is left alone instead of being
    // overwritten with null.
    if (!Header->FechaEntrega->IsNull())
        Lines->FechaEntrega->setValue(Header->FechaEntrega->Value());
    if (!regimeWithoutVat(Header->RegimenIVA->AsInteger()) && !m_env.TipoIVA.isEmpty())
        Lines->TipoIVA->setAsString(m_env.TipoIVA);
    Lines->Almacen->setValue(Header->Almacen->Value());
    Lines->GrupoContable->setAsString(m_env.GrupoContableProd);
    {
        // Writing DtoProveedor would start a recalculation through its change rule. The guard
        // marks this as a copy of the header's discount, and the rule then does nothing.
        const TPurchaseGuardScope copying(*this, TPurchaseGuard::CopiandoDtoProveedor);
        Lines->DtoProveedor->setValue(Header->DtoProveedor->Value());
    }
    // The project goes in after the warehouse on purpose. Its change rule puts the project's own
    // warehouse on the line when it has one, and that must win over the header's; in the opposite
    // order the header's warehouse would replace it.
    Lines->Proyecto->setValue(Header->Proyecto->Value());
}

void TpcEdicionDocumentosCompras::installLineEvents()
{
    dataset::DataSet *ds = Lines->DataSet();
    // Then the document re-posts the header (a new one is numbered there)
    // and gives the line its number and defaults (lineDefaults).
    ds->setEvent(DataSetEvent::BeforeInsert, [](dataset::DataSet &lines) {
        // A user sort could leave the last row on screen somewhere other than the end of the
        // document, so the sort is dropped before moving to the last line.
        ClearSortAndGoLast(&lines);
        lines.Last();
    });
    // The memory of the earlier line is cleared before the associated product is offered, because
    // accepting the offer fills this new line and runs the product rules, which compare against
    // that memory. The offer itself survives forgetLineState, which does not touch
    // m_productoAsociado.
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        forgetLineState();
        offerAssociatedProduct();
    });
    // Remembers the line as it stands before any change. With the current product as the previous
    // one, applying it again for a new unit or attribute does not overwrite a description the user
    // has edited.
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) {
        if (!isBlank(Lines->Producto))
            LoadProduct(Lines->Producto->AsString(), Lines->Almacen->AsString());
        m_productoAnterior = Lines->Producto->AsString();
        m_precioTecleado = false;
        m_minimoTarifa = Currency();
        m_unidadesAnterior = ValueOf(Lines->Unidades);
        // This is the amount already counted in SumaImportes; afterLinePost takes it off before
        // adding the new one.
        m_importeAnterior = ValueOf(Lines->Importe);
    });
    // The amount has to be read while the row still exists, since AfterDelete finds the dataset on
    // another line. A total of 500 with a deleted line of 120 becomes 380 there.
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        m_unidadesAnterior = ValueOf(Lines->Unidades);
        m_importeAnterior = ValueOf(Lines->Importe);
    });
    ds->setEvent(DataSetEvent::AfterPost, [this](dataset::DataSet &) { afterLinePost(); });
    ds->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) {
        Variables->Edit();
        Variables->FieldByName(QStringLiteral("SumaImportes"))->setAsCurrency(SumaImportes() - m_importeAnterior);
        Variables->Post();
        refreshTaxTotals();
    });
}

// Makes room for a line before the current one and leaves the cursor on it. InsertLineNumber works
// out the number; the data is then read again and searched for that number.
void TpcEdicionDocumentosCompras::InsertLine()
{
    if (!Lines->Active() || Lines->IsEmpty())
        return;
    // A negative number means that no place was obtained, so there is nothing to read again and
    // the cursor stays where it is.
    const int number = InsertLineNumber(Lines->Linea, true);
    if (number < 0)
        return;
    Refresh();
    dataset::DataSet *ds = Lines->DataSet();
    const TControlsOff off(ds);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (Lines->Linea->AsInteger() >= number)
            return;
    }
}

// ---- product entry

void TpcEdicionDocumentosCompras::LoadProduct(const QString &product, const QString &warehouse)
{
    // Selects the product and its stock in the shared datasets that the other rules read. An
    // unknown product raises before the stock selection is touched. The result of the stock
    // selection is not looked at, so a missing stock row does not stop the entry.
    TfwHourglass hourglass;
    GetProductos()->SelectByPKOrRaise(product);
    ProductStocks->SelectByPK(QVariantList {product, warehouse});
}

// Runs as the validation of the product field, so anything raised here refuses the product before
// the line changes. It checks that the product may be used in a document and that the unit the
// line is going to have exists for it.
void TpcEdicionDocumentosCompras::CheckProductUnit(const QString &product)
{
    if (product.trimmed().isEmpty() || Guarded(TPurchaseGuard::ComprobandoUnidad)
        || Guarded(TPurchaseGuard::AplicandoProducto))
        return;
    const TPurchaseGuardScope checking(*this, TPurchaseGuard::ComprobandoUnidad);
    LoadProduct(product, Lines->Almacen->AsString());
    TdcProductos *p = GetProductos();
    p->CheckUseInDocument();
    QString unit;
    // A different product will bring its own purchase unit, or its base unit when it has none, so
    // that is the one to check. For the same product the line keeps its unit. Codes that differ
    // only in case are the same product.
    if (product.compare(m_productoAnterior, Qt::CaseInsensitive) != 0) {
        unit = productField(p, "UnidadMedidaCompra")->AsString().trimmed();
        if (unit.isEmpty())
            unit = productField(p, "UnidadMedidaBase")->AsString().trimmed();
    } else {
        unit = Lines->UnidadMedida->AsString().trimmed();
    }
    // The base unit needs no row in the product's units table, so it is not looked up. Any other
    // unit must have one, or the selection raises.
    if (!unit.isEmpty()
        && unit.compare(productField(p, "UnidadMedidaBase")->AsString().trimmed(), Qt::CaseInsensitive) != 0)
        UnidadesMedida()->SelectByPKOrRaise(QVariantList {product, unit});
}

// Brings the line into agreement with its product. A change of product copies the product's data;
// the unit factor, the supplier tariff and the header's discount are then applied whether the
// product changed or not, which is why the unit and attribute rules also call it.
void TpcEdicionDocumentosCompras::ApplyProductToLine()
{
    if (isBlank(Lines->Producto) || Guarded(TPurchaseGuard::AplicandoProducto))
        return;
    // The destructor runs at the end of the method, after the guards below are released and the
    // minimum quantity is written, so the amount is worked out from the finished line. It stands
    // below the early return, so a blank or nested call recalculates nothing.
    struct Recalc {
        TpcEdicionDocumentosCompras *c;
        ~Recalc() { c->RecalcLineAmount(); }
    } recalc {this};
    Currency minimo;
    {
        // While this guard is held, the rules of the fields written below do not call back into
        // this method: a unit written here is not taken for a unit chosen by the user, and a new
        // package size does not recompute the packages.
        const TPurchaseGuardScope applying(*this, TPurchaseGuard::AplicandoProducto);
        LoadProduct(Lines->Producto->AsString(), Lines->Almacen->AsString());
        TdcProductos *p = GetProductos();
        TdcDocumentosComprasLin &lin = *Lines;
        // The change rule of Producto updates m_productoAnterior after this method returns, so
        // here it still holds the product the line had before.
        if (lin.Producto->AsString().compare(m_productoAnterior, Qt::CaseInsensitive) != 0) {
            lin.Descripcion->setValue(productField(p, "Nombre")->Value());
            lin.CodEAN->setValue(productField(p, "CodBarras")->Value());
            lin.Referencia->setValue(productField(p, "Referencia")->Value());
            // A product without variant dimensions hands its own attributes to the line. One with
            // dimensions passes just their number, and the user has to pick the attributes;
            // lineNotes checks them when the line is written.
            if (productField(p, "DimVariantes")->AsInteger() < 1) {
                for (const char *name : {"Atributo1", "Atributo2", "Atributo3", "Atributo4"})
                    lin.DataSet()->FieldByName(QLatin1String(name))->setValue(productField(p, name)->Value());
            } else {
                lin.DimVariantes->setValue(productField(p, "DimVariantes")->Value());
            }
            // The free fields are copied only where the product has a value, so an empty one does
            // not wipe out what the line already holds.
            for (const char *name :
                {"LibreClave1", "LibreClave2", "LibreTexto1", "LibreFecha1", "LibreEntero1", "LibreNumerico1"}) {
                if (!productField(p, name)->IsNull())
                    lin.DataSet()->FieldByName(QLatin1String(name))->setValue(productField(p, name)->Value());
            }
            QString unit = productField(p, "UnidadMedidaCompra")->AsString();
            if (unit.trimmed().isEmpty())
                unit = productField(p, "UnidadMedidaBase")->AsString();
            lin.UnidadMedida->setAsString(unit);
            // The VAT type depends on the header's regime as well as on the product, so it is not
            // a plain copy like its neighbours.
            LineVatTypeFromProduct();
            if (Header->AplicarIPV->AsInteger() == 1)
                lin.IPV->setValue(productField(p, "IPV")->Value());
            lin.GrupoContable->setValue(productField(p, "GrupoContable")->Value());
            lin.PesoBruto->setValue(productField(p, "PesoBruto")->Value());
            lin.PesoNeto->setValue(productField(p, "PesoNeto")->Value());
            lin.Volumen->setValue(productField(p, "Volumen")->Value());
            lin.IntrastatCodigoNC->setValue(productField(p, "IntraestatCodigoNC")->Value());
            lin.IntrastatPaisOrigen->setValue(productField(p, "IntrastatPaisOrigen")->Value());
        }
        const QString unit = lin.UnidadMedida->AsString().trimmed();
        // A row for the product and unit gives both the package size and the units held by one
        // unit of measure. Without a row, as may happen with the base unit, the factor is set to
        // 0, which unitOfMeasureChanged reads as "no conversion", and the package size comes from
        // the product.
        if (!unit.isEmpty() && UnidadesMedida()->SelectByPK(QVariantList {lin.Producto->AsString(), unit})) {
            lin.CantPorEnvase->setAsFloat(UnidadesMedida()->GetCantPorEnvase());
            lin.CantPorUnidadMedida->setAsCurrency(UnidadesMedida()->GetCantidad());
        } else {
            lin.CantPorUnidadMedida->setAsCurrency(Currency());
            lin.CantPorEnvase->setValue(productField(p, "CantPorEnvase")->Value());
        }
        // The tariff comes after the unit factor because the lookup takes that factor as an
        // argument and, during a change of unit, the price is multiplied by it.
        ApplySupplierTariff(false);
        // Read now, while the product record is known to be the selected one, but written to the
        // line after the guard ends, so that the quantity rule runs in full.
        minimo = productMoney(p, "CantPedidoMin");
    }
    {
        const TPurchaseGuardScope copying(*this, TPurchaseGuard::CopiandoDtoProveedor);
        Lines->DtoProveedor->setValue(Header->DtoProveedor->Value());
    }
    // Only a minimum above 1 is forced: with 12 the quantity becomes 12, with 0 or 1 it stays as
    // it was. The write runs quantityChanged, which fills units, packages and received quantities.
    // Callers that want another quantity must set it after this method.
    if (minimo > Currency::fromInt(1))
        Lines->Cantidad->setAsCurrency(minimo);
}

// Wires the product, reference, attribute, warehouse and project fields. A typed product passes
// three stages: the set-text rule resolves barcodes, validation may refuse the code, and the
// change rule fills the line.
void TpcEdicionDocumentosCompras::installLineEntryRules()
{
    TdcDocumentosComprasLin &lin = *Lines;
    lin.Producto->OnSetText = [this](dataset::Field &field, const QString &text) {
        // While a barcode is filling the line the text is already a product code, so it is stored
        // directly and not tried as a barcode again.
        if (Guarded(TPurchaseGuard::RellenandoCodigoBarras)) {
            field.setAsString(text);
            return;
        }
        barcodeText(text);
    };
    lin.Producto->OnValidate = [this](dataset::Field &field) {
        TfwHourglass hourglass;
        // A blank passes, which lets the user empty the product.
        if (!isBlank(&field))
            CheckProductUnit(field.AsString());
    };
    // The previous product is updated after ApplyProductToLine, which still needs the old one to
    // detect the change. The notice stays outside the inner block so that its question does not
    // appear under the wait cursor.
    lin.Producto->OnChange = [this](dataset::Field &) {
        {
            TfwHourglass hourglass;
            ApplyProductToLine();
            m_productoAnterior = Lines->Producto->AsString();
        }
        pendingOrdersNotice();
    };
    // Resolves a reference typed by the user into a product. The guards skip references written by
    // the product or by a walk through the lines, which need no lookup. An unknown reference is
    // accepted as typed, and the change rule below then deals with it.
    lin.Referencia->OnValidate = [this](dataset::Field &field) {
        if (Guarded(TPurchaseGuard::AplicandoProducto) || Guarded(TPurchaseGuard::RecorriendoLineas) || isBlank(&field))
            return;
        const QString found
            = Comun->FindProductBySupplierReference(Header->ComProveedor->AsInteger(), field.AsString().trimmed());
        if (found.isEmpty())
            return;
        // Replacing a product that is already there needs a yes. Any other answer aborts the
        // validation, so the reference typed is not accepted either.
        if (!isBlank(Lines->Producto) && Lines->Producto->AsString().compare(found, Qt::CaseInsensitive) != 0
            && !AskYes(Ask, QStringLiteral("¿Confirma el cambio de Producto para esta línea?")))
            Abort();
        Lines->Producto->setAsString(found);
    };
    // Gets past its first check when the reference led to no product and the line has none yet. An
    // empty result means that no product was created, and the line keeps just the reference.
    lin.Referencia->OnChange = [this](dataset::Field &field) {
        if (!isBlank(Lines->Producto) || isBlank(&field))
            return;
        const QString made
            = CreateProductForSupplierReference(field.AsString(), Header->ComProveedor->AsInteger(), Ask);
        if (!made.isEmpty())
            Lines->Producto->setAsString(made);
    };
    FieldAnnexOf(lin.Producto)->OnButtonClick = [this](TfwFieldAnnex &) { SelectProducts(); };
    FieldAnnexOf(lin.Cantidad)->OnButtonClick = [this](TfwFieldAnnex &) { ChooseVariants(); };
    FieldAnnexOf(lin.Unidades)->OnButtonClick = [this](TfwFieldAnnex &) { ChooseVariants(); };
    FieldAnnexOf(lin.PrecioCompra)->OnButtonClick = [this](TfwFieldAnnex &) { ChoosePriceFromHistory(); };
    FieldAnnexOf(lin.Descripcion)->OnButtonClick
        = [this](TfwFieldAnnex &) { ShowFieldTextForm(Lines->DataSet(), QStringLiteral("Descripcion"), true); };
    FieldAnnexOf(lin.PedidoVentaNumero)->OnButtonClick = [this](TfwFieldAnnex &) {
        if (isBlank(Lines->PedidoVentaNumero))
            return;
        // Pending changes are written before the sales order opens. Posting runs the line's
        // checks, so a refused line stops here and the window does not open.
        if (Lines->State() != DataSetState::Browse)
            Lines->Post();
        OpenModuleWindow(QStringLiteral("TkvVE202"), QVariantList {2, Lines->PedidoVentaNumero->Value()});
    };
    FieldAnnexOf(lin.NumeroOP)->OnButtonClick = [this](TfwFieldAnnex &) {
        if (!isBlank(Lines->NumeroOP))
            OpenModuleWindow(
                QStringLiteral("TkvPR550"), QVariantList {Lines->NumeroOP->Value(), Lines->Producto->Value()});
    };
    FieldAnnexOf(lin.NumeroOT)->OnButtonClick = [this](TfwFieldAnnex &) {
        if (!isBlank(Lines->NumeroOT))
            OpenModuleWindow(QStringLiteral("TkvOT002"), QVariantList {2, Lines->NumeroOT->Value()});
    };
    // The supplier tariff is looked up by these attributes, so a new variant may have another
    // price. The product itself is the same, so its description and other copied data stay. The
    // guard matters because applying a product may write these very fields.
    for (TfwStringField *attribute : {lin.Atributo1, lin.Atributo2, lin.Atributo3}) {
        attribute->OnChange = [this](dataset::Field &) {
            if (!Guarded(TPurchaseGuard::AplicandoProducto) && Lines->DimVariantes->AsInteger() > 0)
                ApplyProductToLine();
        };
    }
    // The stock row depends on the warehouse, so it is selected again for the new one.
    lin.Almacen->OnChange = [this](dataset::Field &) {
        if (!Guarded(TPurchaseGuard::RecorriendoLineas) && !isBlank(Lines->Producto))
            LoadProduct(Lines->Producto->AsString(), Lines->Almacen->AsString());
    };
    // An unknown project or a finished one raises here, and the line keeps its former project.
    lin.Proyecto->OnValidate = [this](dataset::Field &field) {
        if (isBlank(&field))
            return;
        TdcProyectos *proyectos = lazy(m_proyectos, "Proyectos");
        proyectos->SelectByPKOrRaise(field.AsString());
        proyectos->CheckNotFinished();
    };
    lin.Proyecto->OnChange = [this](dataset::Field &field) {
        // FindField yields null where the projects data has no such column, so the warehouse is
        // taken only if the column exists and is filled. Writing it runs the warehouse rule above,
        // which selects the stock again.
        if (isBlank(&field) || !lazy(m_proyectos, "Proyectos")->SelectByPK(field.AsString()))
            return;
        const dataset::Field *almacen = m_proyectos->DataSet()->FindField(QStringLiteral("Almacen"));
        if (almacen && !isBlank(almacen))
            Lines->Almacen->setValue(almacen->Value());
    };
}

// Decides what the text entered as product is. The optical reader's prefix marks it as a barcode
// for certain; a valid EAN without the prefix is tried as a barcode first; anything else is a
// product code.
void TpcEdicionDocumentosCompras::barcodeText(const QString &text)
{
    const QString reader = m_env.TPVCharLectorOptico;
    // One character is skipped as the prefix and up to 20 are kept as the code. As the reader has
    // declared this to be a barcode, an unknown one raises instead of being tried as a product
    // code.
    if (!reader.isEmpty() && text.startsWith(reader)) {
        const QString code = text.mid(1, 20);
        if (!m_buscarPorEAN)
            m_buscarPorEAN = new TkvBuscarPorEAN(this, m_connection, m_env.Company);
        if (m_buscarPorEAN->Execute(code)) {
            fillFromBarcode();
            return;
        }
        RaiseStop(QStringLiteral("No existe ningun Producto con el Código de Barras: %1").arg(code));
    }
    // A product code can happen to be a valid EAN too, so a search without result falls through to
    // the plain assignment at the end.
    if (IsValidEANCode(text)) {
        // A weight barcode carries the product and the weight in its digits. addWeightBarcodeLine
        // ends in Abort, so control does not come back here and the search below is not reached
        // for such a code.
        const QString &weightPrefix = m_env.EANPesoDigitosPrefijo;
        if (!weightPrefix.isEmpty() && text.startsWith(weightPrefix) && IsValidEAN13(text))
            addWeightBarcodeLine(text.trimmed());
        if (!m_buscarPorEAN)
            m_buscarPorEAN = new TkvBuscarPorEAN(this, m_connection, m_env.Company);
        if (m_buscarPorEAN->Execute(text)) {
            fillFromBarcode();
            return;
        }
    }
    Lines->Producto->setAsString(text);
}

void TpcEdicionDocumentosCompras::fillFromBarcode()
{
    // The order of the writes matters. The product's change rule puts the product's own unit and
    // attributes on the line, so the unit and variant read from the barcode have to follow it to
    // stand.
    const TPurchaseGuardScope filling(*this, TPurchaseGuard::RellenandoCodigoBarras);
    Lines->Producto->setAsString(m_buscarPorEAN->Producto);
    Lines->UnidadMedida->setAsString(m_buscarPorEAN->UnidadMedida);
    Lines->Atributo1->setAsString(m_buscarPorEAN->Atributo1);
    Lines->Atributo2->setAsString(m_buscarPorEAN->Atributo2);
    Lines->Atributo3->setAsString(m_buscarPorEAN->Atributo3);
}

// Splits the code by the lengths in the company settings: prefix, product, then weight. With a
// prefix of 2 digits, a product of 5, a weight of 5 and decimal position 3, a code starting
// 211234501250 gives product 12345 and weight digits 01250.
void TpcEdicionDocumentosCompras::addWeightBarcodeLine(const QString &code)
{
    const int p = int(m_env.EANPesoDigitosPrefijo.size());
    const int l = m_env.EANPesoCodigoLong;
    const int w = m_env.EANPesoPesoLong;
    const int d = m_env.EANPesoPesoPosDecimales;
    const QString producto = code.mid(p, l);
    QString peso = code.mid(p + l, w);
    // The position counts from 1, so 3 puts the point before the third digit: 01250 becomes
    // 01.250, that is 1.25. A position of 0, or one beyond the weight digits, leaves the number
    // whole.
    if (d >= 1 && d <= peso.size())
        peso.insert(d - 1, u'.');
    const Currency weight = Currency::parse(peso);
    {
        const TPurchaseGuardScope filling(*this, TPurchaseGuard::RellenandoCodigoBarras);
        Lines->Producto->setAsString(producto);
        Lines->CodEAN->setAsString(code);
        // The quantity is written last because the units rule derives the quantity from the units;
        // the other way round, the single unit would replace the weight.
        Lines->Unidades->setAsCurrency(Currency::fromInt(1));
        Lines->Cantidad->setAsCurrency(weight);
    }
    Lines->OpenAndAppend();
    if (Card)
        Card->SelectFirstLineColumn(false);
    // The scanned text itself goes nowhere.
    Abort();
}

// Tells the user about other pending orders for the product just entered. It needs the company
// setting, a product already loaded by the product rules and that product's own flag; m_productos
// is tested directly, so nothing is loaded just for the notice.
void TpcEdicionDocumentosCompras::pendingOrdersNotice()
{
    if (isBlank(Lines->Producto) || !m_env.ComprasAvisarPedidosDuplicados || !m_productos || m_productos->IsEmpty()
        || productField(m_productos, "AvisaFaltaStock")->AsInteger() != 1)
        return;
    // The line's own document and number go along with the product to identify the line being
    // entered; without a result no question is asked.
    if (!m_pendientes->Execute(
            m_env.Company, Lines->Producto->AsString(), Lines->Numero->AsString(), Lines->Linea->AsInteger()))
        return;
    TfwRuleNotes notice;
    const TfwRuleNote &question
        = notice
              .Ask(QStringLiteral("Ya Existen Pedidos Pendientes del Producto: ") + Lines->Producto->AsString(),
                  {QStringLiteral("Continuar"), QStringLiteral("Mostrar Pedidos Pdtes.")})
              .Default(0)
              .Shown(TfwRuleLook::Information, QStringLiteral("Pedidos Pendientes"));
    // Answers count from 0 in the order of the buttons, so 1 is the second, which shows the
    // pending orders. Continuing is the default and leaves the line as it is.
    if (AskNote(Ask, question) == 1)
        OpenModuleWindow(QStringLiteral("TkvPV202X"),
            QVariantList {
                m_env.Company, Lines->Producto->AsString(), Lines->Numero->AsString(), Lines->Linea->AsInteger()},
            true);
}

// Runs when a new line opens and uses what lineNotes noted from the line inserted before it.
// Answer 0 repeats that line's units, answer 1 takes a single unit, and any other answer adds
// nothing.
void TpcEdicionDocumentosCompras::offerAssociatedProduct()
{
    if (m_productoAsociado.isEmpty())
        return;
    const int answer = AskAddAssociatedProduct(m_productoAsociado);
    if (answer != 0 && answer != 1)
        return;
    const QString producto = m_productoAsociado;
    const Currency unidades = answer == 0 ? m_unidadesAsociado : Currency::fromInt(1);
    // Cleared before the next line is opened, because that insertion runs this method again and
    // would offer the same product once more. The local copies keep the values for the writes
    // below.
    m_productoAsociado.clear();
    // Product first, quantity second: entering the product may write its minimum order quantity,
    // which would otherwise replace the units chosen here.
    Lines->Producto->setAsString(producto);
    Lines->Cantidad->setAsCurrency(unidades);
    Lines->OpenAndAppend();
}

void TpcEdicionDocumentosCompras::AddSelectedProducts(const QString &codes)
{
    // The codes arrive in one text separated by bars, so "A1|B2" gives two products.
    AddPurchaseLineProducts(lineWindowFields(*Lines), codes.split(u'|'), PurchaseLineGridOf(Card));
}

void TpcEdicionDocumentosCompras::SelectProducts()
{
    SelectPurchaseLineProducts(lineWindowFields(*Lines), PurchaseLineGridOf(Card));
}

void TpcEdicionDocumentosCompras::ChooseVariants()
{
    ChoosePurchaseLineVariants(lineWindowFields(*Lines), PurchaseLineGridOf(Card), Ask);
}

void TpcEdicionDocumentosCompras::ChoosePriceFromHistory()
{
    ChoosePurchaseLinePriceFromHistory(lineWindowFields(*Lines), Header->ComProveedor->AsInteger());
}

// The default entry does the same as the button of the price field: it offers the prices found in
// the history for the header's supplier.
QList<TPurchaseMenuItem> TpcEdicionDocumentosCompras::PrecioCompraMenu()
{
    return {
        {.Caption = QStringLiteral("Históricos"), .Default = true, .Action = [this] { ChoosePriceFromHistory(); }},
        {.Caption = QStringLiteral("Tarifas Proveedores"),
            .Action = [this] { OpenModuleWindow(QStringLiteral("TkvPR019"), Lines->Producto->Value()); }},
    };
}

// Takes the next number of the purchase lot counter for the header's series and date. The question
// comes first, so a refusal uses up no number.
void TpcEdicionDocumentosCompras::AssignLot()
{
    if (!isBlank(Lines->NumeroSerie) && !AskYes(Ask, QStringLiteral("¿Desea sustituir el número actual?"), 2))
        return;
    TfwHourglass hourglass;
    // A line that is just being looked at must be put into edit before the number can be written
    // to it.
    if (Lines->State() == DataSetState::Browse)
        Lines->Edit();
    QString number;
    Contadores()->NextNumber(ccLoteCompras, Header->Serie->AsInteger(), Header->Fecha->AsDateTime().date(), false,
        QString(), m_env.Company, number);
    Lines->NumeroSerie->setAsString(number);
}

// The actions read the line when an entry is chosen, not when the menu is built, so they open the
// window for the line that is current by then.
QList<TPurchaseMenuItem> TpcEdicionDocumentosCompras::ProductMenu()
{
    return {
        {.Caption = QStringLiteral("Ficha"),
            .Default = true,
            .Action = [this] { OpenModuleWindow(QStringLiteral("TkvPR002"), Lines->Producto->Value()); }},
        {.Caption = QStringLiteral("Explorar"),
            .Action =
                [this] {
                    OpenModuleWindow(QStringLiteral("TkvPR011"),
                        QVariantList {Lines->Producto->Value(), Lines->Almacen->Value(), Lines->NumeroSerie->Value()});
                }},
        {.Caption = QStringLiteral("Extracto"),
            .Shortcut = QStringLiteral("F3"),
            .Action =
                [this] {
                    OpenModuleWindow(QStringLiteral("TkvPR030"),
                        QVariantList {Lines->Producto->Value(), Lines->Almacen->Value(), Lines->NumeroSerie->Value(),
                            Lines->FechaCaducidad->Value()},
                        true);
                }},
        {.Caption = QStringLiteral("-")},
        {.Caption = QStringLiteral("Stocks"),
            .Action = [this] { OpenModuleWindow(QStringLiteral("TkvPR032"), Lines->Producto->Value(), true); }},
        {.Caption = QStringLiteral("Tarifas Proveedores"),
            .Action = [this] { OpenModuleWindow(QStringLiteral("TkvPR019"), Lines->Producto->Value()); }},
        {.Caption = QStringLiteral("Histórico"),
            .Action = [this] { OpenModuleWindow(QStringLiteral("TkvPR002H"), Lines->Producto->Value()); }},
    };
}

// ---- quantities, units, VAT and prices

void TpcEdicionDocumentosCompras::syncIntrastat()
{
    // The supplementary units are filled in only when they say something the quantity does not.
    // Received 10 with 120 units gives 10 and 120; received 10 with 10 units gives 10 and 0.
    const Currency recibida = ValueOf(Lines->CantRecibida);
    const Currency unidades = ValueOf(Lines->UnidadesRecibidas);
    Lines->IntrastatMasaNeta->setAsCurrency(recibida);
    Lines->IntrastatUnidadSuplementaria->setAsCurrency(unidades != recibida ? unidades : Currency());
}

// The ordered quantity leads here, and the units, packages, received quantities and quantity to
// invoice follow it. It stands aside when unitsChanged is the one writing the quantity; otherwise
// the two would keep answering each other.
void TpcEdicionDocumentosCompras::quantityChanged()
{
    if (Guarded(TPurchaseGuard::Unidades))
        return;
    // Under this guard the rules for units, packages and received amounts return at once, so the
    // values are written here in a fixed order and nothing recomputes them halfway.
    const TPurchaseGuardScope quantity(*this, TPurchaseGuard::Cantidad);
    TdcDocumentosComprasLin &lin = *Lines;
    lin.CantRecibida->setAsCurrency(ValueOf(lin.Cantidad));
    lin.Unidades->setAsCurrency(lin.UnidadesFromCantidad());
    lin.UnidadesRecibidas->setAsCurrency(ValueOf(lin.Unidades));
    // The packages are worked out from the units just written, so this has to come after them.
    lin.Envases->setAsFloat(
        CalcEnvasesFromUnidades(ValueOf(lin.Unidades), lineFloat(lin.Envases), lineFloat(lin.CantPorEnvase)));
    lin.EnvasesRecibidos->setAsFloat(lineFloat(lin.Envases));
    // Writing this also recalculates the amount through its change rule. Its check against the
    // received quantity is off while the guard is held.
    lin.CantAFacturar->setAsCurrency(ValueOf(lin.Cantidad));
    // During the application of a product the tariff is read by ApplyProductToLine itself. At
    // other times the new quantity may fall in another price band, so the tariff is read again for
    // the quantity alone.
    if (!Guarded(TPurchaseGuard::AplicandoProducto))
        ApplySupplierTariff(true);
    syncIntrastat();
}

// The counterpart of quantityChanged for units typed by the user: the quantity is derived from
// them, and the guard keeps the quantity rule from deriving the units back.
void TpcEdicionDocumentosCompras::unitsChanged()
{
    if (Guarded(TPurchaseGuard::Cantidad))
        return;
    const TPurchaseGuardScope units(*this, TPurchaseGuard::Unidades);
    TdcDocumentosComprasLin &lin = *Lines;
    lin.Cantidad->setAsCurrency(lin.CantidadFromUnidades());
    // The guard held here does not stop receivedChanged, so this write runs it, and with it the
    // quantity to invoice and the amount follow the new units.
    lin.CantRecibida->setAsCurrency(ValueOf(lin.Cantidad));
    lin.Envases->setAsFloat(
        CalcEnvasesFromUnidades(ValueOf(lin.Unidades), lineFloat(lin.Envases), lineFloat(lin.CantPorEnvase)));
    lin.UnidadesRecibidas->setAsCurrency(lin.UnidadesRecibidasFromCantRecibida());
    syncIntrastat();
}

// Handles a received quantity that differs from the ordered one. The ordered quantity, units and
// packages are left alone; the quantity to invoice, the received units and the received packages
// follow.
void TpcEdicionDocumentosCompras::receivedChanged()
{
    if (Guarded(TPurchaseGuard::Cantidad) || Guarded(TPurchaseGuard::Recibida))
        return;
    const TPurchaseGuardScope received(*this, TPurchaseGuard::Recibida);
    TdcDocumentosComprasLin &lin = *Lines;
    // The quantity to invoice may not exceed the received one, so it is brought along: receiving 8
    // of 10 leaves 8 to invoice. The line's amount is recalculated by that field's rule.
    lin.CantAFacturar->setAsCurrency(ValueOf(lin.CantRecibida));
    lin.UnidadesRecibidas->setAsCurrency(lin.UnidadesRecibidasFromCantRecibida());
    lin.EnvasesRecibidos->setAsFloat(
        CalcEnvasesFromUnidades(ValueOf(lin.UnidadesRecibidas), lineFloat(lin.Envases), lineFloat(lin.CantPorEnvase)));
    syncIntrastat();
}

// The received packages lead here. The guard keeps receivedChanged from answering the writes below
// and working the packages out again from the units.
void TpcEdicionDocumentosCompras::packagesReceivedChanged()
{
    if (Guarded(TPurchaseGuard::Cantidad) || Guarded(TPurchaseGuard::Recibida))
        return;
    const TPurchaseGuardScope received(*this, TPurchaseGuard::Recibida);
    TdcDocumentosComprasLin &lin = *Lines;
    lin.UnidadesRecibidas->setAsCurrency(CalcUnidadesFromEnvases(
        ValueOf(lin.UnidadesRecibidas), lineFloat(lin.EnvasesRecibidos), lineFloat(lin.CantPorEnvase)));
    lin.CantRecibida->setAsCurrency(ValueOf(lin.UnidadesRecibidas));
    lin.CantAFacturar->setAsCurrency(ValueOf(lin.CantRecibida));
}

// Serves both the number of packages and the package size. Its guard silences unitsChanged, but
// quantityChanged looks at the other guard, so writing the quantity here does run it, unless
// unitsChanged started all this. That is also how the tariff gets read for the new quantity.
void TpcEdicionDocumentosCompras::packagesChanged()
{
    if (Guarded(TPurchaseGuard::Cantidad))
        return;
    const TPurchaseGuardScope quantity(*this, TPurchaseGuard::Cantidad);
    TdcDocumentosComprasLin &lin = *Lines;
    lin.Unidades->setAsCurrency(
        CalcUnidadesFromEnvases(ValueOf(lin.Unidades), lineFloat(lin.Envases), lineFloat(lin.CantPorEnvase)));
    lin.Cantidad->setAsCurrency(ValueOf(lin.Unidades));
    lin.CantRecibida->setAsCurrency(ValueOf(lin.Cantidad));
    lin.CantAFacturar->setAsCurrency(ValueOf(lin.Cantidad));
}

void TpcEdicionDocumentosCompras::unitOfMeasureChanged()
{
    // The tariff writes its own unit together with the matching factor and price, so that is not a
    // change of unit to be worked out here.
    if (Guarded(TPurchaseGuard::AplicandoTarifa))
        return;
    TdcDocumentosComprasLin &lin = *Lines;
    // Taken before the product is applied again, since that may write a minimum quantity and with
    // it other units.
    const Currency oldUnits = ValueOf(lin.Unidades);
    {
        // Tells ApplySupplierTariff to keep the unit the user has just chosen instead of putting
        // the tariff's own unit back.
        const TPurchaseGuardScope changing(*this, TPurchaseGuard::CambioUnidad);
        ApplyProductToLine();
    }
    // The line keeps its base units in the new unit: the quantity is the old
    // units over the new unit's factor, and the quantity rule gives the units
    // and packages from it. (Assigning the packages, or the old units as the
    // quantity, would run rules that take the unit for the base unit and
    // multiply the units ordered.)
    const Currency factor = ValueOf(lin.CantPorUnidadMedida);
    // With 60 units and a new factor of 12 the quantity becomes 5; with a factor of 0 there is
    // nothing to divide by and it stays at 60.
    lin.Cantidad->setAsCurrency(
        factor.raw() != 0 ? Currency::fromDouble(oldUnits.toDouble() / factor.toDouble()) : oldUnits);
}

void TpcEdicionDocumentosCompras::installLineQuantityRules()
{
    TdcDocumentosComprasLin &lin = *Lines;
    lin.Cantidad->OnChange = [this](dataset::Field &) { quantityChanged(); };
    lin.Unidades->OnChange = [this](dataset::Field &) { unitsChanged(); };
    // quantityChanged and unitsChanged update the Intrastat values at their own end, when both
    // figures are final, so this rule leaves it to them.
    lin.UnidadesRecibidas->OnChange = [this](dataset::Field &) {
        if (!Guarded(TPurchaseGuard::Unidades) && !Guarded(TPurchaseGuard::Cantidad))
            syncIntrastat();
    };
    lin.CantRecibida->OnChange = [this](dataset::Field &) { receivedChanged(); };
    lin.EnvasesRecibidos->OnChange = [this](dataset::Field &) { packagesReceivedChanged(); };
    // With 8 received, 8 or less may be invoiced and 9 is refused. The check rests while a rule is
    // writing several quantities, since they may disagree for a moment.
    lin.CantAFacturar->OnValidate = [this](dataset::Field &field) {
        if (Guarded(TPurchaseGuard::Cantidad) || Guarded(TPurchaseGuard::Recibida))
            return;
        const Currency value = field.AsCurrency();
        if (value > ValueOf(Lines->CantRecibida))
            RaiseStop(QStringLiteral("La ") + field.DisplayName() + QStringLiteral(" no puede ser superior a ")
                + Lines->CantRecibida->DisplayName() + QStringLiteral(": ") + Lines->CantRecibida->AsString()
                + QStringLiteral("."));
    };
    lin.CantAFacturar->OnChange = [this](dataset::Field &) { RecalcLineAmount(); };
    lin.Envases->OnChange = [this](dataset::Field &) { packagesChanged(); };
    // Empty and 0 are accepted; a negative package size is refused.
    lin.CantPorEnvase->OnValidate = [this](dataset::Field &field) {
        if (!field.IsNull() && field.AsFloat() < 0)
            RaiseFieldError(&field, QStringLiteral("Valor Incorrecto"), Lines->Producto);
    };
    lin.CantPorEnvase->OnChange = [this](dataset::Field &) {
        if (!Guarded(TPurchaseGuard::AplicandoProducto))
            packagesChanged();
    };
    lin.UnidadMedida->OnValidate = [this](dataset::Field &field) {
        // The product and tariff rules write units that come from their own data, and a line
        // without product has nothing to check a unit against.
        if (Guarded(TPurchaseGuard::AplicandoTarifa) || Guarded(TPurchaseGuard::AplicandoProducto)
            || isBlank(Lines->Producto))
            return;
        // The new unit is checked for the line's product.
        TdcProductos *p = GetProductos();
        // The product dataset is shared and may stand on another record, so the line's product is
        // selected before its base unit is compared.
        LoadProduct(Lines->Producto->AsString(), Lines->Almacen->AsString());
        const QString unit = field.AsString().trimmed();
        if (!unit.isEmpty()
            && unit.compare(productField(p, "UnidadMedidaBase")->AsString().trimmed(), Qt::CaseInsensitive) != 0)
            UnidadesMedida()->SelectByPKOrRaise(QVariantList {Lines->Producto->AsString(), unit});
    };
    lin.UnidadMedida->OnChange = [this](dataset::Field &) {
        if (!Guarded(TPurchaseGuard::AplicandoProducto))
            unitOfMeasureChanged();
    };
    lin.TipoIVA->OnValidate = [this](dataset::Field &field) {
        if (!isBlank(&field))
            TiposIVA()->SelectByPKOrRaise(field.AsString());
    };
    lin.TipoIVA->OnChange = [this](dataset::Field &field) {
        // Both rates start at 0, so a blank or unknown VAT type clears them instead of leaving
        // those of the former type. RE is read under regime 1 alone; any other regime gets 0.
        Currency iva;
        Currency re;
        if (!isBlank(&field) && TiposIVA()->SelectByPK(field.AsString())) {
            iva = TiposIVA()->DataSet()->FieldByName(QStringLiteral("IVA"))->AsCurrency();
            if (Header->RegimenIVA->AsInteger() == 1)
                re = TiposIVA()->DataSet()->FieldByName(QStringLiteral("RE"))->AsCurrency();
        }
        Lines->IVA->setAsCurrency(iva);
        Lines->RE->setAsCurrency(re);
    };
    for (TfwBCDField *f : {lin.IVA, lin.RE, lin.IPV})
        f->OnChange = [this](dataset::Field &) { RecalcLineAmount(); };
    // Distinguishes a price entered on the line from one written by the product or the tariff. The
    // mark set here lets afterLinePost pass the price on when the line is written; a tariff price
    // must not be fed back that way.
    lin.PrecioCompra->OnChange = [this](dataset::Field &) {
        if (Guarded(TPurchaseGuard::AplicandoProducto) || Guarded(TPurchaseGuard::AplicandoTarifa))
            return;
        m_precioTecleado = true;
        RecalcLineAmount();
    };
    // A line discount is part of the agreed price, so changing one marks the price as typed just
    // as the price itself does.
    for (TfwBCDField *f : {lin.DtoLinea1, lin.DtoLinea2}) {
        f->OnChange = [this](dataset::Field &) {
            if (Guarded(TPurchaseGuard::CopiandoDtoProveedor) || Guarded(TPurchaseGuard::AplicandoTarifa))
                return;
            m_precioTecleado = true;
            RecalcLineAmount();
        };
    }
    // These discounts change the amount but do not mark the price as typed, so changing them alone
    // does not start the update after posting.
    for (TfwBCDField *f : {lin.DtoCantidad, lin.DtoProveedor}) {
        f->OnChange = [this](dataset::Field &) {
            if (!Guarded(TPurchaseGuard::CopiandoDtoProveedor))
                RecalcLineAmount();
        };
    }
    lin.PorcRendimientoFS->OnChange = [this](dataset::Field &) {
        if (!Guarded(TPurchaseGuard::AplicandoProducto) && !Guarded(TPurchaseGuard::AplicandoTarifa))
            RecalcLineAmount();
    };
    // The Intrastat values follow the amount, so any recalculation that writes it replaces what
    // was in these two fields.
    lin.Importe->OnChange = [this](dataset::Field &field) {
        Lines->IntrastatImporteFacturado->setValue(field.Value());
        Lines->IntrastatValorEstadistico->setValue(field.Value());
    };
}

void TpcEdicionDocumentosCompras::LineVatTypeFromProduct()
{
    // The qualified name picks the free function of the namespace; without it, the lookup would
    // find this method instead.
    purchases::LineVatTypeFromProduct(*Lines, *GetProductos(), Header->RegimenIVA->AsInteger());
}

// Used when the header's regime is applied to lines that already exist. A line with a product
// takes its type from the product and the regime; the rest handles lines without one.
void TpcEdicionDocumentosCompras::lineVatTypeByRegime()
{
    if (!isBlank(Lines->Producto)) {
        LineVatTypeFromProduct();
        return;
    }
    // Writing the type back over itself is not idle: it runs the VAT type rule, which reads IVA
    // and RE again under the new regime. Without it, a header moved to regime 1 would leave the
    // line with the old RE. A line with no type gets the company's default.
    if (regimeWithoutVat(Header->RegimenIVA->AsInteger()))
        Lines->TipoIVA->Clear();
    else if (!isBlank(Lines->TipoIVA))
        Lines->TipoIVA->setValue(Lines->TipoIVA->Value());
    else
        Lines->TipoIVA->setAsString(m_env.TipoIVA);
}

void TpcEdicionDocumentosCompras::RecalcLineAmount()
{
    // The rules can also run while the line is merely being shown, and then there is no record
    // open to write the amounts to.
    if (Lines->IsEditing())
        Lines->CalculateAmounts(Header);
}

// Reads the supplier's tariff for the line. In full mode it sets price, discounts, reference and
// unit; with quantityOnly it changes the line only if the tariff has several bands, so a price
// typed by hand survives a new quantity under a single-band tariff.
void TpcEdicionDocumentosCompras::ApplySupplierTariff(bool quantityOnly)
{
    if (isBlank(Lines->Producto))
        return;
    // Under this guard the price and discounts written below are not marked as typed, and a unit
    // taken from the tariff does not start the change-of-unit rule.
    const TPurchaseGuardScope applying(*this, TPurchaseGuard::AplicandoTarifa);
    TdcDocumentosComprasLin &lin = *Lines;
    // A quantity change that does not re-read the tariff keeps its minimum:
    // the tariff's minimum does not depend on the quantity asked.
    if (!quantityOnly)
        m_minimoTarifa = Currency();
    TTarifaCompra tarifa;
    Comun->FindSupplierTariff(lin.Producto->AsString(), lin.Atributo1->AsString(), lin.Atributo2->AsString(),
        lin.Atributo3->AsString(), Header->ComProveedor->AsInteger(), ValueOf(lin.Cantidad),
        ValueOf(lin.CantPorUnidadMedida), tarifa);
    // Done even when no tariff was found, so that the price and discounts of the former product or
    // supplier do not stay on the line.
    if (!quantityOnly) {
        lin.PrecioCompra->setAsCurrency(tarifa.Precio);
        lin.DtoLinea1->setAsCurrency(tarifa.Dto1);
        lin.DtoLinea2->setAsCurrency(tarifa.Dto2);
        if (!tarifa.Referencia.isEmpty())
            lin.Referencia->setAsString(tarifa.Referencia);
        if (!tarifa.CodBarras.isEmpty())
            lin.CodEAN->setAsString(tarifa.CodBarras);
    }
    // A valid, non-null key means that a tariff was found. Its minimum quantity is kept for
    // lineNotes, and a tariff without a reference gives way to the product's own.
    if (tarifa.Clave.isValid() && !tarifa.Clave.isNull() && (!quantityOnly || tarifa.VariosTramos)) {
        lin.PrecioCompra->setAsCurrency(tarifa.Precio);
        lin.DtoLinea1->setAsCurrency(tarifa.Dto1);
        lin.DtoLinea2->setAsCurrency(tarifa.Dto2);
        m_minimoTarifa = tarifa.CantMinima;
        if (!tarifa.Referencia.isEmpty())
            lin.Referencia->setAsString(tarifa.Referencia);
        else if (m_productos && !m_productos->IsEmpty())
            lin.Referencia->setValue(productField(m_productos, "Referencia")->Value());
        // During a change of unit the user's unit stays and the price is scaled to it: 2.50 with a
        // factor of 12 gives 30. Without a factor the tariff price stands as it is.
        if (Guarded(TPurchaseGuard::CambioUnidad)) {
            if (!isBlank(lin.UnidadMedida) && ValueOf(lin.CantPorUnidadMedida).raw() != 0)
                lin.PrecioCompra->setAsCurrency(MultiplyByFactor(ValueOf(lin.CantPorUnidadMedida), tarifa.Precio));
        } else if (!tarifa.UnidadMedida.isEmpty()) {
            // The change-of-unit rule is silent here, so the factor has to be written together
            // with the unit, and the price is scaled by the tariff's own factor.
            lin.UnidadMedida->setAsString(tarifa.UnidadMedida);
            lin.CantPorUnidadMedida->setAsCurrency(tarifa.CantPorUnidadMedida);
            if (tarifa.CantPorUnidadMedida.raw() != 0)
                lin.PrecioCompra->setAsCurrency(MultiplyByFactor(tarifa.CantPorUnidadMedida, tarifa.Precio));
        }
    }
    // The price and discount rules returned early under the guard, so the amount is brought up to
    // date here.
    RecalcLineAmount();
}

// ---- posting

TfwRuleNotes TpcEdicionDocumentosCompras::lineNotes()
{
    // Collects the refusals and questions for the line about to be written. It also leaves two
    // things for later: the last cost, which afterLinePost passes on, and the associated product,
    // which offerAssociatedProduct uses on the next insertion.
    TfwRuleNotes notes;
    TdcDocumentosComprasLin &lin = *Lines;
    const bool hasProduct = !isBlank(lin.Producto);
    TdcProductos *p = nullptr;
    // When the code is not found, p stays null and the checks that depend on product data are
    // skipped.
    if (hasProduct && GetProductos()->SelectByPK(lin.Producto->AsString())) {
        p = m_productos;
        m_ultimoCoste = productMoney(p, "UltimoCoste");
    }
    // lineDefaults gives a new line the header's supplier discount. On a line with neither
    // quantity nor price, such as a plain text line, it means nothing and is taken off, under the
    // guard so that nothing is recalculated.
    if (ValueOf(lin.DtoProveedor).raw() != 0 && ValueOf(lin.Cantidad).raw() == 0
        && ValueOf(lin.PrecioCompra).raw() == 0) {
        const TPurchaseGuardScope copying(*this, TPurchaseGuard::CopiandoDtoProveedor);
        lin.DtoProveedor->setAsCurrency(Currency());
    }
    // A walk over the lines reapplies header values to lines already written, so it must not stop
    // at every one with checks or questions.
    if (Guarded(TPurchaseGuard::RecorriendoLineas))
        return notes;
    // The first refusal alone, in the order the fields are checked.
    const auto refuse = [&notes](const dataset::Field *field, const QString &text, const dataset::Field *second) {
        notes.Refuse(FieldErrorText(field, text, second));
        return notes;
    };
    const QString required = QStringLiteral("No puede quedarse sin rellenar.");
    // Lines without a price may lack a VAT type and an accounting group, which leaves room for
    // lines that hold text alone.
    const bool priced = ValueOf(lin.PrecioCompra).raw() != 0;
    if (priced && !regimeWithoutVat(Header->RegimenIVA->AsInteger()) && isBlank(lin.TipoIVA))
        return refuse(lin.TipoIVA, required, lin.Producto);
    // A price with quantity 0 is a question, not a refusal, so the user can still write the line.
    if (priced && ValueOf(lin.Cantidad).raw() == 0)
        notes.Ask(lin.Cantidad->DisplayName() + QStringLiteral(": es 0"), FieldQuestionOptions());
    if (priced && isBlank(lin.GrupoContable))
        return refuse(lin.GrupoContable, required, lin.Producto);
    if (lin.LineKind() == 0 && isBlank(lin.Almacen))
        return refuse(lin.Almacen, required, lin.Producto);
    // At least one attribute must be filled, and then the exact combination must exist for the
    // product. Filling one of two dimensions passes the first test but is normally caught by the
    // second.
    if (p && lin.DimVariantes->AsInteger() > 0) {
        if (isBlank(lin.Atributo1) && isBlank(lin.Atributo2) && isBlank(lin.Atributo3))
            return refuse(lin.Producto,
                QStringLiteral("%1 es un producto con variantes. Debe rellenar algún atributo o haga clic en el botón "
                               "del campo cantidad ")
                    .arg(lin.Producto->AsString()),
                lin.Linea);
        if (!m_existeVariante)
            m_existeVariante = new TkvExisteVariante(this, m_connection, m_env.Company);
        if (!m_existeVariante->Exists(lin.Producto->AsString(), lin.Atributo1->AsString(), lin.Atributo2->AsString(),
                lin.Atributo3->AsString(), lin.DimVariantes->AsInteger()))
            return refuse(lin.Producto,
                QStringLiteral("%1 no existe con la variante: %2. Asegurese que ha rellenado todos los atributos de "
                               "este producto")
                    .arg(lin.Producto->AsString(),
                        QString(lin.Atributo1->AsString() + u' ' + lin.Atributo2->AsString() + u' '
                            + lin.Atributo3->AsString())
                            .trimmed()),
                lin.Linea);
    }
    const Currency cantidad = ValueOf(lin.Cantidad);
    // The limits are asked about only while nothing of the line has been received, and for
    // positive quantities; returns and lines already being received go through without these
    // questions.
    if (p && ValueOf(lin.TotCantRecibida).raw() == 0 && cantidad.raw() > 0) {
        const auto ask = [&](const char *format, Currency limit) {
            // FormatText fills in the field name, and the limit takes the place of %n afterwards,
            // once it has been formatted as a number.
            QString text = FormatText(QString::fromUtf8(format), QVariantList {QStringLiteral("Cantidad")});
            text.replace(QStringLiteral("%n"), FormatCurr(QStringLiteral("#,##0.00"), limit));
            text += QStringLiteral(" ¿Confirma Acción?");
            notes.Ask(text, {QStringLiteral("&No"), QStringLiteral("&Sí")});
        };
        // A maximum of 0 means no limit. With a maximum of 100, a quantity of 120 asks and 100
        // does not.
        const Currency maximo = productMoney(p, "CantPedidoMax");
        if (maximo.raw() > 0 && cantidad > maximo)
            ask("El valor máximo permitido para el campo \"%s\" es %n", maximo);
        // The tariff's minimum takes the place of the product's, it is not added to it. With 6 in
        // the tariff and 10 in the product, a quantity of 8 raises no question.
        if (m_minimoTarifa.raw() > 0) {
            if (cantidad < m_minimoTarifa)
                ask("El valor mínimo permitido para el campo \"%s\" es %n", m_minimoTarifa);
        } else {
            const Currency minimo = productMoney(p, "CantPedidoMin");
            if (cantidad < minimo)
                ask("El valor mínimo permitido para el campo \"%s\" es %n", minimo);
        }
    }
    // Only a newly inserted line leads to the offer of an associated product. Correcting an
    // existing line clears it, so the next insertion offers nothing.
    if (lin.State() == DataSetState::Insert && p) {
        m_productoAsociado = productField(p, "EnlazarCon")->AsString().trimmed();
        m_unidadesAsociado = ValueOf(lin.Unidades);
    } else {
        m_productoAsociado.clear();
    }
    return notes;
}

// Keeps the running total by difference instead of adding up all the lines. With a total of 500, a
// line that goes from 120 to 150 gives 530; a new line had 0 before, so its whole amount is added.
void TpcEdicionDocumentosCompras::afterLinePost()
{
    Variables->Edit();
    Variables->FieldByName(QStringLiteral("SumaImportes"))
        ->setAsCurrency(SumaImportes() - m_importeAnterior + ValueOf(Lines->Importe));
    Variables->Post();
    refreshTaxTotals();
    // The line's present amount is now in the total, so it becomes the one to take off at the next
    // write.
    m_importeAnterior = ValueOf(Lines->Importe);
    // Prices set by walking the lines or by a change of supplier were not typed by the user, so
    // they are not passed on.
    if (Guarded(TPurchaseGuard::RecorriendoLineas) || Guarded(TPurchaseGuard::CambioProveedor))
        return;
    if (!m_precioTecleado || isBlank(Lines->Producto))
        return;
    // Cleared before the update, so that writing the line again without touching the price does
    // not repeat it.
    m_precioTecleado = false;
    TdcDocumentosComprasLin &lin = *Lines;
    Comun->UpdateFromPurchaseLine({.Producto = lin.Producto->AsString(),
                                      .Atributo1 = lin.Atributo1->AsString(),
                                      .Atributo2 = lin.Atributo2->AsString(),
                                      .Atributo3 = lin.Atributo3->AsString(),
                                      .Proveedor = Header->ComProveedor->AsInteger(),
                                      .Cantidad = ValueOf(lin.Cantidad),
                                      .CantPorUnidadMedida = ValueOf(lin.CantPorUnidadMedida),
                                      .Fecha = Header->Fecha->AsDateTime().date(),
                                      .PrecioCompra = ValueOf(lin.PrecioCompra),
                                      .DtoLinea1 = ValueOf(lin.DtoLinea1),
                                      .DtoLinea2 = ValueOf(lin.DtoLinea2),
                                      .DtoCantidad = ValueOf(lin.DtoCantidad),
                                      .DtoProveedor = ValueOf(lin.DtoProveedor),
                                      .IPV = ValueOf(lin.IPV),
                                      .PrecioNetoDL = ValueOf(lin.PrecioNetoDL),
                                      .UltimoCoste = m_ultimoCoste,
                                      .Referencia = lin.Referencia->AsString(),
                                      .UnidadMedida = lin.UnidadMedida->AsString()},
        Ask);
}

// Carries the chosen header values over to the existing lines, editing and writing them one by
// one. It does not start inside another walk or during a change of supplier.
void TpcEdicionDocumentosCompras::ReapplyHeaderToLines(const QList<TPurchaseLineItem> &items)
{
    if (Guarded(TPurchaseGuard::RecorriendoLineas) || Guarded(TPurchaseGuard::CambioProveedor) || !Lines->Active()
        || Lines->IsEmpty())
        return;
    TfwHourglass hourglass;
    // For the whole walk this guard silences the checks and questions of lineNotes and keeps
    // afterLinePost from passing prices on.
    const TPurchaseGuardScope walking(*this, TPurchaseGuard::RecorriendoLineas);
    dataset::DataSet *ds = Lines->DataSet();
    const TControlsOff off(ds);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Going into edit fires AfterEdit, which records the line's old amount; the post below
        // needs it to correct the total by the difference.
        Lines->Edit();
        if (!isBlank(Lines->Producto))
            LoadProduct(Lines->Producto->AsString(), Lines->Almacen->AsString());
        for (TPurchaseLineItem item : items) {
            switch (item) {
            case TPurchaseLineItem::VatType:
                lineVatTypeByRegime();
                break;
            // The full mode is used, so prices and discounts typed on the line are replaced by
            // those of the supplier's tariff.
            case TPurchaseLineItem::SupplierTariff:
                if (!isBlank(Lines->Producto))
                    ApplySupplierTariff(false);
                break;
            case TPurchaseLineItem::SupplierDiscount: {
                Lines->DtoProveedor->setValue(Header->DtoProveedor->Value());
                break;
            }
            case TPurchaseLineItem::Warehouse:
                Lines->Almacen->setValue(Header->Almacen->Value());
                break;
            }
        }
        // Some of the items do not touch the amount by themselves, so it is worked out again
        // before the line is written.
        RecalcLineAmount();
        Lines->Post();
    }
    ds->First();
}

} // namespace talvo::purchases
