/*
 * Defines the component over the company table and the pick list that shows its rows. A saved or
 * deleted row moves one process-wide counter, so whoever keeps a copy of company values can note
 * CompanyRowWrites and read the row again once the number differs. The pick list builds its
 * component on the first PrepareList, and OpenList needs that call to have been made before it.
 */
#include "framework/data/dmEmpresa.h"

#include <atomic>

#include "framework/data/fwDB.h"

namespace talvo {

namespace {

// Every write of a company row, by any component of the process: readers
// that keep a company's values compare it to know theirs are stale.
std::atomic<quint64> &companyRowWrites()
{
    // Being a local static, the counter exists from the first call on, whatever order other
    // globals are set up in; being atomic, it can be raised and read from several threads without
    // a lock.
    static std::atomic<quint64> writes {0};
    return writes;
}

} // namespace

quint64 CompanyRowWrites()
{
    return companyRowWrites().load();
}

void TdcEmpresa::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Empresa");
    params.TableName = QStringLiteral("Empresa");
    params.PrimaryKeyFields = QStringLiteral("ID");
    params.PerCompany = false;
    Customizable = false;
    // The parameters hold the scrambled certificate password: never in an audit comment.
    AuditHiddenFields = QStringLiteral("Parametros");
}

void TdcEmpresa::DefineFields()
{
    ID = AddSmallintField(QStringLiteral("ID"));
    ID->setDisplayLabel(QStringLiteral("Nº"));
    Nombre = AddStringField(QStringLiteral("Nombre"));
    Nombre->setDisplayLabel(QStringLiteral("Nombre"));
    Nombre->setDisplayWidth(35);
    NIF = AddStringField(QStringLiteral("NIF"));
    NIF->setDisplayLabel(QStringLiteral("NIF"));
    Decimales = AddSmallintField(QStringLiteral("Decimales"));
    Decimales->setDisplayLabel(QStringLiteral("Decimales"));
    Decimales->setVisible(false);
    Parametros = AddMemoField(QStringLiteral("Parametros"));
    Parametros->setDisplayLabel(QStringLiteral("Parametros"));
    Parametros->setVisible(false);
    PeriodoProtegido = AddDateTimeField(QStringLiteral("PeriodoProtegido"));
    PeriodoProtegido->setDisplayLabel(QStringLiteral("PeriodoProtegido"));
    PeriodoProtegido->setVisible(false);
}

void TdcEmpresa::DataAfterPost()
{
    ++companyRowWrites();
}

void TdcEmpresa::DataAfterDelete()
{
    TfwDataComponent::DataAfterDelete();
    // Only a difference counts, not its size: a holder that noted 4 and now finds 5 or 9 reads
    // again.
    ++companyRowWrites();
}

TluEmpresa::TluEmpresa(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluEmpresa::PrepareList()
{
    TfwLookUpList::PrepareList();
    // Made once and reused by later preparations, with this list passed as its owner.
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcEmpresa>(
            this, QStringLiteral("luEmpresa"), ReadConnection(), {.Company = Company()});
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Id"));
    SetListField(QStringLiteral("Id;Nombre"));
}

bool TluEmpresa::OpenList()
{
    return m_dc->SelectAll(m_dc->ID->FieldName());
}

} // namespace talvo
