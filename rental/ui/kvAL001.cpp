/*
 * Builds the rental tariff windows: a card with its period prices docked below, a finder, a
 * category table and a listing. Each window runs its base mfOnCreate first and then hands its own
 * component or report to an inherited set-up call. The windows refer to one another by class name
 * in strings, so renaming a class means changing those strings too. The price grid edits the lines
 * of the card's tariff component when that arrives as its link master, and otherwise creates a
 * tariff component of its own.
 */
#include "rental/ui/kvAL001.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/TextCodeCounter.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/RentalCardRules.h"
#include "rental/RentalListings.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::rental {

namespace {

// Document counter of the rental tariffs.
constexpr int kTariffCounter = 36;

} // namespace

// ---- the card

TkvAL001::TkvAL001(QWidget *owner, bool embedded, QObject *master)
    : TkvALCard(owner, embedded, master)
{
}

void TkvAL001::mfOnCreate()
{
    TkvALCard::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tarifas Alquiler"));
    // The card opens a connection of its own here, and the components below are created on it. A
    // price grid that receives m_tariffs as master picks up the same connection from it.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_tariffs = TfwDataComponent::Create<TdcALTarifasCab>(
        this, QStringLiteral("ALTarifasCab"), m_connection, SessionContext());
    // A second component of the same type, so that looking up whether a code exists does not move
    // m_tariffs off the record being edited.
    m_check = TfwDataComponent::Create<TdcALTarifasCab>(
        this, QStringLiteral("ALTarifasCabExiste"), m_connection, SessionContext());
    SetUpCard(m_tariffs, m_check, m_tariffs->Codigo, QStringLiteral("TkvAL002"));
    SetDockMaster(m_tariffs);
    AddNewMenu(QStringLiteral("Nueva"));

    m_counter = new TTextCodeCounter(this, m_connection, m_tariffs->Company(), kTariffCounter,
        [this](const QString &code) { return m_check->SelectByPK(code); });
    TProposalSteps steps;
    // The accounting group is proposed as soon as a record is new; the hook below covers a group
    // that is still empty when the record is posted.
    steps.afterNewRecord = [this] { m_tariffs->GrupoContable->setAsString(ProductAccountingGroup(*m_tariffs)); };
    HookCodeProposal(*m_tariffs, *m_counter, *m_tariffs->Codigo, steps);
    FillEmptyAccountingGroupBeforePost(*m_tariffs, *m_tariffs->GrupoContable);

    SetFieldPopup(*this, m_tariffs->Codigo, QStringLiteral("Contadores..."),
        [] { OpenModuleWindow(QStringLiteral("TkvGN031")); });
    SetFieldPopup(*this, m_tariffs->Categoria, QStringLiteral("Editar Categorias"),
        [] { OpenModuleWindow(QStringLiteral("TkvAL004")); });
}

QString TkvAL001::BuildDefaultLayout() const
{
    return AddBottomDockPanels(TkvALCard::BuildDefaultLayout(),
        {{.Name = QStringLiteral("DockPrecios"), .Module = QStringLiteral("TkvAL001L"), .Height = 160}});
}

void TkvAL001::DataChanged()
{
    TkvALCard::DataChanged();
    // IsEditing is tested beside IsEmpty so that a first record being entered counts as a row. The
    // test also guards the next line, where Estatus is read only if there is a row: status 1 shows
    // "BAJA ", while another status or no row clears the bar.
    const bool hasRow = m_tariffs->Active() && (m_tariffs->IsEditing() || !m_tariffs->IsEmpty());
    ShowMessageBar(hasRow && m_tariffs->Estatus->AsInteger() == 1 ? QStringLiteral("BAJA ") : QString());
}

// ---- the prices

TkvAL001L::TkvAL001L(QWidget *owner, bool embedded, QObject *master)
    : TkvALDetailGrid(owner, embedded, master)
{
}

// The cast is unchecked: it relies on mfOnCreate having given SetUpDetail a tariff component as
// master, either the card's or its own.
TdcALTarifasCab *TkvAL001L::Tariffs() const
{
    return static_cast<TdcALTarifasCab *>(MasterComponent());
}

void TkvAL001L::mfOnCreate()
{
    TkvALDetailGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tarifas Alquiler"));
    SetDefaultColumns(QStringLiteral("Periodo;Precio;Minimo;MinimoPeriodo"));
    // The cast gives null when there is no master or it is of another type, and the grid then
    // works alone.
    auto *given = qobject_cast<TdcALTarifasCab *>(Link()->Master.data());
    TdcALTarifasCab *own = nullptr;
    if (!given)
        own = TfwDataComponent::Create<TdcALTarifasCab>(
            this, QStringLiteral("ALTarifasCab"), Connection(), SessionContext());
    // The lines follow the master's connection, so header and prices work over the same one.
    TfwConnection *connection = given ? given->Connection() : Connection();
    m_lines
        = TfwDataComponent::Create<TdcALTarifasLin>(this, QStringLiteral("ALTarifasLin"), connection, SessionContext());
    SetUpDetail(given, own, m_lines, QStringLiteral("Codigo"), QStringLiteral("Periodo"));
    // The handler only shows the warning; it does not itself stop the post, so a zero price can
    // still be saved.
    BeforeDetailPost = [this] {
        if (const QString warning = ZeroAmountWarning(*m_lines->Precio); !warning.isEmpty())
            ShowWarning(warning);
    };
    // The handler already on the field is copied and called last, so its rule still applies.
    // Entering a period also overwrites MinimoPeriodo with the same value; a different minimum
    // period has to be entered after Periodo.
    const auto before = m_lines->Periodo->OnChange;
    m_lines->Periodo->OnChange = [this, before](dataset::Field &field) {
        m_lines->MinimoPeriodo->setValue(field.Value());
        if (before)
            before(field);
    };
}

// ---- the finder

TkvAL002::TkvAL002(QWidget *owner, bool embedded, QObject *master)
    : TkvALFind(owner, embedded, master)
{
}

void TkvAL002::mfOnCreate()
{
    TkvALFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Tarifas Alquiler"));
    SetUpFind(TfwDataComponent::Create<TdcALTarifasCab>(
                  this, QStringLiteral("ALTarifasCab"), SessionConnection, SessionContext()),
        QStringLiteral("TkvAL001"), {QStringLiteral("Codigo"), QStringLiteral("Descripcion")});
}

// ---- the categories

TkvAL004::TkvAL004(QWidget *owner, bool embedded, QObject *master)
    : TkvALTableGrid(owner, embedded, master)
{
}

void TkvAL004::mfOnCreate()
{
    TkvALTableGrid::mfOnCreate();
    SetUpTable(TfwDataComponent::Create<TdcALTarifasCategorias>(
                   this, QStringLiteral("ALTarifasCategorias"), OwnConnection(), SessionContext()),
        QStringLiteral("Categorías Tarifas Alquiler"), QStringLiteral("Codigo;Descripcion"), QStringLiteral("Codigo"));
}

// ---- the listing

TkvAL005::TkvAL005(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleLinesReport(owner, embedded, master)
{
}

void TkvAL005::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Tarifas Alquiler"));
    SetReport(new TqrALTarifasCab(SessionContext(), this));
}

} // namespace talvo::rental
