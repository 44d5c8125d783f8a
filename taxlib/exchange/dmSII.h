#pragma once

#include <QString>
#include <functional>
#include <span>

#include "platform/dataset/client/fwClientDataSet.h"

namespace talvo {

// The agency's state of a record (SII_EstadoRegistroSII).
enum class TSII_EstadoHacienda : quint8 { ssehVacio, ssehAceptada, ssehAceptadaConErrores, ssehAnulada };
// Reconciliation state at the agency (SII_EstadoCuadre 1-5).
enum class TEstadoCuadre : quint8 {
    ecVacio,
    ecNoContrastable,
    ecEnProcesoDeContraste,
    ecNoContrastada,
    ecParcialmenteContrastada,
    ecContrastada,
};

// The program's display texts.
QString EstadoHaciendaText(TSII_EstadoHacienda estado);
QString EstadoCuadreText(TEstadoCuadre estado);
// TipoAplicacionIVA 0, 1, 2; an empty text for any other value.
QString TipoAplicacionIVAText(int tipo);

// One column of an exchange file.
struct SIIColumn {
    const char *name;
    dataset::FieldType type;
    int size; // string columns only
    const char *label; // nullptr: the column name
    int width; // -1: none given
};

// The columns every exchange file starts with, and the operations on them.
// The program writes the file, the tax-agency library reads it, writes the
// agency's answers into it and saves it over the same file.
// Create with TfwClientDataSet::Create<T>(owner, name); the data set starts
// closed: CreateDataSet() for a new file, LoadFromFile() for an existing one.
// Errors of these operations are MessageErrors carrying the user's text.
class TdmSII : public TfwClientDataSet {
    Q_OBJECT
public:
    TdmSII(QObject *owner, const QString &name);
    ~TdmSII() override;

    dataset::Field *FieldByName(const QString &name) const;

    // Empties the agency's answer columns of every row and ends on the first row.
    void ClearSIIFields();

    // Locates compare texts ignoring case (a null text equals an empty one)
    // and stop at the first matching row in file order.
    bool LocateByNIF(const QString &nif);
    bool LocateByOtroID(const QString &pais, const QString &otroID, const QString &tipoID);

    bool EsNacional() const;
    // The issued invoice must be broken down by kind of operation.
    bool DesglosarOperacion() const;
    bool TieneNIF_O_OtroID_EnContraparte() const;
    int GetEstadoRegistro() const;
    // An unexpected value raises "<label>= "<value>": Valor no previsto".
    TSII_EstadoHacienda GetEstadoHacienda() const;

protected:
    void CreateFields() override;
    void AddColumns(std::span<const SIIColumn> columns);

    // Moves to the first row in file order for which `matches` holds (it
    // reads the row through the fields); stays put when none does.
    bool LocateFirst(const std::function<bool()> &matches);
    // Runs `step` on every row from the first, then ends on the first row.
    void ForEachRow(const std::function<void()> &step);

    QString Text(const char *name) const;
    QString Display(const char *name) const;
    bool SameText(const char *name, const QString &text) const;
    bool IsEmptyText(const char *name) const;
    bool IsNull(const char *name) const;
};

} // namespace talvo
