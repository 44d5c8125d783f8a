/*
 * Describes three fixture tables as data components and opens a fourth through a plain SqlDataSet.
 * For the components, GetParams names the table and its key and DefineFields declares the columns,
 * with names that must match the table's. OpenFxRejilla builds its fields by hand before opening,
 * then hands back the open data set.
 */
#include "tests/support/data/FixtureComponents.h"

#include "platform/dataset/core/Field.h"
#include "platform/dataset/sql/SqlDataSet.h"

using namespace talvo;

void TdcFxClientes::GetParams(TfwDCParams &p)
{
    p.TableName = QStringLiteral("fx_clientes");
    p.PrimaryKeyFields = QStringLiteral("Codigo");
    Customizable = false;
}

void TdcFxClientes::DefineFields()
{
    // Kept in members, unlike the fields of the other two components here, so a test can use them
    // without looking them up by name.
    Codigo = AddStringField(QStringLiteral("Codigo"));
    Nombre = AddStringField(QStringLiteral("Nombre"));
}

void TdcFxPedidos::GetParams(TfwDCParams &p)
{
    p.TableName = QStringLiteral("fx_pedidos");
    p.PrimaryKeyFields = QStringLiteral("Numero");
    Customizable = false;
}

void TdcFxPedidos::DefineFields()
{
    AddIntegerField(QStringLiteral("Numero"));
    AddStringField(QStringLiteral("Cliente"));
}

void TdcFxLineas::GetParams(TfwDCParams &p)
{
    p.TableName = QStringLiteral("fx_pedidos_lineas");
    // The semicolon separates the two columns of the key: a line number is unique within its
    // document, not across the table.
    p.PrimaryKeyFields = QStringLiteral("Numero;Linea");
    Customizable = false;
}

void TdcFxLineas::DefineFields()
{
    AddIntegerField(QStringLiteral("Numero"));
    AddIntegerField(QStringLiteral("Linea"));
    AddStringField(QStringLiteral("Texto"));
}

dataset::SqlDataSet *OpenFxRejilla(sql::SqlSession *session, QObject *owner)
{
    using namespace talvo::dataset;
    auto *ds = new SqlDataSet(owner);
    ds->setSession(session);
    ds->setCommandText(
        QStringLiteral("SELECT Codigo, [Nombre Largo], Importe, Fecha, Estado FROM fx_rejilla ORDER BY Codigo"));
    // Creates a field, names it and ties it to the data set; all of them are in place before Open,
    // which makes them persistent fields.
    const auto add = [&](FieldType type, const QString &name) {
        Field *f = createField(type, ds);
        f->setFieldName(name);
        f->setDataSet(ds);
        return f;
    };
    Field *codigo = add(FieldType::Integer, QStringLiteral("Codigo"));
    add(FieldType::String, QStringLiteral("Nombre Largo"));
    add(FieldType::BCD, QStringLiteral("Importe"));
    add(FieldType::DateTime, QStringLiteral("Fecha"));
    add(FieldType::Smallint, QStringLiteral("Estado"))->setDisplayFormat(QStringLiteral("|Alta|Baja|Anulada"));
    // Doble has no column in the SELECT, so it must be marked Calculated before the data set
    // opens.
    Field *doble = add(FieldType::Integer, QStringLiteral("Doble"));
    doble->setKind(FieldKind::Calculated);
    // The handler holds plain pointers to two fields created for this data set and is stored in
    // that same data set. Codigo 7 gives Doble 14; a NULL Codigo sets nothing.
    ds->setEvent(DataSetEvent::OnCalcFields, [codigo, doble](DataSet &) {
        if (!codigo->IsNull())
            doble->setAsInteger(codigo->AsInteger() * 2);
    });
    ds->Open();
    return ds;
}
