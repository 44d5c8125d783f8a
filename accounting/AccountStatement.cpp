/*
 * Loads the entry lines of one account into a memory table, newest first and in chunks, each row
 * with a running balance worked backwards from the current one. ReadFiscalYears has to run before
 * Load, which fills the header and opens the lines query from the first open year. loadNextChunk
 * then copies rows and ends with a prompt row when lines or older years remain, and LoadMoreLines
 * puts the next lines in its place. The open query, the running balance and the counter live on
 * between calls, so each chunk goes on where the last one stopped.
 */
#include "accounting/AccountStatement.h"

#include <QVariant>
#include <iterator>
#include <memory>

#include "accounting/dmLDG.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/AccountCodes.h"

namespace talvo {

namespace {

using dataset::FieldType;

// The lines table: the lines query's columns, in its order, then the
// running balance and the load sequence number.
const struct {
    const char *name;
    FieldType type;
    int size;
} kStatementColumns[] = {
    {"Ejercicio", FieldType::Smallint, 0},
    {"Numero", FieldType::Integer, 0},
    {"Fecha", FieldType::DateTime, 0},
    {"Comentario", FieldType::String, 60},
    {"CreadoPor", FieldType::String, 20},
    {"Linea", FieldType::Integer, 0},
    {"Cuenta", FieldType::String, 20},
    // Wide enough for the prompt rows.
    {"Concepto", FieldType::String, 120},
    {"Documento", FieldType::String, 100},
    {"Signo", FieldType::String, 1},
    {"Importe", FieldType::BCD, 0},
    {"Debe", FieldType::BCD, 0},
    {"Haber", FieldType::BCD, 0},
    {"Centro", FieldType::String, 20},
    {"Punteo", FieldType::Smallint, 0},
    {"FechaValor", FieldType::DateTime, 0},
    {"FacturaLibro", FieldType::Smallint, 0},
    {"FacturaNumero", FieldType::Integer, 0},
    {"Proyecto", FieldType::String, 20},
    {"LibreClave1", FieldType::String, 20},
    {"Tipo", FieldType::Smallint, 0},
};
// loadNextChunk pairs entry i of the table with column i of the SELECT, so a column added or moved
// in one must be changed in the other too.
constexpr int kQueryColumns = int(std::size(kStatementColumns));

// Clears the loading state on every exit of a load.
class StatementLoading final {
public:
    // Keeps references, not copies, so the flag and the callback must outlive this object.
    StatementLoading(bool &flag, const std::function<void(const QString &)> &progress)
        : m_flag(flag)
        , m_progress(progress)
    {
        m_flag = true;
    }
    // The flag is lowered before the callback runs, so a callback that asks for more lines is not
    // turned away. The empty text tells the listener that loading has ended. The callback must not
    // throw, as it runs inside a destructor.
    ~StatementLoading()
    {
        m_flag = false;
        if (m_progress)
            m_progress(QString());
    }
    // A copy would lower the flag when it was destroyed, while the load was still running.
    StatementLoading(const StatementLoading &) = delete;
    StatementLoading &operator=(const StatementLoading &) = delete;

private:
    bool &m_flag;
    const std::function<void(const QString &)> &m_progress;
};

} // namespace

// Signs are ignored: a balance of -150 agrees with a portfolio of 150, while 150 against 100 is a
// mismatch. A zero portfolio never counts as one.
bool StatementPortfolioMismatch(const Currency &saldo, const Currency &cartera)
{
    const auto absolute = [](const Currency &c) { return c < Currency() ? Currency() - c : c; };
    return cartera != Currency() && absolute(saldo) != absolute(cartera);
}

QString StatementChunkPromptConcept()
{
    return QStringLiteral("[F9] Más Lineas ") + QString(100, u'=');
}

QString StatementChunkPromptDocument()
{
    return QString(100, u'=');
}

// With a four-digit year the text takes 118 characters, which fits the 120 of Concepto; a longer
// wording needs a wider column.
QString StatementYearPromptConcept(int year)
{
    return QString::number(year) + QStringLiteral(" : Pulse [F9] ") + QString(100, u':');
}

void CheckCustomerSupplierStatementAccount(const QString &cuenta)
{
    if (!IsSubaccountCode(cuenta))
        RaiseStop(QStringLiteral("Debe indicar una Subcuenta"));
    if (!IsCustomerAccount(cuenta) && !IsSupplierAccount(cuenta))
        RaiseStop(
            QStringLiteral("La Cuenta a consultar no pertence a ningun grupo previsto para Clientes o Proveedores"));
}

void CheckStatementRestriction(bool restricted, bool restrictedAreaAccess)
{
    if (restricted && !restrictedAreaAccess)
        RaiseStop(QStringLiteral("No tiene permisos para realizar esta acción"));
}

TLDGExtracto::TLDGExtracto(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    m_years = new TfwQuery(this);
    m_years->SetDBConnection(m_connection);
    m_balance = new TLDGSaldoActualSubCuenta(this, m_connection);
    m_portfolio = new TLDGSaldoCartera(this, m_connection, m_context.Company);
    m_lines = new TfwMemoryDataSet(this);
    m_lines->setObjectName(QStringLiteral("Extracto"));
    for (const auto &c : kStatementColumns)
        m_lines->addFieldDef(QString::fromLatin1(c.name), c.type, c.size);
    m_lines->addFieldDef(QStringLiteral("Saldo"), FieldType::BCD);
    m_lines->addFieldDef(QStringLiteral("Contador"), FieldType::Integer);
    m_lines->CreateTable();
}

// Relies on the ascending order: the first row gives the oldest year, and the first with Estado 0
// the first open one. With 2021 and 2022 at 1 and 2023 at 0, the results are 2021 and 2023. Zero
// means none was found; with no open year, Load then asks for years from 0 up, which takes them
// all in, and no year prompt follows.
void TLDGExtracto::ReadFiscalYears()
{
    m_years->Close();
    m_years->SetSQLText(QStringLiteral("SELECT Ejercicio, Estado FROM LDGEjercicios WHERE Empresa = %1 "
                                       "ORDER BY Ejercicio")
                            .arg(m_context.Company));
    m_years->Open();
    m_firstYear = 0;
    m_firstOpenYear = 0;
    for (m_years->First(); !m_years->Eof(); m_years->Next()) {
        const int year = m_years->Fields().at(0)->AsInteger();
        if (m_firstYear == 0)
            m_firstYear = year;
        if (m_firstOpenYear == 0 && m_years->Fields().at(1)->AsInteger() == 0)
            m_firstOpenYear = year;
    }
    m_years->Close();
    m_lowestLoaded = m_firstOpenYear;
}

// Closing the query also drops the rows not yet copied, so a later call cannot add lines of the
// former account. The header is left alone.
void TLDGExtracto::ClearLines()
{
    m_query->Close();
    m_lines->EmptyTable();
    m_counter = 0;
    m_chunkPending = false;
    m_yearPrompt = false;
}

void TLDGExtracto::Load(const QString &cuenta)
{
    m_lowestLoaded = m_firstOpenYear;
    ClearLines();
    if (cuenta.trimmed().isEmpty()) {
        m_header = TLDGExtractoCabecera();
        return;
    }
    auto *accounts
        = TfwDataComponent::Create<TdcLDGCuentas>(nullptr, QStringLiteral("ExtractoCuenta"), m_connection, m_context);
    // The component has no owner, so this pointer frees it, also when the select below raises.
    const std::unique_ptr<TdcLDGCuentas> owned(accounts);
    accounts->SelectByPKOrRaise(cuenta);
    // Filled apart and assigned only when every figure has been read, so an exception on the way
    // leaves m_header as it was.
    TLDGExtractoCabecera header;
    header.Cuenta = accounts->Cuenta->AsString();
    header.Titulo = AccountDisplayName(accounts->Titulo->AsString(), accounts->NombreComercial->AsString());
    TDebeHaber totals;
    m_balance->Execute(m_context.Company, header.Cuenta, totals);
    header.Debe = totals.Debe;
    header.Haber = totals.Haber;
    header.Saldo = totals.Debe - totals.Haber;
    header.Cartera = m_portfolio->Execute(header.Cuenta);
    m_header = header;

    // Needs m_header in place, because the query takes its account from there.
    openLinesQuery(QStringLiteral(">="), m_firstOpenYear);
    // The newest line comes first, and the balance after it is the current one.
    m_running = m_header.Saldo;
    loadNextChunk();
}

// yearCondition goes into the statement as an operator, ">=" for the first load or "=" for one
// older year; the values are bound as parameters. The descending order is what makes the backward
// running balance right, so it cannot be changed alone. Entries without lines drop out despite the
// LEFT JOIN, because the WHERE tests a column of the lines.
void TLDGExtracto::openLinesQuery(const QString &yearCondition, int year)
{
    m_query->Close();
    m_query->SetSQLText(
        QStringLiteral(
            "SELECT LDGAsientosCab.Ejercicio, LDGAsientosCab.Numero, LDGAsientosCab.Fecha, "
            "LDGAsientosCab.Comentario, LDGAsientosCab.CreadoPor, LDGAsientosLin.Linea, "
            "LDGAsientosLin.Cuenta, LDGAsientosLin.Concepto, LDGAsientosLin.Documento, LDGAsientosLin.Signo, "
            "LDGAsientosLin.Importe, LDGAsientosLin.Debe, LDGAsientosLin.Haber, LDGAsientosLin.Centro, "
            "LDGAsientosLin.Punteo, LDGAsientosLin.FechaValor, LDGAsientosLin.FacturaLibro, "
            "LDGAsientosLin.FacturaNumero, LDGAsientosLin.Proyecto, LDGAsientosLin.LibreClave1, "
            "LDGAsientosCab.Tipo FROM LDGAsientosCab LEFT JOIN LDGAsientosLin ON (LDGAsientosCab.Empresa = "
            "LDGAsientosLin.Empresa AND LDGAsientosCab.Ejercicio = LDGAsientosLin.Ejercicio AND "
            "LDGAsientosCab.Numero = LDGAsientosLin.Numero) WHERE LDGAsientosCab.Empresa = :PARAM_EMPRESA "
            "AND LDGAsientosLin.Cuenta = :PARAM_CUENTA AND LDGAsientosCab.Ejercicio ")
        + yearCondition
        + QStringLiteral(" :PARAM_EJERCICIO AND LDGAsientosCab.Estado = 1 ORDER BY LDGAsientosCab.Ejercicio DESC, "
                         "LDGAsientosCab.Tipo DESC, LDGAsientosCab.Fecha DESC, LDGAsientosCab.Numero DESC, "
                         "LDGAsientosLin.Linea DESC"));
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
    m_query->ParamByName(QStringLiteral("PARAM_CUENTA"))->setValue(m_header.Cuenta);
    m_query->ParamByName(QStringLiteral("PARAM_EJERCICIO"))->setValue(year);
    m_query->Open();
    m_query->First();
}

void TLDGExtracto::appendPrompt(const QString &text, const QString &document)
{
    m_lines->Append();
    // Prompt rows take a number too, and it is not given back when the row is deleted: if the
    // prompt is 51, the next line is 52. Contador therefore keeps rising but has gaps.
    m_lines->FieldByName(QStringLiteral("Contador"))->setAsInteger(++m_counter);
    m_lines->FieldByName(QStringLiteral("Concepto"))->setAsString(text);
    if (!document.isEmpty())
        m_lines->FieldByName(QStringLiteral("Documento"))->setAsString(document);
    m_lines->Post();
}

void TLDGExtracto::loadNextChunk()
{
    // OnProgress runs in the middle of a load, so a call made from it could otherwise enter here a
    // second time and mix the rows.
    if (m_loading)
        return;
    const StatementLoading loading(m_loading, OnProgress);
    // Deletes the last row unseen, so a set flag must mean that a prompt is the last row.
    if (m_chunkPending && !m_lines->IsEmpty()) {
        // The prompt row the previous chunk ended with.
        m_lines->Last();
        m_lines->Delete();
    }
    m_chunkPending = false;
    if (!m_query->Active())
        return;

    dataset::Field *target[kQueryColumns];
    for (int i = 0; i < kQueryColumns; ++i)
        target[i] = m_lines->FieldByName(QString::fromLatin1(kStatementColumns[i].name));
    dataset::Field *saldo = m_lines->FieldByName(QStringLiteral("Saldo"));
    dataset::Field *contador = m_lines->FieldByName(QStringLiteral("Contador"));
    // Positions 11 and 12 are Debe and Haber in the SELECT. The fields are fetched once and give
    // the values of whichever row the query is on.
    const dataset::Field *debe = m_query->Fields().at(11);
    const dataset::Field *haber = m_query->Fields().at(12);

    int appended = 0;
    int sinceProgress = 0;
    while (m_query->Active() && !m_query->Eof()) {
        if (++sinceProgress > ProgressEvery) {
            sinceProgress = 0;
            if (OnProgress)
                OnProgress(QStringLiteral("Cargando Apuntes: ") + QString::number(m_counter));
        }
        // Tested only while another row is waiting, so a chunk that ends exactly on the last line
        // gets no prompt. That waiting row has not been read past, and the query stays open, so
        // the next chunk starts with it.
        if (appended == ChunkSize) {
            m_chunkPending = true;
            appendPrompt(StatementChunkPromptConcept(), StatementChunkPromptDocument());
            return;
        }
        m_lines->Append();
        for (int i = 0; i < kQueryColumns; ++i) {
            const dataset::Field *source = m_query->Fields().at(i);
            if (!source->IsNull())
                target[i]->setValue(source->Value());
        }
        saldo->setAsCurrency(m_running);
        contador->setAsInteger(++m_counter);
        m_lines->Post();
        // Each row shows the balance after its own movement, so the movement is taken off only for
        // the next, older row. From 500, a line with Debe 200 shows 500 and leaves 300; an older
        // one with Haber 50 shows 300 and leaves 350.
        m_running = m_running - (debe->AsCurrency() - haber->AsCurrency());
        ++appended;
        m_query->Next();
    }
    m_query->Close();
    // Reached only when the query has run out. With 2021 as the oldest year and 2023 the lowest
    // loaded, the prompt offers 2022. A year without lines just leads to the prompt for the one
    // before it.
    if (m_firstYear > 0 && m_firstYear < m_lowestLoaded) {
        m_yearPrompt = true;
        appendPrompt(StatementYearPromptConcept(m_lowestLoaded - 1), QString());
    }
}

// Goes on with the open query if a chunk is pending, opens the next older year if its prompt is
// showing, and otherwise does nothing. m_running is not reset, so the balance carries on into the
// older year.
void TLDGExtracto::LoadMoreLines()
{
    if (m_yearPrompt && !m_chunkPending) {
        --m_lowestLoaded;
        openLinesQuery(QStringLiteral("="), m_lowestLoaded);
        m_yearPrompt = false;
        m_chunkPending = true; // the year prompt goes like a chunk prompt
    } else if (!m_chunkPending) {
        return;
    }
    loadNextChunk();
}

// Stops at the year prompt, which leaves m_chunkPending false, so older years are not pulled in.
// Without the m_loading test, a call made during a load would loop forever, as loadNextChunk
// returns at once and leaves the flag set.
void TLDGExtracto::LoadAllChunks()
{
    while (m_chunkPending && !m_loading)
        loadNextChunk();
}

} // namespace talvo
