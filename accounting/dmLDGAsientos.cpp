#include "accounting/dmLDGAsientos.h"

#include "accounting/dmLDG.h"
#include "framework/data/fwDBQuery.h"
#include "masterdata/CommercialFields.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

using namespace commercial;

namespace {

const QString kAmountFormat = QStringLiteral("#,##0.00##;; ");

TfwBCDField *amount(TfwDataComponent &dc, const char *name, const QString &label)
{
    TfwBCDField *f = dc.AddBCDField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    f->setDisplayFormat(kAmountFormat);
    return f;
}

TfwSmallintField *user(TfwDataComponent &dc, const char *name, const QString &label)
{
    TfwSmallintField *f = dc.AddSmallintField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    f->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
    readOnly(f);
    return f;
}

TfwWordField *wordEnumeration(TfwDataComponent &dc, const char *name, const QString &label, const QStringList &items)
{
    TfwWordField *f = dc.AddWordField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    f->SetEnumText(MakeEnumText(items));
    f->setAlignment(dataset::Alignment::Left);
    return f;
}

} // namespace

// ---- TdcLDGAsientosCab

void TdcLDGAsientosCab::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("LDGAsientosCab");
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Numero");
    Caption = QStringLiteral("Cabecera Asientos");
    AuditFields = QStringLiteral("Fecha");
}

void TdcLDGAsientosCab::DefineFields()
{
    Ejercicio = AddSmallintField(QStringLiteral("Ejercicio"));
    Ejercicio->setDisplayLabel(QStringLiteral("Ejercicio"));
    Ejercicio->GetAnnex()->LookupListClass = &TluLDGEjercicios::staticMetaObject;
    newRowOnly(Ejercicio);
    Numero = AddIntegerField(QStringLiteral("Numero"));
    Numero->setDisplayLabel(QStringLiteral("Numero"));
    Estado = wordEnumeration(
        *this, "Estado", QStringLiteral("Estado"), {QStringLiteral("Borrador"), QStringLiteral("Diario")});
    readOnly(Estado);
    Tipo = wordEnumeration(*this, "Tipo", QStringLiteral("Tipo Asiento"), EntryTypeTexts());
    Tipo->setRequired(true);
    Fecha = dateTime(*this, "Fecha", QStringLiteral("Fecha"));
    Fecha->GetAnnex()->DateOnly = true;
    Fecha->setRequired(true);
    Mes = AddWordField(QStringLiteral("Mes"));
    Mes->setDisplayLabel(QStringLiteral("Mes"));
    Mes->setDisplayFormat(QStringLiteral("00"));
    readOnly(Mes);
    Diario = AddSmallintField(QStringLiteral("Diario"));
    Diario->setDisplayLabel(QStringLiteral("Diario"));
    Diario->GetAnnex()->LookupListClass = &TluLDGDiarios::staticMetaObject;
    Justificante = AddLargeintField(QStringLiteral("Justificante"));
    Justificante->setDisplayLabel(QStringLiteral("Justificante"));
    Origen = enumeration(*this, "Origen", QStringLiteral("Origen"),
        {QString(), QStringLiteral("Factura Ventas"), QStringLiteral("Factura Compras"),
            QStringLiteral("Cartera Cobros"), QStringLiteral("Cartera Pagos"), QStringLiteral("Remesa Cobros"),
            QStringLiteral("Remesa Pagos"), QStringLiteral("Amortización"), QStringLiteral("Movimiento Caja"),
            QStringLiteral("Movimiento Arqueo Caja")});
    Origen->setAlignment(dataset::Alignment::Left);
    readOnly(Origen);
    OrigenDocumento = text(*this, "OrigenDocumento", QStringLiteral("Origen Documento"));
    readOnly(OrigenDocumento);
    FechaCreado = dateTime(*this, "FechaCreado", QStringLiteral("Fecha Creado"));
    readOnly(FechaCreado);
    CreadoPor = user(*this, "CreadoPor", QStringLiteral("Creado Por"));
    Actualizado = dateTime(*this, "Actualizado", QStringLiteral("Fecha Modificado"));
    readOnly(Actualizado);
    ActualizadoPor = user(*this, "ActualizadoPor", QStringLiteral("Modificado Por"));
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"), 30);
    Comentario->GetAnnex()->EmptyMeansNull = true;
    Comentario->GetAnnex()->TextEditorButton = true;
}

void TdcLDGAsientosCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Estado->setAsInteger(0);
    stamp(FechaCreado, CreadoPor);
}

void TdcLDGAsientosCab::DataBeforePost()
{
    if (!Actualizado->IsNull()) {
        stamp(Actualizado, ActualizadoPor);
    } else {
        Actualizado->setValue(FechaCreado->Value());
        ActualizadoPor->setValue(CreadoPor->Value());
    }
}

void TdcLDGAsientosCab::Validate()
{
    // 99 marks a draft dated outside its year; no posted entry has it.
    if (Mes->AsInteger() == 99 && Estado->AsInteger() == 0)
        return;
    if (Mes->AsInteger() > 13)
        RaiseFieldError(Mes, QStringLiteral("Mes Asiento Incorrecto"), Numero);
}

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
        found = nav->Prior(keys, here, QVariantList {QStringLiteral("="), QStringLiteral("<")});
        if (!found && year > 0)
            found = nav->Prior(
                keys, QVariantList {year, 2147483647}, QVariantList {QStringLiteral("<"), QStringLiteral("<")});
        break;
    case 2:
        if (!positioned)
            return false;
        found = nav->Next(keys, here, QVariantList {QStringLiteral("="), QStringLiteral(">")});
        if (!found && year < 65535)
            found = nav->Next(keys, QVariantList {year, -1}, QVariantList {QStringLiteral(">"), QStringLiteral(">")});
        break;
    default:
        return false;
    }
    return found && SelectByPK(nav->KeyValues());
}

// ---- TdcLDGAsientosLin

void TdcLDGAsientosLin::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("LDGAsientosLin");
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Numero;Linea");
    Caption = QStringLiteral("Lineas Asiento");
    AuditFields = QStringLiteral("Cuenta");
}

void TdcLDGAsientosLin::DefineFields()
{
    Ejercicio = AddSmallintField(QStringLiteral("Ejercicio"));
    Ejercicio->setDisplayLabel(QStringLiteral("Ejercicio"));
    Numero = AddIntegerField(QStringLiteral("Numero"));
    Numero->setDisplayLabel(QStringLiteral("Numero"));
    Linea = AddIntegerField(QStringLiteral("Linea"));
    Linea->setDisplayLabel(QStringLiteral("Linea"));
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {Ejercicio, Numero, Linea}) {
        f->setRequired(true);
        readOnly(f);
    }
    Modelo = AddSmallintField(QStringLiteral("Modelo"));
    Modelo->setDisplayLabel(QStringLiteral("Modelo"));
    Modelo->GetAnnex()->LookupListClassName = QStringLiteral("TluLDGModelosAsientoCab");
    Modelo->GetAnnex()->EmptyMeansNull = true;
    Modelo->setAlignment(dataset::Alignment::Left);
    ModeloLinea = AddIntegerField(QStringLiteral("ModeloLinea"));
    ModeloLinea->setDisplayLabel(QStringLiteral("Modelo Línea"));
    Cuenta = text(*this, "Cuenta", QStringLiteral("Cuenta"), 10);
    code(Cuenta, true);
    Cuenta->GetAnnex()->EditModule = QStringLiteral("TkvLDG512C");
    CuentaError = text(*this, "CuentaError", QStringLiteral("Cuenta Error"), 10);
    code(CuentaError, true);
    CuentaError->setVisible(false);
    Centro = text(*this, "Centro", QStringLiteral("Centro"));
    Centro->GetAnnex()->EmptyMeansNull = true;
    Centro->GetAnnex()->EditModule = QStringLiteral("TkvLDG582");
    Proyecto = text(*this, "Proyecto", QStringLiteral("Proyecto"));
    Proyecto->GetAnnex()->EditModule = QStringLiteral("TkvPY010");
    Concepto = text(*this, "Concepto", QStringLiteral("Concepto"), 25);
    Concepto->GetAnnex()->EmptyMeansNull = true;
    Documento = text(*this, "Documento", QStringLiteral("Documento"), 8);
    Documento->GetAnnex()->EmptyMeansNull = true;
    Signo = text(*this, "Signo", QStringLiteral("Signo"));
    Signo->setRequired(true);
    Signo->GetAnnex()->UpperCase = true;
    // Only a debit or a credit may be typed.
    Signo->OnSetText = [](dataset::Field &field, const QString &text) {
        const QString sign = text.trimmed().toUpper();
        if (!sign.isEmpty() && sign != QLatin1String("D") && sign != QLatin1String("H"))
            RaiseFieldError(&field, QStringLiteral("Signo Incorrecto"));
        field.setAsString(sign);
    };
    Importe = amount(*this, "Importe", QStringLiteral("Importe"));
    Importe->setRequired(true);
    Importe->setVisible(false);
    readOnly(Importe);
    Debe = amount(*this, "Debe", QStringLiteral("Debe"));
    readOnly(Debe);
    Haber = amount(*this, "Haber", QStringLiteral("Haber"));
    readOnly(Haber);
    FacturaLibro = enumeration(*this, "FacturaLibro", QStringLiteral("Libro Factura"),
        {QString(), QStringLiteral("Recibida"), QStringLiteral("Emitida"), QStringLiteral("Recibida (IVA Pago)"),
            QStringLiteral("Emitida (IVA Cobro)")});
    FacturaLibro->setAlignment(dataset::Alignment::Left);
    readOnly(FacturaLibro);
    FacturaNumero = AddIntegerField(QStringLiteral("FacturaNumero"));
    FacturaNumero->setDisplayLabel(QStringLiteral("Nº Registro Factura"));
    FacturaNumero->GetAnnex()->EmptyMeansNull = true;
    readOnly(FacturaNumero);
    Efecto = AddIntegerField(QStringLiteral("Efecto"));
    Efecto->setDisplayLabel(QStringLiteral("Nº Efecto"));
    Efecto->GetAnnex()->EmptyMeansNull = true;
    Punteo = boolean(*this, "Punteo", QStringLiteral("Punteo"));
    readOnly(Punteo);
    FechaValor = dateTime(*this, "FechaValor", QStringLiteral("Fecha Punteado"));
    FechaValor->GetAnnex()->DateOnly = true;
    readOnly(FechaValor);
    LibreClave1 = text(*this, "LibreClave1", QStringLiteral("Clave Libre"));
    LibreClave1->GetAnnex()->LookupListClass = &TluLDGTablaLibre1::staticMetaObject;
    CALDebe = AddCalcField(QStringLiteral("CALDebe"), dataset::FieldType::BCD);
    CALHaber = AddCalcField(QStringLiteral("CALHaber"), dataset::FieldType::BCD);
    for (dataset::Field *f : {CALDebe, CALHaber}) {
        f->setDisplayFormat(kAmountFormat);
        if (TfwFieldAnnex *annex = FieldAnnexOf(f))
            annex->CalculatedEditable = true;
    }
    CALDebe->setDisplayLabel(QStringLiteral("Debe"));
    CALHaber->setDisplayLabel(QStringLiteral("Haber"));
    m_calcDebeHaber = true;
}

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
    if (!CuentaError->AsString().isEmpty() && !Cuenta->AsString().isEmpty())
        CuentaError->Clear();
}

void TdcLDGAsientosLin::Validate()
{
    if (Cuenta->AsString().isEmpty())
        return;
    const QString sign = Signo->AsString();
    if (sign != QLatin1String("D") && sign != QLatin1String("H"))
        RaiseFieldError(Signo, QStringLiteral("Signo Incorrecto"), Linea);
}

int TdcLDGAsientosLin::GetInvoiceBook() const
{
    switch (FacturaLibro->AsInteger()) {
    case 1:
        return 0;
    case 2:
        return 1;
    default:
        return -1;
    }
}

QVariant TdcLDGAsientosLin::GetInvoiceKey() const
{
    if (FacturaNumero->IsNull())
        return QVariant();
    return QVariantList {Ejercicio->AsInteger(), GetInvoiceBook(), FacturaNumero->AsInteger()};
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
    Codigo = AddSmallintField(QStringLiteral("Codigo"));
    Codigo->setDisplayLabel(QStringLiteral("Código"));
    Codigo->setRequired(true);
    Descripcion = text(*this, "Descripcion", QStringLiteral("Descripción"), 30);
}

void TdcLDGTablaLibre1::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("LDGTablaLibre1");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    Caption = QStringLiteral("LDG Tabla Libre");
}

void TdcLDGTablaLibre1::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Código"));
    Descripcion = text(*this, "Descripcion", QStringLiteral("Descripción"));
}

TluLDGDiarios::TluLDGDiarios(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluLDGDiarios::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcLDGDiarios>(this, QStringLiteral("luLDGDiarios"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
    SetEditModule(QStringLiteral("TkvLDG523"));
}

bool TluLDGDiarios::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

TluLDGTablaLibre1::TluLDGTablaLibre1(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluLDGTablaLibre1::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcLDGTablaLibre1>(this, QStringLiteral("luLDGTablaLibre1"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
    SetEditModule(QStringLiteral("TkvLDG524"));
}

bool TluLDGTablaLibre1::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

} // namespace talvo
