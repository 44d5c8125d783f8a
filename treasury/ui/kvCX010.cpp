#include "treasury/ui/kvCX010.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

#include "accounting/dmLDG.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/AccountCodes.h"
#include "treasury/CashDeskCards.h"
#include "treasury/CashDeskMasters.h"
#include "treasury/CashDeskPosting.h"
#include "treasury/CashSettlement.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

const char *const kImporteTotal = "ImporteTotal";
const char *const kImporteEntregado = "ImporteEntregado";
const char *const kCambio = "Cambio";

// The bills chosen in a bill finder: its result is the selected rows' keys
// ("n|n", a row's columns joined by TAB) or the current row's key.
QList<int> chosenBills(const QVariant &result)
{
    QList<int> bills;
    QVariant value = result;
    // Several rows come back with their kind.
    if (value.typeId() == QMetaType::QVariantMap)
        value = value.toMap().value(QStringLiteral("Value"));
    const QString text
        = value.typeId() == QMetaType::QVariantList ? value.toList().value(0).toString() : value.toString();
    for (const QString &row : text.split(u'|', Qt::SkipEmptyParts))
        if (const int n = row.section(u'\t', 0, 0).toInt(); n != 0)
            bills << n;
    return bills;
}

// The card's totals in a panel of their own, above the embedded grids.
QString withTotalsPanel(const QString &standardLayout)
{
    const QString tail = QStringLiteral("  end\r\nend\r\n");
    if (!standardLayout.endsWith(tail))
        return standardLayout;
    QString text = standardLayout.chopped(tail.size());
    const int height = 32;
    text += QStringLiteral("    object PanelTotales: TPanel\r\n"
                           "      Align = alBottom\r\n"
                           "      Height = %1\r\n"
                           "      BevelOuter = bvNone\r\n")
                .arg(height);
    text += CardLayoutEdit(
        901, 110, 6, 100, QStringLiteral("Variables"), QString::fromLatin1(kImporteTotal), QStringLiteral("Total"));
    text += CardLayoutEdit(903, 320, 6, 100, QStringLiteral("Variables"), QString::fromLatin1(kImporteEntregado),
        QStringLiteral("Entregado"));
    text += CardLayoutEdit(
        905, 510, 6, 100, QStringLiteral("Variables"), QString::fromLatin1(kCambio), QStringLiteral("Cambio"));
    text += QStringLiteral("    end\r\n") + tail;
    const QString heightKey = QStringLiteral("\r\n  Height = ");
    if (const qsizetype at = text.indexOf(heightKey); at >= 0) {
        const qsizetype from = at + heightKey.size();
        const qsizetype to = text.indexOf(QStringLiteral("\r\n"), from);
        text.replace(from, to - from, QString::number(text.mid(from, to - from).toInt() + height));
    }
    return text;
}

} // namespace

// ---- TkvCX010

TkvCX010::TkvCX010(QWidget *owner, bool embedded, QObject *master, int kind, const QString &caption)
    : TCashDeskCard(owner, embedded, master)
    , m_kind(kind)
    , m_caption(caption)
{
}

TkvCX010::~TkvCX010() = default;

TkvCX011::TkvCX011(QWidget *owner, bool embedded, QObject *master)
    : TkvCX010(owner, embedded, master, kMovimientoCobro, QStringLiteral("Cobro por Caja"))
{
}

TkvCX012::TkvCX012(QWidget *owner, bool embedded, QObject *master)
    : TkvCX010(owner, embedded, master, kMovimientoPago, QStringLiteral("Pago por Caja"))
{
}

void TkvCX010::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    beginCashCard(m_caption);
    m_mov = TfwDataComponent::Create<TdcCajasMovimientos>(
        this, QStringLiteral("CajasMovimientos"), m_connection, SessionContext());
    m_mov->SetTipoMovimiento(m_kind);
    m_registrados = new TkvHayArqueosRegistrados(this, m_connection);
    m_liquidacion = new TkvLiquidacionCaja(this, *m_connection, SessionContext());
    m_proceso = new TkvProcesoCaja(this, *m_connection, SessionContext());

    m_variables = new TfwMemoryDataSet(this);
    m_variables->setObjectName(QStringLiteral("Variables"));
    for (const char *name : {kImporteTotal, kImporteEntregado, kCambio})
        m_variables->addFieldDef(QString::fromLatin1(name), dataset::FieldType::BCD);
    m_variables->CreateTable();
    const struct {
        const char *name;
        const char *label;
    } labels[] = {{kImporteTotal, "Importe Total"}, {kImporteEntregado, "Importe Entregado"}, {kCambio, "Cambio"}};
    for (const auto &l : labels) {
        dataset::Field *f = m_variables->FieldByName(QString::fromLatin1(l.name));
        f->setDisplayLabel(QString::fromLatin1(l.label));
        f->setDisplayFormat(QStringLiteral("#,##0.00##;;"));
    }

    DataSets()->Add(m_mov->DataSet());
    DataSets()->Add(m_variables);
    setCashRow({.row = m_mov,
        .numero = m_mov->Numero,
        .caja = m_mov->Caja,
        .estado = m_mov->Estado,
        .asientoEjercicio = m_mov->AsientoEjercicio,
        .asientoNumero = m_mov->AsientoNumero});

    QMenu *cuenta = AddMenu(QStringLiteral("Cuenta"), QStringLiteral("maCuenta"));
    AddAction(QStringLiteral("Extracto"), cuenta, 0, -1, QStringLiteral("ExtractoItem"), QStringLiteral("F3"),
        [this](QAction *) { guarded([this] { ShowStatement(); }); });
    QMenu *caja = beginCashMenu(
        QStringLiteral("Caja"), QStringLiteral("maCaja"), QStringLiteral("Nuevo Movimiento"),
        [this] { AppendMainRecord(); }, QStringLiteral("Registrar"));
    endCashMenu(caja);
    hookFields();
}

void TkvCX010::hookFields()
{
    using E = dataset::DataSetEvent;
    m_mov->OnNewRecord = [this](TfwDataComponent &) { proposeDesk(); };
    hookCashFields(CashMovementRegisteredText(), true);
    m_mov->DataSet()->setEvent(E::BeforePost,
        [this](dataset::DataSet &set) { numberNewRow(set, kContadorCaja, m_mov->Fecha->AsDateTime().date()); });

    m_mov->Caja->OnValidate = [this](dataset::Field &f) {
        const QString caja = f.AsString();
        validateDesk(caja,
            [this, caja](int empresa) { return CheckDeskForMovement(*m_abiertos, *m_registrados, empresa, caja); });
    };
    m_mov->Caja->OnChange = [this](dataset::Field &f) {
        const QString caja = f.AsString();
        if (!caja.trimmed().isEmpty())
            m_cajas->SelectByPKOrRaise(caja);
        FillMovementFromDesk(*m_mov, *m_cajas);
        openDeskDrawer(caja);
        if (!m_mov->Numero->AsString().trimmed().isEmpty())
            if (TkvCX010E *payments = PaymentsWindow())
                payments->FillAccounts();
    };
    m_mov->CuentaCaja->OnSetText = [](dataset::Field &f, const QString &text) { SetCashAccountText(f, text); };
    m_mov->CuentaCaja->OnValidate = [this](dataset::Field &f) {
        const QString text = MissingLedgerAccountText(*m_cuentas, f.AsString());
        if (!text.isEmpty())
            ShowWarning(text);
    };
}

TkvCX010D *TkvCX010::DocumentsWindow() const
{
    return qobject_cast<TkvCX010D *>(FindDockModule(QStringLiteral("TkvCX010D")));
}

TkvCX010E *TkvCX010::PaymentsWindow() const
{
    return qobject_cast<TkvCX010E *>(FindDockModule(QStringLiteral("TkvCX010E")));
}

QString TkvCX010::BuildDefaultLayout() const
{
    m_mov->ReadColumnSizes();
    QStringList fields;
    for (const char *name : {"Numero", "Caja", "Estado", "Fecha", "Hora", "CuentaCaja", "Centro", "Documento",
             "AsientoNumero", "Comentario"})
        fields << QString::fromLatin1(name);
    return AddBottomDockPanels(withTotalsPanel(BuildStandardCardLayout(*m_mov->DataSet(), fields)),
        {{.Name = QStringLiteral("DockEntregado"), .Module = QStringLiteral("TkvCX010E"), .Height = 150},
            {.Name = QStringLiteral("DockLiquidar"), .Module = QStringLiteral("TkvCX010D"), .Height = 200}});
}

void TkvCX010::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    TkvCX010D *documents = DocumentsWindow();
    if (documents)
        documents->OnChange = [this] { guarded([this] { RecalcTotals(); }); };
    else
        ShowWarning(QStringLiteral("TkvCX010D: DockModule no encontrado"));
    if (TkvCX010E *payments = PaymentsWindow()) {
        payments->OnChange = [this] { guarded([this] { RecalcTotals(); }); };
        payments->TotalToSettle
            = [this] { return m_variables->FieldByName(QString::fromLatin1(kImporteTotal))->AsCurrency(); };
    } else {
        ShowWarning(QStringLiteral("TkvCX010E: DockModule no encontrado"));
    }
    RecalcTotals();
}

void TkvCX010::LoadData()
{
    if (CashCardEditing(m_mov->DataSet()))
        return;
    TfwMFData::LoadData();
    selectOpeningRow();
    RecalcTotals();
}

void TkvCX010::DataChanged()
{
    TfwMFData::DataChanged();
    RecalcTotals();
}

void TkvCX010::RecalcTotals()
{
    if (m_totalling || !m_variables)
        return;
    const QScopedValueRollback<bool> totalling(m_totalling, true);
    TCashSettlementTotals totals;
    if (m_mov->Active() && !m_mov->IsEmpty())
        totals = m_liquidacion->Totals(m_mov->GetCompanyField()->AsInteger(), m_mov->Numero->AsString());
    if (!CashCardEditing(m_variables)) {
        if (m_variables->RecordCount() == 0)
            m_variables->Append();
        else
            m_variables->Edit();
    }
    m_variables->FieldByName(QString::fromLatin1(kImporteTotal))->setAsCurrency(totals.ImporteTotal);
    m_variables->FieldByName(QString::fromLatin1(kImporteEntregado))->setAsCurrency(totals.ImporteEntregado);
    m_variables->FieldByName(QString::fromLatin1(kCambio))->setAsCurrency(totals.Cambio());
    m_variables->Post();
    if (m_actRegister)
        m_actRegister->setEnabled(!m_mov->Active() || m_mov->IsEmpty() || m_mov->Estado->AsInteger() <= kCajaEdicion);
}

void TkvCX010::Find()
{
    if (findRow(QStringLiteral("TkvCX015"), m_kind))
        RecalcTotals();
}

void TkvCX010::ShowStatement()
{
    TkvCX010D *documents = DocumentsWindow();
    if (!documents || !documents->Lines()->Active() || documents->Lines()->IsEmpty())
        return;
    const QString cuenta = documents->Lines()->Cuenta->AsString();
    if (!cuenta.trimmed().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvLDG531D"), cuenta);
}

void TkvCX010::checkCashCounts(const QString &caja)
{
    if (caja.trimmed().isEmpty())
        return;
    const TCashDeskBlock block
        = CheckDeskForMovement(*m_abiertos, *m_registrados, m_mov->GetCompanyField()->AsInteger(), caja);
    if (block.Blocks()) {
        AskCashDeskBlock(block);
        Abort();
    }
}

void TkvCX010::Register()
{
    if (!m_mov->Active() || (m_mov->IsEmpty() && !CashCardEditing(m_mov->DataSet()))
        || m_mov->Estado->AsInteger() >= kCajaRegistrado)
        return;
    SaveChanges();
    if (m_mov->Caja->AsString().trimmed().isEmpty())
        RaiseFieldError(m_mov->Caja, QStringLiteral("No puede quedarse sin rellenar."), m_mov->Numero);
    RequireLedgerAccount(*m_cuentas, *m_mov->CuentaCaja, m_mov->Numero);
    RecalcTotals();
    const std::optional<Currency> cambio = m_liquidacion->Check(*m_mov);
    const QString caja = m_mov->Caja->AsString();
    checkCashCounts(caja);
    m_permiso->Check(m_mov->GetCompanyField()->AsInteger(), caja, CurrentUserId);
    {
        TfwHourglass hourglass;
        m_mov->DisableControls();
        try {
            m_liquidacion->Register(SessionContext(), *m_mov, cambio);
        } catch (...) {
            m_mov->EnableControls();
            RecalcTotals();
            throw;
        }
        m_mov->EnableControls();
    }
    RefreshLinkedModules();
    AppendMainRecord();
    RecalcTotals();
}

void TkvCX010::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    if (!confirmCashDelete(ds, text, CashMovementRegisteredText(), true))
        return;
    TfwHourglass hourglass;
    m_proceso->Delete(*m_mov, *m_contadores);
    RefreshLinkedModules();
    RecalcTotals();
}

bool TkvCX010::CanClose()
{
    if (m_mov
        && !offerDeleteOnClose(CashMovementCloseText(), true, [this] { m_proceso->Delete(*m_mov, *m_contadores); }))
        return false;
    return TfwMFData::CanClose();
}

// ---- TkvCX010D

TkvCX010D::TkvCX010D(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvCX010D::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Liquidar"));
    SetCloseWithCaller(true);
    auto *connection = new TfwConnection(this);
    connection->Open();
    if (auto *given = qobject_cast<TdcCajasMovimientos *>(Link()->Master.data())) {
        m_mov = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_mov = TfwDataComponent::Create<TdcCajasMovimientos>(
            this, QStringLiteral("CajasMovimientos"), connection, SessionContext());
    }
    m_lines = TfwDataComponent::Create<TdcCajasMovimientosDocumentos>(
        this, QStringLiteral("CajasMovimientosDocumentos"), connection, SessionContext());
    m_efectos = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("Efectos"), connection, SessionContext());
    m_cuentas
        = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("LDGCuentas"), connection, SessionContext());
    m_saldo = new TLDGSaldoActualSubCuenta(this, connection);
    m_lines->SetMasterDataSet(m_mov->DataSet());
    m_lines->SetMasterFields(QStringLiteral("Numero"));
    m_lines->OnMasterChange = [this](TfwDataComponent &dc) {
        if (!dc.Reposting() && !m_reposting)
            selectLines();
    };
    hookFields();
    DataSets()->Add(m_lines->DataSet());
    SetGridDataSet(m_lines->DataSet());
    SetMainDataSet(m_mov->DataSet());
    SetDefaultColumns(QStringLiteral("Documento;Cuenta;Nombre;ImporteALiquidar;ImportePdte;SaldoCuenta;TipoDocumento"));
    // The cashier types the lines in the grid.
    SetEditMode(0);
    SetGridMode(0);
}

void TkvCX010D::hookFields()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *rows = m_lines->DataSet();
    const auto repost = [this](dataset::DataSet &) {
        const QScopedValueRollback<bool> reposting(m_reposting, true);
        m_lines->RepostMaster();
    };
    for (E before : {E::BeforeEdit, E::BeforeDelete})
        rows->setEvent(before, repost);
    rows->setEvent(E::BeforeInsert, [this, repost](dataset::DataSet &set) {
        repost(set);
        // The number follows the lines already there.
        m_nextLine = NextLineNumber(m_lines->Linea);
    });
    m_lines->OnNewRecord = [this](TfwDataComponent &) {
        m_lines->Linea->setAsInteger(m_nextLine);
        m_lines->TipoMovimiento->setAsInteger(m_mov->TipoMovimiento->AsInteger());
    };
    rows->setEvent(E::BeforePost, [this](dataset::DataSet &) { CheckAmountToSettle(*m_lines); });
    rows->setEvent(E::AfterPost, [this](dataset::DataSet &) { changed(); });
    rows->setEvent(E::AfterDelete, [this](dataset::DataSet &) { changed(); });

    m_lines->Efecto->OnValidate = [this](dataset::Field &f) {
        if (f.AsInteger() != 0)
            CheckBillForMovement(*m_efectos, f.AsInteger(), m_mov->TipoMovimiento->AsInteger());
    };
    m_lines->Efecto->OnChange = [this](dataset::Field &f) {
        if (f.AsInteger() != 0)
            m_efectos->SelectByPKOrRaise(f.AsInteger());
        FillDocumentFromBill(*m_lines, *m_efectos);
    };
    m_lines->ImportePdte->OnChange = [this](dataset::Field &) {
        if (!m_reposting)
            m_lines->ImporteALiquidar->setAsCurrency(m_lines->ImportePdte->AsCurrency());
    };
    for (dataset::Field *field : std::initializer_list<dataset::Field *> {m_lines->Documento, m_lines->Efecto})
        if (TfwFieldAnnex *annex = FieldAnnexOf(field)) {
            annex->EditModule.clear();
            annex->OnButtonClick = [this](TfwFieldAnnex &) {
                guarded([this] {
                    if (m_lines->TipoDocumento->AsInteger() <= 1)
                        PickBills();
                });
            };
        }
    m_lines->Cuenta->OnSetText = [this](dataset::Field &f, const QString &text) { setAccountText(f, text); };
    m_lines->Cuenta->OnValidate = [this](dataset::Field &f) {
        if (m_reposting)
            return;
        const QString cuenta = f.AsString();
        if (cuenta.trimmed().isEmpty())
            return;
        TfwHourglass hourglass;
        const int kind = m_mov->TipoMovimiento->AsInteger();
        if (!CashAccountInGroup(kind, cuenta) && !ConfirmYes(CashAccountGroupQuestion(cuenta, kind), QString(), 2))
            Abort();
        if (!IsSubaccountCode(cuenta))
            RaiseStop(QStringLiteral("Cuenta Incorrecta"));
        m_cuentas->SelectByPKOrRaise(cuenta);
    };
    m_lines->Cuenta->OnChange = [this](dataset::Field &f) {
        const QString cuenta = f.AsString();
        if (m_reposting || cuenta.trimmed().isEmpty())
            return;
        if (m_cuentas->SelectByPK(cuenta))
            m_lines->Nombre->setValue(m_cuentas->Titulo->Value());
        TDebeHaber totales;
        m_saldo->Execute(m_lines->GetCompanyField()->AsInteger(), cuenta, totales);
        m_lines->SaldoCuenta->setAsCurrency(totales.Debe - totales.Haber);
    };
}

void TkvCX010D::setAccountText(dataset::Field &f, const QString &text)
{
    if (m_reposting) {
        f.setAsString(text);
        return;
    }
    const TCashTypedAccount typed = CashTypedAccount(text);
    if (typed.code.isEmpty()) {
        f.Clear();
        return;
    }
    if (!typed.find) {
        f.setAsString(typed.code);
        return;
    }
    const QVariant chosen = OpenModuleWindow(QStringLiteral("TkvLDG512C"), text.trimmed(), true);
    if (chosen.isNull())
        Abort();
    f.setAsString(chosen.typeId() == QMetaType::QVariantList ? chosen.toList().value(0).toString() : chosen.toString());
}

void TkvCX010D::changed()
{
    if (!m_reposting && OnChange)
        OnChange();
}

void TkvCX010D::selectLines()
{
    m_lines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"),
        m_mov->Active() ? m_mov->Numero->Value() : QVariant(QString()), QStringLiteral("="));
}

void TkvCX010D::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared)
        m_mov->SelectByPK(CashCardKey(Link()->KeyValue));
    selectLines();
}

void TkvCX010D::NavigateRecord(int direction)
{
    if (!m_mov->Navigate(direction))
        WarningBeep();
}

void TkvCX010D::PickBills()
{
    if (CashCardEditing(m_mov->DataSet()))
        m_mov->Post();
    const QString finder = m_mov->TipoMovimiento->AsInteger() == kMovimientoPago ? QStringLiteral("TkvCA644P")
                                                                                 : QStringLiteral("TkvCA644C");
    const QList<int> bills = chosenBills(OpenModuleWindow(finder, QVariant(), true));
    if (bills.isEmpty())
        return;
    {
        TfwHourglass hourglass;
        m_lines->DisableControls();
        try {
            m_lines->RepostMaster();
            for (int efecto : bills)
                AddBillLine(efecto);
        } catch (...) {
            if (CashCardEditing(m_lines->DataSet()))
                m_lines->Cancel();
            m_lines->EnableControls();
            throw;
        }
        m_lines->EnableControls();
    }
    m_lines->RepostMaster();
}

void TkvCX010D::AddBillLine(int efecto)
{
    if (m_lines->Active() && !m_lines->IsEmpty() && m_lines->Efecto->AsInteger() == 0)
        m_lines->Edit();
    else
        m_lines->OpenAndAppend();
    m_lines->Efecto->setAsInteger(efecto);
    m_lines->TipoDocumento->setAsInteger(1);
    m_lines->Post();
}

// ---- TkvCX010E

TkvCX010E::TkvCX010E(QWidget *owner, bool embedded, QObject *master)
    : TkvCX013E(owner, embedded, master)
{
}

void TkvCX010E::mfOnCreate()
{
    TkvCX013E::mfOnCreate();
    SetModuleCaption(QStringLiteral("Entregado"));
    using E = dataset::DataSetEvent;
    TdcCajasMovimientosFormasPago *lines = Lines();
    dataset::DataSet *rows = lines->DataSet();
    for (E before : {E::BeforeInsert, E::BeforeEdit, E::BeforeDelete})
        rows->setEvent(before, [this, lines](dataset::DataSet &) {
            if (!m_filling)
                lines->RepostMaster();
        });
    lines->OnNewRecord = [this, lines](TfwDataComponent &) {
        TdcCajasMovimientos *mov = Master();
        lines->TipoOperacion->setAsInteger(mov->TipoOperacion->AsInteger());
        if (!TotalToSettle)
            return;
        Currency pagado;
        TkvGetTotalesFormasPago totals(nullptr, lines->Connection());
        pagado = totals.Execute(mov->GetCompanyField()->AsInteger(), mov->Numero->AsString());
        if (const std::optional<Currency> proposal = ProposedPaymentAmount(TotalToSettle(), pagado))
            lines->Importe->setAsCurrency(*proposal);
    };
    lines->FormaPago->OnValidate = [this](dataset::Field &f) {
        if (f.AsString().trimmed().isEmpty())
            return;
        if (Master()->CuentaCaja->AsString().trimmed().isEmpty())
            RaiseStop(CashDeskAccountBlankText());
        FormasPago()->SelectByPKOrRaise(f.AsString());
    };
    rows->setEvent(E::BeforePost, [this, lines](dataset::DataSet &) { CheckMethodLimit(*FormasPago(), *lines); });
    rows->setEvent(E::AfterPost, [this](dataset::DataSet &) { changed(); });
    rows->setEvent(E::AfterDelete, [this](dataset::DataSet &) { changed(); });
    SetDefaultColumns(QStringLiteral("FormaPago;Importe;"));
    // The cashier types the lines in the grid.
    SetEditMode(0);
    SetGridMode(0);
}

void TkvCX010E::changed()
{
    if (!m_filling && OnChange)
        OnChange();
}

void TkvCX010E::FillAccounts()
{
    TdcCajasMovimientosFormasPago *lines = Lines();
    if (!lines->Active() || lines->IsEmpty())
        return;
    SaveChanges();
    const QScopedValueRollback<bool> filling(m_filling, true);
    lines->DisableControls();
    try {
        FillPaymentAccounts(*lines, *FormasPago(), Master()->CuentaCaja->AsString());
    } catch (...) {
        lines->EnableControls();
        throw;
    }
    lines->EnableControls();
}

} // namespace talvo
