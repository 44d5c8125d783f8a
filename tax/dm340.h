#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/core/Currency.h"

// The model 340 declaration in memory and its file: one declarant record
// (type 1) and one record (type 2) per declared VAT-book line, 500
// characters each, windows-1252, CR LF.
namespace talvo {

class ISIIProgress;

// One declared line of a VAT book.
struct TM340FacturasLin {
    int Ejercicio = 0;
    int Numero = 0;
    QString NIF = {};
    QString Nombre = {};
    QString Pais = {};
    int ClaveIdentificacion = 0; // 1 Spanish NIF, 2 EU VAT number, 6 other; above 5 written "6"
    QString IdPaisResidencia = {};
    int TipoLibro = 0; // 0 issued "E", 2 received "R" (1 "I", 3 "U")
    int ClaveOperacion = 0; // 0 none, 1 "A" .. 12 "Z" (see OperationKeyLetter)
    QDate FechaExpedicion = {};
    QDate FechaOperacion = {};
    Currency TipoIVA = {};
    Currency BaseImponible = {};
    Currency CuotaIVA = {};
    QString Documento = {};
    int NumeroRegistro = 0;
    int NumeroFacturas = 0;
    int NumeroRegistros = 0;
    QString PrimerDocumento = {};
    QString UltimoDocumento = {};
    Currency TipoRE = {};
    Currency CuotaRE = {};
    Currency CuotaDeducible = {};
    Currency ImporteMetalico = {};
    QDate FechaCobroPago = {};
    Currency ImporteCobroPago = {};
    QString MedioCobroPago = {}; // "C", "T" or "O"
    QString CuentaCobroPago = {};

    Currency GetImporteTotal() const { return BaseImponible + CuotaIVA + CuotaRE; }
    // The line's incidences joined by "; "; empty when there is none.
    QString Validate() const;
};

// The lines of one book, in the order they were added.
class TM340Facturas final {
public:
    TM340FacturasLin &Add();
    void Clear() { m_lines.clear(); }
    int Count() const { return int(m_lines.size()); }
    const TM340FacturasLin &At(int index) const { return *m_lines.at(std::size_t(index)); }
    TM340FacturasLin &At(int index) { return *m_lines.at(std::size_t(index)); }
    Currency SumBase() const;
    Currency SumCuotaIVA() const;
    Currency SumCuotas() const; // VAT plus surcharge

private:
    std::vector<std::unique_ptr<TM340FacturasLin>> m_lines;
};

class TEstructuraModelo340 final : public QObject {
    Q_OBJECT
public:
    explicit TEstructuraModelo340(QObject *owner = nullptr);

    int Ejercicio = 0;
    QString NIFDeclarante;
    QString NombreDeclarante;
    int TipoSoporte = 1; // 1 telematic "T", anything else "C"
    QString TelefonoContacto;
    QString PersonaContacto;
    bool Complementaria = false;
    bool Sustitutiva = false;
    QString JustificanteAnterior = QStringLiteral("0000000000000");
    QString Periodo;
    int NumeroDeclaracion = 0;
    TM340Facturas Emitidas;
    TM340Facturas Recibidas;

    void Clear();
    // "1T".."4T" (upper case only) become "03", "06", "09", "12"; any other
    // code is kept as it is.
    void SetPeriodo(const QString &code);
    // "340" + year + period + the declaration number in four digits.
    QString GetJustificante() const;
    // The records of the file, in order: declarant, received, issued.
    QStringList Records() const;
    // Writes folder/NIF_year_period.340, creating the folder when missing;
    // returns the file's name. A blank folder stops with nothing written.
    // The progress, when given, steps once a record.
    QString WriteFile(const QString &folder, ISIIProgress *progress = nullptr) const;
};

// The letter of an operation key ("" for 0 or out of range).
QString OperationKeyLetter(int key);
// An amount in hundredths (or units) right-aligned with leading zeros in
// `width` characters; signed fields start with " " or "N" and keep width-1
// digits. More than 4 decimals raise "Demasiados Decimales".
QString Model340Amount(Currency amount, int width, int decimals, bool isSigned);

} // namespace talvo
