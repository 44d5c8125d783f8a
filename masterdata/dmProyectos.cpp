/*
 * Defines the tables of sales projects and purchase projects, the links and product rows of a
 * project, and a pick list of sales projects that are not finished. The two project tables build
 * their common columns through the helpers in the unnamed namespace, which add a field and hand
 * its pointer back for the class to keep. Those pointers are set while the fields are defined, so
 * the defaults, the checks and the calculated columns can run only after that. The project state
 * is a number shared by the name list, the new-record default, the finished check and the pick
 * list filter, so these four have to agree.
 */
#include "masterdata/dmProyectos.h"

#include "framework/data/fwExceptions.h"
#include "framework/data/fwLookUpList.h"
#include "masterdata/CommercialFields.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/qmProductos.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

using namespace commercial;

namespace {

// The position of "Finalizado" in ProjectStateNames(), counted from 0. CheckNotFinished compares
// for equality and TluProyectos::OpenList selects the states below it, so moving a name in that
// list changes the outcome of both.
constexpr int ProjectFinished = 2;

// For optional codes that come from another table: the field is tied to the lookup class named in
// `list` and flagged EmptyMeansNull. The field is returned, though projectHead has no use for the
// pointer.
TfwStringField *projectLookupText(TfwDataComponent &dc, const char *name, const QString &label, const char *list)
{
    TfwStringField *f = text(dc, name, label);
    f->GetAnnex()->EmptyMeansNull = true;
    lookup(f, list);
    return f;
}

// The columns sales and purchase projects share from the code to the
// comment; `partner` is the customer or supplier column.
void projectHead(TfwDataComponent &dc, TfwStringField *&codigo, const char *codeModule, TfwIntegerField *&partner,
    const char *partnerName, const QString &partnerLabel, const char *partnerModule, const QString &nameLabel)
{
    // `codigo` and `partner` are references to the caller's member pointers, so the assignments
    // here fill the members of the calling class. The description and name fields are not handed
    // back; a class that needs them has to find them by name after this call.
    codigo = text(dc, "Codigo", QStringLiteral("Código"));
    codigo->setRequired(true);
    // The purchase projects pass null here, and the field then keeps the EditModule it was created
    // with.
    if (codeModule)
        codigo->GetAnnex()->EditModule = QString::fromLatin1(codeModule);
    TfwStringField *descripcion = text(dc, "Descripcion", QStringLiteral("Descripción Proyecto"), 35);
    descripcion->setRequired(true);
    // The partner is an integer code in both tables, while the project's own code is text. Only
    // the column name, label and edit module differ: "Cliente" with TkvVE010 or "Proveedor" with
    // TkvPV010.
    partner = dc.AddIntegerField(QString::fromLatin1(partnerName));
    partner->setDisplayLabel(partnerLabel);
    partner->setRequired(true);
    partner->GetAnnex()->EditModule = QString::fromLatin1(partnerModule);
    text(dc, "Nombre", nameLabel, 35);
    text(dc, "Direccion1", QStringLiteral("Dirección"));
    text(dc, "Direccion2", QStringLiteral("Dirección 2ª Línea"));
    text(dc, "Poblacion", QStringLiteral("Población"));
    text(dc, "CPostal", QStringLiteral("C. Postal"))->GetAnnex()->EditModule = QStringLiteral("TkvGN039B");
    text(dc, "Comunidad", QStringLiteral("Provincia"))->GetAnnex()->EmptyMeansNull = true;
    projectLookupText(dc, "Pais", QStringLiteral("Pais"), "TluPaises");
    text(dc, "Responsable", QStringLiteral("Responsable"), 20);
    projectLookupText(dc, "FormaPago", QStringLiteral("Forma Pago"), "TluFormasPago");
    projectLookupText(dc, "Almacen", QStringLiteral("Almacen"), "TluAlmacenes");
    projectLookupText(dc, "Transportista", QStringLiteral("Transportista"), "TluTransportistas");
    projectLookupText(dc, "Portes", QStringLiteral("Portes"), "TluPortes");
    projectLookupText(dc, "Ruta", QStringLiteral("Ruta"), "TluRutas");
    text(dc, "Telefono", QStringLiteral("Teléfono"), 12);
    text(dc, "EMail", QStringLiteral("EMail"));
    text(dc, "Comentario", QStringLiteral("Comentario"), 60);
}

// The state is required, so each project class writes 0 into it for a new record; a class that
// left this out would hand the user an empty mandatory field.
TfwSmallintField *projectState(TfwDataComponent &dc)
{
    TfwSmallintField *f = enumeration(dc, "Estado", QStringLiteral("Estado"), ProjectStateNames());
    f->setRequired(true);
    return f;
}

// The names added here must stay equal to those in the Stamp set by both GetParams methods, which
// refer to "Actualizado" and "Operador" as text. Those two are closed to typing; FechaAlta stays
// editable and only gets a default from DataNewRecord.
void projectStamps(TfwDataComponent &dc, TfwDateTimeField *&alta, TfwDateTimeField *&actualizado,
    TfwSmallintField *&operador, const QString &operadorLabel)
{
    alta = dateTime(dc, "FechaAlta", QStringLiteral("Fecha Alta"));
    actualizado = dateTime(dc, "Actualizado", QStringLiteral("Actualizado"));
    readOnly(actualizado);
    operador = dc.AddSmallintField(QStringLiteral("Operador"));
    operador->setDisplayLabel(operadorLabel);
    readOnly(operador);
    operador->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
}

// Adds `count` fields of one type, numbered from 1 in both name and label: prefix "LibreFecha"
// with count 3 gives LibreFecha1, LibreFecha2 and LibreFecha3, labelled "Libre Fecha 1" to "Libre
// Fecha 3". No pointers are returned, so code that needs one of these fields must look it up by
// name.
void projectNumbered(
    TfwDataComponent &dc, const char *prefix, const char *labelPrefix, int count, dataset::FieldType type)
{
    for (int i = 1; i <= count; ++i) {
        const QString name = QString::fromLatin1(prefix) + QString::number(i);
        dataset::Field *f = nullptr;
        switch (type) {
        case dataset::FieldType::DateTime:
            f = dc.AddDateTimeField(name);
            break;
        case dataset::FieldType::Integer:
            f = dc.AddIntegerField(name);
            break;
        case dataset::FieldType::BCD:
            f = dc.AddBCDField(name);
            break;
        // A type without a case of its own ends up as a string field, which is also how
        // FieldType::String itself is served.
        default:
            f = dc.AddStringField(name);
            break;
        }
        // The label prefix is read as UTF-8 because "Libre Numérico " has an accent, which Latin-1
        // decoding would turn into two wrong characters. The column names are plain ASCII, so
        // Latin-1 does for them.
        f->setDisplayLabel(QString::fromUtf8(labelPrefix) + QString::number(i));
    }
}

} // namespace

// The order carries meaning: Oferta is 0, Activo 1 and Finalizado 2. A name appended after
// Finalizado would be 3, which the pick list leaves out but CheckNotFinished lets through, so both
// tests need a look when a state is added.
const QStringList &ProjectStateNames()
{
    // Built once, on the first call, and alive until the program ends, so callers may hold on to
    // the reference.
    static const QStringList names {QStringLiteral("Oferta"), QStringLiteral("Activo"), QStringLiteral("Finalizado")};
    return names;
}

// Position 0, "Normal", is what TdcProyectos::DataNewRecord gives a new project.
const QStringList &ProjectInvoicingNames()
{
    static const QStringList names {QStringLiteral("Normal"), QStringLiteral("Certificación a Origen")};
    return names;
}

const QStringList &ProjectLinkTypeNames()
{
    // The first name is a single space, so that position 0 shows as a link without a type and the
    // real types start at 1.
    static const QStringList names {
        QStringLiteral(" "), QStringLiteral("Documento"), QStringLiteral("EMail"), QStringLiteral("WEB Internet")};
    return names;
}

// ---- TdcProyectos

void TdcProyectos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Proyectos Ventas");
    params.TableName = QStringLiteral("Proyectos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // Column names separated by semicolons, all of them fields that projectHead adds. Renaming a
    // column there means changing this text too, since the compiler cannot check it.
    AuditFields = QStringLiteral("Descripcion;Cliente;Nombre");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcProyectos::DefineFields()
{
    projectHead(*this, Codigo, "TkvPY010", Cliente, "Cliente", QStringLiteral("Cliente"), "TkvVE010",
        QStringLiteral("Nombre Cliente"));
    // Works only after projectHead has added both fields. qobject_cast gives null when a field is
    // missing or is not a string field, and TluProyectos::PrepareList uses both pointers without a
    // test.
    Descripcion = qobject_cast<TfwStringField *>(DataSet()->FindField(QStringLiteral("Descripcion")));
    Nombre = qobject_cast<TfwStringField *>(DataSet()->FindField(QStringLiteral("Nombre")));
    Estado = projectState(*this);
    AddIntegerField(QStringLiteral("Encargado"))->setDisplayLabel(QStringLiteral("Encargado"));
    text(*this, "ReferenciaCliente", QStringLiteral("Referencia Cliente"));
    MetodoFacturacion
        = enumeration(*this, "MetodoFacturacion", QStringLiteral("Metodo Facturación"), ProjectInvoicingNames());
    MetodoFacturacion->setRequired(true);
    text(*this, "TextoFactura", QStringLiteral("Texto Factura"), 60);
    AddSmallintField(QStringLiteral("UltimaCertificacion"))->setDisplayLabel(QStringLiteral("Última Certificación"));
    dateTime(*this, "FechaInicio", QStringLiteral("Fecha Inicio"));
    dateTime(*this, "FechaFinal", QStringLiteral("Fecha Final"));
    text(*this, "PartidaContable", QStringLiteral("Partida Contable"));
    enumeration(*this, "RegimenIVA", QStringLiteral("Régimen IVA"), SalesVATRegimeTexts());
    // The four centre columns differ only in name and label, so one more line in this table is
    // enough to add another with the same setup and the same lookup.
    const struct {
        const char *name;
        const char *label;
    } centres[] = {{"eFacturaCAFiscal", "eFactura Centro Adm. Fiscal"},
        {"eFacturaCAReceptor", "eFactura Centro Adm. Receptor"}, {"eFacturaCAPagador", "eFactura Centro Adm. Pagador"},
        {"eFacturaCAComprador", "eFactura Centro Adm. Comprador"}};
    for (const auto &c : centres) {
        TfwStringField *f = text(*this, c.name, QString::fromLatin1(c.label));
        code(f, true);
        lookup(f, "TluCentrosAdministrativos");
    }
    projectStamps(*this, FechaAlta, Actualizado, Operador, QStringLiteral("Operador"));
    // Fifteen free fields in all: six texts and three each of dates, integers and decimals. The
    // memo below stands alone and has no number.
    projectNumbered(*this, "LibreTexto", "Libre Texto ", 6, dataset::FieldType::String);
    projectNumbered(*this, "LibreFecha", "Libre Fecha ", 3, dataset::FieldType::DateTime);
    projectNumbered(*this, "LibreEntero", "Libre Entero ", 3, dataset::FieldType::Integer);
    projectNumbered(*this, "LibreNumerico", "Libre Numérico ", 3, dataset::FieldType::BCD);
    AddMemoField(QStringLiteral("LibreMemo"))->setDisplayLabel(QStringLiteral("Libre Memo"));
}

void TdcProyectos::DataNewRecord()
{
    // The inherited defaults go first, so the values below are the ones that remain.
    TfwDataComponent::DataNewRecord();
    FechaAlta->setValue(todayAtMidnight());
    // Estado and MetodoFacturacion are both required; the zeros start a project as "Oferta" with
    // "Normal" invoicing.
    Estado->setAsInteger(0);
    MetodoFacturacion->setAsInteger(0);
}

void TdcProyectos::CheckNotFinished() const
{
    // Looks at the current row, so the project must have been read first. States 0 and 1 return
    // silently; state 2 raises the stop with its message.
    if (Estado->AsInteger() == ProjectFinished)
        RaiseStop(QStringLiteral("Este proyecto esta Terminado."));
}

bool TdcProyectos::NavigateRecord(int direction)
{
    // Codigo is the whole key and is text, so in plain text order "10" comes before "9".
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcProyectosVinculos

void TdcProyectosVinculos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Proyectos Vinculos");
    params.TableName = QStringLiteral("ProyectosVinculos");
    params.PrimaryKeyFields = QStringLiteral("Proyecto");
}

void TdcProyectosVinculos::DefineFields()
{
    Proyecto = text(*this, "Proyecto", QStringLiteral("Proyecto"));
    Proyecto->setRequired(true);
    // Required and yet closed to typing: the project code has to be set by the code that creates
    // the row.
    readOnly(Proyecto);
    Nombre = text(*this, "Nombre", QStringLiteral("Nombre"), 30);
    Nombre->setRequired(true);
    Tipo = enumeration(*this, "Tipo", QStringLiteral("Tipo"), ProjectLinkTypeNames());
    Tipo->setAlignment(dataset::Alignment::Left);
    Vinculo = text(*this, "Vinculo", QStringLiteral("Vinculo"), 40);
}

// ---- TdcProyectosProductos

void TdcProyectosProductos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Proyecto");
    params.TableName = QStringLiteral("ProyectosProductos");
    // Codigo is the project's code here, not the row's own. With Producto as the second half of
    // the key, a product can appear once per project.
    params.PrimaryKeyFields = QStringLiteral("Codigo;Producto");
}

void TdcProyectosProductos::DefineFields()
{
    // The settings object is kept in a named local because `company` refers into it for the rest
    // of the method. The formats and titles are taken at this moment, when the fields are defined.
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    Codigo = text(*this, "Codigo", QStringLiteral("Código Proyecto"), 10);
    Codigo->setRequired(true);
    code(Codigo);
    Producto = text(*this, "Producto", QStringLiteral("Producto"), 10);
    code(Producto, true);
    Producto->GetAnnex()->UpperCase = true;
    Producto->GetAnnex()->EditModule = QStringLiteral("TkvPR010");
    // A calculated column, filled for each row by DataCalcFields from the product code.
    CALNombreProducto = AddCalcField(QStringLiteral("CALNombreProducto"), dataset::FieldType::String, 50);
    CALNombreProducto->setDisplayLabel(QStringLiteral("Nombre"));
    // The array counts from 0, the field names and company titles from 1: i = 0 is CALAtributo1
    // with title slot 1, i = 3 is CALAtributo4 with slot 4. ProAtributoTitulo therefore needs at
    // least five entries.
    for (int i = 0; i < 4; ++i) {
        CALAtributo[i]
            = AddCalcField(QStringLiteral("CALAtributo") + QString::number(i + 1), dataset::FieldType::String, 12);
        // A company that has given the attribute no title gets "Atributo 1" to "Atributo 4" as the
        // heading.
        const QString caption = company.ProAtributoTitulo[size_t(i + 1)];
        CALAtributo[i]->setDisplayLabel(
            caption.isEmpty() ? QStringLiteral("Atributo ") + QString::number(i + 1) : caption);
    }
    UnidadMedida = text(*this, "UnidadMedida", QStringLiteral("Unidad Medida"));
    code(UnidadMedida, true);
    lookup(UnidadMedida, "TluProductosUnidadesMed");
    // The units offered are the row's product's.
    UnidadMedida->GetAnnex()->OnListDropDown
        = [this](TfwLookUpList *list) { list->SetFilterValue(Producto->AsString()); };
    Unidades = AddBCDField(QStringLiteral("Unidades"));
    Unidades->setDisplayLabel(QStringLiteral("Unidades"));
    Unidades->setRequired(true);
    Unidades->setDisplayWidth(6);
    Unidades->setDisplayFormat(company.FmtCantidad);
    Cantidad = AddFloatField(QStringLiteral("Cantidad"));
    Cantidad->setDisplayLabel(QStringLiteral("Cantidad"));
    Cantidad->setRequired(true);
    Cantidad->setDisplayWidth(6);
    Cantidad->setDisplayFormat(company.FmtCantidad);
    // Required like the two quantities, but DataNewRecord below gives it no starting value.
    Precio = AddBCDField(QStringLiteral("Precio"));
    Precio->setDisplayLabel(QStringLiteral("Precio"));
    Precio->setRequired(true);
    Precio->setDisplayFormat(company.FmtPrecioVenta);
    for (int i = 1; i <= 3; ++i) {
        TfwBCDField *d = AddBCDField(QStringLiteral("Dto") + QString::number(i));
        d->setDisplayLabel(QStringLiteral("% Dto. ") + QString::number(i));
        d->setDisplayWidth(4);
        d->setDisplayFormat(company.FmtDtos);
    }
    text(*this, "Comentario", QStringLiteral("Comentario"), 30);
    TfwFloatField *humidity = AddFloatField(QStringLiteral("BIOMaxHumedadImpurezas"));
    humidity->setDisplayLabel(QStringLiteral("% Humedad + Impurezas Máx. (BIO)"));
    TfwFloatField *acidity = AddFloatField(QStringLiteral("BIOMaxAcidez"));
    acidity->setDisplayLabel(QStringLiteral("% Acidez Máx. (BIO)"));
    // Both limits are percentages and borrow the company's discount format.
    for (TfwFloatField *f : {humidity, acidity}) {
        f->setDisplayWidth(4);
        f->setDisplayFormat(company.FmtDtos);
    }
    text(*this, "LibreTexto1", QStringLiteral("Libre Texto 1"));
    dateTime(*this, "LibreFecha1", QStringLiteral("Libre Fecha 1"));
    AddIntegerField(QStringLiteral("LibreEntero1"))->setDisplayLabel(QStringLiteral("Libre Entero 1"));
    AddBCDField(QStringLiteral("LibreNumerico1"))->setDisplayLabel(QStringLiteral("Libre Numérico 1"));
}

void TdcProyectosProductos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Unidades->setAsInteger(0);
    Cantidad->setAsFloat(0);
}

void TdcProyectosProductos::DataCalcFields()
{
    TfwDataComponent::DataCalcFields();
    // With the texts switched off the product is not looked up at all, which spares a search for
    // each row; the calculated columns are then left unset by this method.
    if (!ShowProductTexts)
        return;
    // Created for the first row that needs it and reused for the later ones, with the connection
    // and company in force at that time.
    if (!m_productName)
        m_productName = new TkvGetNombreProducto(this, Connection(), Company());
    // Execute has to run before the name and attributes are read, as it is what loads them. The
    // reader is shared between rows, so when a product is not found the five columns are emptied
    // explicitly and cannot show the texts of an earlier product.
    const bool found = m_productName->Execute(Producto->AsString());
    CALNombreProducto->setAsString(found ? m_productName->Nombre : QString());
    const QString attributes[]
        = {m_productName->Atributo1, m_productName->Atributo2, m_productName->Atributo3, m_productName->Atributo4};
    for (int i = 0; i < 4; ++i)
        CALAtributo[i]->setAsString(found ? attributes[i] : QString());
}

// ---- TdcProyectosCompra

void TdcProyectosCompra::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Proyectos Compra");
    params.TableName = QStringLiteral("ProyectosCompra");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcProyectosCompra::DefineFields()
{
    // The purchase-project search window is not part of the program: the
    // code column has no edit module.
    projectHead(*this, Codigo, nullptr, Proveedor, "Proveedor", QStringLiteral("Proveedor"), "TkvPV010",
        QStringLiteral("Nombre Proveedor"));
    Estado = projectState(*this);
    AddIntegerField(QStringLiteral("Encargado"))->setDisplayLabel(QStringLiteral("Encargado"));
    text(*this, "ReferenciaProveedor", QStringLiteral("Referencia Proveedor"));
    dateTime(*this, "FechaInicio", QStringLiteral("Fecha Inicio"));
    dateTime(*this, "FechaFinal", QStringLiteral("Fecha Final"));
    // The same two stamp columns as in sales projects, but the operator is labelled "Usuario"
    // here.
    projectStamps(*this, FechaAlta, Actualizado, Operador, QStringLiteral("Usuario"));
    text(*this, "LibreTexto1", QStringLiteral("Libre Texto 1"));
    text(*this, "LibreTexto2", QStringLiteral("Libre Texto 2"));
    dateTime(*this, "LibreFecha1", QStringLiteral("Libre Fecha"));
    AddIntegerField(QStringLiteral("LibreEntero1"))->setDisplayLabel(QStringLiteral("Libre Entero"));
    AddBCDField(QStringLiteral("LibreNumerico1"))->setDisplayLabel(QStringLiteral("Libre Numérico"));
}

void TdcProyectosCompra::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The same start as a sales project, today's date and state "Oferta", without an invoicing
    // method because this table has no such column.
    FechaAlta->setValue(todayAtMidnight());
    Estado->setAsInteger(0);
}

bool TdcProyectosCompra::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// ---- TluProyectos

TluProyectos::TluProyectos(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluProyectos::PrepareList()
{
    TfwLookUpList::PrepareList();
    // The list makes its own project component once and keeps it, so repeated calls only set the
    // list properties again. The widths of 30 touch this component alone, not the ones used
    // elsewhere.
    if (!m_dc) {
        m_dc = TfwDataComponent::Create<TdcProyectos>(
            this, QStringLiteral("luProyectos"), ReadConnection(), ListContext());
        m_dc->Descripcion->setDisplayWidth(30);
        m_dc->Nombre->setDisplayWidth(30);
    }
    SetListDataSet(m_dc->DataSet());
    // Codigo is the key of the chosen row; the four columns named next are those shown, and each
    // must be a field of TdcProyectos.
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion;ReferenciaCliente;Nombre"));
    SetEditModule(QStringLiteral("TkvPY002"));
}

bool TluProyectos::OpenList()
{
    // The component outlives a single opening, so the context is passed again each time in case it
    // has changed since. PrepareList must have run before, as m_dc is used without a test.
    m_dc->SetContext(ListContext());
    int customer = 0;
    const QVariant filter = GetFilterValue();
    // The customer is taken only from the first item of a list: {42, ...} or {"42"} filters on
    // customer 42. A bare 42 is not a list and is ignored, as is an empty list.
    if (filter.typeId() == QMetaType::QVariantList || filter.typeId() == QMetaType::QStringList) {
        const QVariantList items = filter.toList();
        if (!items.isEmpty()) {
            bool ok = false;
            const int first = items.first().toInt(&ok);
            // Text that is not a number, zero and negative codes all leave `customer` at 0, which
            // means no customer filter.
            if (ok && first > 0)
                customer = first;
        }
    }
    // Columns, values and operators are parallel lists matched by position: Cliente = 42 and
    // Estado < 2. A condition added to one list must be added to the other two at the same place.
    if (customer > 0)
        return m_dc->SelectWhere(QStringList {QStringLiteral("Cliente"), QStringLiteral("Estado")}, 0,
            QStringLiteral("Codigo"), QVariantList {customer, ProjectFinished},
            QStringList {QStringLiteral("="), QStringLiteral("<")});
    // Without a customer, the offered and active projects of all customers are listed; finished
    // ones stay out in both cases.
    return m_dc->SelectWhere(
        QStringLiteral("Estado"), 0, QStringLiteral("Codigo"), ProjectFinished, QStringLiteral("<"));
}

} // namespace talvo
