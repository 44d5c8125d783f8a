/*
 * Turns SII request structures into XML and the agency's answer XML back into structures. A Write
 * method goes through Out to the caller's stream writer, with shared helpers for header, period,
 * invoice identity and breakdowns; elements appear in the order of the calls, so reordering calls
 * changes the message. Reading starts with ReadElement, which builds a tree of TXmlElement; a Read
 * method checks the root and then picks children by namespace and name. Missing elements leave a
 * field unset or at a default, while an enumeration or number text that cannot be converted raises
 * a MessageError.
 */
#include "taxlib/sii/SIIBinding.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/core/MessageError.h"

namespace talvo::sii {

// ---- Answer elements --------------------------------------------------------

const TXmlElement *TXmlElement::Child(const QString &childNs, const char *childName) const
{
    // Looks at direct children only and takes the first match; deeper elements need one call per
    // level. The result points into this element's vector, so it holds only while the tree is
    // alive and its children are not changed.
    for (const TXmlElement &c : children)
        if (c.ns == childNs && c.name == QLatin1String(childName))
            return &c;
    return nullptr;
}

// Keeps document order and gives an empty vector when nothing matches. The pointers last as long
// as those from Child.
std::vector<const TXmlElement *> TXmlElement::Children(const QString &childNs, const char *childName) const
{
    std::vector<const TXmlElement *> result;
    for (const TXmlElement &c : children)
        if (c.ns == childNs && c.name == QLatin1String(childName))
            result.push_back(&c);
    return result;
}

// The reader must stand on the element's start tag, and on return it stands on the matching end
// tag. That lets the loop go on with the next sibling after a recursive call: for a parent with
// two children, each call consumes one child up to its own end tag.
TXmlElement ReadElement(QXmlStreamReader &reader)
{
    TXmlElement e;
    e.ns = reader.namespaceUri().toString();
    e.name = reader.name().toString();
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            e.children.push_back(ReadElement(reader));
            break;
        case QXmlStreamReader::Characters:
            // Character data can arrive in several pieces, so it is appended. White space between
            // child elements is gathered too, so the text of an element with children may be
            // nothing but layout.
            e.text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            return e;
        default:
            break;
        }
    }
    // Reached when the reader stops before the end tag; atEnd() is also true after a parse error.
    // The element then holds what was read so far, and the error stays on the reader for the
    // caller to test.
    return e;
}

namespace {

// Short name for the namespace in which the shared inner elements are written and read.
const QString &I()
{
    return NsInformacion;
}

// ---- Writing ----------------------------------------------------------------

class Out {
public:
    // Keeps a reference, so the stream writer must outlive this object. Each Start needs its own
    // End: the writer closes whichever element was opened last, and no name is checked.
    explicit Out(QXmlStreamWriter &writer)
        : w(writer)
    {
    }
    void Start(const QString &ns, const char *name) { w.writeStartElement(ns, QLatin1String(name)); }
    void End() { w.writeEndElement(); }
    void Text(const QString &ns, const char *name, const QString &value)
    {
        w.writeTextElement(ns, QLatin1String(name), value);
    }
    // An absent value writes no element, while a present but empty text still writes an empty one.
    void Text(const QString &ns, const char *name, const std::optional<QString> &value)
    {
        if (value)
            Text(ns, name, *value);
    }
    template<class E> void Enum(const QString &ns, const char *name, E value) { Text(ns, name, SchemaValue(value)); }
    // Being the more specialised template, this overload is chosen for an optional value, so
    // callers write required and optional enumerations alike. SchemaValue is applied in the plain
    // overload.
    template<class E> void Enum(const QString &ns, const char *name, const std::optional<E> &value)
    {
        if (value)
            Enum(ns, name, *value);
    }
    // The root element declares the namespaces its tree uses.
    void Root(const QString &ns, const char *prefix, const char *name)
    {
        // The namespaces are declared before the start tag so that both prefixes land on the root
        // and serve the whole tree. Otherwise the writer would make up a prefix for a namespace it
        // has not seen declared.
        w.writeNamespace(I(), QStringLiteral("sii"));
        w.writeNamespace(ns, QLatin1String(prefix));
        Start(ns, name);
    }

private:
    QXmlStreamWriter &w;
};

// Only the wrapper takes the caller's namespace and name; the content is in the information
// namespace. CodigoPais is left out when it has no value.
void WriteIDOtro(Out &o, const QString &ns, const char *name, const IDOtroType &v)
{
    o.Start(ns, name);
    o.Enum(I(), "CodigoPais", v.CodigoPais);
    o.Enum(I(), "IDType", v.IDType);
    o.Text(I(), "ID", v.ID);
    o.End();
}

// NIF or IDOtro, the schema's choice.
void WriteNIFOrIDOtro(Out &o, const std::optional<QString> &nif, const std::optional<IDOtroType> &otro)
{
    // When both are filled the NIF wins and the other identity is dropped. When neither is,
    // nothing is written and the parent keeps just its other content.
    if (nif)
        o.Text(I(), "NIF", *nif);
    else if (otro)
        WriteIDOtro(o, I(), "IDOtro", *otro);
}

// IDEmisorFactura is opened whatever the issuer holds, so an issuer without name and identity
// gives an empty element. The caller's ns reaches the outer element alone.
void WriteIDFactura(Out &o, const QString &ns, const char *name, const IDFacturaType &v)
{
    o.Start(ns, name);
    o.Start(I(), "IDEmisorFactura");
    o.Text(I(), "NombreRazon", v.IDEmisorFactura.NombreRazon);
    WriteNIFOrIDOtro(o, v.IDEmisorFactura.NIF, v.IDEmisorFactura.IDOtro);
    o.End();
    o.Text(I(), "NumSerieFacturaEmisor", v.NumSerieFacturaEmisor);
    o.Text(I(), "NumSerieFacturaEmisorResumenFin", v.NumSerieFacturaEmisorResumenFin);
    o.Text(I(), "FechaExpedicionFacturaEmisor", v.FechaExpedicionFacturaEmisor);
    o.End();
}

void WritePeriodo(Out &o, const PeriodoLiquidacionType &v)
{
    o.Start(I(), "PeriodoLiquidacion");
    o.Text(I(), "Ejercicio", v.Ejercicio);
    o.Enum(I(), "Periodo", v.Periodo);
    o.End();
}

// The sends of invoices and of cash collections pass true. Withdrawals, queries and the payment
// and collection sends pass false, and the TipoComunicacion held in the structure is then ignored.
void WriteCabecera(Out &o, const CabeceraType &v, bool withTipoComunicacion)
{
    o.Start(I(), "Cabecera");
    o.Enum(I(), "IDVersionSii", v.IDVersionSii);
    o.Start(I(), "Titular");
    o.Text(I(), "NombreRazon", v.Titular.NombreRazon);
    o.Text(I(), "NIF", v.Titular.NIF);
    o.End();
    if (withTipoComunicacion)
        o.Enum(I(), "TipoComunicacion", v.TipoComunicacion);
    o.End();
}

// The ns argument applies to the outer element: a partner inside an invoice passes the information
// namespace, one standing directly in a cash record passes the book's.
void WritePersona(Out &o, const QString &ns, const char *name, const PersonaFisicaJuridicaType &v)
{
    o.Start(ns, name);
    o.Text(I(), "NombreRazon", v.NombreRazon);
    WriteNIFOrIDOtro(o, v.NIF, v.IDOtro);
    o.End();
}

// One structure serves both invoice books. Quotas left unset write nothing, so the code that fills
// the line decides whether it carries CuotaRepercutida or CuotaSoportada.
void WriteDetalleIVA(Out &o, const DetalleIVA &d)
{
    o.Start(I(), "DetalleIVA");
    o.Text(I(), "TipoImpositivo", d.TipoImpositivo);
    o.Text(I(), "BaseImponible", d.BaseImponible);
    o.Text(I(), "CuotaRepercutida", d.CuotaRepercutida);
    o.Text(I(), "CuotaSoportada", d.CuotaSoportada);
    o.Text(I(), "TipoRecargoEquivalencia", d.TipoRecargoEquivalencia);
    o.Text(I(), "CuotaRecargoEquivalencia", d.CuotaRecargoEquivalencia);
    o.End();
}

// Wraps the lines in DesgloseIVA or InversionSujetoPasivo, as `name` says. The wrapper is written
// even for an empty list, so a caller that wants no block must skip the call.
void WriteDesgloseIVA(Out &o, const char *name, const std::vector<DetalleIVA> &items)
{
    o.Start(I(), name);
    for (const DetalleIVA &d : items)
        WriteDetalleIVA(o, d);
    o.End();
}

// Exenta and NoExenta are tested separately, not as a choice: an exempt base of 100 beside a taxed
// base of 200 writes both blocks, Exenta first. Without Sujeta just the empty outer element is
// written.
void WriteTipoSinDesglose(Out &o, const QString &ns, const char *name, const TipoSinDesgloseType &v)
{
    o.Start(ns, name);
    if (v.Sujeta) {
        o.Start(I(), "Sujeta");
        if (v.Sujeta->Exenta) {
            o.Start(I(), "Exenta");
            for (const DetalleExentaType &d : *v.Sujeta->Exenta) {
                o.Start(I(), "DetalleExenta");
                o.Enum(I(), "CausaExencion", d.CausaExencion);
                o.Text(I(), "BaseImponible", d.BaseImponible);
                o.End();
            }
            o.End();
        }
        if (v.Sujeta->NoExenta) {
            o.Start(I(), "NoExenta");
            o.Enum(I(), "TipoNoExenta", v.Sujeta->NoExenta->TipoNoExenta);
            WriteDesgloseIVA(o, "DesgloseIVA", v.Sujeta->NoExenta->DesgloseIVA);
            o.End();
        }
        o.End();
    }
    o.End();
}

// The sequence of FacturaType; `ns` is the namespace of the schema that
// declares the invoice type.
void WriteFacturaComun(Out &o, const QString &ns, const FacturaType &f)
{
    o.Enum(ns, "TipoFactura", f.TipoFactura);
    o.Enum(ns, "TipoRectificativa", f.TipoRectificativa);
    // The block itself is in ns but its two amounts are in the information namespace.
    // ReadFacturaComun follows the same split, and there it matters, because its ns is that of the
    // answer.
    if (f.ImporteRectificacion) {
        o.Start(ns, "ImporteRectificacion");
        o.Text(I(), "BaseRectificada", f.ImporteRectificacion->BaseRectificada);
        o.Text(I(), "CuotaRectificada", f.ImporteRectificacion->CuotaRectificada);
        o.End();
    }
    o.Text(ns, "FechaOperacion", f.FechaOperacion);
    o.Enum(ns, "ClaveRegimenEspecialOTrascendencia", f.ClaveRegimenEspecialOTrascendencia);
    o.Text(ns, "ImporteTotal", f.ImporteTotal);
    o.Text(ns, "DescripcionOperacion", f.DescripcionOperacion);
    o.Text(ns, "RefExterna", f.RefExterna);
}

// The wrapper is in ns, the content in the information namespace, which is why WriteFacturaComun
// gets I() and not ns.
void WriteFacturaExpedida(Out &o, const QString &ns, const char *name, const FacturaExpedidaType &f)
{
    o.Start(ns, name);
    WriteFacturaComun(o, I(), f);
    if (f.Contraparte)
        WritePersona(o, I(), "Contraparte", *f.Contraparte);
    o.Start(I(), "TipoDesglose");
    // The two breakdowns exclude each other and DesgloseFactura is tried first, so a breakdown by
    // operation is ignored when both are set. TipoDesglose is written in either case, empty if
    // neither is set.
    if (f.TipoDesglose.DesgloseFactura) {
        WriteTipoSinDesglose(o, I(), "DesgloseFactura", *f.TipoDesglose.DesgloseFactura);
    } else if (const auto &op = f.TipoDesglose.DesgloseTipoOperacion) {
        o.Start(I(), "DesgloseTipoOperacion");
        if (op->PrestacionServicios)
            WriteTipoSinDesglose(o, I(), "PrestacionServicios", *op->PrestacionServicios);
        if (op->Entrega)
            WriteTipoSinDesglose(o, I(), "Entrega", *op->Entrega);
        o.End();
    }
    o.End();
    o.End();
}

// The order differs from that of an issued invoice: here the breakdown goes before Contraparte.
// The partner is not optional and is written even when its fields are empty, whereas each of the
// two breakdown blocks appears only when set.
void WriteFacturaRecibida(Out &o, const QString &ns, const char *name, const FacturaRecibidaType &f)
{
    o.Start(ns, name);
    WriteFacturaComun(o, I(), f);
    o.Start(I(), "DesgloseFactura");
    if (f.DesgloseFactura.InversionSujetoPasivo)
        WriteDesgloseIVA(o, "InversionSujetoPasivo", *f.DesgloseFactura.InversionSujetoPasivo);
    if (f.DesgloseFactura.DesgloseIVA)
        WriteDesgloseIVA(o, "DesgloseIVA", *f.DesgloseFactura.DesgloseIVA);
    o.End();
    WritePersona(o, I(), "Contraparte", f.Contraparte);
    o.Text(I(), "FechaRegContable", f.FechaRegContable);
    o.Text(I(), "CuotaDeducible", f.CuotaDeducible);
    o.End();
}

// A send of an invoice book: each record its period, its invoice and the
// book's invoice element.
template<class Registro, class Factura>
void WriteSuministro(Out &o, const char *rootName, const char *itemName, const CabeceraType &cabecera,
    const std::vector<Registro> &items, const char *facturaName, Factura Registro::*factura,
    void (*writeFactura)(Out &, const QString &, const char *, const Factura &))
{
    // The member pointer picks the invoice out of the record and writeFactura writes it, so one
    // loop serves both books: for the issued book r.*factura is r.FacturaExpedida, written by
    // WriteFacturaExpedida. Both arguments must agree on the Factura type or the call does not
    // compile. An empty list gives a root holding just the header.
    o.Root(NsLR, "siiLR", rootName);
    WriteCabecera(o, cabecera, true);
    for (const Registro &r : items) {
        o.Start(NsLR, itemName);
        WritePeriodo(o, r.PeriodoLiquidacion);
        WriteIDFactura(o, NsLR, "IDFactura", r.IDFactura);
        writeFactura(o, NsLR, facturaName, r.*factura);
        o.End();
    }
    o.End();
}

// A withdrawal names the invoice by period and IDFactura and carries none of its amounts. The
// record type is the same for both books; the element names tell them apart.
void WriteBaja(Out &o, const char *rootName, const char *itemName, const CabeceraType &cabecera,
    const std::vector<LRBajaType> &items)
{
    o.Root(NsLR, "siiLR", rootName);
    WriteCabecera(o, cabecera, false);
    for (const LRBajaType &r : items) {
        o.Start(NsLR, itemName);
        WritePeriodo(o, r.PeriodoLiquidacion);
        WriteIDFactura(o, NsLR, "IDFactura", r.IDFactura);
        o.Text(NsLR, "RefExterna", r.RefExterna);
        o.End();
    }
    o.End();
}

// The period is written in every case. ClavePaginacion is a whole invoice identity here and goes
// in only when set, so a query from the beginning leaves it unset.
void WriteConsulta(Out &o, const char *rootName, const CabeceraType &cabecera, const FiltroConsultaType &filtro)
{
    o.Root(NsConsulta, "siiLRC", rootName);
    WriteCabecera(o, cabecera, false);
    o.Start(NsConsulta, "FiltroConsulta");
    WritePeriodo(o, filtro.PeriodoLiquidacion);
    if (filtro.ClavePaginacion)
        WriteIDFactura(o, NsConsulta, "ClavePaginacion", *filtro.ClavePaginacion);
    o.End();
    o.End();
}

// Serves both the send and the withdrawal of cash collections. The send passes true for both flags
// and the withdrawal false for both, so a withdrawal writes no ImporteTotal even if the record
// holds one.
void WriteMetalico(Out &o, const char *rootName, const char *itemName, const CabeceraType &cabecera,
    bool withTipoComunicacion, const std::vector<LRCobrosMetalicoType> &items, bool withImporte)
{
    o.Root(NsLR, "siiLR", rootName);
    WriteCabecera(o, cabecera, withTipoComunicacion);
    for (const LRCobrosMetalicoType &r : items) {
        o.Start(NsLR, itemName);
        WritePeriodo(o, r.PeriodoLiquidacion);
        WritePersona(o, NsLR, "Contraparte", r.Contraparte);
        if (withImporte)
            o.Text(NsLR, "ImporteTotal", r.ImporteTotal);
        o.End();
    }
    o.End();
}

// Pagos/Pago and Cobros/Cobro: the list in the book's namespace, each item in
// the namespace of SuministroInformacion.xsd that declares it.
void WritePagosCobros(Out &o, const char *rootName, const char *itemName, const char *listName, const char *entryName,
    const CabeceraType &cabecera, const std::vector<LRPagosCobrosType> &items)
{
    // These records carry no period: the invoice identity comes first and its movements follow. An
    // invoice with two payments gives one record with one list of two entries, and a record
    // without Items still writes the empty list element.
    o.Root(NsLR, "siiLR", rootName);
    WriteCabecera(o, cabecera, false);
    for (const LRPagosCobrosType &r : items) {
        o.Start(NsLR, itemName);
        WriteIDFactura(o, NsLR, "IDFactura", r.IDFactura);
        o.Start(NsLR, listName);
        for (const DatosPagoCobroType &d : r.Items) {
            o.Start(I(), entryName);
            o.Text(I(), "Fecha", d.Fecha);
            o.Text(I(), "Importe", d.Importe);
            o.Enum(I(), "Medio", d.Medio);
            o.Text(I(), "Cuenta_O_Medio", d.Cuenta_O_Medio);
            o.End();
        }
        o.End();
        o.End();
    }
    o.End();
}

// The filter names a single invoice instead of a period. The paging key is plain text here rather
// than an invoice identity, so it goes through Text and not through WriteIDFactura.
void WriteConsultaPagosCobros(
    Out &o, const char *rootName, const char *filterName, const CabeceraType &cabecera, const FiltroPagosCobrosType &f)
{
    o.Root(NsConsulta, "siiLRC", rootName);
    WriteCabecera(o, cabecera, false);
    o.Start(NsConsulta, filterName);
    WriteIDFactura(o, NsConsulta, "IDFactura", f.IDFactura);
    o.Text(NsConsulta, "ClavePaginacion", f.ClavePaginacion);
    o.End();
    o.End();
}

// ---- Reading ----------------------------------------------------------------

QString TextOf(const TXmlElement *parent, const QString &ns, const char *name)
{
    // A null parent counts as a missing element, so callers can pass on the result of Child
    // unchecked. The null text returned compares equal to an empty one; OptText is the one to use
    // where absent and empty must differ.
    const TXmlElement *e = parent ? parent->Child(ns, name) : nullptr;
    return e ? e->text : QString();
}

std::optional<QString> OptText(const TXmlElement *parent, const QString &ns, const char *name)
{
    const TXmlElement *e = parent ? parent->Child(ns, name) : nullptr;
    if (!e)
        return std::nullopt;
    return e->text;
}

// Absence gives nullopt, but a text that FromSchemaValue does not know raises an error that names
// the element. This keeps an unknown state from being taken for a known one.
template<class E> std::optional<E> OptEnum(const TXmlElement *parent, const QString &ns, const char *name)
{
    const TXmlElement *e = parent ? parent->Child(ns, name) : nullptr;
    if (!e)
        return std::nullopt;
    const std::optional<E> value = FromSchemaValue<E>(e->text);
    if (!value)
        throw MessageError(QStringLiteral("Valor no previsto en la respuesta: ") + QLatin1String(name)
            + QStringLiteral("=") + e->text);
    return value;
}

// A required enumeration: absent, it keeps its first member.
template<class E> E Enum(const TXmlElement *parent, const QString &ns, const char *name)
{
    // Absence alone is forgiven; an unknown text still throws in OptEnum. The caller cannot tell a
    // missing element from one that holds the first member.
    return OptEnum<E>(parent, ns, name).value_or(E {});
}

// White space around the number is cut before the conversion, so " 1105 " gives 1105. An empty
// element, letters or a number beyond 64 bits leave ok false and raise the error, which quotes the
// text untrimmed.
std::optional<qint64> OptInt64(const TXmlElement *parent, const QString &ns, const char *name)
{
    const std::optional<QString> text = OptText(parent, ns, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->trimmed().toLongLong(&ok);
    if (!ok)
        throw MessageError(
            QStringLiteral("Valor no previsto en la respuesta: ") + QLatin1String(name) + QStringLiteral("=") + *text);
    return value;
}

// Takes the parent and looks up IDOtro itself, unlike ReadPersona and ReadIDFactura, which are
// given their own element.
std::optional<IDOtroType> ReadIDOtro(const TXmlElement *parent)
{
    const TXmlElement *e = parent ? parent->Child(I(), "IDOtro") : nullptr;
    if (!e)
        return std::nullopt;
    IDOtroType v;
    v.CodigoPais = OptEnum<CountryType2>(e, I(), "CodigoPais");
    v.IDType = Enum<PersonaFisicaJuridicaIDTypeType>(e, I(), "IDType");
    v.ID = TextOf(e, I(), "ID");
    return v;
}

// A null element gives a default identity instead of an error. NIF and IDOtro are both kept if
// both are present; the choice between them is made on writing.
IDFacturaType ReadIDFactura(const TXmlElement *e)
{
    IDFacturaType v;
    if (!e)
        return v;
    if (const TXmlElement *emisor = e->Child(I(), "IDEmisorFactura")) {
        v.IDEmisorFactura.NombreRazon = OptText(emisor, I(), "NombreRazon");
        v.IDEmisorFactura.NIF = OptText(emisor, I(), "NIF");
        v.IDEmisorFactura.IDOtro = ReadIDOtro(emisor);
    }
    v.NumSerieFacturaEmisor = TextOf(e, I(), "NumSerieFacturaEmisor");
    v.NumSerieFacturaEmisorResumenFin = OptText(e, I(), "NumSerieFacturaEmisorResumenFin");
    v.FechaExpedicionFacturaEmisor = TextOf(e, I(), "FechaExpedicionFacturaEmisor");
    return v;
}

// The namespace is a parameter because the answers hold the period's fields in their own
// namespace, whereas WritePeriodo writes them in the information one.
PeriodoLiquidacionType ReadPeriodo(const TXmlElement *e, const QString &ns)
{
    PeriodoLiquidacionType v;
    v.Ejercicio = TextOf(e, ns, "Ejercicio");
    v.Periodo = Enum<TipoPeriodoType>(e, ns, "Periodo");
    return v;
}

// Tells an absent partner from an empty one. Callers that store the partner by value keep its
// default when nothing comes back.
std::optional<PersonaFisicaJuridicaType> ReadPersona(const TXmlElement *e)
{
    if (!e)
        return std::nullopt;
    PersonaFisicaJuridicaType v;
    v.NombreRazon = TextOf(e, I(), "NombreRazon");
    v.NIF = OptText(e, I(), "NIF");
    v.IDOtro = ReadIDOtro(e);
    return v;
}

// The argument is the wrapper element, and a null one gives an empty vector. The result alone
// therefore does not show whether the block was there.
std::vector<DetalleIVA> ReadDesgloseIVA(const TXmlElement *list)
{
    std::vector<DetalleIVA> items;
    if (!list)
        return items;
    for (const TXmlElement *e : list->Children(I(), "DetalleIVA")) {
        DetalleIVA d;
        d.TipoImpositivo = OptText(e, I(), "TipoImpositivo");
        d.BaseImponible = TextOf(e, I(), "BaseImponible");
        d.CuotaRepercutida = OptText(e, I(), "CuotaRepercutida");
        d.CuotaSoportada = OptText(e, I(), "CuotaSoportada");
        d.TipoRecargoEquivalencia = OptText(e, I(), "TipoRecargoEquivalencia");
        d.CuotaRecargoEquivalencia = OptText(e, I(), "CuotaRecargoEquivalencia");
        items.push_back(std::move(d));
    }
    return items;
}

std::optional<TipoSinDesgloseType> ReadTipoSinDesglose(const TXmlElement *e)
{
    if (!e)
        return std::nullopt;
    TipoSinDesgloseType v;
    if (const TXmlElement *sujeta = e->Child(I(), "Sujeta")) {
        SujetaType s;
        if (const TXmlElement *exenta = sujeta->Child(I(), "Exenta")) {
            // Created before the loop so that an Exenta element without lines stays distinct from
            // a missing one and would be written back as an empty block.
            s.Exenta.emplace();
            for (const TXmlElement *d : exenta->Children(I(), "DetalleExenta"))
                s.Exenta->push_back(
                    {OptEnum<CausaExencionType>(d, I(), "CausaExencion"), TextOf(d, I(), "BaseImponible")});
        }
        if (const TXmlElement *noExenta = sujeta->Child(I(), "NoExenta")) {
            NoExentaType n;
            n.TipoNoExenta = Enum<TipoOperacionSujetaNoExentaType>(noExenta, I(), "TipoNoExenta");
            n.DesgloseIVA = ReadDesgloseIVA(noExenta->Child(I(), "DesgloseIVA"));
            s.NoExenta = std::move(n);
        }
        v.Sujeta = std::move(s);
    }
    return v;
}

// Here e must not be null, unlike in the text readers; both callers return before this call when
// it is. Fields are found by name, so the order of the elements does not matter on reading.
void ReadFacturaComun(const TXmlElement *e, const QString &ns, FacturaType &f)
{
    f.TipoFactura = Enum<ClaveTipoFacturaType>(e, ns, "TipoFactura");
    f.TipoRectificativa = OptEnum<ClaveTipoRectificativaType>(e, ns, "TipoRectificativa");
    if (const TXmlElement *r = e->Child(ns, "ImporteRectificacion"))
        f.ImporteRectificacion
            = DesgloseRectificacionType {TextOf(r, I(), "BaseRectificada"), TextOf(r, I(), "CuotaRectificada")};
    f.FechaOperacion = OptText(e, ns, "FechaOperacion");
    f.ClaveRegimenEspecialOTrascendencia
        = Enum<IdOperacionesTrascendenciaTributariaType>(e, ns, "ClaveRegimenEspecialOTrascendencia");
    f.ImporteTotal = OptText(e, ns, "ImporteTotal");
    f.DescripcionOperacion = TextOf(e, ns, "DescripcionOperacion");
    f.RefExterna = OptText(e, ns, "RefExterna");
}

// The invoice's own children are looked up in the answer's namespace, but PrestacionServicios and
// Entrega in the information one. A lookup in the wrong namespace raises no error: it finds
// nothing and the block stays unset.
FacturaExpedidaType ReadFacturaExpedida(const TXmlElement *e, const QString &ns)
{
    FacturaExpedidaType f;
    if (!e)
        return f;
    ReadFacturaComun(e, ns, f);
    f.Contraparte = ReadPersona(e->Child(ns, "Contraparte"));
    if (const TXmlElement *desglose = e->Child(ns, "TipoDesglose")) {
        f.TipoDesglose.DesgloseFactura = ReadTipoSinDesglose(desglose->Child(ns, "DesgloseFactura"));
        if (const TXmlElement *op = desglose->Child(ns, "DesgloseTipoOperacion")) {
            TipoConDesgloseType c;
            c.PrestacionServicios = ReadTipoSinDesglose(op->Child(I(), "PrestacionServicios"));
            c.Entrega = ReadTipoSinDesglose(op->Child(I(), "Entrega"));
            f.TipoDesglose.DesgloseTipoOperacion = std::move(c);
        }
    }
    return f;
}

FacturaRecibidaType ReadFacturaRecibida(const TXmlElement *e, const QString &ns)
{
    FacturaRecibidaType f;
    if (!e)
        return f;
    ReadFacturaComun(e, ns, f);
    if (const TXmlElement *desglose = e->Child(ns, "DesgloseFactura")) {
        // Each block is tested before it is read, because ReadDesgloseIVA gives an empty vector
        // for null and the assignment would turn a missing block into a present, empty one.
        if (const TXmlElement *isp = desglose->Child(I(), "InversionSujetoPasivo"))
            f.DesgloseFactura.InversionSujetoPasivo = ReadDesgloseIVA(isp);
        if (const TXmlElement *iva = desglose->Child(I(), "DesgloseIVA"))
            f.DesgloseFactura.DesgloseIVA = ReadDesgloseIVA(iva);
    }
    if (auto contraparte = ReadPersona(e->Child(ns, "Contraparte")))
        f.Contraparte = std::move(*contraparte);
    f.FechaRegContable = TextOf(e, ns, "FechaRegContable");
    f.CuotaDeducible = TextOf(e, ns, "CuotaDeducible");
    return f;
}

DatosPresentacionType ReadDatosPresentacion(const TXmlElement *e)
{
    DatosPresentacionType v;
    v.NIFPresentador = TextOf(e, I(), "NIFPresentador");
    v.TimestampPresentacion = TextOf(e, I(), "TimestampPresentacion");
    v.CSV = OptText(e, I(), "CSV");
    return v;
}

// Also reads EstadoCobroMetalico of the cash query, which has the same fields. A missing
// EstadoCuadre stays unset, while a missing EstadoRegistro becomes the first member of its
// enumeration.
EstadoFacturaType ReadEstadoFactura(const TXmlElement *e)
{
    const QString &ns = NsRespuestaConsulta;
    EstadoFacturaType v;
    v.EstadoCuadre = OptEnum<EstadoCuadreType>(e, ns, "EstadoCuadre");
    v.TimestampUltimaModificacion = TextOf(e, ns, "TimestampUltimaModificacion");
    v.EstadoRegistro = Enum<EstadoRegistroSIIType>(e, ns, "EstadoRegistro");
    v.CodigoErrorRegistro = OptInt64(e, ns, "CodigoErrorRegistro");
    v.DescripcionErrorRegistro = OptText(e, ns, "DescripcionErrorRegistro");
    return v;
}

// Namespace and local name must both match. Without this check another document would pass as an
// answer full of defaults, since the readers accept missing elements. The message gives the root
// name that was found.
void CheckRoot(const TXmlElement &root, const QString &ns, const char *name)
{
    if (root.ns != ns || root.name != QLatin1String(name))
        throw MessageError(QStringLiteral("Respuesta no prevista: ") + root.name);
}

// Shared by the invoice and cash queries, whose answer types need these three members. The payment
// and collection answer reads its header itself, without a period.
template<class Answer> void ReadConsultaHeader(const TXmlElement &root, Answer &a)
{
    const QString &ns = NsRespuestaConsulta;
    a.PeriodoLiquidacion = ReadPeriodo(root.Child(ns, "PeriodoLiquidacion"), ns);
    a.IndicadorPaginacion = Enum<IndicadorPaginacionType>(&root, ns, "IndicadorPaginacion");
    a.ResultadoConsulta = Enum<ResultadoConsultaType>(&root, ns, "ResultadoConsulta");
}

} // namespace

// Ties the issued book to the common loop by giving its element names, the record member that
// holds the invoice and the function that writes it.
void SuministroLRFacturasEmitidas::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WriteSuministro(o, "SuministroLRFacturasEmitidas", "RegistroLRFacturasEmitidas", Cabecera,
        RegistroLRFacturasEmitidas, "FacturaExpedida", &LRfacturasEmitidasType::FacturaExpedida, &WriteFacturaExpedida);
}

void SuministroLRFacturasRecibidas::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WriteSuministro(o, "SuministroLRFacturasRecibidas", "RegistroLRFacturasRecibidas", Cabecera,
        RegistroLRFacturasRecibidas, "FacturaRecibida", &LRFacturasRecibidasType::FacturaRecibida,
        &WriteFacturaRecibida);
}

// The record element says Expedidas where the root says Emitidas, so neither name can be built
// from the other.
void BajaLRFacturasEmitidas::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WriteBaja(o, "BajaLRFacturasEmitidas", "RegistroLRBajaExpedidas", Cabecera, RegistroLRBajaExpedidas);
}

void BajaLRFacturasRecibidas::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WriteBaja(o, "BajaLRFacturasRecibidas", "RegistroLRBajaRecibidas", Cabecera, RegistroLRBajaRecibidas);
}

void ConsultaLRFacturasEmitidas::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WriteConsulta(o, "ConsultaLRFacturasEmitidas", Cabecera, FiltroConsulta);
}

void ConsultaLRFacturasRecibidas::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WriteConsulta(o, "ConsultaLRFacturasRecibidas", Cabecera, FiltroConsulta);
}

// The caller gives the root name it expects, so answers of this shape can share the method under
// different roots. Lines keep document order, and each has its own state and error beside the
// EstadoEnvio of the whole send.
RespuestaLRFacturas RespuestaLRFacturas::Read(const TXmlElement &root, const char *rootName)
{
    const QString &ns = NsRespuesta;
    CheckRoot(root, ns, rootName);
    RespuestaLRFacturas a;
    a.CSV = OptText(&root, ns, "CSV");
    if (const TXmlElement *datos = root.Child(ns, "DatosPresentacion"))
        a.DatosPresentacion = ReadDatosPresentacion(datos);
    a.EstadoEnvio = Enum<EstadoEnvioType>(&root, ns, "EstadoEnvio");
    for (const TXmlElement *e : root.Children(ns, "RespuestaLinea")) {
        RespuestaLineaType l;
        l.IDFactura = ReadIDFactura(e->Child(ns, "IDFactura"));
        l.RefExterna = OptText(e, ns, "RefExterna");
        l.EstadoRegistro = Enum<EstadoRegistroType>(e, ns, "EstadoRegistro");
        l.CodigoErrorRegistro = OptInt64(e, ns, "CodigoErrorRegistro");
        l.DescripcionErrorRegistro = OptText(e, ns, "DescripcionErrorRegistro");
        l.CSV = OptText(e, ns, "CSV");
        a.RespuestaLinea.push_back(std::move(l));
    }
    return a;
}

// An invoice book's query answer: the header, then every record with its
// invoice, its presentation and its state; the book names the elements.
template<class Answer, class Registro, class Datos>
Answer ReadConsultaFacturas(const TXmlElement &root, const char *rootName, const char *registroName,
    std::vector<Registro> Answer::*registros, const char *datosName, Datos Registro::*datos,
    Datos (*readDatos)(const TXmlElement *, const QString &))
{
    // The argument registros says where the answer keeps its records, datos which member of a
    // record takes the invoice, and readDatos how to read it; Answer is deduced from registros. A
    // record that lacks one of its inner elements is still added, with defaults in that place.
    const QString &ns = NsRespuestaConsulta;
    CheckRoot(root, ns, rootName);
    Answer a;
    ReadConsultaHeader(root, a);
    for (const TXmlElement *e : root.Children(ns, registroName)) {
        Registro r;
        r.IDFactura = ReadIDFactura(e->Child(ns, "IDFactura"));
        r.*datos = readDatos(e->Child(ns, datosName), ns);
        r.DatosPresentacion = ReadDatosPresentacion(e->Child(ns, "DatosPresentacion"));
        r.EstadoFactura = ReadEstadoFactura(e->Child(ns, "EstadoFactura"));
        (a.*registros).push_back(std::move(r));
    }
    return a;
}

// Issued invoices come back in DatosFacturaEmitida, yet ReadFacturaExpedida can read them because
// it takes the namespace as an argument.
RespuestaConsultaLRFacturasEmitidas RespuestaConsultaLRFacturasEmitidas::Read(const TXmlElement &root)
{
    return ReadConsultaFacturas(root, "RespuestaConsultaLRFacturasEmitidas",
        "RegistroRespuestaConsultaLRFacturasEmitidas",
        &RespuestaConsultaLRFacturasEmitidas::RegistroRespuestaConsultaLRFacturasEmitidas, "DatosFacturaEmitida",
        &RegistroRespuestaConsultaEmitidasType::DatosFacturaEmitida, &ReadFacturaExpedida);
}

RespuestaConsultaLRFacturasRecibidas RespuestaConsultaLRFacturasRecibidas::Read(const TXmlElement &root)
{
    return ReadConsultaFacturas(root, "RespuestaConsultaLRFacturasRecibidas",
        "RegistroRespuestaConsultaLRFacturasRecibidas",
        &RespuestaConsultaLRFacturasRecibidas::RegistroRespuestaConsultaLRFacturasRecibidas, "DatosFacturaRecibida",
        &RegistroRespuestaConsultaRecibidasType::DatosFacturaRecibida, &ReadFacturaRecibida);
}

// The two true flags ask for TipoComunicacion in the header and for ImporteTotal in each record.
void SuministroLRCobrosMetalico::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WriteMetalico(
        o, "SuministroLRCobrosMetalico", "RegistroLRCobrosMetalico", Cabecera, true, RegistroLRCobrosMetalico, true);
}

void BajaLRCobrosMetalico::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WriteMetalico(o, "BajaLRCobrosMetalico", "RegistroLRBajaCobrosMetalico", Cabecera, false,
        RegistroLRBajaCobrosMetalico, false);
}

// WriteConsulta does not fit because the paging key is a partner and not an invoice:
// ClavePaginacion wraps a Contraparte in the query namespace.
void ConsultaLRCobrosMetalico::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    o.Root(NsConsulta, "siiLRC", "ConsultaLRCobrosMetalico");
    WriteCabecera(o, Cabecera, false);
    o.Start(NsConsulta, "FiltroConsulta");
    WritePeriodo(o, FiltroConsulta.PeriodoLiquidacion);
    if (FiltroConsulta.ClavePaginacion) {
        o.Start(NsConsulta, "ClavePaginacion");
        WritePersona(o, NsConsulta, "Contraparte", *FiltroConsulta.ClavePaginacion);
        o.End();
    }
    o.End();
    o.End();
}

// Payments go with received invoices and collections with issued ones. Inside a record, the list
// and entry names are what tells the two messages apart.
void SuministroLRPagosRecibidas::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WritePagosCobros(o, "SuministroLRPagosRecibidas", "RegistroLRPagos", "Pagos", "Pago", Cabecera, RegistroLRPagos);
}

void SuministroLRCobrosEmitidas::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WritePagosCobros(
        o, "SuministroLRCobrosEmitidas", "RegistroLRCobros", "Cobros", "Cobro", Cabecera, RegistroLRCobros);
}

void ConsultaPagos::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WriteConsultaPagosCobros(o, "ConsultaPagos", "FiltroConsultaPagos", Cabecera, FiltroConsultaPagos);
}

void ConsultaCobros::Write(QXmlStreamWriter &writer) const
{
    Out o(writer);
    WriteConsultaPagosCobros(o, "ConsultaCobros", "FiltroConsultaCobros", Cabecera, FiltroConsultaCobros);
}

// A line is identified by period and partner, as there is no invoice. A line without Contraparte
// is still added, with a default partner.
RespuestaLRCobrosMetalico RespuestaLRCobrosMetalico::Read(const TXmlElement &root, const char *rootName)
{
    const QString &ns = NsRespuesta;
    CheckRoot(root, ns, rootName);
    RespuestaLRCobrosMetalico a;
    a.CSV = OptText(&root, ns, "CSV");
    if (const TXmlElement *datos = root.Child(ns, "DatosPresentacion"))
        a.DatosPresentacion = ReadDatosPresentacion(datos);
    a.EstadoEnvio = Enum<EstadoEnvioType>(&root, ns, "EstadoEnvio");
    for (const TXmlElement *e : root.Children(ns, "RespuestaLinea")) {
        RespuestaMetalicoType l;
        l.PeriodoLiquidacion = ReadPeriodo(e->Child(ns, "PeriodoLiquidacion"), ns);
        if (auto contraparte = ReadPersona(e->Child(ns, "Contraparte")))
            l.Contraparte = std::move(*contraparte);
        l.EstadoRegistro = Enum<EstadoRegistroType>(e, ns, "EstadoRegistro");
        l.CodigoErrorRegistro = OptInt64(e, ns, "CodigoErrorRegistro");
        l.DescripcionErrorRegistro = OptText(e, ns, "DescripcionErrorRegistro");
        l.CSV = OptText(e, ns, "CSV");
        a.RespuestaLinea.push_back(std::move(l));
    }
    return a;
}

RespuestaConsultaLRCobrosMetalico RespuestaConsultaLRCobrosMetalico::Read(const TXmlElement &root)
{
    const QString &ns = NsRespuestaConsulta;
    CheckRoot(root, ns, "RespuestaConsultaLRCobrosMetalico");
    RespuestaConsultaLRCobrosMetalico a;
    ReadConsultaHeader(root, a);
    for (const TXmlElement *e : root.Children(ns, "RegistroRespuestaConsultaLRCobrosMetalico")) {
        RegistroRespuestaConsultaCobrosMetalicoType r;
        // Partner and amount sit one level down, in DatosCobroMetalico. The null test is needed
        // for the Child call, while TextOf accepts a null datos.
        const TXmlElement *datos = e->Child(ns, "DatosCobroMetalico");
        if (auto contraparte = ReadPersona(datos ? datos->Child(ns, "Contraparte") : nullptr))
            r.Contraparte = std::move(*contraparte);
        r.ImporteTotal = TextOf(datos, ns, "ImporteTotal");
        r.DatosPresentacion = ReadDatosPresentacion(e->Child(ns, "DatosPresentacion"));
        r.EstadoCobroMetalico = ReadEstadoFactura(e->Child(ns, "EstadoCobroMetalico"));
        a.RegistroRespuestaConsultaLRCobrosMetalico.push_back(std::move(r));
    }
    return a;
}

// The flag selects the root, record and data element names together, so a flag that does not fit
// the document stops at CheckRoot.
RespuestaConsultaPagosCobros RespuestaConsultaPagosCobros::Read(const TXmlElement &root, bool pagos)
{
    const QString &ns = NsRespuestaConsulta;
    CheckRoot(root, ns, pagos ? "RespuestaConsultaPagos" : "RespuestaConsultaCobros");
    RespuestaConsultaPagosCobros a;
    a.IndicadorPaginacion = Enum<IndicadorPaginacionType>(&root, ns, "IndicadorPaginacion");
    a.ResultadoConsulta = Enum<ResultadoConsultaType>(&root, ns, "ResultadoConsulta");
    for (const TXmlElement *e :
        root.Children(ns, pagos ? "RegistroRespuestaConsultaPagos" : "RegistroRespuestaConsultaCobros")) {
        RegistroRespuestaConsultaPagoCobroType r;
        const TXmlElement *datos = e->Child(ns, pagos ? "DatosPago" : "DatosCobro");
        // The four fields are in the information namespace although their wrapper is in the
        // answer's. Without the wrapper the texts stay empty and Medio takes its first member.
        r.Datos.Fecha = TextOf(datos, I(), "Fecha");
        r.Datos.Importe = TextOf(datos, I(), "Importe");
        r.Datos.Medio = Enum<MedioPagoType>(datos, I(), "Medio");
        r.Datos.Cuenta_O_Medio = OptText(datos, I(), "Cuenta_O_Medio");
        r.DatosPresentacion = ReadDatosPresentacion(e->Child(ns, "DatosPresentacion"));
        a.Registros.push_back(std::move(r));
    }
    a.ClavePaginacion = OptText(&root, ns, "ClavePaginacion");
    return a;
}

} // namespace talvo::sii
