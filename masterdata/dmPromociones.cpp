#include "masterdata/dmPromociones.h"

#include "masterdata/MasterNavigation.h"

#include <QDateTime>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

// Shows 0 as an empty cell.
const QString PromoZeroBlank = QStringLiteral(";; ");

void promoReadOnly(dataset::Field *f, const QString &label)
{
    f->setDisplayLabel(label);
    FieldAnnexOf(f)->EditRestriction = TfwEditRestriction::Never;
}

void promoUserStamp(TfwSmallintField *f, const QString &label)
{
    promoReadOnly(f, label);
    f->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
}

void promoEnum(TfwSmallintField *f, const QString &label, const QStringList &items)
{
    f->setDisplayLabel(label);
    f->SetEnumText(MakeEnumText(items));
}

TfwBCDField *promoZeroBlankBCD(TfwBCDField *f, const QString &label)
{
    f->setDisplayLabel(label);
    f->setDisplayFormat(PromoZeroBlank);
    return f;
}

TfwFloatField *promoZeroBlankFloat(TfwFloatField *f, const QString &label)
{
    f->setDisplayLabel(label);
    f->setDisplayFormat(PromoZeroBlank);
    return f;
}

QString promoQuoted(const dataset::Field *f)
{
    return u'"' + f->DisplayLabel() + u'"';
}

} // namespace

void TdcPromociones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Promociones");
    params.TableName = QStringLiteral("Promociones");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcPromociones::DefineFields()
{
    Codigo = AddStringField(QStringLiteral("Codigo"));
    Codigo->setDisplayLabel(QStringLiteral("Cód. Promoción"));
    Codigo->setRequired(true);
    Descripcion = AddStringField(QStringLiteral("Descripcion"));
    Descripcion->setDisplayLabel(QStringLiteral("Descripción Promoción"));
    Descripcion->setRequired(true);
    FechaInicio = AddDateTimeField(QStringLiteral("FechaInicio"));
    FechaInicio->setDisplayLabel(QStringLiteral("Fecha Inicio Promoción"));
    FechaInicio->setRequired(true);
    FechaFin = AddDateTimeField(QStringLiteral("FechaFin"));
    FechaFin->setDisplayLabel(QStringLiteral("Fecha Fin Promoción"));
    FechaFin->setRequired(true);
    UnidadesPedidoMinimo = AddFloatField(QStringLiteral("UnidadesPedidoMinimo"));
    UnidadesPedidoMinimo->setDisplayLabel(QStringLiteral("Unid. Pedido Mínimo"));
    UnidadesPedidoMinimo->setRequired(true);
    TipoPromocion = AddSmallintField(QStringLiteral("TipoPromocion"));
    promoEnum(TipoPromocion, QStringLiteral("Tipo Promoción"),
        {QStringLiteral("Precio"), QStringLiteral("Unidades Sin Cargo"), QStringLiteral("Todo")});
    Precio = promoZeroBlankBCD(AddBCDField(QStringLiteral("Precio")), QStringLiteral("Precio"));
    Dto1 = promoZeroBlankBCD(AddBCDField(QStringLiteral("Dto1")), QStringLiteral("% Dto. 1"));
    Dto2 = promoZeroBlankBCD(AddBCDField(QStringLiteral("Dto2")), QStringLiteral("% Dto. 2"));
    Dto3 = promoZeroBlankBCD(AddBCDField(QStringLiteral("Dto3")), QStringLiteral("% Dto. 3"));
    UnidadesCalculoSinCargo = promoZeroBlankFloat(
        AddFloatField(QStringLiteral("UnidadesCalculoSinCargo")), QStringLiteral("Unid. Base Calculo sin Cargo"));
    UnidadesSinCargo
        = promoZeroBlankFloat(AddFloatField(QStringLiteral("UnidadesSinCargo")), QStringLiteral("Unid. Regalo"));
    MostrarMensajeAviso = AddSmallintField(QStringLiteral("MostrarMensajeAviso"));
    promoEnum(MostrarMensajeAviso, QStringLiteral("Tipo Unid. Regalo "),
        {QStringLiteral("Restar de Cant. Pedida"), QStringLiteral("Agregar a Cant. Pedida")});
    Clientes = AddSmallintField(QStringLiteral("Clientes"));
    promoEnum(Clientes, QStringLiteral("Clientes"), {QStringLiteral("Todos"), QStringLiteral("Selección")});
    Clientes->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Estado = AddSmallintField(QStringLiteral("Estado"));
    promoEnum(Estado, QStringLiteral("Estado Promoción"), {QStringLiteral("Activa"), QStringLiteral("Finalizada")});
    Comentario = AddStringField(QStringLiteral("Comentario"));
    Comentario->setDisplayLabel(QStringLiteral("Comentario"));
    Comentario->GetAnnex()->TextEditorButton = true;
    FechaCreado = AddDateTimeField(QStringLiteral("FechaCreado"));
    promoReadOnly(FechaCreado, QStringLiteral("Fecha Creado"));
    FechaCreado->setRequired(true);
    FechaModificado = AddDateTimeField(QStringLiteral("FechaModificado"));
    promoReadOnly(FechaModificado, QStringLiteral("Fecha Modificado"));
    FechaModificado->setRequired(true);
    CreadoPorUsuario = AddSmallintField(QStringLiteral("CreadoPorUsuario"));
    promoUserStamp(CreadoPorUsuario, QStringLiteral("Creado por Usuario"));
    ModificadoPorUsuario = AddSmallintField(QStringLiteral("ModificadoPorUsuario"));
    promoUserStamp(ModificadoPorUsuario, QStringLiteral("Modificado por Usuario"));
    LibreTexto1 = AddStringField(QStringLiteral("LibreTexto1"));
    LibreTexto1->setDisplayLabel(QStringLiteral("Libre Texto 1"));
    LibreTexto2 = AddStringField(QStringLiteral("LibreTexto2"));
    LibreTexto2->setDisplayLabel(QStringLiteral("Libre Texto 2"));
    LibreFecha1 = AddDateTimeField(QStringLiteral("LibreFecha1"));
    LibreFecha1->setDisplayLabel(QStringLiteral("Libre Fecha 1"));
    LibreFecha2 = AddDateTimeField(QStringLiteral("LibreFecha2"));
    LibreFecha2->setDisplayLabel(QStringLiteral("Libre Fecha 2"));
    LibreEntero1 = AddIntegerField(QStringLiteral("LibreEntero1"));
    LibreEntero1->setDisplayLabel(QStringLiteral("Libre Entero 1"));
    LibreNumerico1 = AddBCDField(QStringLiteral("LibreNumerico1"));
    LibreNumerico1->setDisplayLabel(QStringLiteral("Libre Numerico 1"));
}

void TdcPromociones::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    UnidadesPedidoMinimo->setAsFloat(0);
    TipoPromocion->setAsInteger(0);
    for (TfwBCDField *f : {Precio, Dto1, Dto2, Dto3})
        f->setAsCurrency(Currency());
    UnidadesCalculoSinCargo->setAsFloat(0);
    UnidadesSinCargo->setAsFloat(0);
    Clientes->setAsInteger(0);
    Estado->setAsInteger(0);
}

void TdcPromociones::DataBeforePost()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int user = Session().Values().CurrentUserId;
    FechaModificado->setValue(now);
    if (FechaCreado->IsNull())
        FechaCreado->setValue(now);
    ModificadoPorUsuario->setAsInteger(user);
    if (CreadoPorUsuario->IsNull())
        CreadoPorUsuario->setAsInteger(user);
}

void TdcPromociones::Validate()
{
    if (!FechaInicio->IsNull() && !FechaFin->IsNull() && FechaInicio->AsDateTime() > FechaFin->AsDateTime())
        RaiseError(QStringLiteral("La \" ") + FechaFin->DisplayLabel() + QStringLiteral("\" es inferior a ")
            + promoQuoted(FechaInicio));
    const int kind = TipoPromocion->AsInteger();
    if (kind == 0 || kind == 2) {
        const bool allZero = Precio->AsCurrency() == Currency() && Dto1->AsCurrency() == Currency()
            && Dto2->AsCurrency() == Currency() && Dto3->AsCurrency() == Currency();
        if (allZero)
            RaiseStop(QStringLiteral("Debe rellenar al menus uno de los siguientes campos: ")
                + QStringList {Precio->DisplayLabel(), Dto1->DisplayLabel(), Dto2->DisplayLabel(), Dto3->DisplayLabel()}
                      .join(QStringLiteral(", ")));
    }
    if (kind == 1 || kind == 2) {
        const double base = UnidadesCalculoSinCargo->AsFloat();
        if (base == 0)
            RaiseStop(QStringLiteral("Debe rellenar los campos: ") + QStringLiteral("Unid. Base Calculo sin Cargo")
                + QStringLiteral(", ") + QStringLiteral("Unid. Regalo"));
        if (!(base > UnidadesSinCargo->AsFloat()))
            RaiseStop(QStringLiteral("Las ") + promoQuoted(UnidadesSinCargo)
                + QStringLiteral(" deben ser inferiores a ") + promoQuoted(UnidadesCalculoSinCargo));
    }
}

bool TdcPromociones::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// ---- Customers of a promotion

void TdcPromocionesClientes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Promociones Clientes");
    params.TableName = QStringLiteral("PromocionesClientes");
    params.PrimaryKeyFields = QStringLiteral("Codigo;Cliente");
}

void TdcPromocionesClientes::DefineFields()
{
    Codigo = AddStringField(QStringLiteral("Codigo"));
    Codigo->setDisplayLabel(QStringLiteral("Códi. Promoción"));
    Cliente = AddIntegerField(QStringLiteral("Cliente"));
    Cliente->setDisplayLabel(QStringLiteral("Cód. Cliente"));
    Cliente->setRequired(true);
    Cliente->GetAnnex()->EditModule = QStringLiteral("TkvVE010");
    ClienteNombre = AddStringField(QStringLiteral("ClienteNombre"));
    promoReadOnly(ClienteNombre, QStringLiteral("Nombre Cliente"));
    FechaCreado = AddDateTimeField(QStringLiteral("FechaCreado"));
    promoReadOnly(FechaCreado, QStringLiteral("Fecha Creado"));
    FechaCreado->setRequired(true);
    CreadoPorUsuario = AddSmallintField(QStringLiteral("CreadoPorUsuario"));
    promoUserStamp(CreadoPorUsuario, QStringLiteral("Creado por Usuario"));
}

void TdcPromocionesClientes::DataBeforePost()
{
    FechaCreado->setValue(QDateTime::currentDateTime());
    CreadoPorUsuario->setAsInteger(Session().Values().CurrentUserId);
}

// ---- Products of a promotion

void TdcPromocionesProductos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Promociones Productos");
    params.TableName = QStringLiteral("PromocionesProductos");
    params.PrimaryKeyFields = QStringLiteral("Codigo;Producto");
}

void TdcPromocionesProductos::DefineFields()
{
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    Codigo = AddStringField(QStringLiteral("Codigo"));
    Codigo->setDisplayLabel(QStringLiteral("Cód. Promoción"));
    Producto = AddStringField(QStringLiteral("Producto"));
    Producto->setDisplayLabel(QStringLiteral("Cód. Producto"));
    Producto->setRequired(true);
    Producto->GetAnnex()->EditModule = QStringLiteral("TkvPR010");
    NombreProducto = AddStringField(QStringLiteral("NombreProducto"));
    promoReadOnly(NombreProducto, QStringLiteral("Nombre Producto"));
    const char *variantLists[] = {"TluVariante1", "TluVariante2", "TluVariante3", "TluProductosAtributos4"};
    TfwStringField **attributes[] = {&Atributo1, &Atributo2, &Atributo3, &Atributo4};
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("Atributo%1").arg(i + 1);
        TfwStringField *f = AddStringField(name);
        f->setDisplayLabel(company.ProAtributoTitulo[size_t(i + 1)]);
        f->setEditMask(company.ProAtributoMascara[size_t(i + 1)]);
        f->GetAnnex()->SetIsCode(true);
        f->GetAnnex()->EmptyMeansNull = true;
        f->GetAnnex()->LookupListClassName = QString::fromLatin1(variantLists[i]);
        if (i < 3)
            f->GetAnnex()->KeyFields = QStringLiteral("Producto;") + name;
        *attributes[i] = f;
    }
    Atributo4->setVisible(false);
    FechaCreado = AddDateTimeField(QStringLiteral("FechaCreado"));
    promoReadOnly(FechaCreado, QStringLiteral("Fecha Creado"));
    FechaCreado->setRequired(true);
    CreadoPorUsuario = AddSmallintField(QStringLiteral("CreadoPorUsuario"));
    promoUserStamp(CreadoPorUsuario, QStringLiteral("Creado por Usuario"));
}

void TdcPromocionesProductos::DataBeforePost()
{
    FechaCreado->setValue(QDateTime::currentDateTime());
    CreadoPorUsuario->setAsInteger(Session().Values().CurrentUserId);
}

} // namespace talvo
