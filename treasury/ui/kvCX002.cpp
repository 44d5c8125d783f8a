#include "treasury/ui/kvCX002.h"

#include <QAction>
#include <QMenu>

#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/ReferenceRows.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/CashDeskMasters.h"
#include "treasury/dmCajas.h"

namespace talvo {

// ---- TkvCXMasterGrid

TfwConnection *TkvCXMasterGrid::Connection()
{
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    return m_connection;
}

void TkvCXMasterGrid::setUp(TfwDataComponent *component, const QString &caption, const QString &columns)
{
    m_component = component;
    m_accounts
        = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("dcLDGCuentas"), Connection(), SessionContext());
    SetModuleCaption(caption);
    SetDefaultColumns(columns);
    DataSets()->Add(m_component->DataSet());
    SetMainDataSet(m_component->DataSet());
}

void TkvCXMasterGrid::warnMissingAccount(const QString &cuenta)
{
    const QString text = MissingLedgerAccountText(*m_accounts, cuenta);
    if (!text.isEmpty())
        ShowWarning(text);
}

void TkvCXMasterGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_component->SelectAll(QStringLiteral("Codigo"));
    if (m_component->DataSet()->RecordCount() != 0
        || !ConfirmYes(EmptyTableQuestion(m_component->GetCaption()), QString(), 1))
        return;
    m_loading = true;
    try {
        loadSamples();
    } catch (...) {
        m_loading = false;
        // The rows posted before the failure stay and are shown.
        HandleApplicationException(std::current_exception());
    }
    m_loading = false;
    m_component->SelectAll(QStringLiteral("Codigo"));
}

// ---- TkvCX002

TkvCX002::TkvCX002(QWidget *owner, bool embedded, QObject *master)
    : TkvCXMasterGrid(owner, embedded, master)
{
}

void TkvCX002::mfOnCreate()
{
    TkvCXMasterGrid::mfOnCreate();
    auto *dc = TfwDataComponent::Create<TdcCajas>(this, QStringLiteral("dcCajas"), Connection(), SessionContext());
    setUp(dc, QStringLiteral("Cajas"),
        QStringLiteral("Codigo;Descripcion;CuentaCaja;CuentaDiferencias;DispositivoCajon;CajonActivo;"));
    dc->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [this, dc](dataset::DataSet &) {
        if (m_loading)
            return;
        warnMissingAccount(dc->CuentaCaja->AsString());
        warnMissingAccount(dc->CuentaDiferencias->AsString());
    });
    dc->DispositivoCajon->OnChange = [dc](dataset::Field &) { FollowDrawerDevice(*dc); };
    QMenu *menu = AddMenu(QStringLiteral("&Caja"), QStringLiteral("maCaja"));
    AddAction(QStringLiteral("Nueva"), menu, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { guarded([this] { AppendMainRecord(); }); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Usuarios con Permisos para Operar"), menu, 0, -1, QStringLiteral("UsuariosItem"),
        QString(), [this](QAction *) { guarded([this] { OpenDeskUsers(); }); });
}

void TkvCX002::OpenDeskUsers()
{
    if (!Component()->Active() || Component()->IsEmpty())
        return;
    TfwModuleForm *users = CreateModule(QStringLiteral("TkvCX003"), Component());
    ShowModuleModalOwned(users);
}

void TkvCX002::loadSamples()
{
    static_cast<TdcCajas *>(Component())->LoadSampleData(CurrentCompany);
}

// ---- TkvCX004

TkvCX004::TkvCX004(QWidget *owner, bool embedded, QObject *master)
    : TkvCXMasterGrid(owner, embedded, master)
{
}

void TkvCX004::mfOnCreate()
{
    TkvCXMasterGrid::mfOnCreate();
    auto *dc = TfwDataComponent::Create<TdcCajasFormasPago>(
        this, QStringLiteral("dcCajasFormasPago"), Connection(), SessionContext());
    setUp(dc, QStringLiteral("Cajas: Formas de Pago"), QStringLiteral("Codigo;Descripcion;Tipo;Cuenta;Limite;"));
    dc->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [this, dc](dataset::DataSet &) {
        if (m_loading)
            return;
        const QString refusal = CashMethodAccountRuleText(dc->Tipo->AsInteger(), dc->Cuenta->AsString());
        if (!refusal.isEmpty())
            RaiseFieldError(dc->Cuenta, refusal, dc->Codigo);
        warnMissingAccount(dc->Cuenta->AsString());
    });
}

void TkvCX004::loadSamples()
{
    static_cast<TdcCajasFormasPago *>(Component())->LoadSampleData(CurrentCompany);
}

// ---- TkvCX005

TkvCX005::TkvCX005(QWidget *owner, bool embedded, QObject *master)
    : TkvCXMasterGrid(owner, embedded, master)
{
}

void TkvCX005::mfOnCreate()
{
    TkvCXMasterGrid::mfOnCreate();
    auto *dc = TfwDataComponent::Create<TdcCajasOperaciones>(
        this, QStringLiteral("dcCajasOperaciones"), Connection(), SessionContext());
    setUp(dc, QStringLiteral("Cajas: Operaciones"), QStringLiteral("Codigo;Descripcion;Operacion;Cuenta"));
    dc->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [this, dc](dataset::DataSet &) {
        if (!m_loading)
            warnMissingAccount(dc->Cuenta->AsString());
    });
}

void TkvCX005::loadSamples()
{
    static_cast<TdcCajasOperaciones *>(Component())->LoadSampleData(CurrentCompany);
}

} // namespace talvo
