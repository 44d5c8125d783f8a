/*
 * Builds the common columns of an exchange data set and supplies the row searches and tests that
 * work on them. CreateFields hands the column table to AddColumns, and later access goes by column
 * name through FieldByName. The searches give a test to LocateFirst, which reads row after row
 * without moving the cursor until one matches; ClearSIIFields goes through ForEachRow, which does
 * move it. Tests such as EsNacional read the current row, so the caller positions the data set
 * first.
 */
#include "taxlib/exchange/dmSII.h"

#include <QScopeGuard>

#include "platform/core/MessageError.h"

namespace talvo {

using dataset::FieldType;

// ssehVacio leaves the switch and gives a null text, as a value outside the enumeration does. With
// no default label, a compiler can warn when a new state has no text here.
QString EstadoHaciendaText(TSII_EstadoHacienda estado)
{
    switch (estado) {
    case TSII_EstadoHacienda::ssehAceptada:
        return QStringLiteral("Aceptada");
    case TSII_EstadoHacienda::ssehAceptadaConErrores:
        return QStringLiteral("Aceptada con Errores");
    case TSII_EstadoHacienda::ssehAnulada:
        return QStringLiteral("Anulada");
    case TSII_EstadoHacienda::ssehVacio:
        break;
    }
    return QString();
}

QString EstadoCuadreText(TEstadoCuadre estado)
{
    switch (estado) {
    case TEstadoCuadre::ecNoContrastable:
        return QStringLiteral("No Contrastable");
    case TEstadoCuadre::ecEnProcesoDeContraste:
        return QStringLiteral("En Proceso de Contraste");
    case TEstadoCuadre::ecNoContrastada:
        return QStringLiteral("No Contrastada");
    case TEstadoCuadre::ecParcialmenteContrastada:
        return QStringLiteral("Parcialmente Contrastada");
    case TEstadoCuadre::ecContrastada:
        return QStringLiteral("Contrastada");
    case TEstadoCuadre::ecVacio:
        break;
    }
    return QString();
}

QString TipoAplicacionIVAText(int tipo)
{
    switch (tipo) {
    case 0:
        return QStringLiteral("Sujeta / No Exenta");
    case 1:
        return QStringLiteral("Sujeta / Exenta");
    case 2:
        return QStringLiteral("No Sujeta");
    default:
        return QString();
    }
}

namespace {

// Fields are created in this order. A width of -1 leaves the field's own display width, as for
// ImporteTotal. Labels hold accented letters and are read as UTF-8. The names are spelled out
// again in the locates, the row tests and ClearSIIFields, so a rename must reach those too.
const SIIColumn siiColumns[] = {
    {"SII_EstadoRegistro", FieldType::Integer, 0, "Est. Reg.", 5},
    {"SII_CSV", FieldType::String, 38, "CSV", 8},
    {"SII_CodigoError", FieldType::Largeint, 0, "Cód. Error", 5},
    {"SII_DescripcionError", FieldType::String, 500, "Desc. Error", 10},
    {"PeriodoEjercicio", FieldType::Integer, 0, "Ejercicio", 4},
    {"PeriodoMes", FieldType::Integer, 0, "Mes", 2},
    {"ContraParteNIF", FieldType::String, 9, "NIF", 9},
    {"ContraParteNombre", FieldType::String, 120, "Nombre", 20},
    {"ContraPartePais", FieldType::String, 2, "País", -1},
    {"ContraParteTipoID", FieldType::String, 2, "Tipo ID", -1},
    {"ContraParteOtroID", FieldType::String, 20, "Otro ID", 9},
    {"ImporteTotal", FieldType::BCD, 0, "Importe Total", -1},
    {"SII_TimestampPresentacion", FieldType::DateTime, 0, "TS Presen.", 10},
    {"SII_TimestampUltimaModificacion", FieldType::DateTime, 0, "TS Últ. Mod.", 10},
    {"SII_EstadoRegistroSII", FieldType::Smallint, 0, "Estado SII", 8},
    {"ClaveOrigen", FieldType::String, 25, "Clave Origen", 5},
    {"RecepcionConfirmada", FieldType::Smallint, 0, "Recepcion Confirmada", 5},
};

} // namespace

TdmSII::TdmSII(QObject *owner, const QString &name)
    : TfwClientDataSet(owner, name)
{
}

TdmSII::~TdmSII() = default;

void TdmSII::CreateFields()
{
    AddColumns(siiColumns);
}

void TdmSII::AddColumns(std::span<const SIIColumn> columns)
{
    for (const SIIColumn &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        dataset::Field *f = nullptr;
        switch (c.type) {
        case FieldType::String:
            f = AddStringField(name, c.size);
            break;
        case FieldType::BCD:
            f = AddBCDField(name);
            break;
        case FieldType::Integer:
            f = AddIntegerField(name);
            break;
        case FieldType::Largeint:
            f = AddLargeintField(name);
            break;
        case FieldType::Smallint:
            f = AddSmallintField(name);
            break;
        case FieldType::Date:
            f = AddDateField(name);
            break;
        case FieldType::DateTime:
            f = AddDateTimeField(name);
            break;
        default:
            f = addField(c.type, name, c.size);
            break;
        }
        // A null label or a negative width leaves what the field got on creation; a width of 0
        // would be applied.
        if (c.label)
            f->setDisplayLabel(QString::fromUtf8(c.label));
        if (c.width >= 0)
            f->setDisplayWidth(c.width);
    }
}

dataset::Field *TdmSII::FieldByName(const QString &name) const
{
    return Dataset()->FieldByName(name);
}

QString TdmSII::Text(const char *name) const
{
    return FieldByName(QLatin1String(name))->AsString();
}

QString TdmSII::Display(const char *name) const
{
    return FieldByName(QLatin1String(name))->DisplayText();
}

bool TdmSII::SameText(const char *name, const QString &text) const
{
    return Text(name).compare(text, Qt::CaseInsensitive) == 0;
}

bool TdmSII::IsEmptyText(const char *name) const
{
    return Text(name).isEmpty();
}

bool TdmSII::IsNull(const char *name) const
{
    return FieldByName(QLatin1String(name))->IsNull();
}

bool TdmSII::LocateFirst(const std::function<bool()> &matches)
{
    dataset::ClientDataSet *ds = Dataset();
    ds->CheckBrowseMode();
    int found = -1;
    {
        // Resets the read position even when the test throws; left set, field reads would go on
        // coming from the probed row instead of the current one.
        const auto restore = qScopeGuard([ds] { ds->setReadPosition(-1); });
        // No sort or filter is ever set on an exchange data set, so the
        // data set's order is the file's.
        const int count = ds->RecordCount();
        for (int p = 0; p < count && found < 0; ++p) {
            ds->setReadPosition(p);
            if (matches())
                found = p;
        }
    }
    if (found < 0)
        return false;
    // A found row is never past the end, even when the cursor already stood on it there.
    if (ds->Eof())
        ds->First();
    // Positions count from 0 and record numbers from 1: a match at p = 0 becomes record 1.
    ds->setRecNo(found + 1);
    return true;
}

// The step must leave the cursor on its row, since Next() starts from wherever it stands. If the
// step throws, the guard still enables the controls, but the final First() is skipped and the
// cursor stays where the step left it.
void TdmSII::ForEachRow(const std::function<void()> &step)
{
    dataset::ClientDataSet *ds = Dataset();
    ds->CheckBrowseMode();
    ds->DisableControls();
    const auto enable = qScopeGuard([ds] { ds->EnableControls(); });
    ds->First();
    while (!ds->Eof()) {
        step();
        ds->Next();
    }
    ds->First();
}

// Rows are posted one at a time: a failure cancels the edit of that row and ends the pass, while
// the rows before it stay cleared.
void TdmSII::ClearSIIFields()
{
    static const char *const answerColumns[] = {
        "RecepcionConfirmada",
        "SII_EstadoRegistro",
        "SII_CSV",
        "SII_CodigoError",
        "SII_DescripcionError",
        "SII_TimestampPresentacion",
        "SII_TimestampUltimaModificacion",
        "SII_EstadoRegistroSII",
    };
    dataset::ClientDataSet *ds = Dataset();
    ForEachRow([&] {
        ds->Edit();
        try {
            for (const char *name : answerColumns)
                FieldByName(QLatin1String(name))->Clear();
            ds->Post();
        } catch (...) {
            ds->Cancel();
            throw;
        }
    });
}

// An empty nif matches the first row whose ContraParteNIF is null or empty.
bool TdmSII::LocateByNIF(const QString &nif)
{
    return LocateFirst([&] { return SameText("ContraParteNIF", nif); });
}

bool TdmSII::LocateByOtroID(const QString &pais, const QString &otroID, const QString &tipoID)
{
    return LocateFirst([&] {
        return SameText("ContraPartePais", pais) && SameText("ContraParteTipoID", tipoID)
            && SameText("ContraParteOtroID", otroID);
    });
}

// Judged by the two foreign-identity columns alone, so a row with no identity at all also counts
// as national.
bool TdmSII::EsNacional() const
{
    return IsEmptyText("ContraParteOtroID") && IsEmptyText("ContraPartePais");
}

// A NIF starting with N or n asks for the breakdown even without a foreign ID, so a row can be
// national for EsNacional and still be broken down.
bool TdmSII::DesglosarOperacion() const
{
    const QString nif = Text("ContraParteNIF");
    return nif.startsWith(QLatin1Char('N'), Qt::CaseInsensitive) || !IsEmptyText("ContraParteOtroID")
        || !IsEmptyText("ContraPartePais");
}

bool TdmSII::TieneNIF_O_OtroID_EnContraparte() const
{
    return !IsEmptyText("ContraParteNIF") || !IsEmptyText("ContraParteOtroID");
}

// Gives the stored number as it is, without the null test and range check of GetEstadoHacienda.
int TdmSII::GetEstadoRegistro() const
{
    return FieldByName(QStringLiteral("SII_EstadoRegistro"))->AsInteger();
}

TSII_EstadoHacienda TdmSII::GetEstadoHacienda() const
{
    const dataset::Field *f = FieldByName(QStringLiteral("SII_EstadoRegistroSII"));
    // Null has to be tested before the number, because 0 is a real state (accepted). The stored
    // values are one below the enumeration's: 0 gives ssehAceptada, whose own value is 1.
    if (f->IsNull())
        return TSII_EstadoHacienda::ssehVacio;
    switch (f->AsInteger()) {
    case 0:
        return TSII_EstadoHacienda::ssehAceptada;
    case 1:
        return TSII_EstadoHacienda::ssehAceptadaConErrores;
    case 2:
        return TSII_EstadoHacienda::ssehAnulada;
    default:
        throw MessageError(
            f->DisplayLabel() + QStringLiteral("= \"") + f->DisplayText() + QStringLiteral("\": Valor no previsto"));
    }
}

} // namespace talvo
