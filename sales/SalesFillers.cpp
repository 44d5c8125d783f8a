/*
 * Copies customer, delivery address, project and product data onto sales headers and lines, and
 * works out the VAT type and rates of a line. The header functions share fillHeaderFromCustomer
 * and fillShipTo and add what their kind of document needs. Order matters: the fiscal address is
 * stored before it is copied as delivery address, and SetLineTipoIVA goes before SetLineVATRates,
 * which reads the type it leaves. Nothing is posted here, so saving is up to the caller. Some
 * sources count only when filled and others overwrite whatever the target holds; that choice is
 * made field by field.
 */
#include "sales/SalesFillers.h"

#include <QVariantList>

#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesDocumentComponents.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

namespace {

// A text of spaces alone counts as blank, so it does not displace a value already in the header.
bool blank(const dataset::Field *f)
{
    return f->AsString().trimmed().isEmpty();
}

// Does not look at whether the source is filled: an empty source replaces what the target had. Use
// copyUnlessNull or a blank test where the old value must stay.
void copy(dataset::Field *to, const dataset::Field *from)
{
    to->setValue(from->Value());
}

// Copies each pair whose source is not null.
void copyUnlessNull(std::initializer_list<std::pair<dataset::Field *, const dataset::Field *>> pairs)
{
    for (const auto &[to, from] : pairs) {
        if (!from->IsNull())
            to->setValue(from->Value());
    }
}

// Reads the header's own Ven fields, not the customer, so they must be filled before this is
// called.
void shipToFromFiscalAddress(TdcSalesHeader &cab)
{
    copy(cab.EnvNombre, cab.VenNombre);
    copy(cab.EnvDirec1, cab.VenDirec1);
    copy(cab.EnvDirec2, cab.VenDirec2);
    copy(cab.EnvCPostal, cab.VenCPostal);
    copy(cab.EnvPoblacion, cab.VenPoblacion);
    copy(cab.EnvEstado, cab.VenEstado);
    copy(cab.EnvPais, cab.VenPais);
    copy(cab.EnvResponsable, cab.VenResponsable);
}

void deliveryDataFromCustomer(TdcSalesHeader &cab, const TdcClientes &c)
{
    copy(cab.Transportista, c.Transportista);
    copy(cab.Portes, c.Portes);
    copy(cab.Ruta, c.Ruta);
    copy(cab.HorarioReparto, c.HorarioReparto);
    copy(cab.IncotermsCodigo, c.IncotermsCodigo);
    copy(cab.IncotermsPoblacion, c.IncotermsPoblacion);
    copy(cab.IntrastatNaturaleza, c.IntrastatNaturaleza);
    copy(cab.IntrastatModoTransporte, c.IntrastatModoTransporte);
    copy(cab.IntrastatPuerto, c.IntrastatPuerto);
}

// The account the header's CtaPago names, with its mandate; none clears them.
void bankAccountFromCustomer(TdcSalesHeader &cab, const TdcClientes &c)
{
    // All six are cleared before the lookup, so that no account or mandate of a previous customer
    // stays behind when this one has none.
    dataset::Field *fields[] = {cab.NumeroCuenta, cab.Swift, cab.SEPA_TipoMandato, cab.SEPA_ReferenciaMandato,
        cab.SEPA_FechaFirmaMandato, cab.SEPA_Sufijo};
    for (dataset::Field *f : fields)
        f->Clear();
    if (blank(c.CtaPago))
        return;
    // The companion is created for a local owner and used only within this function; what the
    // header needs is copied out as values.
    QObject owner;
    auto *accounts = c.CreateCompanion<TdcClientesCtaPago>(&owner, QString());
    // An account that cannot be found is not an error: the fields simply stay cleared.
    if (!accounts->SelectByPK(QVariantList {c.Codigo->Value(), c.CtaPago->AsString()}))
        return;
    copy(cab.NumeroCuenta, accounts->NumeroCuenta);
    copy(cab.Swift, accounts->Swift);
    copy(cab.SEPA_TipoMandato, accounts->SEPA_TipoMandato);
    copy(cab.SEPA_ReferenciaMandato, accounts->SEPA_ReferenciaMandato);
    copy(cab.SEPA_FechaFirmaMandato, accounts->SEPA_FechaFirmaMandato);
    copy(cab.SEPA_Sufijo, accounts->SEPA_Sufijo);
}

} // namespace

TSalesFillSettings TSalesFillSettings::Of(const TkvRegistroEmpresa &company)
{
    // Takes the three company values the fills fall back on, so that the fill functions depend on
    // these settings and not on the whole company record.
    return {.SerieIVAExento = company.SerieIVAExento,
        .TipoIRPF = company.TipoIRPF,
        .RecargoEnergetico = company.RecargoEnergetico};
}

namespace {

// What every sales header takes from its customer.
void fillHeaderFromCustomer(TdcSalesHeader &cab, TdcClientes &c, const TSalesFillSettings &settings)
{
    copy(cab.VenNombre, c.Nombre);
    copy(cab.VenDirec1, c.DirFiscal1);
    copy(cab.VenDirec2, c.DirFiscal2);
    copy(cab.VenCPostal, c.CPostal);
    copy(cab.VenPoblacion, c.Poblacion);
    copy(cab.VenEstado, c.Estado);
    copy(cab.VenPais, c.Pais);
    copy(cab.VenResponsable, c.Responsable);
    copy(cab.VenTelefono, c.Telefono1);
    shipToFromFiscalAddress(cab);
    deliveryDataFromCustomer(cab, c);

    // Only the code of the delivery address is stored here. The Env fields keep the fiscal address
    // copied above until fillShipTo writes the data of the address itself.
    copy(cab.EnvCodigo, c.DirEnvio);
    copy(cab.Zona, c.Zona);
    copy(cab.Vendedor, c.Vendedor);
    copy(cab.Tarifa, c.Tarifa);
    copy(cab.DtoCliente, c.Dto);
    copy(cab.Moneda, c.Moneda);
    // A customer without an accounting group leaves the header's group in place.
    if (!blank(c.GrupoContable))
        copy(cab.GrupoContable, c.GrupoContable);

    // A SerieIVAExento of 0 means that no series is exempt. In the exempt series the customer's
    // own regime is ignored and 2 is stored, for which SetLineTipoIVA clears the VAT type, so the
    // line rates become 0.
    const bool exemptSeries = settings.SerieIVAExento != 0 && cab.Serie->AsInteger() == settings.SerieIVAExento;
    if (exemptSeries)
        cab.RegimenIVA->setAsInteger(2);
    else
        copy(cab.RegimenIVA, c.RegimenIVA);
    if (blank(c.TipoIRPF))
        cab.TipoIRPF->setAsString(settings.TipoIRPF);
    else
        copy(cab.TipoIRPF, c.TipoIRPF);

    copy(cab.FormaPago, c.FormaPago);
    copy(cab.CtaPago, c.CtaPago);
    copy(cab.TipoCarnetManipulador, c.TipoCarnetManipulador);
    copy(cab.NoCarnetManipulador, c.NoCarnetManipulador);
    copy(cab.PermiteDtoCant, c.PermiteDtoCant);
    // Only an explicit 0 changes the commission mode; a null leaves the header as it is.
    if (!c.PermiteComision->IsNull() && c.PermiteComision->AsInteger() == 0)
        cab.ModalidadComision->setAsInteger(2);
    copy(cab.CentralCompras, c.CentralCompras);

    copyUnlessNull({{cab.LibreClave1, c.LibreClave1}, {cab.LibreClave2, c.LibreClave2},
        {cab.LibreTexto1, c.LibreTexto1}, {cab.LibreTexto2, c.LibreTexto2}, {cab.LibreFecha1, c.LibreFecha1},
        {cab.LibreEntero1, c.LibreEntero1}, {cab.LibreNumerico1, c.LibreNumerico1}});

    copy(cab.NIF, c.NIF);
    copy(cab.TipoNIF, c.TipoNIF);
    copy(cab.TipoFra, c.TipoFra);
    copy(cab.AgrupaAlbaranes, c.AgruparAlbaranes);

    // The customer's series is taken only while the header is being inserted, so an existing
    // document keeps its series and number. A null or 0 means the customer has none.
    if (cab.State() == dataset::DataSetState::Insert && !c.Serie->IsNull() && c.Serie->AsInteger() != 0) {
        // The number goes first: a numbered header refuses another series.
        cab.Numero->Clear();
        cab.Serie->setAsInteger(c.Serie->AsInteger());
    }

    // Without another customer to invoice, null or 0, the document is invoiced to its own
    // customer.
    const int facturarA = c.FacturarA->IsNull() ? 0 : c.FacturarA->AsInteger();
    if (facturarA != 0)
        cab.FraCliente->setAsInteger(facturarA);
    else
        copy(cab.FraCliente, cab.VenCliente);

    // Null and 0 differ here: null takes the company's rate, while 0 is a rate of its own and
    // leaves the customer without surcharge.
    if (c.RecargoEnergetico->IsNull())
        cab.RecargoEnergetico->setAsFloat(settings.RecargoEnergetico);
    else
        copy(cab.RecargoEnergetico, c.RecargoEnergetico);
    copy(cab.AplicarIPV, c.AplicarIPV);
}

void fillShipTo(TdcSalesHeader &cab, TdcClientes &c, TdcClientesDirEnvio &d)
{
    // Without a code the goods go to the fiscal address, and d is not read. The customer is
    // selected again from the header, since c may stand on another row; an unknown customer
    // raises. With a code, the caller must have d on that address already.
    if (blank(cab.EnvCodigo)) {
        shipToFromFiscalAddress(cab);
        c.SelectByPKOrRaise(cab.VenCliente->Value());
        deliveryDataFromCustomer(cab, c);
        copy(cab.VenTelefono, c.Telefono1);
        return;
    }
    copy(cab.EnvNombre, d.Nombre);
    copy(cab.EnvDirec1, d.Direccion1);
    copy(cab.EnvDirec2, d.Direccion2);
    copy(cab.EnvCPostal, d.CPostal);
    copy(cab.EnvPoblacion, d.Poblacion);
    copy(cab.EnvEstado, d.Estado);
    copy(cab.EnvPais, d.Pais);
    copy(cab.EnvResponsable, d.Responsable);
    // These refine what came from the customer, so a blank in the address keeps the header's
    // value, unlike the address lines above, which are replaced as a block.
    const std::pair<dataset::Field *, const dataset::Field *> whenSet[] = {{cab.Transportista, d.Transportista},
        {cab.Portes, d.Portes}, {cab.Ruta, d.Ruta}, {cab.HorarioReparto, d.HorarioReparto},
        {cab.VenTelefono, d.Telefono1}, {cab.IntrastatNaturaleza, d.IntrastatNaturaleza},
        {cab.IntrastatModoTransporte, d.IntrastatModoTransporte}, {cab.IntrastatPuerto, d.IntrastatPuerto}};
    for (const auto &[to, from] : whenSet) {
        if (!blank(from))
            copy(to, from);
    }
    // Code and town travel together: the town is copied even when blank, so the customer's town is
    // not left beside another code.
    if (!blank(d.IncotermsCodigo)) {
        copy(cab.IncotermsCodigo, d.IncotermsCodigo);
        copy(cab.IncotermsPoblacion, d.IncotermsPoblacion);
    }
}

} // namespace

void FillDeliveryNoteFromCustomer(TdcSalesHeader &cab, TdcClientes &c, const TSalesFillSettings &settings)
{
    fillHeaderFromCustomer(cab, c, settings);
    bankAccountFromCustomer(cab, c);
}

// Unlike the delivery note, this leaves the bank account and mandate fields alone and adds the
// destination warehouse.
void FillSalesDocumentFromCustomer(TdcDocumentosVentasCab &cab, TdcClientes &c, const TSalesFillSettings &settings)
{
    fillHeaderFromCustomer(cab, c, settings);
    copy(cab.AlmacenDestinoTPV, c.AlmacenTPV);
}

void FillDeliveryNoteShipTo(TdcSalesHeader &cab, TdcClientes &c, TdcClientesDirEnvio &d)
{
    fillShipTo(cab, c, d);
}

void FillSalesDocumentShipTo(TdcDocumentosVentasCab &cab, TdcClientes &c, TdcClientesDirEnvio &d)
{
    fillShipTo(cab, c, d);
}

void FillSalesDocumentFromProject(TdcProyectosVentas *p, TdcSalesHeader *cab)
{
    // Without a project or a header there is nothing to do. A header in Browse is put into edit
    // and left so, for the caller to post.
    if (!p || !cab)
        return;
    if (cab->State() == dataset::DataSetState::Browse)
        cab->Edit();
    const std::pair<dataset::Field *, const dataset::Field *> whenSet[]
        = {{cab->Almacen, p->Almacen}, {cab->SuReferencia, p->ReferenciaCliente}, {cab->FormaPago, p->FormaPago}};
    for (const auto &[to, from] : whenSet) {
        if (!blank(from))
            copy(to, from);
    }
    // The first address line decides whether the project has an address of its own. If so, the
    // whole block is replaced, blanks included, and EnvCodigo is cleared so that the header does
    // not name one address and hold another.
    if (!blank(p->Direccion1)) {
        cab->EnvCodigo->Clear();
        copy(cab->EnvNombre, p->Nombre);
        copy(cab->EnvDirec1, p->Direccion1);
        copy(cab->EnvDirec2, p->Direccion2);
        copy(cab->EnvCPostal, p->CPostal);
        copy(cab->EnvPoblacion, p->Poblacion);
        copy(cab->EnvEstado, p->Comunidad);
        copy(cab->EnvPais, p->Pais);
        const std::pair<dataset::Field *, const dataset::Field *> deliveryWhenSet[]
            = {{cab->EnvResponsable, p->Responsable}, {cab->Ruta, p->Ruta}, {cab->Transportista, p->Transportista},
                {cab->Portes, p->Portes}};
        for (const auto &[to, from] : deliveryWhenSet) {
            if (!blank(from))
                copy(to, from);
        }
    }
    // Copied without a blank test, unlike the values above: the project's regime replaces the one
    // taken from the customer.
    copy(cab->RegimenIVA, p->RegimenIVA);
}

void TdcProyectosVentas::DefineFields()
{
    TdcProyectos::DefineFields();
    // Pairs each member with its column, so a new text field needs a row here or its pointer is
    // never assigned. RegimenIVA is apart because it is a number.
    const std::pair<TfwStringField **, const char *> texts[]
        = {{&Direccion1, "Direccion1"}, {&Direccion2, "Direccion2"}, {&Poblacion, "Poblacion"}, {&CPostal, "CPostal"},
            {&Comunidad, "Comunidad"}, {&Pais, "Pais"}, {&Responsable, "Responsable"}, {&FormaPago, "FormaPago"},
            {&Almacen, "Almacen"}, {&Transportista, "Transportista"}, {&Portes, "Portes"}, {&Ruta, "Ruta"},
            {&ReferenciaCliente, "ReferenciaCliente"}};
    for (const auto &[field, name] : texts)
        *field = AddStringField(QString::fromLatin1(name));
    RegimenIVA = AddSmallintField(QStringLiteral("RegimenIVA"));
}

void FillDeliveryNoteLineFromProduct(TdcSalesLine &lin, TdcProductos &p)
{
    copy(lin.Descripcion, p.Nombre);
    copy(lin.CodEAN, p.CodBarras);
    // A product without variants gives its own attributes. With variants, just the number of
    // dimensions is copied, and the attributes are left for the variant chosen on the line.
    if (p.DimVariantes->IsNull() || p.DimVariantes->AsInteger() < 1) {
        copy(lin.Atributo1, p.Atributo1);
        copy(lin.Atributo2, p.Atributo2);
        copy(lin.Atributo3, p.Atributo3);
        copy(lin.Atributo4, p.Atributo4);
    } else {
        copy(lin.DimVariantes, p.DimVariantes);
    }
    copyUnlessNull({{lin.LibreClave1, p.LibreClave1}, {lin.LibreClave2, p.LibreClave2},
        {lin.LibreTexto1, p.LibreTexto1}, {lin.LibreFecha1, p.LibreFecha1}, {lin.LibreEntero1, p.LibreEntero1},
        {lin.LibreNumerico1, p.LibreNumerico1}});
    // The sales unit is preferred and the base unit fills in when it is blank. On a line with the
    // editor's rules installed, this write and the next start them unless AplicandoProducto is
    // held.
    copy(lin.UnidadMedida, blank(p.UnidadMedidaVenta) ? p.UnidadMedidaBase : p.UnidadMedidaVenta);
    copy(lin.CantPorEnvase, p.CantPorEnvase);
    copy(lin.GrupoContable, p.GrupoContable);
    copy(lin.ImporteSuplidos, p.Suplidos);
    copy(lin.IntrastatCodigoNC, p.IntraestatCodigoNC);
    copy(lin.IntrastatPaisOrigen, p.IntrastatPaisOrigen);
    copy(lin.Fitosanitario, p.Fitosanitario);
    copy(lin.FacturacionPor, p.FacturacionPor);
}

// A null regime counts as 0. Regimes 0 and 1 take the product's type and differ later, in the
// surcharge. Regime 3 prefers the special type and falls back to the normal one; another regime
// leaves the line without a type, hence with no VAT.
void SetLineTipoIVA(const TdcSalesHeader &cab, TdcSalesLine &lin, const TdcProductos &p)
{
    switch (cab.RegimenIVA->IsNull() ? 0 : cab.RegimenIVA->AsInteger()) {
    case 0:
    case 1:
        copy(lin.TipoIVA, p.TipoIVA);
        break;
    case 3:
        copy(lin.TipoIVA, blank(p.TipoIVAEspecial) ? p.TipoIVA : p.TipoIVAEspecial);
        break;
    default:
        lin.TipoIVA->Clear();
        break;
    }
}

namespace {

// Reads the current row, so the caller must have selected the type first.
TSalesVatTypes::Rates ratesOfRow(const TdcTiposIVA &tiposIVA)
{
    const dataset::DataSet *row = tiposIVA.DataSet();
    return {
        row->FieldByName(QStringLiteral("IVA"))->AsCurrency(), row->FieldByName(QStringLiteral("RE"))->AsCurrency()};
}

// IVA and RE of the line's VAT type, `rates` reading it; both 0 without one.
template<class Read> void setLineRates(const TdcSalesHeader &cab, TdcSalesLine &lin, Read rates)
{
    // Both rates are zeroed first, so a line without a type, or one whose lookup raises, does not
    // keep old rates. For a type with IVA 21 and RE 5.2, regime 1 stores both, and regime 0 stores
    // 21 and leaves RE at 0.
    lin.IVA->setAsCurrency(Currency());
    lin.RE->setAsCurrency(Currency());
    const QString type = lin.TipoIVA->AsString().trimmed();
    if (type.isEmpty())
        return;
    const TSalesVatTypes::Rates read = rates(type);
    lin.IVA->setAsCurrency(read.IVA);
    const bool withSurcharge = !cab.RegimenIVA->IsNull() && cab.RegimenIVA->AsInteger() == 1;
    if (withSurcharge)
        lin.RE->setAsCurrency(read.RE);
}

} // namespace

// Selects the type on every call and so moves the row of tiposIVA. The overload with
// TSalesVatTypes suits many lines better, as it reads each type once.
void SetLineVATRates(const TdcSalesHeader &cab, TdcSalesLine &lin, TdcTiposIVA &tiposIVA)
{
    setLineRates(cab, lin, [&tiposIVA](const QString &type) {
        tiposIVA.SelectByPKOrRaise(type);
        return ratesOfRow(tiposIVA);
    });
}

void SetLineVATRates(const TdcSalesHeader &cab, TdcSalesLine &lin, TSalesVatTypes &types)
{
    setLineRates(cab, lin, [&types](const QString &type) { return types.Of(type); });
}

TSalesVatTypes::TSalesVatTypes(std::function<TdcTiposIVA &()> component)
    : m_component(std::move(component))
{
}

// Looks up a type once and answers from m_rates afterwards, so a rate changed meanwhile is not
// seen by this object. An unknown type raises and nothing is stored for it. The result refers to
// the stored entry; setLineRates works on a copy.
const TSalesVatTypes::Rates &TSalesVatTypes::Of(const QString &type, int company)
{
    // The line break keeps company and type apart: without it, company 1 with type 21 and company
    // 12 with type 1 would share the key 121.
    const QString key = QString::number(company) + QLatin1Char('\n') + type;
    if (const auto known = m_rates.constFind(key); known != m_rates.cend())
        return *known;
    // The component is asked for only when a type is not yet known, so it need not exist before
    // the first lookup.
    TdcTiposIVA &tiposIVA = m_component();
    // A negative company means none was given, and the plain selection is used. The company also
    // plays no part in the selection when the types are not kept per company.
    if (company < 0)
        tiposIVA.SelectByPKOrRaise(type);
    else if (tiposIVA.PerCompany())
        tiposIVA.SelectByPKInCompanyOrRaise(company, type);
    else
        tiposIVA.SelectByPKOrRaise(type);
    return *m_rates.insert(key, ratesOfRow(tiposIVA));
}

} // namespace talvo::sales
