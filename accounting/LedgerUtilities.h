#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

#include "framework/data/fwContext.h"

// The accounting utilities' rules: the fiscal years' rights, questions,
// deletion and forced change of state, and the search for the first posted
// entry of a year that fails its check.
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGEjercicios;
class TfwConnection;
class TkvDiagnosisAsiento;

// ---- fiscal years

// What the user may do to a fiscal year's row ("Borrar", "Forzar").
struct TFiscalYearUser {
    bool Administrator = false; // group ADMIN
    bool MayDelete = false; // PermisoBorrar
    bool RestrictedAreas = false; // AccesoAreasRestingidas
};
// The three rights in that order; the first missing refuses (EStop).
void CheckFiscalYearRights(const TFiscalYearUser &user);

QString FiscalYearDeleteWarning();
QString FiscalYearDeleteConfirmation(int year);
QString FiscalYearForceWarning();
QString FiscalYearForceConfirmation(const QString &caption, int year);
// "Forzar Cierre" for an open year, "Forzar Apertura" for a closed one.
QString FiscalYearForceCaption(int estado);

// Refuses (EStop) a counter below the year's highest entry number, and a
// change of date in a year that has entries.
void CheckEntryCounter(TfwConnection &connection, int company, int year, int counter);
void CheckDateChange(TfwConnection &connection, int company, int year);

// Deletes the year with its entries and their lines, in one transaction.
void DeleteFiscalYear(TfwConnection &connection, int company, int year);
// Flips Estado of the selected year and stamps UltimaFechaCierreForzoso;
// no entry is written or removed.
void ForceFiscalYearState(TdcLDGEjercicios &years);

// ---- unbalanced entries

struct TUnbalancedEntry {
    bool Found = false;
    int Ejercicio = 0;
    int Numero = 0;
    QString Error; // the first error's text
};

// Walks the posted entries of a year in number order, storing a date
// without its time of day, and stops at the first that fails its check.
class TLDGBuscarDescuadres final : public QObject {
    Q_OBJECT
public:
    TLDGBuscarDescuadres(QObject *owner, TfwConnection *connection, const TfwContext &context);

    std::function<void(int total, const QString &phase)> Begin; // "Verificando Asientos " + year
    std::function<void(const QString &task)> Step; // "Asiento: " + number

    // The year must exist (the data layer's error otherwise).
    TUnbalancedEntry Run(int ejercicio);

private:
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcLDGEjercicios *m_years = nullptr;
    TdcLDGAsientosCab *m_header = nullptr;
    TdcLDGAsientosLin *m_lines = nullptr;
    TkvDiagnosisAsiento *m_diagnosis = nullptr;
};

// ---- swap of accounts

// What the swap window asks for: a sub-account (0) or a group (1), the
// codes as typed and expanded, and the period text (empty: none).
struct TAccountSwapRequest {
    int Tipo = 0;
    QString Origen;
    QString Destino;
    QString Periodo;
};
struct TAccountSwapPeriod {
    bool Given = false;
    QDate From; // null: no lower bound
    QDate To; // 31/12/9999 when open
};
// The refusals in order, before anything is asked (EStop); the captions
// name an empty node. Returns the period read from the request.
TAccountSwapPeriod CheckAccountSwap(const TAccountSwapRequest &request, int subaccountLength,
    const QString &originCaption, const QString &destinationCaption);
// The confirmation, with the titles of both accounts.
QString AccountSwapQuestion(const TAccountSwapRequest &request, const QString &originTitle,
    const QString &destinationTitle, const TAccountSwapPeriod &period);
// A sub-account's rows moved to another, in one transaction: the
// destination made first as a copy of the origin when missing. Returns the
// rows changed.
int SwapSubaccount(TfwConnection &connection, int company, const QString &origin, const QString &destination,
    const TAccountSwapPeriod &period);

} // namespace talvo
