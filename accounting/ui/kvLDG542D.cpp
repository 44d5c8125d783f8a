/*
 * Shows the tokens of one statement formula in a memory table that refuses changes while a flag is
 * up. The rows come from a key, either read from the link when the window loads or passed straight
 * to SetDetail, which lowers the flag, refills the table and raises the flag again. The companies
 * and months of that key are kept as well, since ShowDetail uses them with the current row to open
 * the balance window.
 */
#include "accounting/ui/kvLDG542D.h"

#include "accounting/kvCalcularInforme.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {
const QString kFormulaDetailClass = QStringLiteral("TkvLDG542D");
}

TkvLDG542D::TkvLDG542D(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDG542D::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Detalle Formula"));
    SetCaptionFields(QString());
    m_table = CreateFormulaDetailTable(this);
    // The flag is read when the event fires, so the same handler lets the fill through and stops
    // the user afterwards.
    const auto refuse = [this](dataset::DataSet &) {
        if (m_readOnly)
            Abort();
    };
    for (dataset::DataSetEvent event :
        {dataset::DataSetEvent::BeforeEdit, dataset::DataSetEvent::BeforeInsert, dataset::DataSetEvent::BeforeDelete})
        m_table->setEvent(event, refuse);
    SetSharedMaster(true);
    SetMainDataSet(m_table);
    SetGridDataSet(m_table);
    SetDefaultColumns(QStringLiteral("Detalle;Importe"));
    // Only ever shown: its grid is a browse list.
    SetEditMode(1);
    SetGridMode(1);
    QMenu *detail = AddMenu(QStringLiteral("&Detalle"), QStringLiteral("DetalleItem"));
    AddAction(QStringLiteral("&Detalle"), detail, 0, -1, QStringLiteral("DetalleAction"), QString(),
        [this](QAction *) { ShowDetail(); });
}

void TkvLDG542D::LoadData()
{
    TfwModuleFormGrid::LoadData();
    const TLDGFormulaDetailKey key = ReadFormulaDetailKey(Link()->KeyValue);
    // A key with its three lists empty counts as no key, and the table is left as it is.
    if (!key.Filas.isEmpty() || !key.Empresas.isEmpty() || !key.Meses.isEmpty())
        SetDetail(key);
}

void TkvLDG542D::SetDetail(const TLDGFormulaDetailKey &key)
{
    // The insert and delete handlers would abort the emptying and the fill as well, so the flag
    // has to be down for both.
    SetReadOnly(false);
    m_table->EmptyTable();
    FillFormulaDetailTable(*m_table, key);
    Empresas = key.Empresas;
    Meses = key.Meses;
    SetReadOnly(true);
}

void TkvLDG542D::SetReadOnly(bool on)
{
    m_readOnly = on;
}

void TkvLDG542D::ShowDetail()
{
    // An empty table gives an empty account, which CheckFormulaDetailRow gets to judge before the
    // other fields of the row are read.
    const QString account = m_table->IsEmpty() ? QString() : m_table->FieldByName(QStringLiteral("Cuenta"))->AsString();
    CheckFormulaDetailRow(Empresas, account);
    // The asterisk turns the account into a prefix pattern: 430 is passed as 430* and takes in the
    // accounts under it.
    OpenModuleWindow(QStringLiteral("TkvLDG542DC"),
        SingleBalanceKey({.Cuenta = account.trimmed() + u'*',
            .Ejercicio = m_table->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(),
            .Mes = Meses,
            .Centro = m_table->FieldByName(QStringLiteral("Centro"))->AsString(),
            .ImputarIndirectos = m_table->FieldByName(QStringLiteral("ImputarIndirectos"))->AsBoolean()}),
        true);
}

void RegisterFormulaDetailWindow()
{
    // Opened by the statement calculation on a line's formula.
    RegisterModuleClass<TkvLDG542D>(
        kFormulaDetailClass, {TfwModuleAccess::Catalogue, QStringLiteral("LDG542"), QString()});
}

} // namespace talvo
