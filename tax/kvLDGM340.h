#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The model 340 of a period from the VAT books, their cash-basis lines and
// the cash taken at the cash desks; and the numbering of the declaration,
// which for a new one moves the VAT settlement date to the period's end.
namespace talvo {

class ISIIProgress;
class TEstructuraModelo340;
class TfwConnection;
class TfwMemoryDataSet;
class TMovimientosEfectivoCajaPorFraVentasPeriodo;

// One VAT line of an invoice (or, with Cash, of one of its cash-basis lines).
struct TLDGLibroFacturaRow {
    int Ejercicio = 0;
    int Numero = 0;
    QDate Fecha = {};
    QString Documento = {};
    QString HastaDocumento = {};
    QString Nombre = {};
    QString NIF = {}; // upper case, trimmed
    int Tipo = 0;
    QDate FechaEmision = {};
    Currency ImporteMetalico = {};
    QString Pais = {}; // the header's, else the account's
    int Naturaleza = 0;
    int TipoNIF = 0; // 0 outside 0..6
    Currency Base = {}, PorcIVA = {}, CuotaIVA = {}, PorcRE = {}, CuotaRE = {};
    bool Cash = false;
    QDate CashFecha = {};
    Currency CashImporte = {};
    QString CashMedio = {}; // "C", "T" or "O"
    QString CashIBAN = {};
};

class TLDGModelo340 final : public QObject {
    Q_OBJECT
public:
    TLDGModelo340(QObject *owner, TfwConnection *connection, int company);
    int Company() const { return m_company; }
    ~TLDGModelo340() override;

    TEstructuraModelo340 *Structure() const { return m_structure; }
    // Where the generation and the file writing show their phase and rows;
    // none: nothing shown.
    ISIIProgress *Progress = nullptr;
    // Puts the question of the incidences and the confirmation of a new
    // declaration (none: both answered no).
    TfwAsk Ask;

    // Reads both books and their cash-basis lines of the period and the
    // cash-desk collections of the period.
    void Open(const QString &periodFilter);
    void Generate(int numero, int ejercicio, const QString &telefono, const QString &contacto, const QString &nombre,
        const QString &nif, const QString &periodo);
    // Fills Incidences() from every line's check; with any, asks whether to
    // see them and shows them through the viewer. Returns the count shown
    // (0 when none or when the user declined).
    int CheckIncidences();
    TfwMemoryDataSet *Incidences() const { return m_incidences; }
    // Writes the file into the folder; the receipt number and the file's name.
    bool WriteFile(const QString &folder, QString &justificante, QString &fileName);
    // "ES" for an empty code; else the country's tax code when it has one.
    QString GetCountryCode(const QString &code);

    // The window that lists the incidences; none installed: nothing shown.
    using TIncidenceViewer = std::function<void(TfwMemoryDataSet *incidences)>;
    void SetIncidenceViewer(TIncidenceViewer viewer) { m_viewer = std::move(viewer); }

private:
    std::vector<TLDGLibroFacturaRow> read(int book, bool cash, const QString &periodFilter) const;
    void addReceived(const TLDGLibroFacturaRow &row, int numeroRegistro);
    void addIssued(const TLDGLibroFacturaRow &row, int numeroRegistro);
    void addCash(const TLDGLibroFacturaRow &row, int book, int numeroRegistro);

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TEstructuraModelo340 *m_structure = nullptr;
    TfwMemoryDataSet *m_incidences = nullptr;
    TMovimientosEfectivoCajaPorFraVentasPeriodo *m_cashDesk = nullptr;
    std::vector<TLDGLibroFacturaRow> m_received, m_issued, m_receivedCash, m_issuedCash;
    QHash<QString, QString> m_countries;
    TIncidenceViewer m_viewer;
};

// ---- numbering of the declaration

enum class T340Mode { New, Repeat, Earlier };

struct T340Period {
    T340Mode Mode = T340Mode::New;
    int Numero = 0;
    int Year = 0;
    QString Code = {};
    QDate LastDay = {};
};
// The number and mode of a declaration of the period: the period declared
// last repeats with its number, a later one takes the counter + 1, an
// earlier one starts at 0. Repeat and earlier ask first through `ask`; No
// aborts silently.
T340Period Prepare340Period(TfwConnection *connection, int company, const QString &periodFilter, const TfwAsk &ask);

struct T340Declaration {
    QString PeriodFilter = {};
    T340Mode Mode = T340Mode::New;
    QDate LastDay = {};
    QString NumeroCaption = QStringLiteral("Nº Declaración");
    int Numero = 0;
    int Ejercicio = 0;
    QString Periodo = {};
    QString NIF = {};
    QString Nombre = {};
    QString Contacto = {};
    QString Telefono = {};
    QString Folder = {}; // the file goes to Folder + "_" + Ejercicio
};
struct T340Result {
    bool Written = false; // false: stopped at the incidences
    QString Justificante = {};
    QString FileName = {};
};
// Generates, checks and writes the declaration. A new one asks for
// confirmation (through the model's Ask) and then, holding the company row locked, checks that no
// other session has taken its number, writes the file and stores the
// counter and the settled date in the same transaction.
T340Result Run340Declaration(TLDGModelo340 &model, TfwConnection *connection, const T340Declaration &declaration);

} // namespace talvo
