/*
 * Builds the 340 VAT declaration of a period from the invoice books and writes it to a file.
 * Prepare340Period first compares the period with the settled date and proposes a mode and number.
 * Run340Declaration then drives the model: Open loads the rows, Generate turns them into
 * declaration lines, CheckIncidences validates those lines, and WriteFile writes them. Each step
 * works on what the previous one left in the model, so the order is fixed. Only a new declaration
 * moves the company's stored counter and settled date.
 */
#include "tax/kvLDGM340.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwCodeChecks.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"
#include "tax/SIIProgress.h"
#include "tax/dm340.h"
#include "tax/kvLDG347Caja.h"
#include "tax/kvLDGTotalesFacturas.h"

namespace talvo {

namespace {

// Company parameters holding the number of the last confirmed declaration and the date it reaches.
// Run340Declaration stores them together, in one transaction.
const QString kCounter = QStringLiteral("LiquidacionIVAContador");
const QString kSettledDate = QStringLiteral("LiquidacionIVAHastaFecha");

// Null becomes zero. This is a normal case: the left joins in `read` return nulls for an invoice
// without VAT lines.
Currency money340(const QVariant &value)
{
    return value.isNull() ? Currency() : Currency::parse(value.toString());
}

QDate date340(const QVariant &value)
{
    return value.isNull() ? QDate() : value.toDateTime().date();
}

// Without a connection from the caller the model opens its own, as a child of `owner`, so it goes
// away with the model.
TfwConnection *connection340(QObject *owner, TfwConnection *connection)
{
    if (connection)
        return connection;
    auto *own = new TfwConnection(owner);
    own->Open();
    return own;
}

// Medio holds the position chosen in AskMeans of the cash-basis registrar: 0 gives C, 1 gives T,
// and 2, null or any other number gives O.
QString cashMeans(const QVariant &medio)
{
    if (medio.isNull())
        return QStringLiteral("O");
    switch (medio.toInt()) {
    case 0:
        return QStringLiteral("C");
    case 1:
        return QStringLiteral("T");
    default:
        return QStringLiteral("O");
    }
}

// A missing or non-numeric parameter reads as 0, so a company's first declaration gets number 1.
int storedCounter(TfwConnection *connection, int company)
{
    return GetCompanyParameter(connection, company, kCounter).trimmed().toInt();
}

} // namespace

TLDGModelo340::TLDGModelo340(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_connection(connection340(this, connection))
    , m_company(company)
    , m_structure(new TEstructuraModelo340(this))
    , m_incidences(new TfwMemoryDataSet(this))
{
    // The list of rejected lines lives in memory. Its field definitions must come before
    // CreateTable, and the display settings after it, since FieldByName needs the created fields.
    m_incidences->setObjectName(QStringLiteral("ListaIncidencias"));
    // CheckIncidences cuts its texts to this same length of 100; change both together.
    m_incidences->addFieldDef(QStringLiteral("Incidencia"), dataset::FieldType::String, 100);
    m_incidences->addFieldDef(QStringLiteral("Fecha"), dataset::FieldType::DateTime);
    m_incidences->addFieldDef(QStringLiteral("Libro"), dataset::FieldType::Smallint);
    m_incidences->addFieldDef(QStringLiteral("Ejercicio"), dataset::FieldType::Smallint);
    m_incidences->addFieldDef(QStringLiteral("Numero"), dataset::FieldType::Integer);
    m_incidences->CreateTable();
    dataset::Field *incidence = m_incidences->FieldByName(QStringLiteral("Incidencia"));
    incidence->setDisplayLabel(QStringLiteral("Inciencia"));
    incidence->setDisplayWidth(50);
    m_incidences->FieldByName(QStringLiteral("Fecha"))->setAlignment(dataset::Alignment::Center);
    m_incidences->FieldByName(QStringLiteral("Numero"))->setDisplayLabel(QStringLiteral("Nº Registro"));
}

TLDGModelo340::~TLDGModelo340() = default;

// Returns one row per VAT line, not per invoice: an invoice with two rates gives two rows, and one
// without VAT lines still gives one, with zero amounts. With `cash`, each cash-basis line is
// combined with each VAT line of its invoice, so two of one and two of the other make four rows.
std::vector<TLDGLibroFacturaRow> TLDGModelo340::read(int book, bool cash, const QString &periodFilter) const
{
    // The loop below reads columns by position, 0 to 23 here and 24 to 27 for the cash fields. A
    // column inserted in the middle shifts all those after it, so the indexes must change with it.
    QString sql = QStringLiteral(
        "SELECT LDGFacturasCab.Ejercicio, LDGFacturasCab.Numero, LDGFacturasCab.Fecha, LDGFacturasCab.Documento, "
        "LDGFacturasCab.HastaDocumento, LDGFacturasCab.Cuenta, LDGFacturasCab.Nombre, LDGFacturasCab.NIF, "
        "LDGFacturasCab.Tipo, LDGFacturasCab.Comentario, LDGFacturasCab.FechaEmision, LDGFacturasCab.ImporteMetalico, "
        "LDGFacturasCab.Pais, LDGFacturasCab.CriterioIVA, LDGFacturasCab.Naturaleza, LDGFacturasCab.TipoNIF, "
        "LDGFacturasIVA.Lin, LDGFacturasIVA.Base, LDGFacturasIVA.PorcIVA, LDGFacturasIVA.CuotaIVA, "
        "LDGFacturasIVA.PorcRE, LDGFacturasIVA.CuotaRE, LDGCuentas.NIF AS CuentaNIF, LDGCuentas.Pais AS CuentaPais");
    // Hangs from LDGFacturasCab alone, so both forms of the query can use it.
    const QString cabToIva = QStringLiteral(
        " LEFT JOIN LDGFacturasIVA ON (LDGFacturasIVA.Empresa = LDGFacturasCab.Empresa AND LDGFacturasIVA.Ejercicio = "
        "LDGFacturasCab.Ejercicio AND LDGFacturasIVA.Libro = LDGFacturasCab.Libro AND LDGFacturasIVA.Numero = "
        "LDGFacturasCab.Numero) LEFT JOIN LDGCuentas ON (LDGCuentas.Empresa = LDGFacturasCab.Empresa AND "
        "LDGCuentas.Cuenta = LDGFacturasCab.Cuenta)");
    QString table;
    // The table chosen here also carries the company, book and period conditions. Cash rows are
    // therefore picked by the date of the collection or payment: an invoice of December paid in
    // February comes with February.
    if (cash) {
        table = QStringLiteral("LDGFacturasIVACaja");
        sql += QStringLiteral(", LDGFacturasIVACaja.Fecha AS CajaFecha, LDGFacturasIVACaja.Importe AS CajaImporte, "
                              "LDGFacturasIVACaja.Medio, LDGFacturasIVACaja.IBAN FROM LDGFacturasIVACaja LEFT JOIN "
                              "LDGFacturasCab ON (LDGFacturasCab.Empresa = LDGFacturasIVACaja.Empresa AND "
                              "LDGFacturasCab.Ejercicio = LDGFacturasIVACaja.Ejercicio AND LDGFacturasCab.Libro = "
                              "LDGFacturasIVACaja.Libro AND LDGFacturasCab.Numero = LDGFacturasIVACaja.Numero)")
            + cabToIva;
    } else {
        table = QStringLiteral("LDGFacturasCab");
        sql += QStringLiteral(" FROM LDGFacturasCab") + cabToIva;
    }
    sql += QStringLiteral(" WHERE %1.Empresa = :PARAM_EMPRESA AND %1.Libro = :PARAM_LIBRO").arg(table);
    // An empty condition leaves the whole book in, with no limit on dates.
    const QString period = DateFilterCondition(periodFilter, table, QStringLiteral("Fecha"));
    if (!period.isEmpty())
        sql += QStringLiteral(" AND ") + period;
    // The order has an effect on the result, because Generate numbers the rows as they come. The
    // issued book sorts by document within a day, the received book by register number.
    if (cash)
        sql += QStringLiteral(
            " ORDER BY LDGFacturasIVACaja.Ejercicio, LDGFacturasIVACaja.Fecha, LDGFacturasCab.Documento, "
            "LDGFacturasIVACaja.Numero, LDGFacturasIVACaja.Lin");
    else if (book == 1)
        sql += QStringLiteral(" ORDER BY LDGFacturasCab.Ejercicio, LDGFacturasCab.Fecha, LDGFacturasCab.Documento, "
                              "LDGFacturasCab.Numero, LDGFacturasIVA.Lin");
    else
        sql += QStringLiteral(" ORDER BY LDGFacturasCab.Ejercicio, LDGFacturasCab.Fecha, LDGFacturasCab.Numero, "
                              "LDGFacturasIVA.Lin, LDGFacturasCab.Documento");

    std::vector<TLDGLibroFacturaRow> rows;
    QSqlQuery q = m_connection->ADOConnection().exec(
        sql, {{QStringLiteral("PARAM_EMPRESA"), m_company}, {QStringLiteral("PARAM_LIBRO"), book}});
    while (q.next()) {
        TLDGLibroFacturaRow r;
        r.Ejercicio = q.value(0).toInt();
        r.Numero = q.value(1).toInt();
        r.Fecha = date340(q.value(2));
        r.Documento = q.value(3).toString();
        r.HastaDocumento = q.value(4).toString();
        r.Nombre = q.value(6).toString();
        // Trimmed and in upper case, so that addIssued can compare it directly with "T".
        r.NIF = q.value(7).toString().trimmed().toUpper();
        r.Tipo = q.value(8).toInt();
        r.FechaEmision = date340(q.value(10));
        r.ImporteMetalico = money340(q.value(11));
        const QString headerCountry = q.value(12).toString();
        // The invoice's own country wins; the one of its account is used only when that is blank.
        r.Pais = headerCountry.trimmed().isEmpty() ? q.value(23).toString() : headerCountry;
        r.Naturaleza = q.value(14).toInt();
        const int tipoNif = q.value(15).toInt();
        // Values outside 0 to 6 become 0, which addReceived and addIssued read as not set and
        // replace with 6 for a foreign party.
        r.TipoNIF = tipoNif >= 0 && tipoNif <= 6 ? tipoNif : 0;
        r.Base = money340(q.value(17));
        r.PorcIVA = money340(q.value(18));
        r.CuotaIVA = money340(q.value(19));
        r.PorcRE = money340(q.value(20));
        r.CuotaRE = money340(q.value(21));
        if (cash) {
            r.Cash = true;
            r.CashFecha = date340(q.value(24));
            r.CashImporte = money340(q.value(25));
            r.CashMedio = cashMeans(q.value(26));
            r.CashIBAN = q.value(27).toString();
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// Loads everything Generate needs, so it must run first and again whenever the period changes.
// Book 0 is the received one and book 1 the issued one.
void TLDGModelo340::Open(const QString &periodFilter)
{
    m_received = read(0, false, periodFilter);
    m_issued = read(1, false, periodFilter);
    m_receivedCash = read(0, true, periodFilter);
    m_issuedCash = read(1, true, periodFilter);
    // The cash desk movements are bound to the filter they were created with, so a new period
    // needs a new object.
    delete m_cashDesk;
    m_cashDesk = new TMovimientosEfectivoCajaPorFraVentasPeriodo(this,
        DateFilterCondition(periodFilter, QStringLiteral("CajasMovimientos"), QStringLiteral("Fecha")), m_connection,
        m_company);
    m_cashDesk->Refresh();
    // Emptied so that changes made to Paises since the last run are picked up.
    m_countries.clear();
}

// Blank counts as Spain. Otherwise the result is the country's CodigoFiscal or, when there is no
// such row or it is blank, the code itself in upper case: " fr " then gives "FR".
QString TLDGModelo340::GetCountryCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("ES");
    const QString upper = trimmed.toUpper();
    const auto known = m_countries.constFind(upper);
    if (known != m_countries.constEnd())
        return *known;
    QString result = upper;
    QSqlQuery q = m_connection->ADOConnection().exec(
        QStringLiteral("SELECT CodigoFiscal FROM Paises WHERE Codigo = :PARAM_CODIGO"),
        {{QStringLiteral("PARAM_CODIGO"), trimmed}});
    if (q.next()) {
        const QString fiscal = q.value(0).toString().trimmed().toUpper();
        if (!fiscal.isEmpty())
            result = fiscal;
    }
    // Codes without a match are kept too, so each code costs one query at most between two calls
    // of Open.
    m_countries.insert(upper, result);
    return result;
}

// Adds one declaration line for one VAT line of a received invoice; `numeroRegistro` is the
// running number Generate assigns, not the invoice's own.
void TLDGModelo340::addReceived(const TLDGLibroFacturaRow &row, int numeroRegistro)
{
    TM340FacturasLin &l = m_structure->Recibidas.Add();
    l.Ejercicio = row.Ejercicio;
    l.Numero = row.Numero;
    // The first match wins, so Tipo goes before Naturaleza: Tipo 7 with Naturaleza 1 gives 12, not
    // 4. If nothing matches, the key keeps the value the new line was created with.
    if (row.Tipo == 6)
        l.ClaveOperacion = 8;
    else if (row.Tipo == 7)
        l.ClaveOperacion = 12;
    else if (row.Naturaleza == 1)
        l.ClaveOperacion = 4;
    l.Pais = GetCountryCode(row.Pais);
    // Tipo decides before the country does: a Tipo 2 row gets key 2 even if its country is ES. The
    // tax number goes into just one of two fields, NIF for key 1 and IdPaisResidencia for the
    // other branches.
    if (row.Tipo == 2) {
        l.ClaveIdentificacion = 2;
        l.IdPaisResidencia = NormalizeTaxId(row.NIF);
    } else if (row.Tipo == 3) {
        l.ClaveIdentificacion = 6;
        l.IdPaisResidencia = NormalizeTaxId(row.NIF);
    } else if (l.Pais != QStringLiteral("ES")) {
        l.ClaveIdentificacion = row.TipoNIF != 0 ? row.TipoNIF : 6;
        l.IdPaisResidencia = NormalizeTaxId(row.NIF);
    } else {
        l.ClaveIdentificacion = 1;
        l.NIF = NormalizeTaxId(row.NIF);
    }
    l.Nombre = row.Nombre;
    l.TipoLibro = 2;
    // Two different dates: FechaExpedicion is the day the invoice was issued, FechaOperacion the
    // Fecha under which the book holds it.
    l.FechaExpedicion = row.FechaEmision;
    l.FechaOperacion = row.Fecha;
    l.TipoIVA = row.PorcIVA;
    l.BaseImponible = row.Base;
    l.CuotaIVA = row.CuotaIVA;
    l.Documento = row.Documento;
    l.NumeroRegistro = numeroRegistro;
    l.NumeroFacturas = 1;
    l.NumeroRegistros = 1;
    l.TipoRE = row.PorcRE;
    l.CuotaRE = row.CuotaRE;
    // Type 1 is the received book's not-deductible kind.
    l.CuotaDeducible = row.Tipo == 1 ? Currency() : row.CuotaIVA;
}

// Same pattern as addReceived, but the Tipo numbers mean other things here: in this book 5 gives
// operation key 8 and 4 gives identification key 2, where the received book uses 6 and 2.
void TLDGModelo340::addIssued(const TLDGLibroFacturaRow &row, int numeroRegistro)
{
    TM340FacturasLin &l = m_structure->Emitidas.Add();
    l.Ejercicio = row.Ejercicio;
    l.Numero = row.Numero;
    // A filled HastaDocumento marks an entry that covers a run of documents.
    const bool range = !row.HastaDocumento.trimmed().isEmpty();
    if (row.Tipo == 5)
        l.ClaveOperacion = 8;
    else if (row.Tipo == 7)
        l.ClaveOperacion = 12;
    else if (range || row.NIF == QStringLiteral("T"))
        l.ClaveOperacion = 9;
    else if (row.Naturaleza == 1)
        l.ClaveOperacion = 4;
    // Lines with key 9 carry no country, identification or name. A run of documents with Tipo 5 or
    // 7 got its key earlier, so it keeps 8 or 12 and is identified like any other invoice.
    if (l.ClaveOperacion != 9) {
        l.Pais = GetCountryCode(row.Pais);
        if (row.Tipo == 4) {
            l.ClaveIdentificacion = 2;
            l.IdPaisResidencia = NormalizeTaxId(row.NIF);
        } else if (row.Tipo == 3) {
            l.ClaveIdentificacion = 6;
            l.IdPaisResidencia = NormalizeTaxId(row.NIF);
        } else if (l.Pais != QStringLiteral("ES")) {
            l.ClaveIdentificacion = row.TipoNIF != 0 ? row.TipoNIF : 6;
            l.IdPaisResidencia = NormalizeTaxId(row.NIF);
        } else {
            l.ClaveIdentificacion = 1;
            l.NIF = NormalizeTaxId(row.NIF);
        }
        l.Nombre = row.Nombre;
    }
    l.TipoLibro = 0;
    l.FechaExpedicion = row.FechaEmision;
    l.FechaOperacion = row.Fecha;
    l.TipoIVA = row.PorcIVA;
    l.BaseImponible = row.Base;
    l.CuotaIVA = row.CuotaIVA;
    l.Documento = row.Documento;
    // The first and last document are given only if they differ, ignoring case and outer blanks:
    // "A1" to "a1" counts as a single document.
    if (range && row.HastaDocumento.trimmed().toUpper() != row.Documento.trimmed().toUpper()) {
        l.PrimerDocumento = row.Documento.trimmed();
        l.UltimoDocumento = row.HastaDocumento.trimmed();
    }
    l.NumeroRegistro = numeroRegistro;
    l.NumeroFacturas = 1;
    l.NumeroRegistros = 1;
    l.TipoRE = row.PorcRE;
    l.CuotaRE = row.CuotaRE;
    // A cash amount entered on the invoice wins; a zero there means asking the cash desk movements
    // loaded by Open for this document.
    l.ImporteMetalico = row.ImporteMetalico != Currency() ? row.ImporteMetalico
        : m_cashDesk                                      ? m_cashDesk->CashOfDocument(row.Documento)
                                                          : Currency();
}

// Base and VAT are those of the invoice's VAT line, not the share the cash-basis line registered;
// the collection or payment itself goes into the four CobroPago fields. Unlike the other two
// methods it sets keys 12 and 1 whatever the Tipo, Naturaleza or country.
void TLDGModelo340::addCash(const TLDGLibroFacturaRow &row, int book, int numeroRegistro)
{
    // The book picks the list here and TipoLibro further down, 2 for received and 0 for issued;
    // the two must agree.
    TM340FacturasLin &l = book == 0 ? m_structure->Recibidas.Add() : m_structure->Emitidas.Add();
    l.Ejercicio = row.Ejercicio;
    l.Numero = row.Numero;
    l.ClaveOperacion = 12;
    l.Pais = GetCountryCode(row.Pais);
    l.ClaveIdentificacion = 1;
    l.NIF = NormalizeTaxId(row.NIF);
    l.Nombre = row.Nombre;
    l.TipoLibro = book == 0 ? 2 : 0;
    l.FechaExpedicion = row.FechaEmision;
    l.FechaOperacion = row.Fecha;
    l.TipoIVA = row.PorcIVA;
    l.BaseImponible = row.Base;
    l.CuotaIVA = row.CuotaIVA;
    l.Documento = row.Documento;
    l.NumeroRegistro = numeroRegistro;
    l.NumeroFacturas = 1;
    l.NumeroRegistros = 1;
    l.TipoRE = row.PorcRE;
    l.CuotaRE = row.CuotaRE;
    if (book == 0)
        l.CuotaDeducible = row.CuotaIVA;
    l.FechaCobroPago = row.CashFecha;
    l.ImporteCobroPago = row.CashImporte;
    l.MedioCobroPago = row.CashMedio;
    l.CuentaCobroPago = row.CashIBAN;
}

// Works on the rows Open left in memory and reads no invoices itself. The declarant's details are
// written into the structure before the lines are added.
void TLDGModelo340::Generate(int numero, int ejercicio, const QString &telefono, const QString &contacto,
    const QString &nombre, const QString &nif, const QString &periodo)
{
    // The bar counts the book rows; the cash-basis lines ride along with them.
    ISIIProgress &progress = Progress ? *Progress : NoSIIProgress();
    TSIIProgressRun run(progress, int(m_received.size() + m_issued.size()), QStringLiteral("Fase 1 de 3"));
    progress.SetTask(QStringLiteral("Generando Modelo 340"));
    TEstructuraModelo340 &d = *m_structure;
    // Without this, a second run on the same model would add its lines to those of the first.
    d.Clear();
    d.Ejercicio = ejercicio;
    d.NIFDeclarante = NormalizeTaxId(nif);
    d.NombreDeclarante = nombre;
    d.TipoSoporte = 1;
    d.TelefonoContacto = telefono;
    d.PersonaContacto = contacto;
    d.SetPeriodo(periodo);
    d.NumeroDeclaracion = numero;

    // Each book has its own sequence, and its cash lines continue it: three received rows and two
    // cash rows take 1 to 5, and the issued book starts again at 1.
    int registro = 0;
    for (const TLDGLibroFacturaRow &row : m_received) {
        addReceived(row, ++registro);
        progress.Step();
    }
    for (const TLDGLibroFacturaRow &row : m_receivedCash)
        addCash(row, 0, ++registro);
    registro = 0;
    for (const TLDGLibroFacturaRow &row : m_issued) {
        // Steps before the filter, because the bar's total includes the rows that are skipped.
        // Skipped rows take no register number, so the sequence has no gaps.
        progress.Step();
        // Self-assessed acquisitions are declared in the received book.
        if (row.Tipo == 2 || row.Tipo == 6)
            continue;
        addIssued(row, ++registro);
    }
    for (const TLDGLibroFacturaRow &row : m_issuedCash)
        addCash(row, 1, ++registro);
}

// Returns the number of rejected lines only if the user chooses to see them. With no incidences,
// or when the user declines, it returns 0, which Run340Declaration takes as leave to go on.
int TLDGModelo340::CheckIncidences()
{
    m_incidences->EmptyTable();
    const auto check = [this](const TM340Facturas &lines, int book) {
        for (int i = 0; i < lines.Count(); ++i) {
            const TM340FacturasLin &l = lines.At(i);
            const QString text = l.Validate();
            // An empty text from Validate means the line is accepted.
            if (text.isEmpty())
                continue;
            m_incidences->Append();
            m_incidences->FieldByName(QStringLiteral("Ejercicio"))->setAsInteger(l.Ejercicio);
            if (l.FechaOperacion.isValid())
                m_incidences->FieldByName(QStringLiteral("Fecha"))->setAsDateTime(l.FechaOperacion.startOfDay());
            m_incidences->FieldByName(QStringLiteral("Libro"))->setAsInteger(book);
            m_incidences->FieldByName(QStringLiteral("Numero"))->setAsInteger(l.Numero);
            m_incidences->FieldByName(QStringLiteral("Incidencia"))->setAsString(text.left(100));
            m_incidences->Post();
        }
    };
    check(m_structure->Recibidas, 0);
    check(m_structure->Emitidas, 1);
    const int count = m_incidences->RecordCount();
    // Puts the list back on its first row, ready for the viewer.
    m_incidences->First();
    if (count == 0)
        return 0;
    if (!AskYes(Ask,
            QStringLiteral("Hay ") + QString::number(count) + QStringLiteral(" Indidencia(s) \r\n")
                + QStringLiteral("¿Desea ver las incidencias?")))
        return 0;
    // The viewer is optional; without one the count is returned all the same and the declaration
    // still stops.
    if (m_viewer)
        m_viewer(m_incidences);
    return count;
}

bool TLDGModelo340::WriteFile(const QString &folder, QString &justificante, QString &fileName)
{
    // The receipt number is read from the structure after the file is written. The return value is
    // true whenever the writer returns, so it tells nothing about a failure.
    fileName = m_structure->WriteFile(folder, Progress);
    justificante = m_structure->GetJustificante();
    return true;
}

// ---- numbering

T340Period Prepare340Period(TfwConnection *connection, int company, const QString &periodFilter, const TfwAsk &ask)
{
    // Example with 31 March settled and counter 3: a period ending on 31 March is a Repeat with
    // number 3, one ending on 30 June is New with number 4, and one ending on 31 January is
    // Earlier with number 0. The user is asked only in the first and last case, and declining
    // aborts.
    TDeclarationPeriod period;
    GetDeclarationPeriod(periodFilter, period);
    T340Period result {.Year = period.Year, .Code = period.PeriodCode, .LastDay = period.ToDate};
    const QDate settled = GetVATSettlementDate(connection, company);
    const int counter = storedCounter(connection, company);
    const QString question = QStringLiteral("Anteriormente ya ha realizado una declaración de facturas hasta el: \"")
        + DateToStr(period.ToDate) + QStringLiteral("\" ¿Desea volver a repetir la declaración?");
    if (settled.isValid() && settled == period.ToDate) {
        result.Numero = counter;
        if (!AskYes(ask, question))
            Abort();
        result.Mode = T340Mode::Repeat;
    } else if (!settled.isValid() || settled <= period.ToDate) {
        result.Numero = counter + 1;
        result.Mode = T340Mode::New;
    } else {
        // The stored counter gives no number for an older period. Run340Declaration refuses 0, so
        // one has to be entered.
        result.Numero = 0;
        if (!AskYes(ask, question))
            Abort();
        result.Mode = T340Mode::Earlier;
    }
    return result;
}

// Written stays false if the user chose to look at the incidences; in that case no file is made
// and no parameter changes.
T340Result Run340Declaration(TLDGModelo340 &model, TfwConnection *connection, const T340Declaration &d)
{
    if (d.Numero == 0)
        RaiseStop(QStringLiteral("El valor de ") + d.NumeroCaption + QStringLiteral(" no puede ser 0"));
    model.Open(d.PeriodFilter);
    model.Generate(d.Numero, d.Ejercicio, d.Telefono, d.Contacto, d.Nombre, d.NIF, d.Periodo);
    T340Result result;
    if (model.CheckIncidences() > 0)
        return result;
    // The year becomes part of the folder name: "M340" for 2024 gives "M340_2024".
    const QString folder = d.Folder.trimmed() + u'_' + QString::number(d.Ejercicio);
    // Repeat and Earlier only write the file. Moving the counter or the settled date for them
    // would replace the record of the latest declaration.
    if (d.Mode != T340Mode::New) {
        model.WriteFile(folder, result.Justificante, result.FileName);
        result.Written = true;
        return result;
    }
    // Confirming closes the period, LastDay included, so the message shows the following day: 1
    // April for a period ending on 31 March.
    if (!AskYes(model.Ask,
            QStringLiteral("¿Confirma la declaración?\r\n\r\nNOTA: Una vez confirmada la declaración ya no "
                           "podra introducir, modificar o anular facturas con fecha de contabilización "
                           "anterior a: ")
                + DateToStr(d.LastDay.addDays(1))))
        Abort();
    TfwConnection &target = connection ? *connection : *static_cast<TfwConnection *>(SessionConnection);
    TfwTransaction transaction(target);
    // The company row stays locked until the commit, so two sessions that
    // confirm the same new declaration take turns; the second one finds the
    // counter moved and stops before it writes anything.
    target.ADOConnection().exec(QStringLiteral("SELECT ID FROM Empresa WITH (UPDLOCK) WHERE ID = :PARAM_EMPRESA"),
        {{QStringLiteral("PARAM_EMPRESA"), model.Company()}});
    // Read again under the lock, because the number was proposed before the dialogs. Number 5
    // needs a stored 4; if another session has confirmed meanwhile, 5 is found and this one stops.
    // A number other than the next one is refused in the same way.
    if (storedCounter(&target, model.Company()) != d.Numero - 1)
        RaiseStop(QStringLiteral("Otro usuario ya ha confirmado la declaración número ") + QString::number(d.Numero)
            + QStringLiteral(". Vuelva a abrir la ventana para generar la declaración con el número siguiente."));
    // The file goes first: if writing it throws, neither parameter has been touched and the same
    // number can be used again.
    model.WriteFile(folder, result.Justificante, result.FileName);
    SetCompanyParameter(&target, model.Company(), kCounter, QString::number(d.Numero));
    SetCompanyParameter(&target, model.Company(), kSettledDate, d.LastDay.toString(QStringLiteral("dd-MM-yyyy")));
    transaction.Commit();
    // Set only after the commit, so the caller never sees a new declaration as written while its
    // counter could still be undone.
    result.Written = true;
    return result;
}

} // namespace talvo
