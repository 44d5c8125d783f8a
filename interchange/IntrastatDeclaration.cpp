/*
 * Collects delivery-note lines of one flow and one period, merges neighbouring lines that share a
 * statistical key, and writes the rows marked to declare as a semicolon-separated text file.
 * Gather turns the period into an SQL condition, runs the query of the sales or purchase columns
 * and fills an in-memory data set, noting the notes still to be invoiced on the way. WriteFile
 * later works from that same data set, so Gather has to come first, and changes made to the rows
 * in between reach the file. The checks, the count and the file lines all go through the one
 * cursor of that set, so none of them may run inside another's loop.
 */
#include "interchange/IntrastatDeclaration.h"

#include <QSqlQuery>
#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwRowReader.h"
#include "framework/util/fwTxtFil.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::interchange {

namespace {

// For display only: at least two decimals and at most four, with a blank third section so that
// zero amounts show as empty. The file uses the patterns given in FileLine instead.
const QString kIntrastatAmountFormat = QStringLiteral("#,##0.00##;; ");
const QString kIntrastatUnitsFormat = QStringLiteral("#,##0.####;; ");

// The columns both flows read, each under the name of the flow's tables.
// Members keep one order for both so one reader serves either.
struct TIntrastatSalesColumns : TfwColumns {
    // The member names matter as much as the columns: intrastatLineOf and gatherIntrastatRows are
    // templates that reach them by name. A column they come to read has to exist here and in the
    // purchase columns, or one of the two flows no longer compiles.
    TfwColumn<QString> Numero {this, "AlbaranesVentasCab.Numero"};
    TfwColumn<int> Estado {this, "AlbaranesVentasCab.Estado"};
    TfwColumn<QString> EstadoMiembro {this, "AlbaranesVentasCab.VenPais AS EstadoMiembro"};
    TfwColumn<QString> IncotermsCodigo {this, "AlbaranesVentasCab.IncotermsCodigo"};
    TfwColumn<int> IntrastatDeclarar {this, "AlbaranesVentasCab.IntrastatDeclarar"};
    TfwColumn<QString> IntrastatNaturaleza {this, "AlbaranesVentasCab.IntrastatNaturaleza"};
    TfwColumn<QString> IntrastatModoTransporte {this, "AlbaranesVentasCab.IntrastatModoTransporte"};
    TfwColumn<QString> IntrastatPuerto {this, "AlbaranesVentasCab.IntrastatPuerto"};
    // Comes from the line table through a LEFT JOIN, so a note without lines still gives one row,
    // with nothing in its line columns. Such a row has no goods code and is gathered as not to
    // declare.
    TfwColumn<QString> IntrastatCodigoNC {this, "AlbaranesVentasLin.IntrastatCodigoNC"};
    TfwColumn<QString> IntrastatPaisOrigen {this, "AlbaranesVentasLin.IntrastatPaisOrigen"};
    // Text on the sales lines: read as a number below, as the invoicing does.
    TfwColumn<QString> IntrastatRegimenEstadistico {this, "AlbaranesVentasLin.IntrastatRegimenEstadistico"};
    TfwColumn<Currency> IntrastatMasaNeta {this, "AlbaranesVentasLin.IntrastatMasaNeta"};
    TfwColumn<Currency> IntrastatUnidadSuplementaria {this, "AlbaranesVentasLin.IntrastatUnidadSuplementaria"};
    TfwColumn<Currency> IntrastatImporteFacturado {this, "AlbaranesVentasLin.IntrastatImporteFacturado"};
    TfwColumn<Currency> IntrastatValorEstadistico {this, "AlbaranesVentasLin.IntrastatValorEstadistico"};
    TfwColumn<QString> Descripcion {this, "AlbaranesVentasLin.Descripcion"};
    TfwColumn<QDate> Fecha {this, "AlbaranesVentasCab.Fecha"};
    TfwColumn<QString> NumFactura {this, "AlbaranesVentasCab.NumFactura"};
    TfwColumn<int> Partner {this, "AlbaranesVentasCab.VenCliente"};
    TfwColumn<QString> PartnerName {this, "AlbaranesVentasCab.VenNombre"};
    TfwColumn<int> Linea {this, "AlbaranesVentasLin.Linea"};
    TfwColumn<QString> Producto {this, "AlbaranesVentasLin.Producto"};

    // Ends inside an open WHERE, because the reader appends " AND (" and the period condition.
    // Company and regime are tested on the note itself, so a note without an invoice can take
    // part, and that is how it gets reported as pending.
    const QString From
        = QStringLiteral("FROM AlbaranesVentasCab LEFT JOIN AlbaranesVentasLin ON (AlbaranesVentasCab.Empresa = "
                         "AlbaranesVentasLin.Empresa AND AlbaranesVentasCab.Numero = AlbaranesVentasLin.Numero) "
                         "LEFT JOIN FacturasVentas ON (AlbaranesVentasCab.Empresa = FacturasVentas.Empresa AND "
                         "FacturasVentas.Numero = AlbaranesVentasCab.NumFactura) "
                         "WHERE AlbaranesVentasCab.Empresa = :PARAM_EMPRESA AND AlbaranesVentasCab.RegimenIVA = 4");
    // Note-date order; number and line only settle notes of one day.
    const QString Order
        = QStringLiteral(" ORDER BY AlbaranesVentasCab.Fecha, AlbaranesVentasCab.Numero, AlbaranesVentasLin.Linea");
    const QString NoteDate = QStringLiteral("AlbaranesVentasCab.Fecha");
    // NULL for a note that has no invoice, so a date range on this field leaves such notes out,
    // while the same range on NoteDate keeps them.
    const QString InvoiceDate = QStringLiteral("FacturasVentas.Fecha");
};

struct TIntrastatPurchaseColumns : TfwColumns {
    TfwColumn<QString> Numero {this, "AlbaranesComprasCab.Numero"};
    TfwColumn<int> Estado {this, "AlbaranesComprasCab.Estado"};
    TfwColumn<QString> EstadoMiembro {this, "AlbaranesComprasCab.ComPais AS EstadoMiembro"};
    TfwColumn<QString> IncotermsCodigo {this, "AlbaranesComprasCab.IncotermsCodigo"};
    TfwColumn<int> IntrastatDeclarar {this, "AlbaranesComprasCab.IntrastatDeclarar"};
    TfwColumn<QString> IntrastatNaturaleza {this, "AlbaranesComprasCab.IntrastatNaturaleza"};
    TfwColumn<QString> IntrastatModoTransporte {this, "AlbaranesComprasCab.IntrastatModoTransporte"};
    TfwColumn<QString> IntrastatPuerto {this, "AlbaranesComprasCab.IntrastatPuerto"};
    TfwColumn<QString> IntrastatCodigoNC {this, "AlbaranesComprasLin.IntrastatCodigoNC"};
    TfwColumn<QString> IntrastatPaisOrigen {this, "AlbaranesComprasLin.IntrastatPaisOrigen"};
    TfwColumn<QString> IntrastatRegimenEstadistico {this, "AlbaranesComprasLin.IntrastatRegimenEstadistico"};
    TfwColumn<Currency> IntrastatMasaNeta {this, "AlbaranesComprasLin.IntrastatMasaNeta"};
    TfwColumn<Currency> IntrastatUnidadSuplementaria {this, "AlbaranesComprasLin.IntrastatUnidadSuplementaria"};
    TfwColumn<Currency> IntrastatImporteFacturado {this, "AlbaranesComprasLin.IntrastatImporteFacturado"};
    TfwColumn<Currency> IntrastatValorEstadistico {this, "AlbaranesComprasLin.IntrastatValorEstadistico"};
    TfwColumn<QString> Descripcion {this, "AlbaranesComprasLin.Descripcion"};
    TfwColumn<QDate> Fecha {this, "AlbaranesComprasCab.Fecha"};
    TfwColumn<QString> NumFactura {this, "AlbaranesComprasCab.NumFactura"};
    TfwColumn<int> Partner {this, "AlbaranesComprasCab.ComProveedor"};
    TfwColumn<QString> PartnerName {this, "AlbaranesComprasCab.ComNombre"};
    TfwColumn<int> Linea {this, "AlbaranesComprasLin.Linea"};
    TfwColumn<QString> Producto {this, "AlbaranesComprasLin.Producto"};

    // Company and regime are the invoice's: a note takes part only once invoiced.
    const QString From
        = QStringLiteral("FROM AlbaranesComprasCab LEFT JOIN AlbaranesComprasLin ON (AlbaranesComprasCab.Empresa = "
                         "AlbaranesComprasLin.Empresa AND AlbaranesComprasCab.Numero = AlbaranesComprasLin.Numero) "
                         "LEFT JOIN FacturasCompras ON (AlbaranesComprasCab.Empresa = FacturasCompras.Empresa AND "
                         "FacturasCompras.Numero = AlbaranesComprasCab.NumFactura) "
                         "WHERE FacturasCompras.Empresa = :PARAM_EMPRESA AND FacturasCompras.RegimenIVA = 4");
    // The key columns, so that equal keys come together.
    const QString Order = QStringLiteral(
        " ORDER BY AlbaranesComprasCab.ComPais, AlbaranesComprasCab.IncotermsCodigo, "
        "AlbaranesComprasCab.IntrastatDeclarar, AlbaranesComprasCab.IntrastatNaturaleza, "
        "AlbaranesComprasCab.IntrastatModoTransporte, AlbaranesComprasCab.IntrastatPuerto, "
        "AlbaranesComprasLin.IntrastatCodigoNC, AlbaranesComprasLin.IntrastatPaisOrigen, "
        "AlbaranesComprasLin.IntrastatRegimenEstadistico, AlbaranesComprasCab.Fecha, AlbaranesComprasCab.Numero, "
        "AlbaranesComprasLin.Linea");
    // Both date names carry their table, since notes and invoices are joined in one query and the
    // period condition is pasted into it as text.
    const QString NoteDate = QStringLiteral("AlbaranesComprasCab.Fecha");
    const QString InvoiceDate = QStringLiteral("FacturasCompras.FechaFra");
};

// Built once and only read afterwards; Gather picks one of the two by the flow asked for.
const TIntrastatSalesColumns kIntrastatSales;
const TIntrastatPurchaseColumns kIntrastatPurchases;

// The values one query row gives its declaration row.
struct TIntrastatLineValues {
    // Not part of the key: lines of different notes may share one declaration row, which then
    // lists their numbers.
    QString Numero;
    int Estado = 0;
    // 1 or 0, worked out from the note's flag and the goods code, not the flag as stored.
    int Declarar = 0;
    // The statistical key, compared value by value: a key run together as
    // one text would let two different keys meet ("1"+"23" and "12"+"3").
    QStringList Key;
    QString EstadoMiembro;
    QString Incoterms;
    QString Naturaleza;
    QString ModoTransporte;
    QString Puerto;
    QString CodigoNC;
    QString PaisOrigen;
    int Regimen = 0;
    Currency MasaNeta;
    Currency UnidadSuplementaria;
    Currency ImporteFacturado;
    Currency ValorEstadistico;
    QString Descripcion;
};

// Reads one query row for either flow. The postal code is the company's and the same for the whole
// run, so it sits in the key without ever splitting rows.
template<class Columns>
TIntrastatLineValues intrastatLineOf(const Columns &c, const TfwRow &row, const QString &postalCode)
{
    TIntrastatLineValues v;
    v.Numero = row[c.Numero];
    v.Estado = row[c.Estado];
    // The stored flag is kept apart from v.Declarar because the key uses it as it stands. With
    // flag 1 and a blank goods code the key starts with "1" while the row gets Declarar 0.
    const int declarar = row[c.IntrastatDeclarar];
    v.EstadoMiembro = row[c.EstadoMiembro];
    v.Incoterms = row[c.IncotermsCodigo];
    v.Naturaleza = row[c.IntrastatNaturaleza];
    v.ModoTransporte = row[c.IntrastatModoTransporte];
    v.Puerto = row[c.IntrastatPuerto];
    v.CodigoNC = row[c.IntrastatCodigoNC];
    v.PaisOrigen = row[c.IntrastatPaisOrigen];
    // Text that is blank or not a number gives 0, which CheckRowsToDeclare refuses on a row to
    // declare. " 1 " and "1" both give 1, and since the key takes the number, they can share a
    // row.
    v.Regimen = row[c.IntrastatRegimenEstadistico].trimmed().toInt();
    v.MasaNeta = row[c.IntrastatMasaNeta];
    v.UnidadSuplementaria = row[c.IntrastatUnidadSuplementaria];
    v.ImporteFacturado = row[c.IntrastatImporteFacturado];
    v.ValorEstadistico = row[c.IntrastatValorEstadistico];
    v.Descripcion = row[c.Descripcion];
    // A line without a goods code cannot be declared, whatever its note says. Flag and code are
    // both in the key, so lines merged into one row always agree on this value.
    v.Declarar = declarar == 1 && !v.CodigoNC.trimmed().isEmpty() ? 1 : 0;
    v.Key = {QString::number(declarar), v.EstadoMiembro, postalCode, v.Incoterms, v.Naturaleza, v.ModoTransporte,
        v.Puerto, v.CodigoNC, v.PaisOrigen, QString::number(v.Regimen)};
    return v;
}

// The names passed here must be those given in CreateFields; they are plain strings, so the
// compiler does not notice a mismatch.
dataset::Field *intrastatField(const dataset::DataSet *set, const char *name)
{
    return set->FieldByName(QLatin1String(name));
}

void setIntrastatText(dataset::DataSet *set, const char *name, const QString &value)
{
    intrastatField(set, name)->setAsString(value);
}

// Adds to what the current row already holds, so the set must be in Edit state on the row meant to
// grow.
void addIntrastatAmount(dataset::DataSet *set, const char *name, Currency value)
{
    dataset::Field *f = intrastatField(set, name);
    f->setAsCurrency(f->AsCurrency() + value);
}

// Gathers the rows of one flow's query into the data set.
template<class Columns>
bool gatherIntrastatRows(const Columns &c, sql::SqlSession &session, int company, const QString &condition,
    const QString &postalCode, dataset::DataSet *set, QStringList &pending)
{
    // The parentheses keep an OR inside the period condition from escaping the company and regime
    // tests: "a AND b OR c" would let in every row that meets c, of any company.
    QSqlQuery q = session.exec(c.Select("") + c.From + QStringLiteral(" AND (") + condition + u')' + c.Order,
        {{QStringLiteral("PARAM_EMPRESA"), company}});
    // Stays true when the query gives no rows: nothing read means nothing pending.
    bool invoiced = true;
    QStringList previousKey;
    bool first = true;
    while (q.next()) {
        const TfwRow row(q);
        const TIntrastatLineValues v = intrastatLineOf(c, row, postalCode);
        // Only the row just before is compared, so lines merge when they are neighbours in the
        // query's order. Keys A, A, B, A give three rows: A with two lines, B, and A again. The
        // purchase query sorts by key and brings equal keys together; the sales query sorts by
        // date, so there the last case can happen.
        if (first || v.Key != previousKey) {
            set->Append();
            intrastatField(set, "Declarar")->setAsInteger(v.Declarar);
            setIntrastatText(set, "EstadoMiembro", v.EstadoMiembro);
            // The province is the first two characters of the company's postal code: "28013" gives
            // "28". With no postal code it stays empty, and a row to declare is then refused by
            // CheckRowsToDeclare.
            setIntrastatText(set, "Provincia", postalCode.left(2));
            setIntrastatText(set, "CondicionesdeEntrega", v.Incoterms);
            setIntrastatText(set, "NaturalezaTransaccion", v.Naturaleza);
            setIntrastatText(set, "ModoDeTransporte", v.ModoTransporte);
            setIntrastatText(set, "PuertodeCarga_Descarga", v.Puerto);
            setIntrastatText(set, "CodigoNC", v.CodigoNC);
            setIntrastatText(set, "PaisOrigen", v.PaisOrigen);
            intrastatField(set, "RegimenEstadistico")->setAsInteger(v.Regimen);
            intrastatField(set, "MasaNeta")->setAsCurrency(v.MasaNeta);
            intrastatField(set, "UnidadSuplementaria")->setAsCurrency(v.UnidadSuplementaria);
            intrastatField(set, "ImporteFactura")->setAsCurrency(v.ImporteFacturado);
            intrastatField(set, "ValorEstadistico")->setAsCurrency(v.ValorEstadistico);
            setIntrastatText(set, "Albaranes", v.Numero);
            // The description is that of the first line of the group; lines merged later add their
            // amounts and note number but leave this text alone.
            setIntrastatText(set, "Descripcion", v.Descripcion);
        } else {
            // Relies on the cursor still being on the row posted last, so nothing in this loop may
            // move it.
            set->Edit();
            addIntrastatAmount(set, "MasaNeta", v.MasaNeta);
            addIntrastatAmount(set, "UnidadSuplementaria", v.UnidadSuplementaria);
            addIntrastatAmount(set, "ImporteFactura", v.ImporteFacturado);
            addIntrastatAmount(set, "ValorEstadistico", v.ValorEstadistico);
            dataset::Field *notes = intrastatField(set, "Albaranes");
            // One number is added per line, not per note: two lines of A1 and one of A2 under the
            // same key give "A1|A1|A2".
            notes->setAsString(notes->AsString() + u'|' + v.Numero);
        }
        // Posting after each query row leaves the set browsing, ready for the next Append or Edit,
        // and keeps the group's total so far.
        set->Post();
        first = false;
        previousKey = v.Key;
        // Below "Facturado": still to be invoiced.
        if (v.Estado < 2) {
            invoiced = false;
            // A note with several lines is added once per line; Gather removes the repeats after
            // the reading.
            pending << v.Numero;
        }
    }
    return invoiced;
}

// The number in the file: no thousands separator, the decimals the pattern
// allows without trailing zeros, and always a decimal comma.
QString intrastatNumber(const QString &pattern, Currency value)
{
    // Fixed separators on a copy of the current settings make the result independent of the user's
    // locale. The patterns in use ask for no thousands separator, so the dot to replace is the
    // decimal one: 1234.5 with "###0.##" gives "1234.5" and then "1234,5".
    FormatSettings dot = formatSettings();
    dot.decimalSeparator = u'.';
    dot.thousandSeparator = u',';
    return FormatCurr(pattern, value, dot).replace(u'.', u',');
}

} // namespace

// Held as UTF-8 bytes because of the accent, so it must be read with fromUtf8. Gather shows it and
// carries on.
const char *const kIntrastatPostalCodeWarning = "Debe rellenar el código postal en los datos de la empresa. Vaya a: "
                                                "Sistema - Empresas - Modificar-Borrar";

QString IntrastatFlowName(TIntrastatFlow flow)
{
    return flow == TIntrastatFlow::Dispatches ? QStringLiteral("Expedición") : QStringLiteral("Introducción");
}

QString IntrastatCaption(TIntrastatFlow flow, const QString &period)
{
    return QStringLiteral("Declaración Intrastat: ") + IntrastatFlowName(flow) + QStringLiteral(" - ")
        + ResolvePeriodName(period);
}

// Same parts as the caption but without its colon, which Windows does not accept in a file name.
QString IntrastatFileName(TIntrastatFlow flow, const QString &period)
{
    return QStringLiteral("Intrastat ") + IntrastatFlowName(flow) + QStringLiteral(" - ") + ResolvePeriodName(period);
}

// The count is put into the text as it comes, zero included, so whether there is anything to ask
// is the caller's decision.
QString IntrastatDeclareNoQuestion(int count)
{
    return QStringLiteral("¿Confirma que desea generar el archivo sin incluir ") + QString::number(count)
        + QStringLiteral(" línea(s) marcada(s) como \"Declarar: No\" ?");
}

// Names the list, table and field that show the notes of one flow. The numbers go into the filter
// unchanged.
TIntrastatNoteList IntrastatNoteList(TIntrastatFlow flow, const QString &numbers)
{
    const bool sales = flow == TIntrastatFlow::Dispatches;
    return {.ClassName = sales ? QStringLiteral("TkvVE301") : QStringLiteral("TkvPV301"),
        .Table = sales ? QStringLiteral("AlbaranesVentasCab") : QStringLiteral("AlbaranesComprasCab"),
        .Field = QStringLiteral("Numero"),
        .Filter = numbers};
}

// Defines the columns that gathering, checking and file writing look up by name. Renaming one here
// means renaming it in all three.
void TDSIntrastat::CreateFields()
{
    // The labels are UTF-8 literals with accents, hence fromUtf8; the column names are plain
    // Latin-1.
    const auto text = [this](const char *name, int size, const char *label) {
        dataset::Field *f = AddStringField(QLatin1String(name), size);
        f->setDisplayLabel(QString::fromUtf8(label));
        return f;
    };
    // A text column that is also marked as a code and tied to the lookup list its values are
    // chosen from.
    const auto code = [&text](const char *name, int size, const char *label, const char *lookup) {
        dataset::Field *f = text(name, size, label);
        TfwFieldAnnex *annex = FieldAnnexOf(f);
        annex->SetIsCode(true);
        annex->LookupListClassName = QLatin1String(lookup);
        return f;
    };
    const auto amount = [this](const char *name, const char *label, const QString &format) {
        dataset::Field *f = AddBCDField(QLatin1String(name));
        f->setDisplayLabel(QString::fromUtf8(label));
        f->setDisplayFormat(format);
        f->setAlignment(dataset::Alignment::Right);
        return f;
    };

    // A small integer shown as a yes/no value. The rest of the code tests it against 1, so
    // anything else counts as not declared.
    dataset::Field *declarar = AddSmallintField(QStringLiteral("Declarar"));
    declarar->setDisplayLabel(QStringLiteral("Declarar"));
    FieldAnnexOf(declarar)->SetBoolean(true);
    code("EstadoMiembro", 2, "Estado Miembro", "TluPaises");
    text("Provincia", 2, "Província");
    code("CondicionesdeEntrega", 3, "Condicionesde Entrega", "TluIncoterms");
    code("NaturalezaTransaccion", 2, "Naturaleza Transacción", "TluIntrastatNaturalezaTransaccion");
    code("ModoDeTransporte", 1, "Modo Transporte", "TluIntrastatModoTransporte");
    code("PuertodeCarga_Descarga", 5, "Puerto de Carga/Descarga", "TluIntrastatPuerto");
    code("CodigoNC", 15, "Mercancia / Cód. N.C.", "TluIntraestatCodigosNC");
    code("PaisOrigen", 2, "País Origen", "TluPaises");
    dataset::Field *regimen = AddSmallintField(QStringLiteral("RegimenEstadistico"));
    regimen->setDisplayLabel(QStringLiteral("Régimen Estadístico"));
    // The texts are attached only if the field class supports them; otherwise the column shows the
    // bare number. The empty first text keeps each later one at the position its own number names,
    // with 0 left for a regime that is not filled in.
    if (auto *f = dynamic_cast<TfwEnumCapable *>(regimen))
        f->SetEnumText(MakeEnumText(
            {QString(), QStringLiteral("1. Destino Final"), QStringLiteral("2. Temp.Reintroduc. / Dest. Final Otro"),
                QStringLiteral("3. Temp. Reparadas / Temp. Transform."), QStringLiteral("4. Devueltas mismo Estado"),
                QStringLiteral("5. Devueltas Trasform.")}));
    amount("MasaNeta", "Masa Neta (Kg.)", kIntrastatAmountFormat);
    amount("UnidadSuplementaria", "Unidad Suplementaria", kIntrastatUnitsFormat);
    amount("ImporteFactura", "Importe Factura", kIntrastatAmountFormat);
    amount("ValorEstadistico", "Valor Estadístico", kIntrastatAmountFormat);
    text("Albaranes", 2000, "Lista de Albaranes Agrupados");
    text("Descripcion", 255, "Descripción");
}

TkvIntrastat::TkvIntrastat(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    // Without a connection from the caller the object makes and opens its own, as its child, so Qt
    // deletes it along with the object. A connection passed in is used as it is and not opened
    // here.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    m_data = TfwMemoryDataComponent::Create<TDSIntrastat>(this, QStringLiteral("DSIntrastat"));
    // The table is created only when the component did not come with its set already active.
    if (!m_data->DataSet()->Active())
        m_data->DataSet()->CreateTable();
}

TkvIntrastat::~TkvIntrastat() = default;

// A const object still hands out a set that can be changed, which is why the const methods below
// are able to move its cursor.
TfwMemoryDataSet *TkvIntrastat::DataSet() const
{
    return m_data->DataSet();
}

// Refills the set and the pending list, and returns true when no line read belongs to a note still
// to be invoiced. A refused period stops before anything is emptied, so the rows of the previous
// run remain.
bool TkvIntrastat::Gather(const TIntrastatQuery &query, const TfwAsk &ask)
{
    const bool sales = query.Flow == TIntrastatFlow::Dispatches;
    // The flow and the kind of date together choose one of four fields. The invoice date has a
    // different name in each flow: Fecha for sales, FechaFra for purchases.
    const QString dateField = query.By == TIntrastatDate::Note
        ? (sales ? kIntrastatSales.NoteDate : kIntrastatPurchases.NoteDate)
        : (sales ? kIntrastatSales.InvoiceDate : kIntrastatPurchases.InvoiceDate);
    // A period that gives no condition would declare every note there ever
    // was: it is refused before anything is read.
    TfwFieldFilterParser parser;
    // The date field already comes qualified with its table and has to reach the SQL just as it
    // is.
    parser.SetUseFieldNameAsIs(true);
    if (!parser.Parse(query.Period, dateField, FilterFieldType::DateTime))
        RaiseStop(parser.ErrorText());
    const QString condition = parser.SQLText();
    if (condition.isEmpty())
        RaiseStop(QStringLiteral("Debe Introducir un Período"));

    const QString postalCode = TkvParametrosEmpresa(m_connection, m_context.Company).GetCPostal();
    // Only a notice: the rows are gathered all the same, with an empty province.
    if (postalCode.isEmpty())
        Tell(ask, QString::fromUtf8(kIntrastatPostalCodeWarning));

    TfwMemoryDataSet *set = DataSet();
    set->DisableControls();
    // Undoes DisableControls on every way out, an exception included. The cursor goes to the first
    // row before the controls are enabled, so they wake up on the start of the list.
    struct EnableControls {
        TfwMemoryDataSet *set;
        ~EnableControls()
        {
            // A read that failed half-way leaves no row half-made.
            if (set->State() == dataset::DataSetState::Insert || set->State() == dataset::DataSetState::Edit)
                set->Cancel();
            set->First();
            set->EnableControls();
        }
    } enable {set};
    // The rows and the pending list are cleared together, since both describe the same run. If the
    // query then fails, the rows posted up to that point stay.
    set->EmptyTable();
    m_pending.clear();
    sql::SqlSession &session = m_connection->ADOConnection();
    const bool invoiced = sales
        ? gatherIntrastatRows(kIntrastatSales, session, m_context.Company, condition, postalCode, set, m_pending)
        : gatherIntrastatRows(kIntrastatPurchases, session, m_context.Company, condition, postalCode, set, m_pending);
    // std::unique drops only neighbours, so the sort must ignore case just as the comparison below
    // does. "a1", "B2", "A1" are sorted with both spellings of A1 side by side, and one of them is
    // kept.
    std::sort(m_pending.begin(), m_pending.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_pending.erase(std::unique(m_pending.begin(), m_pending.end(),
                        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
        m_pending.end());
    return invoiced;
}

// Raises an error at the first missing value and leaves the cursor on that row. When all is well
// it ends past the last row, so the caller has to reposition. Rows not to be declared are skipped
// and may be incomplete.
void TkvIntrastat::CheckRowsToDeclare() const
{
    TfwMemoryDataSet *set = DataSet();
    const dataset::Field *codigoNC = intrastatField(set, "CodigoNC");
    // The port is not in this list, so it may stay empty in a declared row, and the amounts are
    // not checked either. The goods code is needed here although Gather marks rows without it as
    // not declared, because the mark can be changed afterwards.
    const char *const required[] = {"EstadoMiembro", "Provincia", "CondicionesdeEntrega", "NaturalezaTransaccion",
        "ModoDeTransporte", "CodigoNC", "PaisOrigen"};
    const QString missing = QStringLiteral("No puede quedarse sin rellenar.");
    for (set->First(); !set->Eof(); set->Next()) {
        if (intrastatField(set, "Declarar")->AsInteger() != 1)
            continue;
        for (const char *name : required) {
            const dataset::Field *f = intrastatField(set, name);
            if (f->AsString().trimmed().isEmpty())
                RaiseFieldError(f, missing, codigoNC);
        }
        const dataset::Field *regimen = intrastatField(set, "RegimenEstadistico");
        // 0 is what a blank or unreadable regime was gathered as, so it counts as not filled in.
        if (regimen->AsInteger() <= 0)
            RaiseFieldError(regimen, missing, codigoNC);
    }
}

// Counts whatever is not marked with 1. It walks the shared cursor and then leaves it on the first
// row, not on the row it was on before.
int TkvIntrastat::RowsNotDeclared() const
{
    TfwMemoryDataSet *set = DataSet();
    int count = 0;
    for (set->First(); !set->Eof(); set->Next())
        if (intrastatField(set, "Declarar")->AsInteger() != 1)
            ++count;
    set->First();
    return count;
}

// Builds the line of the row the cursor is on; the caller does the moving. The order of the
// thirteen values is the layout of the file, and an empty one keeps its place: a row without a
// port reads like "FR;28;DAP;11;3;;84099900;ES;1;12,5;0;1500;1500".
QString TkvIntrastat::FileLine() const
{
    const TfwMemoryDataSet *set = DataSet();
    const auto text = [set](const char *name) { return intrastatField(set, name)->AsString(); };
    // Mass and supplementary units take up to three decimals, the two money amounts up to two,
    // whatever the grid shows.
    const auto number = [set](const char *name, const char *pattern) {
        return intrastatNumber(QLatin1String(pattern), intrastatField(set, name)->AsCurrency());
    };
    return QStringList {text("EstadoMiembro"), text("Provincia"), text("CondicionesdeEntrega"),
        text("NaturalezaTransaccion"), text("ModoDeTransporte"), text("PuertodeCarga_Descarga"), text("CodigoNC"),
        text("PaisOrigen"), QString::number(intrastatField(set, "RegimenEstadistico")->AsInteger()),
        number("MasaNeta", "###0.###;"), number("UnidadSuplementaria", "###0.###"), number("ImporteFactura", "###0.##"),
        number("ValorEstadistico", "###0.##")}
        .join(u';');
}

// Checks and builds all lines before touching the file, so a row that fails the check leaves an
// existing file as it was. With no row to declare, the file is still opened and closed, without
// lines.
void TkvIntrastat::WriteFile(const QString &fileName)
{
    TfwMemoryDataSet *set = DataSet();
    // A row still being edited is posted first, so that the check and the file see its new values.
    if (set->State() == dataset::DataSetState::Edit || set->State() == dataset::DataSetState::Insert)
        set->Post();
    CheckRowsToDeclare();
    QStringList lines;
    for (set->First(); !set->Eof(); set->Next())
        if (intrastatField(set, "Declarar")->AsInteger() == 1)
            lines << FileLine();
    // Reached only when the check has passed; after a failed check the cursor stays on the row at
    // fault.
    set->First();

    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwTextFile::fmRewrite;
    file.ConfirmOverwrite = true;
    file.Open();
    // The file is closed whether or not a line fails, and the error is then passed on, so the
    // caller does not take a partial file for a finished one.
    try {
        for (const QString &line : std::as_const(lines)) {
            file.TextLine = line;
            file.Post();
        }
    } catch (...) {
        file.Close();
        throw;
    }
    file.Close();
}

} // namespace talvo::interchange
