#include "treasury/ui/kvCX001.h"

#include <QAction>
#include <QMenu>

#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/CashDeskCards.h"
#include "treasury/dmCajas.h"

namespace talvo {

// ---- TkvCX001

TkvCX001::TkvCX001(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvCX001::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Caja"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_cajas = TfwDataComponent::Create<TdcCajas>(this, QStringLiteral("Cajas"), m_connection, SessionContext());
    m_cuentas
        = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("LDGCuentas"), m_connection, SessionContext());
    DataSets()->Add(m_cajas->DataSet());
    SetMainDataSet(m_cajas->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("maAcciones"));
    AddAction(QStringLiteral("Nueva"), actions, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { guarded([this] { AppendMainRecord(); }); });
    if (actFind)
        actFind->setEnabled(false);

    for (dataset::Field *account :
        std::initializer_list<dataset::Field *> {m_cajas->CuentaCaja, m_cajas->CuentaDiferencias})
        account->OnSetText = [](dataset::Field &f, const QString &text) { SetCashAccountText(f, text); };
    m_cajas->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        if (m_cajas->Descripcion->AsString().trimmed().isEmpty())
            ConfirmFieldOrAbort(m_cajas->Descripcion, QStringLiteral("Esta sin rellenar"), 2);
        RequireLedgerAccount(*m_cuentas, *m_cajas->CuentaCaja, m_cajas->Codigo);
        RequireLedgerAccount(*m_cuentas, *m_cajas->CuentaDiferencias, m_cajas->Codigo);
    });
}

QString TkvCX001::BuildDefaultLayout() const
{
    m_cajas->ReadColumnSizes();
    QStringList fields;
    for (const char *name :
        {"Codigo", "Descripcion", "Centro", "Contabilizar", "CajonActivo", "DispositivoCajon", "CuentaCaja",
            "CuentaDiferencias", "LibreTexto1", "LibreTexto2", "LibreFecha1", "LibreEntero1", "LibreNumerico1"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*m_cajas->DataSet(), fields);
}

void TkvCX001::LoadData()
{
    TfwMFData::LoadData();
    if (m_cajas->DataSet()->IsEditing())
        return;
    m_cajas->SelectByPK(FirstKeyValue(HasLinkKey() ? Link()->KeyValue : LastKey));
}

void TkvCX001::ReloadData()
{
    TfwMFData::ReloadData();
    if (m_cajas->Active() && !m_cajas->DataSet()->IsEditing())
        m_cajas->Refresh();
}

void TkvCX001::NavigateRecord(int direction)
{
    if (!m_cajas->Navigate(direction))
        WarningBeep();
}

// ---- TkvCX003

TkvCX003::TkvCX003(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvCX003::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Usuarios con Permiso para Operar con la Caja"));
    SetCloseWithCaller(true);
    auto *connection = new TfwConnection(this);
    connection->Open();
    if (auto *given = qobject_cast<TdcCajas *>(Link()->Master.data())) {
        m_cajas = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_cajas = TfwDataComponent::Create<TdcCajas>(this, QStringLiteral("Cajas"), connection, SessionContext());
    }
    m_users = TfwDataComponent::Create<TdcCajasUsuarios>(
        this, QStringLiteral("CajasUsuarios"), connection, SessionContext());
    m_users->SetMasterDataSet(m_cajas->DataSet());
    m_users->OnMasterChange = [this](TfwDataComponent &dc) {
        if (!dc.Reposting())
            selectUsers();
    };
    m_users->OnNewRecord = [this](TfwDataComponent &) { m_users->Caja->setValue(m_cajas->Codigo->Value()); };
    // A new desk is saved before its users.
    const auto postDesk = [this](dataset::DataSet &) {
        if (m_cajas->DataSet()->IsEditing())
            m_cajas->Post();
    };
    m_users->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, postDesk);
    m_users->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, postDesk);
    DataSets()->Add(m_users->DataSet());
    SetGridDataSet(m_users->DataSet());
    SetMainDataSet(m_cajas->DataSet());
    SetCaptionFields(QStringLiteral("Codigo"));
    SetDefaultColumns(QStringLiteral("Usuario"));
    SetEditMode(1);
    SetGridMode(1);
}

void TkvCX003::selectUsers()
{
    m_users->SelectWhere(QStringLiteral("Caja"), 0, QStringLiteral("Usuario"),
        m_cajas->Active() ? m_cajas->Codigo->Value() : QVariant(QString()), QStringLiteral("="));
}

void TkvCX003::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared)
        m_cajas->SelectByPK(FirstKeyValue(Link()->KeyValue));
    selectUsers();
}

void TkvCX003::NavigateRecord(int direction)
{
    if (!m_cajas->Navigate(direction))
        WarningBeep();
}

} // namespace talvo
