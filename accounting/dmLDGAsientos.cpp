/*
 * Binds the journal's header, line and code tables to typed fields, and adds the rules those rows
 * keep. GetParams names the table and key, and DefineFields fills the field pointers that the
 * other methods read, so none of them can work before the fields are defined. Headers start as
 * drafts and can be walked across fiscal years. Lines hold one amount with a D or H sign, from
 * which two calculated columns are shown; programs add lines through AddEntryLine, which posts
 * through the same component. The two lookup classes offer the code tables as pick lists for
 * header and line fields.
 */
#include "accounting/dmLDGAsientos.h"

#include "accounting/LedgerFieldHelpers.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "shell/core/AccountCodes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

using namespace ledger;

// ---- TdcLDGAsientosCab

void TdcLDGAsientosCab::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("LDGAsientosCab");
    // NavigateRecord searches on these two fields in this same order and passes the values found
    // to SelectByPK, so a change to the key must be made in both places.
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Numero");
    // Created when started; the first post copies the creation into the
    // change pair, so an entry never changed shows its creation as its last update.
    params.Stamp = {.At = QStringLiteral("Actualizado"),
        .By = QStringLiteral("ActualizadoPor"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("CreadoPor"),
        .CreatedWhenStarted = true};
    Caption = QStringLiteral("Cabecera Asientos");
    AuditFields = QStringLiteral("Fecha");
}

void TdcLDGAsientosCab::DefineFields()
{
    // Where a field has items, the position in the list is the stored code: Estado 0 is "Borrador"
    // and 1 is "Diario", Origen 7 is "Amortización". Inserting or reordering texts would relabel
    // rows already stored, so new ones belong at the end.
    AddFields({
        {.field = &Ejercicio,
            .name = "Ejercicio",
            .label = "Ejercicio",
            .list = &TluLDGEjercicios::staticMetaObject,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Numero, .name = "Numero", .label = "Numero"},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .items = {"Borrador", "Diario"},
            .left = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo Asiento",
            .required = true,
            .items = EntryTypeTexts(),
            .left = true},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &Mes, .name = "Mes", .label = "Mes", .edit = TfwEditRestriction::Never, .format = "00"},
        {.field = &Diario, .name = "Diario", .label = "Diario", .list = &TluLDGDiarios::staticMetaObject},
        {.field = &Justificante, .name = "Justificante", .label = "Justificante"},
        {.field = &Origen,
            .name = "Origen",
            .label = "Origen",
            .items = {"", "Factura Ventas", "Factura Compras", "Cartera Cobros", "Cartera Pagos", "Remesa Cobros",
                "Remesa Pagos", "Amortización", "Movimiento Caja", "Movimiento Arqueo Caja"},
            .left = true,
            .edit = TfwEditRestriction::Never},
        {.field = &OrigenDocumento,
            .name = "OrigenDocumento",
            .label = "Origen Documento",
            .edit = TfwEditRestriction::Never},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = TfwEditRestriction::Never},
        {.field = &CreadoPor,
            .name = "CreadoPor",
            .label = "Creado Por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &Actualizado, .name = "Actualizado", .label = "Fecha Modificado", .edit = TfwEditRestriction::Never},
        {.field = &ActualizadoPor,
            .name = "ActualizadoPor",
            .label = "Modificado Por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30, .emptyIsNull = true},
    });
    // The annex settings need the field objects, which exist only once AddFields has filled the
    // pointers.
    Fecha->GetAnnex()->DateOnly = true;
    Comentario->GetAnnex()->TextEditorButton = true;
}

void TdcLDGAsientosCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Set after the base class has prepared the row, so the draft state stands whatever the base
    // put there. Users cannot edit Estado, so an entry leaves the draft state only through code.
    Estado->setAsInteger(0);
}

// Accepts months up to 13, one beyond the calendar. Month 99 passes only together with Estado 0: a
// draft with 99 is saved, while the same row with Estado 1 falls through to the range check and is
// refused. Code that turns a draft into a posted entry must therefore give it a real month first.
void TdcLDGAsientosCab::Validate()
{
    // 99 marks a draft dated outside its year; no posted entry has it.
    if (Mes->AsInteger() == 99 && Estado->AsInteger() == 0)
        return;
    if (Mes->AsInteger() > 13)
        RaiseFieldError(Mes, QStringLiteral("Mes Asiento Incorrecto"), Numero);
}

// Asks the navigator for the neighbouring key and then selects that row. Each search takes one
// comparison per key field. First and last work from an empty or closed set too; prior and next
// need a current row and return false without one.
bool TdcLDGAsientosCab::NavigateRecord(int direction)
{
    TfwSQLNavigator *nav = GetNavigator();
    const QList<dataset::Field *> keys {Ejercicio, Numero};
    const bool positioned = Active() && !IsEmpty();
    const int year = Ejercicio->AsInteger();
    const QVariantList here {year, Numero->AsInteger()};
    bool found = false;
    switch (direction) {
    case 0:
        found = nav->First(keys, QVariant(), QVariant());
        break;
    case 3:
        found = nav->Last(keys, QVariant(), QVariant());
        break;
    case 1:
        if (!positioned)
            return false;
        // The first search stays inside the year: from 2024/15 it looks for year = 2024 and number
        // < 15. If that finds nothing, the second asks for year < 2024 with the largest integer as
        // the number bound, so that the bound does not hold back the last entry of the earlier
        // year. From 2024/1 this leads to, say, 2023/870.
        found = nav->Prior(keys, here, QVariantList {QStringLiteral("="), QStringLiteral("<")});
        if (!found && year > 0)
            found = nav->Prior(
                keys, QVariantList {year, 2147483647}, QVariantList {QStringLiteral("<"), QStringLiteral("<")});
        break;
    case 2:
        if (!positioned)
            return false;
        // Mirror of the prior case: the same year with a higher number, then a later year with a
        // number above -1, so that an entry numbered 0 would also be found. From the last entry of
        // 2023 this leads to the first one of the next year that has entries.
        found = nav->Next(keys, here, QVariantList {QStringLiteral("="), QStringLiteral(">")});
        if (!found && year < 65535)
            found = nav->Next(keys, QVariantList {year, -1}, QVariantList {QStringLiteral(">"), QStringLiteral(">")});
        break;
    default:
        return false;
    }
    // When the search fails, SelectByPK is not called and the caller gets false.
    return found && SelectByPK(nav->KeyValues());
}

// ---- TdcLDGAsientosLin

void TdcLDGAsientosLin::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("LDGAsientosLin");
    // The first two parts are the key of the entry header; Linea tells apart the lines of one
    // entry.
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Numero;Linea");
    Caption = QStringLiteral("Lineas Asiento");
    AuditFields = QStringLiteral("Cuenta");
}

void TdcLDGAsientosLin::DefineFields()
{
    constexpr auto never = TfwEditRestriction::Never;
    AddFields({
        {.field = &Ejercicio, .name = "Ejercicio", .label = "Ejercicio", .required = true, .edit = never},
        {.field = &Numero, .name = "Numero", .label = "Numero", .required = true, .edit = never},
        {.field = &Linea, .name = "Linea", .label = "Linea", .required = true, .edit = never},
        {.field = &Modelo,
            .name = "Modelo",
            .label = "Modelo",
            .emptyIsNull = true,
            .left = true,
            .lookup = "TluLDGModelosAsientoCab"},
        {.field = &ModeloLinea, .name = "ModeloLinea", .label = "Modelo Línea"},
        {.field = &Cuenta,
            .name = "Cuenta",
            .label = "Cuenta",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .window = "TkvLDG512C"},
        {.field = &CuentaError,
            .name = "CuentaError",
            .label = "Cuenta Error",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .hidden = true},
        {.field = &Centro, .name = "Centro", .label = "Centro", .emptyIsNull = true, .window = "TkvLDG582"},
        {.field = &Proyecto, .name = "Proyecto", .label = "Proyecto", .window = "TkvPY010"},
        {.field = &Concepto, .name = "Concepto", .label = "Concepto", .width = 25, .emptyIsNull = true},
        {.field = &Documento, .name = "Documento", .label = "Documento", .width = 8, .emptyIsNull = true},
        {.field = &Signo, .name = "Signo", .label = "Signo", .required = true, .upper = true},
        {.field = &Importe,
            .name = "Importe",
            .label = "Importe",
            .required = true,
            .edit = never,
            .format = AmountFormat(),
            .hidden = true},
        {.field = &Debe, .name = "Debe", .label = "Debe", .edit = never, .format = AmountFormat()},
        {.field = &Haber, .name = "Haber", .label = "Haber", .edit = never, .format = AmountFormat()},
        {.field = &FacturaLibro,
            .name = "FacturaLibro",
            .label = "Libro Factura",
            .items = {"", "Recibida", "Emitida", "Recibida (IVA Pago)", "Emitida (IVA Cobro)"},
            .left = true,
            .edit = never},
        {.field = &FacturaNumero,
            .name = "FacturaNumero",
            .label = "Nº Registro Factura",
            .emptyIsNull = true,
            .edit = never},
        {.field = &Efecto, .name = "Efecto", .label = "Nº Efecto", .emptyIsNull = true},
        {.field = &Punteo, .name = "Punteo", .label = "Punteo", .boolean = true, .edit = never},
        {.field = &FechaValor, .name = "FechaValor", .label = "Fecha Punteado", .edit = never},
        {.field = &LibreClave1,
            .name = "LibreClave1",
            .label = "Clave Libre",
            .list = &TluLDGTablaLibre1::staticMetaObject},
    });
    FechaValor->GetAnnex()->DateOnly = true;
    // Only a debit or a credit may be typed.
    Signo->OnSetText = [](dataset::Field &field, const QString &text) {
        // Typed text is normalised before the test, so " d " is stored as "D". Empty text is let
        // through here, which lets the user clear the field while editing.
        const QString sign = text.trimmed().toUpper();
        if (!sign.isEmpty() && sign != QLatin1String("D") && sign != QLatin1String("H"))
            RaiseFieldError(&field, QStringLiteral("Signo Incorrecto"));
        field.setAsString(sign);
    };
    // Framework fields, so that an amount can be typed into either column.
    const auto sideField = [this](const char *name) {
        // Builds one calculated column attached to this data set. It has no column in the table
        // behind it: DataCalcFields supplies its value from Importe and Signo.
        auto *field = new TfwBCDField(FieldOwner());
        field->setFieldName(QString::fromLatin1(name));
        field->setKind(dataset::FieldKind::Calculated);
        field->setDataSet(DataSet());
        field->GetAnnex()->CalculatedEditable = true;
        field->setDisplayFormat(AmountFormat());
        return field;
    };
    CALDebe = sideField("CALDebe");
    CALHaber = sideField("CALHaber");
    CALDebe->setDisplayLabel(QStringLiteral("Debe"));
    CALHaber->setDisplayLabel(QStringLiteral("Haber"));
    // Defining the fields switches the calculation on, so SetCalcDebeHaber(false) has to be called
    // after this point to last.
    m_calcDebeHaber = true;
}

// Shows Importe in the column of its side and zero in the other: 150.00 with "D" gives 150.00 and
// 0, with "H" 0 and 150.00. When switched off it leaves both columns untouched, so an editor that
// keeps its own values does not have them overwritten.
void TdcLDGAsientosLin::DataCalcFields()
{
    if (!m_calcDebeHaber)
        return;
    const Currency importe = Importe->AsCurrency();
    const bool debit = Signo->AsString() == QLatin1String("D");
    CALDebe->setAsCurrency(debit ? importe : Currency());
    CALHaber->setAsCurrency(debit ? Currency() : importe);
}

void TdcLDGAsientosLin::DataBeforePost()
{
    Signo->setAsString(Signo->AsString().toUpper());
    // CuentaError holds an account code that could not be used. Once a real account is filled in,
    // the rejected code is dropped, so a posted line does not carry both.
    if (!CuentaError->AsString().isEmpty() && !Cuenta->AsString().isEmpty())
        CuentaError->Clear();
}

void TdcLDGAsientosLin::Validate()
{
    // A line still waiting for its account skips the sign check; the sign is tested once Cuenta is
    // filled.
    if (Cuenta->AsString().isEmpty())
        return;
    const QString sign = Signo->AsString();
    if (sign != QLatin1String("D") && sign != QLatin1String("H"))
        RaiseFieldError(Signo, QStringLiteral("Signo Incorrecto"), Linea);
}

int TdcLDGAsientosLin::GetInvoiceBook() const
{
    // The stored code is one higher than the book number because 0 means no book: 1 (received)
    // gives 0 and 2 (issued) gives 1.
    switch (FacturaLibro->AsInteger()) {
    case 1:
        return 0;
    case 2:
        return 1;
    default:
        return -1;
    }
}

// The line's own fiscal year serves as the invoice's year. A line of 2024 with FacturaLibro 2 and
// number 57 gives [2024, 1, 57].
QVariant TdcLDGAsientosLin::GetInvoiceKey() const
{
    if (FacturaNumero->IsNull())
        return QVariant();
    return QVariantList {Ejercicio->AsInteger(), GetInvoiceBook(), FacturaNumero->AsInteger()};
}

// The caller chooses the whole key; no line number is worked out here, so line.line must still be
// free within the entry.
void TdcLDGAsientosLin::AddEntryLine(const TLDGNewEntryLine &line)
{
    const QString account = line.account.trimmed();
    // Looks in the chart of line.company, and an empty account is settled without a query. This
    // decides between Cuenta and CuentaError, so an unknown code is kept on the line and does not
    // stop the entry.
    const bool known = !account.isEmpty()
        && Connection()
                ->ADOConnection()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM LDGCuentas WHERE Empresa = :EMPRESA AND Cuenta = :CUENTA"),
                    {{QStringLiteral("EMPRESA"), line.company}, {QStringLiteral("CUENTA"), account}})
                .toInt()
            > 0;
    Append();
    // The company has no member in this class and is reached by name. It is set from the argument
    // so that the row belongs to the same company whose chart was just searched.
    DataSet()->FieldByName(QStringLiteral("Empresa"))->setAsInteger(line.company);
    Ejercicio->setAsInteger(line.year);
    Numero->setAsInteger(line.number);
    Linea->setAsInteger(line.line);
    if (known)
        Cuenta->setAsString(account);
    else
        CuentaError->setAsString(account);
    // With 0 the field is left as Append set it, so "no model" is not written as a model numbered
    // 0. Efecto below follows the same idea for values of 0 or less.
    if (line.model != 0)
        Modelo->setAsInteger(line.model);
    Concepto->setAsString(line.text);
    Documento->setAsString(line.document);
    Signo->setAsString(line.sign);
    Importe->setAsCurrency(line.amount);
    if (line.bill > 0)
        Efecto->setAsInteger(line.bill);
    // Posting runs DataBeforePost, so a lower-case sign from the caller is raised to upper case
    // there. Debe and Haber are not assigned here, since the database derives them.
    Post();
}

// ---- code tables

void TdcLDGDiarios::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("LDGDiarios");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    Caption = QStringLiteral("Diarios");
}

void TdcLDGDiarios::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
    });
}

void TdcLDGTablaLibre1::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("LDGTablaLibre1");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    Caption = QStringLiteral("LDG Tabla Libre");
}

void TdcLDGTablaLibre1::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
    });
}

// Pick list for the Diario field of entry headers, keyed and sorted by code.
TluLDGDiarios::TluLDGDiarios(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luLDGDiarios",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvLDG523",
            .order = "Codigo"})
{
}

// Pick list for LibreClave1 on entry lines; the key it returns is the text code, not a number.
TluLDGTablaLibre1::TluLDGTablaLibre1(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luLDGTablaLibre1",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvLDG524",
            .order = "Codigo"})
{
}

} // namespace talvo
