#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// The account statement ("Extracto") without its window: the header figures
// of one sub-account and its journal lines newest first, each with the
// balance after it counted back from the current balance, so that the newest
// lines are right without reading the history. Lines come in chunks; older,
// closed fiscal years come on request.
namespace talvo {

class TfwConnection;
class TfwMemoryDataSet;
class TfwQuery;
class TLDGSaldoActualSubCuenta;
class TLDGSaldoCartera;

// The header record of the statement.
struct TLDGExtractoCabecera {
    QString Cuenta;
    QString Titulo;
    Currency Debe;
    Currency Haber;
    Currency Saldo; // Debe - Haber of the open fiscal years
    Currency Cartera; // pending amount of the account's bills
};

// Whether the message bar says "Saldo Cartera no cuadra con Saldo Cuenta":
// bills pending whose amount is not the balance's, sign apart.
bool StatementPortfolioMismatch(const Currency &saldo, const Currency &cartera);
inline QString StatementPortfolioMismatchText()
{
    return QStringLiteral("Saldo Cartera no cuadra con Saldo Cuenta");
}

// The prompt rows of the lines table.
QString StatementChunkPromptConcept(); // "[F9] Más Lineas " and 100 "="
QString StatementChunkPromptDocument(); // 100 "="
QString StatementYearPromptConcept(int year); // year, " : Pulse [F9] " and 100 ":"

// The customer and supplier variant: the account typed must be a customer or
// supplier sub-account (stop otherwise).
void CheckCustomerSupplierStatementAccount(const QString &cuenta);
// The restricted actions of that variant without the restricted-area right.
void CheckStatementRestriction(bool restricted, bool restrictedAreaAccess);

class TLDGExtracto final : public QObject {
    Q_OBJECT
public:
    static constexpr int ChunkSize = 15000;
    static constexpr int ProgressEvery = 5000;

    // The statements of the context's company.
    TLDGExtracto(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // The company's fiscal years: the first one and the first open one (0
    // when every year is closed).
    void ReadFiscalYears();
    int FirstYear() const { return m_firstYear; }
    int FirstOpenYear() const { return m_firstOpenYear; }
    int LowestLoadedYear() const { return m_lowestLoaded; }

    // Empties the lines (the header is left as it is).
    void ClearLines();
    // The header of the account and the first chunk of its lines of the
    // open years. A blank account empties the header; an unknown one raises
    // the record-not-found error and leaves the header as it was.
    void Load(const QString &cuenta);
    // The next chunk (after a chunk prompt) or the year before the lowest
    // loaded (after a year prompt); nothing when no prompt invites it.
    void LoadMoreLines();
    // Every pending chunk of the loaded years.
    void LoadAllChunks();

    bool ChunkPending() const { return m_chunkPending; }
    bool YearPromptShown() const { return m_yearPrompt; }
    bool CanLoadMore() const { return m_chunkPending || m_yearPrompt; }
    bool Loading() const { return m_loading; }
    const TLDGExtractoCabecera &Cabecera() const { return m_header; }
    // The lines: the query's columns plus Saldo and Contador (1 for the
    // newest line); prompt rows carry only Contador, Concepto and (the chunk
    // prompt) Documento.
    TfwMemoryDataSet *Lines() const { return m_lines; }
    int LoadedRows() const { return m_counter; }

    // "Cargando Apuntes: N" while loading, then an empty text; the window
    // shows it and lets pending events run.
    std::function<void(const QString &)> OnProgress;

private:
    void openLinesQuery(const QString &yearCondition, int year);
    void loadNextChunk();
    void appendPrompt(const QString &text, const QString &document);

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TfwQuery *m_query = nullptr;
    TfwQuery *m_years = nullptr;
    TfwMemoryDataSet *m_lines = nullptr;
    TLDGSaldoActualSubCuenta *m_balance = nullptr;
    TLDGSaldoCartera *m_portfolio = nullptr;
    TLDGExtractoCabecera m_header;
    int m_firstYear = 0;
    int m_firstOpenYear = 0;
    int m_lowestLoaded = 0;
    Currency m_running;
    int m_counter = 0;
    bool m_chunkPending = false;
    bool m_yearPrompt = false;
    bool m_loading = false;
};

} // namespace talvo
