// The sales invoicing process: delivery notes of one invoice customer become
// one invoice with its VAT, commission, link and bill rows.
#include "sales/kvFacturarVentas.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QHash>

#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwComponentValues.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwCalculoVtos.h"
#include "framework/util/fwException.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/KitVatShares.h"
#include "masterdata/dmProyectos.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"
#include "sales/SalesViews.h"
#include "documents/TotalesFra.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmFacturasVentas.h"
#include "sales/kvAsientoVentas.h"
#include "shell/core/Routines.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/dmEfectos.h"

namespace talvo::kvFacturarVentas {

using sales::TdcAlbaranesVentasCab;
using sales::TdcAlbaranesVentasLin;
using sales::TdcFacturasVentas;
using sales::TdcFacturasVentasAlba;
using sales::TdcFacturasVentasComi;
using sales::TdcFacturasVentasIVA;

namespace {

// Reading and writing the components' current rows by field name.
using namespace componentvalues;

// The table of a run's invoice numbers, provisional and final; a run of
// no more invoices than this (a till's sale, a note invoiced from its card)
// writes them into its statements instead, sparing the table's making.
const QString kNumbersTable = QStringLiteral("#NumerosFactura");
constexpr size_t kNumbersInline = 2;

QString seriesLetter(int serie)
{
    return serie >= 1 && serie <= 26 ? QString(QChar(u'A' + serie - 1)) : QString();
}

} // namespace

struct TpuFacturar::Private : documents::TInvoicingParts<TdcAlbaranesVentasCab, TdcAlbaranesVentasLin,
                                  TdcFacturasVentas, TdcFacturasVentasAlba, TdcFacturasVentasIVA> {
    TdcClientes *clientes = nullptr;
    TdcClientesCtaPago *ctaPago = nullptr;
    TdcFacturasVentasComi *comi = nullptr;
    TdcProyectos *proyectos = nullptr; // on first use
    TCalculadoraIVALotes *lotes = nullptr; // on first use
    kvAsientoVentas::TpuAsiento *asiento = nullptr; // on first use
    TfwCalculoVtos vtos;
    // Read once per run: what one run's invoices would otherwise read again
    // for each invoice.
    QHash<QString, bool> retentionByVatType;
    // Numbering at the commit: the ledger's provisional numbers, the
    // invoices numbered provisionally (series, number) in the order made,
    // and, once numbered, each one's final number.
    std::unique_ptr<TLDGLateNumbers> late;
    std::vector<std::pair<int, QString>> provisional;
    QHash<QString, QString> finals;
    // The run made an invoice under a number of its own, or took a credit
    // bill off: their rows need writes of their own at the commit.
    bool ownNumbers = false;
    bool creditBillsTaken = false;
    // Numbering at the commit, the bills of the invoices paid at the cash
    // desk, in the order made: the desk's movements are written once the
    // invoices have their final numbers, which the movements name.
    std::vector<int> cashDeskBills;

    // State of the invoice in hand.
    int serie = 0;
    int cliente = 0;
    QString formaPago; // as given by the first note
    QString tipoEfecto;
    bool descuentaAbonos = false;
    QString agente;
    Currency importeAbonado;
    QString facturaAbonada;
    QString primerAlbaran;
    Currency totalEfectos;
    // Bank and mandate data of the next bill.
    QString numeroCuenta;
    QString swift;
    QDate sepaFechaFirma;
    int sepaTipoPago = 0;
    int sepaTipoMandato = 0;
    QString sepaReferencia;
    QString sepaSufijo;
    bool primerRecurrente = false;
};

TpuFacturar::TpuFacturar(const TfwSessionValues &session, const TfwContext &context, QObject *owner)
    : TpuFacturar(owner, {.Session = &session}, context)
{
}

TpuFacturar::TpuFacturar(const TfwContext &context, QObject *owner)
    : TpuFacturar(owner, {}, context)
{
}

TpuFacturar::TpuFacturar(const TfwContext &context, TfwConnection &connection, QObject *owner)
    : TpuFacturar(owner, {.Kept = &connection}, context)
{
}

TpuFacturar::TpuFacturar(QObject *owner, RunConnection connection, const TfwContext &context)
    : TInvoicingRun(owner,
        {.PartyField = "FraCliente",
            .OtherPartyText = QStringLiteral("Todos los albaranes a facturar deben ser del mismo cliente"),
            .OtherGroupText
            = QStringLiteral("Todos los albaranes a facturar deben tener el mismo Grupo Contable (Cabecera)"),
            .ChainEndsOnRepeat = true},
        connection)
    , FechaFactura(QDate::currentDate())
    , d(std::make_unique<Private>())
{
    Context = context;
    // Any error undoes the whole run.
    UnguardedWrites = true;
    CreateSharedParts(Context, 0);
    Registro = *CompanySettings(*m_connection, Context);
    TfwConnection *c = m_connection;
    const TfwContext &x = Context;
    d->clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), c, x);
    d->ctaPago = TfwDataComponent::Create<TdcClientesCtaPago>(this, QStringLiteral("ClientesCtaPago"), c, x);
    CreateSideParts(x, QStringLiteral("Ventas"), *d);
    d->comi = TfwDataComponent::Create<TdcFacturasVentasComi>(this, QStringLiteral("FacturasVentasComi"), c, x);
    // A VAT type's withholding flag, asked once per run and type.
    m_totales->Bases.SetRetentionLookup([this, lookup = m_totales->Bases.GetRetentionLookup()](const QString &code) {
        const auto found = d->retentionByVatType.constFind(code);
        if (found != d->retentionByVatType.constEnd())
            return *found;
        const bool retention = lookup && lookup(code);
        d->retentionByVatType.insert(code, retention);
        return retention;
    });
}

void TpuFacturar::BeforeProcess()
{
    d->retentionByVatType.clear();
    d->provisional.clear();
    d->finals.clear();
    d->ownNumbers = false;
    d->creditBillsTaken = false;
    d->cashDeskBills.clear();
    d->late.reset();
    if (NumbersAtCommit && !AuditDataChanges)
        d->late = std::make_unique<TLDGLateNumbers>();
    // Runs at once share customers: their notes' summary rows are taken
    // only when each commits.
    DeferDeliveryNoteCustomerSummary(*m_connection);
    // Every invoice's entry moves the same sales and VAT balances.
    if (PostsInvoices())
        DeferLedgerBalances(*m_connection);
}

TpuFacturar::~TpuFacturar() = default;

QString TpuFacturar::FinalNumber(const QString &numero) const
{
    return d->finals.value(numero, numero);
}

// The run's invoices take their series' next numbers and its entries and
// VAT records the fiscal year's, all at once: the counters are locked from
// here to the commit only. The provisional numbers are replaced wherever the
// run wrote them, each row written once: an invoice's number and its
// entry's go in one write, a bill's document and its register's too.
void TpuFacturar::BeforeCommit()
{
    if (!d->late)
        return;
    lockCashDesk();
    const QString documents = d->provisional.empty() ? QString() : renumberInvoices();
    // The entries and VAT records take their numbers and their invoices'
    // in one write each.
    d->late->Renumber(*m_connection, documents, false);
    renumberInvoicesAndBills(documents);
    if (documents == kNumbersTable)
        m_connection->ADOConnection().execute(QStringLiteral("DROP TABLE ") + kNumbersTable);
    NumFactura = FinalNumber(NumFactura);
    // Last of all: the desk's movement counter, shared by every desk, is
    // locked from here to the commit only.
    for (const int bill : d->cashDeskBills) {
        RegistroCaja.Efecto = bill;
        CreateCashDesk(m_connection, Context)->CollectInvoice(RegistroCaja);
    }
}

// A desk's registrations by hand take the desk before the ledger's
// numbers; so does a sale through it, so that the two wait for each other
// instead of each holding what the other needs next.
void TpuFacturar::lockCashDesk()
{
    if (RegistroCaja.PasarPorCaja)
        LockCashDesk(*m_connection, Context.Company, RegistroCaja.Caja);
}

QString TpuFacturar::renumberInvoices()
{
    sql::SqlSession &db = m_connection->ADOConnection();
    // A run of one or two invoices names its numbers in the statements
    // themselves; a longer one keeps them in a table of the session's, made
    // before the counters are locked: what is done from then to the commit,
    // other runs of the series wait for.
    const bool few = d->provisional.size() <= kNumbersInline;
    if (!few)
        db.execute(QStringLiteral("CREATE TABLE ") + kNumbersTable
            + QStringLiteral(" (Provisional varchar(20) NOT NULL PRIMARY KEY, Final varchar(20) NOT NULL)"));
    // Series by series, each in the order its invoices were made, a
    // series' numbers taken in one write of its counter.
    std::vector<std::pair<int, QString>> bySeries = d->provisional;
    std::stable_sort(bySeries.begin(), bySeries.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto from = bySeries.begin(); from != bySeries.end();) {
        const auto to = std::find_if(from, bySeries.end(), [from](const auto &p) { return p.first != from->first; });
        const QStringList numbers = m_parts.Counters->NextNumbers(ccFacturaVentas, from->first, FechaFactura,
            Registro.OrdenCronologicoFacturasVentas, QString(), Context.Company, int(to - from));
        for (auto p = from; p != to; ++p)
            d->finals.insert(p->second, numbers.value(p - from));
        from = to;
    }

    QString documents = kNumbersTable;
    if (few) {
        QStringList rows;
        for (const auto &[serie, numero] : d->provisional)
            rows << QStringLiteral("SELECT ") + sql::quotedString(numero) + QStringLiteral(" AS Provisional, ")
                    + sql::quotedString(d->finals.value(numero)) + QStringLiteral(" AS Final");
        documents = u'(' + rows.join(QStringLiteral(" UNION ALL ")) + u')';
    } else {
        constexpr qsizetype batch = 500;
        QStringList rows;
        const auto flush = [&] {
            if (rows.isEmpty())
                return;
            db.execute(QStringLiteral("INSERT INTO ") + kNumbersTable + QStringLiteral(" (Provisional, Final) VALUES ")
                + rows.join(u','));
            rows.clear();
        };
        for (const auto &[serie, numero] : d->provisional) {
            rows << u'(' + sql::quotedString(numero) + u',' + sql::quotedString(d->finals.value(numero)) + u')';
            if (rows.size() == batch)
                flush();
        }
        flush();
        // Planned for the few rows it holds: each UPDATE below then goes by
        // its table's index to the run's rows instead of reading the whole
        // table (the company's history) while the counters are locked.
        db.execute(QStringLiteral("UPDATE STATISTICS ") + kNumbersTable);
    }

    // The tables that name the invoice and nothing else numbered late.
    const sql::SqlParams company {{QStringLiteral("EMPRESA"), Context.Company}};
    for (const char *table : {"FacturasVentasIVA", "FacturasVentasComi", "FacturasVentasAlba"})
        db.execute(QStringLiteral("UPDATE t SET t.Numero = m.Final FROM %1 t JOIN %2 m ON m.Provisional "
                                  "= t.Numero WHERE t.Empresa = :EMPRESA")
                       .arg(QLatin1String(table), documents),
            company);
    db.execute(QStringLiteral("UPDATE t SET t.NumFactura = m.Final FROM AlbaranesVentasCab t JOIN %1 m "
                              "ON m.Provisional = t.NumFactura WHERE t.Empresa = :EMPRESA")
                   .arg(documents),
        company);
    return documents;
}

// The invoices and the bills, after the ledger's numbers are taken: an
// invoice's number, the credit invoice it deducts and its entry's number, a
// bill's document and its register number, in one write per table, driven
// by the run's own numbers (other runs' rows are not even looked at). Rarer
// shapes take a write of their own: an invoice of the run under a number of
// its own (a rolled-back one used again) and a credit bill taken off.
// `documents` names the table of the invoices' numbers, empty when the run
// numbered none late.
void TpuFacturar::renumberInvoicesAndBills(const QString &documents)
{
    sql::SqlSession &db = m_connection->ADOConnection();
    sql::SqlParams params {{QStringLiteral("EMPRESA"), Context.Company}};
    // A provisional entry or register number moved to its final one, per
    // fiscal year: "CASE WHEN ... THEN ... ELSE column END", and the rows'
    // condition.
    QString entry = QStringLiteral("t.AsientoNumero");
    QString register_ = QStringLiteral("t.FraContableNumero");
    QStringList withEntry;
    QStringList withRegister;
    const std::vector<TLDGLateNumbers::Range> &ranges = d->late->Ranges();
    for (size_t i = 0; i < ranges.size(); ++i) {
        const TLDGLateNumbers::Range &r = ranges[i];
        const QString n = QString::number(i);
        if (r.entries > 0) {
            const QString when
                = QStringLiteral("(t.AsientoEjercicio = :EJ%1 AND t.AsientoNumero BETWEEN :LO%1 AND :HI%1)").arg(n);
            entry = QStringLiteral("CASE WHEN %1 THEN :S%2 - t.AsientoNumero ELSE %3 END").arg(when, n, entry);
            withEntry << when;
            params.insert(params.end(),
                {{u"S" + n, r.entryShift}, {u"LO" + n, d->late->Lowest(r.entries)}, {u"HI" + n, d->late->Highest()}});
        }
        if (r.registers > 0) {
            const QString when = QStringLiteral("(t.FraContableEjercicio = :EJ%1 AND t.FraContableLibro = 1 AND "
                                                "t.FraContableNumero BETWEEN :RLO%1 AND :RHI%1)")
                                     .arg(n);
            register_
                = QStringLiteral("CASE WHEN %1 THEN :RS%2 - t.FraContableNumero ELSE %3 END").arg(when, n, register_);
            withRegister << when;
            params.insert(params.end(),
                {{u"RS" + n, r.registerShift}, {u"RLO" + n, d->late->Lowest(r.registers)},
                    {u"RHI" + n, d->late->Highest()}});
        }
        if (r.entries > 0 || r.registers > 0)
            params.push_back({u"EJ" + n, r.year});
    }
    // A credit invoice made earlier in the run, deducted by a later one.
    const QString abonada = QStringLiteral("t.FacturaAbonada = COALESCE((SELECT a.Final FROM %1 a WHERE a.Provisional "
                                           "= t.FacturaAbonada), t.FacturaAbonada)")
                                .arg(documents);
    if (!documents.isEmpty()) {
        db.execute(QStringLiteral("UPDATE t SET t.Numero = m.Final, ") + abonada
                + QStringLiteral(", t.AsientoNumero = ") + entry + QStringLiteral(" FROM FacturasVentas t JOIN ")
                + documents + QStringLiteral(" m ON m.Provisional = t.Numero WHERE t.Empresa = :EMPRESA"),
            params);
        // A bill of the run names its invoice in both columns; the invoice's
        // column has the index.
        db.execute(QStringLiteral("UPDATE t SET t.Documento = m.Final, t.Factura = m.Final, t.FraContableNumero = ")
                + register_ + QStringLiteral(" FROM Efectos t JOIN ") + documents
                + QStringLiteral(" m ON m.Provisional = t.Factura AND m.Provisional = t.Documento"
                                 " WHERE t.Empresa = :EMPRESA AND t.Cartera = 0"),
            params);
        // A credit bill taken off by an invoice names it in two places.
        if (d->creditBillsTaken)
            db.execute(QStringLiteral("UPDATE t SET t.CanceladoEnFactura = m.Final, t.Comentario = "
                                      "REPLACE(t.Comentario, m.Provisional, m.Final) FROM Efectos t JOIN ")
                    + documents
                    + QStringLiteral(" m ON m.Provisional = t.CanceladoEnFactura WHERE t.Empresa = :EMPRESA"),
                params);
    }
    if (!d->ownNumbers)
        return;
    // The invoices under numbers of their own: their entries' numbers, the
    // credit invoice they deduct, their bills' register numbers; the same
    // moves on the tables' own columns.
    const auto plain = [](QString text) { return text.replace(QLatin1String("t."), QString()); };
    QStringList own = withEntry;
    if (!documents.isEmpty())
        own << QStringLiteral("t.FacturaAbonada IN (SELECT n.Provisional FROM %1 n)").arg(documents);
    if (!own.isEmpty())
        db.execute(QStringLiteral("UPDATE FacturasVentas SET AsientoNumero = ") + plain(entry)
                + (documents.isEmpty() ? QString() : QStringLiteral(", ") + plain(abonada))
                + QStringLiteral(" WHERE Empresa = :EMPRESA AND Numero NOT LIKE '~%' AND (")
                + plain(own.join(QStringLiteral(" OR "))) + u')',
            params);
    if (!withRegister.isEmpty())
        db.execute(QStringLiteral("UPDATE Efectos SET FraContableNumero = ") + plain(register_)
                + QStringLiteral(" WHERE ") + plain(withRegister.join(QStringLiteral(" OR "))),
            params);
}

void TpuFacturar::clearSideResults()
{
    TipoEFactura.clear();
    EMail.clear();
    Idioma.clear();
    Formato.clear();
}

void TpuFacturar::takeSideResults()
{
    switch (intOf(d->facturas, "eFacturaTipo")) {
    case 1:
        TipoEFactura = QStringLiteral("PDF");
        break;
    case 2:
        TipoEFactura = QStringLiteral("Factura-e 3.2");
        break;
    default:
        TipoEFactura.clear();
    }
}

void TpuFacturar::checkNote(const QString &numero)
{
    if (dateOf(d->cab, "Fecha") > FechaFactura)
        error(QStringLiteral("No es posible Facturar el Albaran: ") + numero
            + QStringLiteral(" porqué su fecha es superior a la fecha de la Factura a generar"));
}

void TpuFacturar::createHeader(const QString &proposed)
{
    TdcFacturasVentas *fra = d->facturas;
    TdcAlbaranesVentasCab *cab = d->cab;
    const QString albaran = textOf(cab, "Numero");
    d->serie = intOf(cab, "Serie");
    d->cliente = intOf(cab, "FraCliente");
    d->primerAlbaran = albaran;
    d->clientes->SelectByPKOrRaise(d->cliente);
    m_totales->Clear();

    // The number: a proposed one is used when the rules allow it, else the
    // counter's next.
    bool reuse = false;
    bool useProposed = false;
    if (!proposed.isEmpty()) {
        if (fra->SelectByPK(proposed)) {
            if (intOf(fra, "Estado") != 0) {
                error(proposed
                    + QStringLiteral(
                        ": No es posible utilizar este número de factura, porqué esta factura ya esiste y no esta "
                        "retrocedida."));
            } else if (dateOf(fra, "Fecha") >= dateOf(cab, "Fecha")) {
                reuse = true;
            } else {
                error(proposed
                    + QStringLiteral(": No es posible utilizar este número de factura, porqué la fecha del Albaran es "
                                     "superior a la fecha de la Factura Retrocedida"));
            }
        } else if (fra->FitsNumberOrder(d->serie, proposed, FechaFactura)) {
            useProposed = true;
        } else {
            error(proposed
                + QStringLiteral(": No es posible utilizar este número de factura y de fecha, porqué no se respeta el "
                                 "orden cronologico."));
        }
    }
    if (reuse || useProposed) {
        m_numero = proposed;
        d->ownNumbers = true;
    } else if (d->late) {
        // Only a run's own provisional numbers start with "~".
        m_numero = QStringLiteral("~%1.%2").arg(d->late->Band()).arg(d->provisional.size() + 1);
        d->provisional.emplace_back(d->serie, m_numero);
    } else {
        QString number;
        m_parts.Counters->NextNumber(ccFacturaVentas, d->serie, FechaFactura, Registro.OrdenCronologicoFacturasVentas,
            QString(), Context.Company, number);
        m_numero = number;
    }

    d->formaPago = trimmedOf(cab, "FormaPago");
    const bool methodFound = checkPaymentMethod(d->formaPago, albaran);
    checkNoteAccepted(albaran);

    d->tipoEfecto.clear();
    d->descuentaAbonos = false;
    if (methodFound) {
        d->tipoEfecto = textOf(m_parts.PaymentMethods, "TipoEfecto");
        if (RegistroCaja.PasarPorCaja) {
            if (intOf(m_parts.PaymentMethods, "NumeroPlazos") != 1 || intOf(m_parts.PaymentMethods, "PrimerPlazo") != 0
                || intOf(m_parts.PaymentMethods, "RestoPlazos") != 0
                || moneyOf(m_parts.PaymentMethods, "Financiacion").raw() != 0
                || moneyOf(m_parts.PaymentMethods, "PorcIRPF").raw() != 0)
                error(QStringLiteral("La Forma Pago: ") + textOf(m_parts.PaymentMethods, "Codigo")
                    + QStringLiteral(" tiene parametros no compatibles para pasar por Caja. Verifique que los "
                                     "parametros sean los correctos: Solo 1 plazo, sin aplazamiento, ..."));
        } else {
            d->descuentaAbonos = intOf(m_parts.PaymentMethods, "DescuentaAbonos") == 1;
        }
    }

    d->agente.clear();
    d->importeAbonado = Currency();
    d->facturaAbonada.clear();
    if (reuse) {
        fra->Edit();
    } else {
        fra->OpenAndAppend();
    }

    fieldOf(fra, "MonedaDecimales")->setValue(fieldOf(cab, "MonedaDecimales")->Value());
    m_totales->SetDecimals(intOf(cab, "MonedaDecimales"));
    copyField(cab, "PreciosConIVAIncluido", fra, "PreciosConIVAIncluido");
    m_totales->PricesIncludeVAT = intOf(cab, "PreciosConIVAIncluido") == 1;
    if (!reuse) {
        fieldOf(fra, "Numero")->setAsString(m_numero);
    }
    fieldOf(fra, "Serie")->setAsInteger(d->serie);
    if (!reuse)
        setDate(fra, "Fecha", FechaFactura);
    fieldOf(fra, "Observaciones")->setAsString(Observaciones);
    fieldOf(fra, "Estado")->setAsInteger(1);
    copyParty("Cliente", d->cliente, d->clientes, "Ven", "VenCliente", "ClienteEstado");

    const QString email2 = trimmedOf(d->clientes, "EMail2");
    EMail = email2.isEmpty() ? trimmedOf(d->clientes, "EMail1") : email2;
    Idioma = trimmedOf(d->clientes, "Idioma");
    Formato = trimmedOf(d->clientes, "FormatoDocumentos");
    if (Formato.isEmpty()) {
        const auto formatOf = [this](int serie) {
            return serie >= 1 && serie <= 26 ? Registro.SerieFmtDoc[std::size_t(serie)].trimmed() : QString();
        };
        Formato = formatOf(d->serie);
        if (Formato.isEmpty())
            Formato = formatOf(1);
        if (Formato.isEmpty())
            Formato = QStringLiteral("Estandard");
    }

    fieldOf(fra, "FormaPago")->setAsString(d->formaPago);
    for (const char *name :
        {"CtaPago", "PagoTarjetaTipo", "PagoTarjetaNumero", "PagoTarjetaTitular", "PagoTarjetaCaduca"})
        copyField(cab, name, fra, name);
    const int regimen = intOf(cab, "RegimenIVA");
    fieldOf(fra, "RegimenIVA")->setAsInteger(Registro.RegimenCriterioIVACaja && regimen == 0 ? 7 : regimen);
    copyField(cab, "GrupoContable", fra, "GrupoContable");

    fieldOf(fra, "PorcIRPF")->setAsCurrency(Currency());
    applyWithholdingType(albaran);

    copyField(cab, "CentralCompras", fra, "CentralCompras");
    copyField(cab, "PuntoOperacional", fra, "PuntoOperacional");
    for (const char *name : {"TipoFiscal", "PersonaFisicaApellido1", "PersonaFisicaApellido2", "PersonaFisicaNombre",
             "TipoResidenciaFiscal", "eFacturaTipo", "eFacturaCAComprador", "eFacturaCAFiscal", "eFacturaCAPagador",
             "eFacturaCAReceptor"})
        copyField(d->clientes, name, fra, name);
    fieldOf(fra, "MetodoFacturacion")->setAsInteger(0);
    fieldOf(fra, "CertificacionTexto")->setAsString(QString());
    fieldOf(fra, "CertificacionNum")->setAsInteger(0);

    const QString proyecto = textOf(cab, "Proyecto");
    if (Registro.FacturacionAgrupaAlbaranesPorProyecto && !proyecto.trimmed().isEmpty()) {
        const QString current = textOf(fra, "Proyecto");
        if (!current.trimmed().isEmpty() && current.compare(proyecto, Qt::CaseInsensitive) != 0)
            error(QStringLiteral("Proyecto: ") + proyecto
                + QStringLiteral("No puede haber albaranes con diferentes proyectos en una misma Factura. Puede "
                                 "desaactivar esta opción en los Parametros de la Empresa"));
        fieldOf(fra, "Proyecto")->setAsString(proyecto);
        if (!d->proyectos)
            d->proyectos
                = TfwDataComponent::Create<TdcProyectos>(this, QStringLiteral("Proyectos"), m_connection, Context);
        d->proyectos->SelectByPKOrRaise(proyecto);
        copyField(d->proyectos, "TextoFactura", fra, "CertificacionTexto");
        for (const char *name : {"eFacturaCAComprador", "eFacturaCAFiscal", "eFacturaCAPagador"})
            if (!trimmedOf(d->proyectos, name).isEmpty())
                copyField(d->proyectos, name, fra, name);
        if (!textOf(d->proyectos, "eFacturaCAReceptor").isEmpty())
            copyField(d->proyectos, "eFacturaCAReceptor", fra, "eFacturaCAReceptor");
        if (intOf(cab, "ProyectoIncluirEnCertificacion") == 1) {
            const int metodo = intOf(d->proyectos, "MetodoFacturacion");
            fieldOf(fra, "MetodoFacturacion")->setAsInteger(metodo);
            if (metodo == 1) {
                d->proyectos->Edit();
                const int next = intOf(d->proyectos, "UltimaCertificacion") + 1;
                fieldOf(d->proyectos, "UltimaCertificacion")->setAsInteger(next);
                d->proyectos->Post();
                fieldOf(fra, "CertificacionNum")->setAsInteger(next);
            } else {
                fieldOf(fra, "CertificacionNum")->setAsInteger(0);
            }
        }
    }

    copyField(cab, "Moneda", fra, "Moneda");
    copyField(cab, "Cotizacion", fra, "Cotizacion");
    fieldOf(fra, "FechaActualizado")->setAsDateTime(QDateTime::currentDateTime());
    for (const char *name :
        {"ImporteDtos", "ImporteNeto", "ImporteIVA", "PorcFinan", "ImporteFinan", "PorcIRPF", "ImporteIRPF",
            "ImporteIPV", "ImporteSuplidos", "ImporteCobrado", "ImporteCobradoACuenta", "CosteDL", "Comision"})
        fieldOf(fra, name)->setAsCurrency(Currency());
    // The header is written once, with its totals, when the invoice is
    // finished: no reference or trigger reads it before, and a failure
    // ends the run's transaction.
    dropOldLinks();
}

void TpuFacturar::addDeliveryNote(const QString &numero)
{
    TdcAlbaranesVentasCab *cab = d->cab;
    TTotalesFra &totales = *m_totales;
    const QString vendedor = trimmedOf(cab, "Vendedor");
    if (!vendedor.isEmpty() && d->agente.isEmpty())
        d->agente = vendedor;
    const int decimals = intOf(cab, "MonedaDecimales");
    const bool intracomunitario = intOf(cab, "RegimenIVA") == 4;

    d->lin->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    for (d->lin->First(); !d->lin->Eof(); d->lin->Next()) {
        TdcAlbaranesVentasLin *lin = d->lin;
        addDescription(lin);

        const Currency importe = moneyOf(lin, "Importe");
        totales.IPVAmount += moneyOf(lin, "ImporteRecargo");
        totales.NetAmount += importe;
        totales.GrossAmount += moneyOf(lin, "ImporteConIVA");
        totales.OutlaysAmount += moneyOf(lin, "ImporteSuplidos");
        if (importe.raw() != 0)
            totales.DiscountAmount += lineDiscount(lin, decimals, "DtoCliente", "PrecioVenta");

        const QString descripcionLinea = textOf(lin, "Descripcion");
        if (intracomunitario) {
            if (importe.raw() != 0)
                totales.Bases.AddBase(QString(), true, importe, Currency(), Currency(), Currency());
        } else if (fieldOf(lin, "Cantidad")->AsFloat() != 0) {
            const QString tipoIVA = trimmedOf(lin, "TipoIVA");
            if (tipoIVA.compare(QStringLiteral("Lote"), Qt::CaseInsensitive) != 0) {
                if (!totales.Bases.AddBase(
                        tipoIVA, true, importe, moneyOf(lin, "IVA"), moneyOf(lin, "RE"), moneyOf(lin, "ImporteConIVA")))
                    throw EfwException(QStringLiteral("Tipo de IVA: ") + tipoIVA
                        + QStringLiteral(": Los Porcentajes de IVA o RE no coinciden con las demas líneas en")
                        + QStringLiteral(" el Albarán: ") + numero + QStringLiteral(" Producto: ") + descripcionLinea);
            } else {
                if (!d->lotes)
                    d->lotes = NewKitVatCalculator(this, Context.Company);
                const auto shares = KitVatShares(*d->lotes, textOf(lin, "Producto"), importe);
                for (const TKitVatShare &share : shares) {
                    if (!totales.Bases.AddBase(
                            share.Code, true, share.Base, share.VATPercent, moneyOf(lin, "RE"), Currency()))
                        throw EfwException(tipoIVA
                            + QStringLiteral(": Los Porcentajes de IVA o RE no coinciden con las demas líneas en")
                            + QStringLiteral(" el Albarán: ") + numero + QStringLiteral(" Producto: ")
                            + descripcionLinea);
                }
            }
        }
        totales.CostAmount += moneyOf(lin, "PrecioCosteDL").mulRoundEven(fieldOf(lin, "Cantidad")->AsFloat());
        const Currency comision = moneyOf(lin, "Comision");
        if (!vendedor.isEmpty() && comision.raw() != 0)
            totales.Commissions.Add(vendedor, importe, comision);
    }

    // Another run that invoiced the note first makes the resolver's
    // original-value check fail.
    linkAndMarkNote(numero, [cab](bool hold) { cab->KeepChangeTime = hold; });
}

void TpuFacturar::dueDateBills(Currency amount, const QString &billType, int situation)
{
    TfwCalculoVtos &v = d->vtos;
    v.Amount = amount;
    v.InvoiceDate = dateOf(d->facturas, "Fecha");
    v.NumeroRecibos = quint8(intOf(m_parts.PaymentMethods, "NumeroPlazos"));
    v.DaysToFirst = quint16(intOf(m_parts.PaymentMethods, "PrimerPlazo"));
    v.DaysBetween = quint16(intOf(m_parts.PaymentMethods, "RestoPlazos"));
    v.PaymentDay1 = quint8(intOf(d->clientes, "DiaPago1"));
    v.PaymentDay2 = quint8(intOf(d->clientes, "DiaPago2"));
    v.PaymentDay3 = quint8(intOf(d->clientes, "DiaPago3"));
    v.VacationPeriod = textOf(d->clientes, "Vacaciones");
    v.VacationDays = qint16(intOf(d->clientes, "Prorroga"));
    v.Calculate();
    for (int i = 0; i < v.Count; ++i) {
        const TfwReceipt receipt = v.GetReceipt(i);
        loadMandate();
        addBill(i + 1, billType, situation, receipt.Amount, receipt.DueDate, v.InvoiceDate);
    }
}

void TpuFacturar::finishInvoice()
{
    TTotalesFra &totales = *m_totales;
    TdcFacturasVentas *fra = d->facturas;
    const QDate fecha = dateOf(fra, "Fecha");
    const bool hasMethod = !d->formaPago.isEmpty() && selectPaymentMethod(d->formaPago, false);
    m_formaPagoResuelta = d->formaPago;
    const auto withholdingFromMethod = [&] {
        m_formaPagoResuelta = ResolvePaymentMethod(d->formaPago, d->totalEfectos);
        selectPaymentMethod(m_formaPagoResuelta, true);
        if (moneyOf(m_parts.PaymentMethods, "PorcIRPF").raw() != 0 && trimmedOf(fra, "TipoIRPF").isEmpty()) {
            totales.SetRetentionPercent(moneyOf(m_parts.PaymentMethods, "PorcIRPF"));
            totales.RetentionOnTaxes = documents::RetentionOnTaxes(intOf(m_parts.PaymentMethods, "CalculoIRPF"));
        }
    };

    const Currency total = totales.GetTotal();
    if (total.raw() > 0) {
        if (d->descuentaAbonos && findCreditBill()) {
            TdcEfectos *e = m_parts.Bills;
            e->Edit();
            e->Cancelado->setAsInteger(1);
            e->FechaCancel->setAsDateTime(QDate::currentDate().startOfDay());
            e->Comentario->setAsString(e->Comentario->AsString() + QStringLiteral("Abonado en Factura: ") + m_numero);
            e->CanceladoEnFactura->setAsString(m_numero);
            d->creditBillsTaken = true;
            d->importeAbonado = e->ImportePdte->AsCurrency();
            d->facturaAbonada = e->Documento->AsString();
            e->Post();
        }
        d->totalEfectos = totales.GetTotal() + d->importeAbonado;
        if (hasMethod) {
            withholdingFromMethod();
            totales.SetFinancing(moneyOf(m_parts.PaymentMethods, "Financiacion"));
            d->totalEfectos = totales.GetTotal() + d->importeAbonado;
            if (d->totalEfectos.raw() > 0) {
                if (intOf(m_parts.PaymentMethods, "NumeroPlazos") < 1) {
                    if (intOf(fra, "RegimenIVA") == 7)
                        error(QStringLiteral("Las Facturas en Regimen de \"Criterio IVA de Caja\" es obligario crear "
                                             "un efecto en Cartera. Revisar la Forma de Pago"));
                } else {
                    dueDateBills(d->totalEfectos, d->tipoEfecto, 0);
                }
            } else {
                addBill(1, QStringLiteral("Abono"), 2, d->totalEfectos, fecha, fecha);
            }
        } else {
            loadMandate();
            addBill(1, d->tipoEfecto, 0, d->totalEfectos, fecha, fecha);
        }
    } else {
        d->totalEfectos = total;
        bool single = true;
        if (hasMethod) {
            withholdingFromMethod();
            single = intOf(m_parts.PaymentMethods, "NumeroPlazos") < 1;
        }
        const Currency creditTotal = totales.GetTotal();
        if (d->cliente == Registro.TPVClienteContado
            || (!Registro.FormaPagoContado.isEmpty()
                && d->formaPago.compare(Registro.FormaPagoContado, Qt::CaseInsensitive) == 0)
            || single || !hasMethod) {
            addBill(1, QStringLiteral("Abono"), 2, creditTotal, fecha, fecha);
        } else {
            dueDateBills(creditTotal, QStringLiteral("Abono"), 2);
        }
    }

    writeVatRows();
    const int decimals = totales.Decimals();
    for (int i = 0; i < totales.Commissions.Count(); ++i) {
        const TComision &c = totales.Commissions.GetItem(i);
        d->comi->OpenAndAppend();
        fieldOf(d->comi, "Numero")->setAsString(m_numero);
        fieldOf(d->comi, "Linea")->setAsInteger(i + 1);
        fieldOf(d->comi, "Vendedor")->setAsString(c.Vendedor);
        fieldOf(d->comi, "Base")->setAsCurrency(c.Base);
        fieldOf(d->comi, "PorcComision")->setAsCurrency(c.PorcComision);
        fieldOf(d->comi, "ImporteComision")->setAsCurrency(c.GetAmount(decimals));
        d->comi->Post();
    }

    const Currency grandTotal = totales.GetTotal();
    const Currency taxes = totales.GetTaxTotal();
    const Currency retention = totales.GetRetention();
    const Currency financing = totales.FinancingAmount();
    // With prices including VAT the bases are those taken out of the gross
    // amounts: what the total holds.
    const Currency net = grandTotal - taxes + retention + financing - totales.OutlaysAmount;
    writeTotals(net, taxes, retention, financing);
    fieldOf(fra, "Comision")->setAsCurrency(totales.GetCommissionTotal());
    fieldOf(fra, "CosteDL")->setAsCurrency(totales.CostAmount);
    fieldOf(fra, "ImporteAbonado")->setAsCurrency(d->importeAbonado);
    fieldOf(fra, "FacturaAbonada")->setAsString(d->facturaAbonada);
    const Currency totalFactura = CalcInvoiceTotal(net, taxes, retention, financing, totales.OutlaysAmount);
    fieldOf(fra, "TotalFactura")->setAsCurrency(totalFactura);
    fieldOf(fra, "FormaPago")->setAsString(m_formaPagoResuelta);

    if (!RegistroCaja.PasarPorCaja && hasMethod && selectPaymentMethod(m_formaPagoResuelta, false)
        && !trimmedOf(m_parts.PaymentMethods, "Contrapartida").isEmpty()
        && intOf(m_parts.PaymentMethods, "NumeroPlazos") == 0)
        fieldOf(fra, "ImporteCobrado")->setAsCurrency(totalFactura);

    checkTaxId(QStringLiteral(" El NIF no puede estar en blanco. NOTA: Para ventas al contado el \"Tipo de "
                              "Identificacion\" y el NIF deben estar en blanco"));

    if (totalFactura.raw() < 0 && Registro.SerieAbonos != 0 && d->serie != Registro.SerieAbonos
        && d->serie != Registro.SerieTPV) {
        error(QStringLiteral("Cliente: ") + QString::number(d->cliente)
            + QStringLiteral(". Las Facturas de Abono se deben realizar en la serie ")
            + seriesLetter(Registro.SerieAbonos));
        Abort();
    }

    fra->Post();
    if (RegistroCaja.PasarPorCaja && totalFactura != RegistroCaja.TotalCaja)
        error(QStringLiteral("El total de la factura no quadra con el total de la Caja. Debera facturarla sin pasar "
                             "por Caja y una vez facturada pasarla por Caja. "));

    if (Incidences()->ErrorCount() != 0)
        return;
    if (!d->late)
        lockCashDesk();
    if (PostsInvoices()) {
        if (!d->asiento)
            d->asiento = new kvAsientoVentas::TpuAsiento(this, *m_connection, Context);
        d->asiento->Comprobar = true;
        d->asiento->SetLateNumbers(d->late.get());
        d->asiento->PostInvoice(m_numero);
    }
    if (RegistroCaja.PasarPorCaja) {
        RegistroCaja.Efecto = m_parts.Bills->Numero->AsInteger();
        if (d->late)
            d->cashDeskBills.push_back(RegistroCaja.Efecto);
        else
            CreateCashDesk(m_connection, Context)->CollectInvoice(RegistroCaja);
    }
}

bool TpuFacturar::findCreditBill()
{
    int serie = d->serie;
    if (Registro.SerieAbonos != 0) {
        if (Registro.SerieAbonos == d->serie)
            return false;
        serie = Registro.SerieAbonos;
    }
    TdcEfectos *e = m_parts.Bills;
    e->SelectWhere(QVariantList {QStringLiteral("Cartera"), QStringLiteral("Cuenta"), QStringLiteral("Serie"),
                       QStringLiteral("Situacion"), QStringLiteral("Cancelado")},
        1, QStringLiteral("Numero"), QVariantList {0, textOf(d->clientes, "CuentaContable"), serie, 2, 0},
        QVariantList {
            QStringLiteral("="), QStringLiteral("="), QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    return !e->IsEmpty() && e->Conforme->AsInteger() == 1;
}

void TpuFacturar::loadMandate()
{
    d->numeroCuenta.clear();
    d->swift.clear();
    d->sepaFechaFirma = QDate();
    d->sepaTipoPago = 0;
    d->sepaTipoMandato = 0;
    d->sepaReferencia.clear();
    d->sepaSufijo.clear();
    const QString ctaPago = textOf(d->facturas, "CtaPago");
    if (ctaPago.trimmed().isEmpty())
        return;
    TdcClientesCtaPago *cta = d->ctaPago;
    cta->SelectByPKOrRaise(QVariantList {d->cliente, ctaPago});
    const QString referencia = textOf(cta, "SEPA_ReferenciaMandato");
    if (!referencia.trimmed().isEmpty() && fieldOf(cta, "SEPA_FechaFirmaMandato")->IsNull())
        Incidences()->Add(QStringLiteral("Albarán: ") + d->primerAlbaran
                + QStringLiteral(" En el Cód. Domiciliación:  ") + ctaPago
                + QStringLiteral(" no hay la fecha de la firma del mandato SEPA"),
            ikWarning);
    if (intOf(cta, "Cancelada") == 1)
        error(QStringLiteral("Albarán: ") + d->primerAlbaran
            + QStringLiteral(" No puede utilizar el Cód. Domiciliación:  ") + ctaPago
            + QStringLiteral(" porque esta Cancelado"));
    const QDate caducidad = dateOf(cta, "SEPA_FechaCaducidadMandato");
    if (caducidad.isValid() && caducidad <= FechaFactura)
        error(QStringLiteral("Albarán: ") + d->primerAlbaran + QStringLiteral(" El Cód. Domiciliación:  ") + ctaPago
            + QStringLiteral(" esta caducado"));
    d->numeroCuenta = textOf(cta, "NumeroCuenta");
    d->swift = textOf(cta, "Swift");
    d->sepaFechaFirma = dateOf(cta, "SEPA_FechaFirmaMandato");
    d->sepaTipoPago = intOf(cta, "SEPA_TipoPago");
    d->sepaTipoMandato = intOf(cta, "SEPA_TipoMandato");
    d->sepaReferencia = referencia;
    d->sepaSufijo = textOf(cta, "SEPA_Sufijo");
    if (!referencia.trimmed().isEmpty()) {
        cta->Edit();
        const int used = intOf(cta, "ContadorUsada") + 1;
        fieldOf(cta, "ContadorUsada")->setAsInteger(used);
        if (used == 1 && d->sepaTipoPago == 0)
            d->primerRecurrente = true;
        if (d->sepaTipoPago == 1)
            fieldOf(cta, "Cancelada")->setAsInteger(1);
        if (d->sepaFechaFirma.isValid())
            setDate(cta, "SEPA_FechaCaducidadMandato", FechaFactura.addMonths(36));
        cta->Post();
    }
}

void TpuFacturar::addBill(
    int n, const QString &billType, int situation, Currency amount, const QDate &due, const QDate &invoiceDate)
{
    beginBill(n, billType, situation, amount, invoiceDate, due,
        {m_numero, d->cliente, textOf(d->clientes, "CuentaContable"), d->agente, d->numeroCuenta, d->swift});
    TdcEfectos *e = m_parts.Bills;
    e->Proyecto->setAsString(textOf(d->facturas, "Proyecto"));
    if (situation != 2) {
        setDate(e, "SEPA_FechaFirmaMandato", d->sepaFechaFirma);
        e->SEPA_TipoPago->setAsInteger(d->sepaTipoPago);
        if (d->sepaTipoPago != 0) {
            e->SEPA_TipoAdeudo->setAsString(QStringLiteral("OOFF"));
        } else if (d->primerRecurrente) {
            e->SEPA_TipoAdeudo->setAsString(QStringLiteral("FRST"));
            d->primerRecurrente = false;
        } else {
            e->SEPA_TipoAdeudo->setAsString(QStringLiteral("RCUR"));
        }
        e->SEPA_TipoMandato->setAsInteger(d->sepaTipoMandato);
        e->SEPA_ReferenciaMandato->setAsString(d->sepaReferencia);
        if (!d->sepaReferencia.isEmpty())
            e->SEPA_Sufijo->setAsString(d->sepaSufijo);
    }
    postBill();
}

namespace {

std::unique_ptr<TpuFacturar> noteInvoicing(const TfwContext &context, const sales::TSalesNoteInvoicing &request)
{
    auto process = request.Connection ? std::make_unique<TpuFacturar>(context, *request.Connection)
                                      : std::make_unique<TpuFacturar>(context);
    process->Albaranes = {request.NumAlbaran};
    process->FechaFactura = request.Fecha;
    process->RegistroCaja = request.Registro;
    process->Contabilizar = request.Contabilizar;
    // Tills of one shop sell in one series at once: each sale's invoice and
    // desk movement take their numbers only as it commits, so that a till
    // does not wait on another's whole sale.
    process->NumbersAtCommit = request.Registro.PasarPorCaja;
    return process;
}

} // namespace

bool FacturarAlbaran(const TfwContext &context, const QString &numAlbaran, const QDate &fecha,
    TcxRegistroCaja &registro, bool contabilizar, QString &numFactura)
{
    const std::unique_ptr<TpuFacturar> process = noteInvoicing(
        context, {.NumAlbaran = numAlbaran, .Fecha = fecha, .Registro = registro, .Contabilizar = contabilizar});
    if (!process->Execute(true))
        return false;
    registro = process->RegistroCaja;
    numFactura = process->NumFactura;
    return !numFactura.isEmpty();
}

sales::TSalesNoteInvoicingRun NoteInvoicingRun(const TfwContext &context, const sales::TSalesNoteInvoicing &request)
{
    std::unique_ptr<TpuFacturar> process = noteInvoicing(context, request);
    const TpuFacturar *run = process.get();
    return {std::move(process), [run] { return run->NumFactura; }};
}

} // namespace talvo::kvFacturarVentas
