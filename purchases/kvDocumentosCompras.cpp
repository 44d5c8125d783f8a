// The purchase quote and order controller: its members, the header's
// data-set and field rules, numbering, the supplier and the currency, and
// the document commands.
#include "purchases/kvDocumentosCompras.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/CounterNumbering.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmProveedores.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/dmVendedores.h"
#include "masterdata/qmCentros.h"
#include "masterdata/spAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "purchases/PurchaseDocumentTotals.h"
#include "purchases/PurchaseLineWindows.h"
#include "purchases/PurchaseNoteHelpers.h"
#include "purchases/PurchaseOrderRules.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/kvOCompras.h"
#include "purchases/kvPV190.h"
#include "purchases/kvPV290.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "stock/StockQueries.h"
#include "stock/dmMovimientos.h"

namespace talvo::purchases {

using dataset::DataSetEvent;
using dataset::DataSetState;

namespace {

const QString kHistoryText
    = QStringLiteral("HISTÓRICO.       (Para poder realizar cambios, es necesario retrocederlo)");

// Spaces alone count as blank, so a field holding just padding is treated like an empty one.
bool blank(const dataset::Field *field)
{
    return field->AsString().trimmed().isEmpty();
}

// The status-bar text for the scope, cleared on every exit.
class TStatusScope final {
public:
    // The card may be null, in which case nothing is shown or cleared. An empty text is allowed
    // too: the scope then serves just to clear what others show before it ends.
    TStatusScope(documents::IdcDocumentCard *card, const QString &text)
        : m_card(card)
    {
        if (m_card)
            m_card->ShowStatus(text);
    }
    ~TStatusScope()
    {
        if (m_card)
            m_card->ShowStatus(QString());
    }
    // Not copyable, because the end of a copy would clear the text while the first scope is still
    // running.
    TStatusScope(const TStatusScope &) = delete;
    TStatusScope &operator=(const TStatusScope &) = delete;

private:
    documents::IdcDocumentCard *m_card;
};

} // namespace

// ---- the document

TPurchaseQuoteOrderDocument::TPurchaseQuoteOrderDocument(
    TpcEdicionDocumentosCompras &controller, TfwConnection &connection, const TfwContext &context)
    : TfwDocument(&controller, connection, context)
    , m_controller(controller)
{
    SetHeaderWrite(TfwHeaderWrite::Alone);
    SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
    // Lines belong to the header through TipoDoc and Numero, and are numbered in Linea by steps of
    // kLineStep.
    Attach(controller.Header, controller.Lines, {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, numbering(),
        QStringLiteral("Linea"), noteeditor::kLineStep);
}

TfwNumbering TPurchaseQuoteOrderDocument::numbering()
{
    // The counter follows the document's kind (quote or order).
    return CounterNumbering(
        *this, [this] { return m_controller.Contadores(); }, [this] { return int(m_controller.CounterCode()); });
}

// True while a walk over the lines is running with the header still in edit or insert. Posting a
// line would otherwise write the header first, because of the BeforeLineChange setting in the
// constructor. A header in Browse has nothing open to protect, so it is not held.
bool TPurchaseQuoteOrderDocument::HoldHeaderRepost() const
{
    // A header rule walking the lines runs inside the header's own edit,
    // which stays open for the user.
    return (m_controller.Guarded(TPurchaseGuard::RecorriendoLineas)
               || m_controller.Guarded(TPurchaseGuard::FechaEntrega))
        && m_controller.Header->State() != DataSetState::Browse;
}

TfwRuleNotes TPurchaseQuoteOrderDocument::CheckLine()
{
    return m_controller.lineNotes();
}

void TPurchaseQuoteOrderDocument::HeaderDefaults()
{
    m_controller.headerDefaults();
}

void TPurchaseQuoteOrderDocument::LineDefaults()
{
    m_controller.lineDefaults();
}

void TPurchaseQuoteOrderDocument::CalculateLine()
{
    m_controller.RecalcLineAmount();
}

// The order matters: the refusal is first, at index 0, which is the answer
// AskPurchaseDocumentNotes takes as a no. That function also compares a note's options with this
// list to choose the OK/Cancel look.
const QStringList &FieldQuestionOptions()
{
    static const QStringList options {QStringLiteral("Cancelar"), QStringLiteral("Aceptar")};
    return options;
}

// Asks the questions among the notes in turn and stops at the first refusal. Notes of other kinds
// are skipped, so a set without questions gives true.
bool AskPurchaseDocumentNotes(const TfwRuleNotes &notes, const TfwAsk &ask)
{
    for (const TfwRuleNote &note : notes.Notes()) {
        if (note.Kind != TfwRuleKind::Question)
            continue;
        // A fresh set for each question, so that first() below is the note just made.
        TfwRuleNotes asked;
        asked.Confirm(note.Text, 2)
            .Shown(note.Options == FieldQuestionOptions() ? TfwRuleLook::OkCancel : TfwRuleLook::Usual);
        if (AskNote(ask, asked.Notes().first()) == 0)
            return false;
    }
    return true;
}

// ---- state changes

TPurchaseDocumentStateChange::TPurchaseDocumentStateChange(TpcEdicionDocumentosCompras &controller, int estado)
    : TfwDocumentStateChange(&controller, *controller.Document())
    , m_controller(controller)
    , m_estado(estado)
{
    // Through the controller's header and its rules.
    UseDocumentConnection();
}

// Writes the new Estado through the header's own edit and post. On failure the edit is cancelled
// before the exception goes on, so the header is not left open.
void TPurchaseDocumentStateChange::Change()
{
    TdcDocumentosComprasCab *header = m_controller.Header;
    // Lets the edit past checkBeforeEdit, which would otherwise refuse a document in history and
    // so block its way back. Declared outside the try, it also covers the Cancel.
    const TPurchaseGuardScope own(m_controller, TPurchaseGuard::CambioPropio);
    try {
        header->Edit();
        header->Estado->setAsInteger(m_estado);
        header->Post();
    } catch (...) {
        header->Cancel();
        throw;
    }
}

void TPurchaseDocumentStateChange::ShowChanged()
{
    m_controller.Refresh();
}

// Gathers what the controller needs from the session (user's centre and rights) and from the
// company's settings. Designated initialisers have to follow the declaration order of the struct,
// so a new member goes in at the same place in both.
TPurchaseDocumentEnvironment TPurchaseDocumentEnvironment::OfSession(int company, const TkvRegistroEmpresa &c)
{
    return {.Company = company,
        .CentroUsuario = State().UserCentre(),
        .PermisoCambioCentro = State().UserRights().mayChangeCentre,
        .AlmacenCentral = c.AlmacenCentral,
        .GrupoContableNego = c.GrupoContableNego,
        .GrupoContableProd = c.GrupoContableProd,
        .TipoIVA = c.TipoIVA,
        .SerieIVAExento = c.SerieIVAExento,
        .IntrastatCompras = c.IntrastatCompras,
        .FmtMoneda = c.FmtMoneda,
        .Decimales = c.Decimales,
        .ComprasAvisarPedidosDuplicados = c.ComprasAvisarPedidosDuplicados,
        .TPVCharLectorOptico = c.TPVCharLectorOptico,
        .EANPesoDigitosPrefijo = c.EANPesoDigitosPrefijo,
        .EANPesoCodigoLong = c.EANPesoCodigoLong,
        .EANPesoPesoLong = c.EANPesoPesoLong,
        .EANPesoPesoPosDecimales = c.EANPesoPesoPosDecimales};
}

TPurchaseGuardScope::TPurchaseGuardScope(TpcEdicionDocumentosCompras &controller, TPurchaseGuard guard)
    : m_controller(controller)
    , m_guard(guard)
{
    controller.SetGuard(guard, true);
}

// Lowers the guard on every exit, exceptions included, without looking at how it stood before.
// confirmSupplierChange, applySupplier and copyDeliveryDateToLines therefore test their guard
// before raising it, so that the same one is not nested.
TPurchaseGuardScope::~TPurchaseGuardScope()
{
    m_controller.SetGuard(m_guard, false);
}

// Makes the component on the first call and stores it in the member passed by reference; later
// calls return it at once. The member has to start as null. The hourglass is shown just for the
// creation.
template<class T> T *TpcEdicionDocumentosCompras::lazy(T *&member, const char *name)
{
    if (!member) {
        TfwHourglass hourglass;
        member = TfwDataComponent::Create<T>(this, QString::fromLatin1(name), m_connection, Context());
    }
    return member;
}

// The line rules (kvDocumentosComprasLines.cpp) make the projects component
// through it; the template lives here.
template TdcProyectos *TpcEdicionDocumentosCompras::lazy<TdcProyectos>(TdcProyectos *&, const char *);

TpcEdicionDocumentosCompras::TpcEdicionDocumentosCompras(
    QObject *owner, const TPurchaseDocumentEnvironment &environment, TfwConnection *connection)
    : TfwProcedureComponent(owner)
    , m_env(environment)
    , m_connection(connection)
{
    // Without a connection the controller makes its own and opens it; one that is passed in is
    // used as it comes and is not opened here.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    TfwConnection *c = m_connection;
    Header
        = TfwDataComponent::Create<TdcDocumentosComprasCab>(this, QStringLiteral("DocumentosComprasCab"), c, Context());
    Lines
        = TfwDataComponent::Create<TdcDocumentosComprasLin>(this, QStringLiteral("DocumentosComprasLin"), c, Context());
    LinesSource = new dataset::DataSource(this);
    LinesSource->setDataSet(Lines->DataSet());
    // When the lines are back in Browse, the product and stock data of the line just edited are
    // emptied. m_productos is tested directly, since GetProductos() would create it merely to
    // clear it. ProductStocks is used untested, so Lines must not change state before it is made
    // further down.
    connect(LinesSource, &dataset::DataSource::stateChange, this, [this] {
        if (Lines->State() == DataSetState::Browse) {
            if (m_productos)
                m_productos->SelectByPK(QVariant());
            ProductStocks->SelectByPK(QVariantList {QString(), QString()});
        }
    });
    m_pendientes = new TkvTienePedidosPendientes(this, c);
    m_centro = new TkvBuscarDatosCentro(this, c, m_env.Company);
    Comun = new TComunDocumentosCompras(this, c, m_env.Company, TPurchaseSettings::OfCompany(c, m_env.Company));
    Comun->OrderMode = true;
    ProductStocks = TfwDataComponent::Create<TdcProductosStocks>(this, QStringLiteral("ProductosStocks"), c, Context());
    createVariables();

    // Series 1 stands unless the user has a centre and it is found; the centre then gives both
    // series and warehouse.
    SerieCentro = 1;
    if (!m_env.CentroUsuario.trimmed().isEmpty()) {
        m_centro->Centro = m_env.CentroUsuario;
        if (m_centro->Execute(false)) {
            SerieCentro = m_centro->Serie;
            AlmacenCentro = m_centro->Almacen;
        }
    }
    // Without the right to change centre, the header's centre and the lines' warehouse are closed
    // to editing, as either would move the document to another place. The casts give the two
    // fields one common type for the list.
    if (!m_env.PermisoCambioCentro) {
        for (dataset::Field *field :
            {static_cast<dataset::Field *>(Header->Centro), static_cast<dataset::Field *>(Lines->Almacen)}) {
            if (TfwFieldAnnex *annex = FieldAnnexOf(field))
                annex->EditRestriction = TfwEditRestriction::Never;
        }
    }
    installHeaderEvents();
    installHeaderFieldRules();
    installLineEvents();
    installLineEntryRules();
    installLineQuantityRules();
    // The controller's own events first: the document's rules run after them.
    m_document = new TPurchaseQuoteOrderDocument(*this, *m_connection, Context());
    // The lambda reads Ask when a question comes up, so an Ask set after construction is the one
    // used.
    m_document->Resolver = [this](const TfwRuleNotes &notes) { return AskPurchaseDocumentNotes(notes, Ask); };
}

TpcEdicionDocumentosCompras::~TpcEdicionDocumentosCompras() = default;

// Makes a memory data set with a single record that holds the totals for display. Its fields have
// to be defined before Open, and the record appended here is the one RecalcTotal later edits.
void TpcEdicionDocumentosCompras::createVariables()
{
    Variables = new TfwMemoryDataSet(this);
    Variables->setName(QStringLiteral("Variables"));
    auto *field = new dataset::BCDField(Variables);
    field->setFieldName(QStringLiteral("SumaImportes"));
    field->setSize(4);
    field->setDataSet(Variables);
    TPurchaseStoredTotals::DefineVariables(*Variables, m_env.FmtMoneda);
    Variables->Open();
    dataset::Field *suma = Variables->FieldByName(QStringLiteral("SumaImportes"));
    suma->setDisplayLabel(QStringLiteral("Suma Importes"));
    suma->setDisplayFormat(m_env.FmtMoneda);
    Variables->Append();
    suma->setAsCurrency(Currency());
    Variables->Post();
    m_storedTotals = new TPurchaseStoredTotals(this, m_connection, TPurchaseStoredTotals::Kind::Documents);
}

// Works from the document's key and not from the lines in memory. Without a current header, empty
// totals are written, so the figures of the previous document do not stay on screen. A document
// with no decimals of its own uses the company's.
void TpcEdicionDocumentosCompras::refreshTaxTotals()
{
    const bool shown = Header->Active() && !Header->IsEmpty();
    TPurchaseTaxTotals totals;
    if (shown)
        totals = m_storedTotals->Calculate(m_env.Company, Header->TipoDoc->AsInteger(), Header->Numero->AsString(),
            Header->MonedaDecimales->IsNull() ? m_env.Decimales : Header->MonedaDecimales->AsInteger());
    TPurchaseStoredTotals::WriteVariables(*Variables, totals);
}

Currency TpcEdicionDocumentosCompras::SumaImportes() const
{
    const dataset::Field *suma = Variables->FieldByName(QStringLiteral("SumaImportes"));
    return suma->AsCurrency();
}

// ---- members made on first use

TdcProductos *TpcEdicionDocumentosCompras::GetProductos()
{
    return lazy(m_productos, "Productos");
}

TdcProveedores *TpcEdicionDocumentosCompras::Proveedores()
{
    return lazy(m_proveedores, "Proveedores");
}

TdcContadores *TpcEdicionDocumentosCompras::Contadores()
{
    return lazy(m_contadores, "Contadores");
}

TdcProductosUnidadesMed *TpcEdicionDocumentosCompras::UnidadesMedida()
{
    return lazy(m_unidadesMed, "ProductosUnidadesMed");
}

TdcTiposIVA *TpcEdicionDocumentosCompras::TiposIVA()
{
    return lazy(m_tiposIVA, "TiposIVA");
}

// ---- life cycle

void TpcEdicionDocumentosCompras::OpenDocument(const QVariant &key)
{
    // The key is [TipoDoc, Numero] with an optional Linea; a shorter one is ignored and the
    // current document stays.
    const QVariantList parts = key.toList();
    if (parts.size() < 2)
        return;
    Header->SelectByPK(QVariantList {parts.at(0), parts.at(1)});
    OpenLines(QVariantList {Header->TipoDoc->Value(), Header->Numero->Value()});
    // Has to come after OpenLines, whose RecalcTotal leaves the cursor on the first line. The
    // focus moves just when the line exists and there is a card.
    if (parts.size() > 2 && Lines->DataSet()->Locate(QStringLiteral("Linea"), parts.at(2)) && Card)
        Card->FocusField(Lines->Producto);
}

void TpcEdicionDocumentosCompras::OpenLines(const QVariant &key)
{
    // value() gives an invalid variant for a missing part, so the null key passed by BeforeInsert
    // selects on two invalid values without failing here.
    const QVariantList parts = key.toList();
    Lines->SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
        QVariantList {parts.value(0), parts.value(1)}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
    RecalcTotal();
    // Arms the printed-document question again, so checkBeforeEdit asks once more after the lines
    // have been opened anew.
    m_avisoImpreso = true;
}

void TpcEdicionDocumentosCompras::ReopenLines()
{
    OpenLines(QVariantList {Header->TipoDoc->Value(), Header->Numero->Value()});
}

// Reads the header again as well as the lines, unlike ReopenLines. The key values are taken before
// the header is selected anew.
void TpcEdicionDocumentosCompras::Refresh()
{
    OpenDocument(QVariantList {Header->TipoDoc->Value(), Header->Numero->Value()});
}

// Without a card the caller's text for the header is left as it was. The number of lines is passed
// so the card can mention it; lines that are not open count as 0.
void TpcEdicionDocumentosCompras::GetDeleteConfirmation(dataset::DataSet *dataSet, QString &text)
{
    if (dataSet == Header->DataSet()) {
        if (Card)
            text = Card->HeaderDeleteText(Lines->Active() ? Lines->DataSet()->RecordCount() : 0);
    } else if (dataSet == Lines->DataSet()) {
        text = QStringLiteral("¿Borrar Línea?");
    }
}

// Adds up Importe over the lines, stores the sum in the Variables record and refreshes the tax
// totals. The walk moves the cursor, which ends on the first line, so a caller that needs a given
// line has to locate it afterwards. Lines that are not open give a sum of zero.
void TpcEdicionDocumentosCompras::RecalcTotal()
{
    Currency sum;
    if (Lines->Active()) {
        dataset::DataSet *ds = Lines->DataSet();
        ds->DisableControls();
        // Turns the controls on again even if reading a line raises, and after First() has placed
        // the cursor, so the walk itself is not shown.
        struct Enable {
            dataset::DataSet *ds;
            ~Enable() { ds->EnableControls(); }
        } enable {ds};
        for (ds->First(); !ds->Eof(); ds->Next())
            sum += ValueOf(Lines->Importe);
        ds->First();
    }
    Variables->Edit();
    Variables->FieldByName(QStringLiteral("SumaImportes"))->setAsCurrency(sum);
    Variables->Post();
    refreshTaxTotals();
}

// ---- header events

void TpcEdicionDocumentosCompras::refuseHistoryChange()
{
    if (Card)
        Card->ShowMessageBar(kHistoryText);
    Abort();
}

// Guards changes by the document's state: 2 is history and is refused, another value than 0 means
// printed and is asked about. The second test applies just to edits. The controller's own changes,
// made under CambioPropio, pass without either.
void TpcEdicionDocumentosCompras::checkBeforeEdit(bool editing)
{
    if (Guarded(TPurchaseGuard::CambioPropio))
        return;
    if (Header->Estado->AsInteger() == 2) {
        // Typing another number to move to it stays possible.
        if (!(editing && Card && Card->HasFocus(Header->Numero)))
            refuseHistoryChange();
    }
    if (editing && Header->Estado->AsInteger() != 0 && m_avisoImpreso) {
        if (!AskYes(Ask, QStringLiteral("¡Documento Impreso! ¿Desea Continuar?"), 2, TfwRuleLook::Usual,
                QStringLiteral("Documento Impreso")))
            Abort();
        // Reached after a yes, so the question is not repeated while the same lines stay open. A
        // no aborts before this and leaves the question armed for the next attempt.
        m_avisoImpreso = false;
    }
}

void TpcEdicionDocumentosCompras::headerDefaults()
{
    // The central warehouse goes first because writing Centro runs its OnChange, which replaces it
    // with the centre's own warehouse if there is one. With central "01" and centre "05" the
    // document ends with "05"; in the other order it would end with "01".
    Header->Almacen->setAsString(m_env.AlmacenCentral);
    Header->Centro->setAsString(m_env.CentroUsuario);
    Header->GrupoContable->setAsString(m_env.GrupoContableNego);
}

void TpcEdicionDocumentosCompras::installHeaderEvents()
{
    dataset::DataSet *ds = Header->DataSet();
    // Empties the lines before the new header exists, so those of the previous document are not
    // shown under it.
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { OpenLines(QVariant()); });
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        // A new document has no earlier supplier; 0 tells applySupplier that there is nothing to
        // reapply to the lines.
        m_proveedorAnterior = 0;
        ReopenLines();
    });
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { checkBeforeEdit(true); });
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) {
        // Remembered at the start of the edit, since applySupplier runs when the field already
        // holds the new supplier.
        m_proveedorAnterior = Header->ComProveedor->IsNull() ? 0 : Header->ComProveedor->AsInteger();
    });
    // Cancelling an insert brings the header back to another record, so the lines are opened again
    // to match.
    ds->setEvent(DataSetEvent::AfterCancel, [this](dataset::DataSet &) { ReopenLines(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        // Then the document deletes the lines with the header.
        if (Header->Estado->AsInteger() == 2 && !Guarded(TPurchaseGuard::CambioPropio))
            refuseHistoryChange();
    });
    ds->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) { ReopenLines(); });
}

// ---- header fields

void TpcEdicionDocumentosCompras::installHeaderFieldRules()
{
    TdcDocumentosComprasCab &cab = *Header;
    const int company = m_env.Company;
    cab.Centro->OnValidate = [this](dataset::Field &field) {
        if (blank(&field))
            return;
        // Looks up the centre and leaves its series and warehouse in SerieCentro and AlmacenCentro
        // for OnChange, which runs after validation. If the lookup gives nothing, both keep their
        // earlier values.
        m_centro->Centro = field.AsString();
        if (m_centro->Execute(true)) {
            SerieCentro = m_centro->Serie;
            AlmacenCentro = m_centro->Almacen;
        }
    };
    cab.Centro->OnChange = [this](dataset::Field &field) {
        if (blank(&field))
            return;
        // The number is cleared before the series is set, because Serie's validation refuses a
        // change while a number is present. The test for Insert is needed too, as the same
        // validation refuses a document being edited.
        if (Header->State() == DataSetState::Insert && SerieCentro != 0 && Header->Serie->AsInteger() != SerieCentro) {
            Header->Numero->Clear();
            Header->Serie->setAsInteger(SerieCentro);
        }
        if (!AlmacenCentro.isEmpty())
            Header->Almacen->setAsString(AlmacenCentro);
    };
    cab.Serie->OnValidate = [this](dataset::Field &) {
        if (Header->State() == DataSetState::Edit)
            RaiseStop(QStringLiteral("No es posible cambiar el Número de un Documento,  cuando ha sido guardado o se "
                                     "han introducido líneas."));
        if (!blank(Header->Numero))
            RaiseStop(QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. "));
    };
    cab.Serie->OnChange = [this](dataset::Field &field) {
        // A series equal to the company's exempt one sets VAT regime 2; a setting of 0 means there
        // is no such series. Moving to another series does not set the regime back.
        if (m_env.SerieIVAExento != 0 && !field.IsNull() && field.AsInteger() == m_env.SerieIVAExento)
            Header->RegimenIVA->setAsInteger(2);
    };
    cab.Numero->OnChange = [this](dataset::Field &) {
        // The document's own writes of the number are no number typed.
        if (!Guarded(TPurchaseGuard::AsignandoNumero) && !(m_document && m_document->SettingNumber()))
            moveToTypedNumber();
    };
    cab.Fecha->OnChange = [this](dataset::Field &) { RefreshExchangeRate(); };
    cab.ComProveedor->OnValidate = [this](dataset::Field &field) {
        // Nothing to confirm or copy while applySupplier itself posts the header; the same test
        // opens OnChange below.
        if (Guarded(TPurchaseGuard::PosteandoCabecera))
            return;
        TfwHourglass hourglass;
        confirmSupplierChange(field.IsNull() ? 0 : field.AsInteger());
    };
    cab.ComProveedor->OnChange = [this](dataset::Field &) {
        if (Guarded(TPurchaseGuard::PosteandoCabecera))
            return;
        TfwHourglass hourglass;
        applySupplier();
    };
    cab.Comprador->OnValidate = [this](dataset::Field &field) {
        if (!blank(&field))
            lazy(m_vendedores, "Vendedores")->SelectByPKOrRaise(field.AsString());
    };
    cab.Moneda->OnValidate = [this, company](dataset::Field &field) {
        if (blank(&field)) {
            // A document without currency uses the company's decimals.
            Header->MonedaDecimales->setAsInteger(m_env.Decimales);
            return;
        }
        TdcMonedas *monedas = lazy(m_monedas, "Monedas");
        // Currencies may be kept per company or in common, and the key to search with differs.
        if (monedas->PerCompany())
            monedas->SelectByPKInCompanyOrRaise(company, field.AsString());
        else
            monedas->SelectByPKOrRaise(field.AsString());
        Header->MonedaDecimales->setValue(
            monedas->DataSet()->FieldByName(QStringLiteral("DecimalesImportes"))->Value());
    };
    cab.Moneda->OnChange = [this](dataset::Field &) { RefreshExchangeRate(); };
    // Marks the document for Intrastat under regime 4 if the company declares purchases, and takes
    // the mark off otherwise, writing just when it is set.
    cab.RegimenIVA->OnChange = [this](dataset::Field &field) {
        if (field.AsInteger() == 4 && m_env.IntrastatCompras)
            Header->IntrastatDeclarar->setAsInteger(1);
        else if (Header->IntrastatDeclarar->AsInteger() != 0)
            Header->IntrastatDeclarar->setAsInteger(0);
        // Skipped during a supplier change, because applySupplier walks the lines itself once the
        // header is posted, and during a walk already under way.
        if (!Guarded(TPurchaseGuard::RecorriendoLineas) && !Guarded(TPurchaseGuard::CambioProveedor))
            ReapplyHeaderToLines({TPurchaseLineItem::VatType});
    };
    cab.TipoIRPF->OnValidate = [this](dataset::Field &field) {
        if (!blank(&field))
            lazy(m_tiposIRPF, "TiposIRPF")->SelectByPKOrRaise(field.AsString());
    };
    cab.DtoProveedor->OnChange = [this](dataset::Field &) {
        if (!Guarded(TPurchaseGuard::RecorriendoLineas) && !Guarded(TPurchaseGuard::CambioProveedor))
            ReapplyHeaderToLines({TPurchaseLineItem::SupplierDiscount});
    };
    cab.Almacen->OnChange = [this](dataset::Field &) {
        if (!Guarded(TPurchaseGuard::RecorriendoLineas) && !Guarded(TPurchaseGuard::CambioProveedor))
            ReapplyHeaderToLines({TPurchaseLineItem::Warehouse});
    };
    cab.FechaEntrega->OnChange = [this](dataset::Field &) { copyDeliveryDateToLines(); };
    cab.NIF->OnSetText = [this](dataset::Field &, const QString &text) {
        SetTypedTaxId(Header->NIF, Header->TipoNIF->AsInteger(), Header->ComPais->AsString(), text, 2);
    };
}

// Treats a typed number as a request to go to that document. While editing, the edit is dropped
// and the document looked up. While inserting, the controller moves just if the number exists;
// otherwise the number stays as the new document's own. An empty number does nothing during an
// insert, which matters when the centre rule clears the field.
void TpcEdicionDocumentosCompras::moveToTypedNumber()
{
    // Read before Cancel, which puts the stored number back in the field.
    const QString number = Header->Numero->AsString().trimmed();
    // A separate component does the search, so the header keeps its record until the number is
    // known to exist. Its kind is set once, when it is made.
    if (!m_cabBusqueda) {
        lazy(m_cabBusqueda, "CabBusqueda");
        m_cabBusqueda->SetTipoDoc(Header->GetTipoDoc());
    }
    // Closes the finder on every way out, including the raise of SelectByPKOrRaise.
    struct CloseFinder {
        TdcDocumentosComprasCab *dc;
        ~CloseFinder() { dc->Close(); }
    } closeFinder {m_cabBusqueda};
    const QVariantList key {Header->GetTipoDoc(), number};
    if (Header->State() == DataSetState::Edit) {
        Header->Cancel();
        if (m_cabBusqueda->SelectByPK(key)) {
            Header->SelectByPKOrRaise(key);
            ReopenLines();
        } else {
            Tell(Ask, QStringLiteral("Numero Inexistente: ") + number);
            if (Card)
                Card->FocusField(Header->Numero);
        }
    } else if (Header->State() == DataSetState::Insert && !number.isEmpty() && m_cabBusqueda->SelectByPK(key)) {
        Header->Cancel();
        Header->SelectByPKOrRaise(key);
        ReopenLines();
    }
}

TCounterCode TpcEdicionDocumentosCompras::CounterCode() const
{
    // An empty TipoDoc, as when there is no record, falls back to the kind the header component
    // was set up for. A kind that is neither quote nor order gives 0, which AssignNumber takes as
    // having no counter.
    const int kind = Header->TipoDoc->IsNull() ? Header->GetTipoDoc() : Header->TipoDoc->AsInteger();
    return kind == pdkQuote ? ccPresupuestoCompras : kind == pdkOrder ? ccPedidoCompras : TCounterCode(0);
}

void TpcEdicionDocumentosCompras::AssignNumber()
{
    if (Header->Serie->IsNull() || Header->Serie->AsInteger() == 0)
        RaiseFieldError(Header->Serie, QStringLiteral("No puede quedarse sin rellenar."), Header->Numero);
    if (CounterCode() == 0 || Header->State() != DataSetState::Insert)
        return;
    // Shown at once, kept by the header's write, given back if the document
    // is cancelled.
    const TPurchaseGuardScope assigning(*this, TPurchaseGuard::AsignandoNumero);
    m_document->TakeNumber();
}

// ---- supplier and currency

void TpcEdicionDocumentosCompras::confirmSupplierChange(int newSupplier)
{
    // Showing the question can cause the field to be validated again; the guard keeps a second
    // question from opening over the first.
    if (Guarded(TPurchaseGuard::ConfirmandoProveedor) || Guarded(TPurchaseGuard::CambioProveedor))
        return;
    const TPurchaseGuardScope confirming(*this, TPurchaseGuard::ConfirmandoProveedor);
    if (Header->State() == DataSetState::Edit) {
        // Compared with the stored supplier and not with the last one typed: with 40 stored,
        // typing 55 asks, and typing 40 again does not.
        const QVariant stored = Header->ComProveedor->OldValue();
        if (stored.isValid() && !stored.isNull() && stored.toInt() != newSupplier
            && !AskYes(Ask, QStringLiteral("¿Confirma el cambio de Proveedor para este documento?")))
            Abort();
    }
    // The supplier has to be selected before CheckUseInDocument, which takes no number and works
    // on the component's current record.
    Proveedores()->SelectByPKOrRaise(newSupplier);
    Proveedores()->CheckUseInDocument();
}

// Copies the supplier's data to the header and, when the supplier of a document with lines has
// changed, posts the header and reapplies VAT type and discount to those lines. The tariff is not
// reapplied here; ReapplyToLines offers that.
void TpcEdicionDocumentosCompras::applySupplier()
{
    if (Guarded(TPurchaseGuard::CambioProveedor))
        return;
    const int nuevo = Header->ComProveedor->IsNull() ? 0 : Header->ComProveedor->AsInteger();
    {
        // While this is up, the header's field rules do not walk the lines for each value copied;
        // the single pass below replaces them.
        const TPurchaseGuardScope applying(*this, TPurchaseGuard::CambioProveedor);
        try {
            Proveedores()->SelectByPKOrRaise(nuevo);
            CopySupplierToPurchaseHeader(*Header, *Proveedores(), m_env.SerieIVAExento);
        } catch (...) {
            // Taken before Cancel, which ends the insert. A failed insert is followed by a new
            // one, so the user stays on an empty document and not on some earlier record.
            const bool inserting = Header->State() == DataSetState::Insert;
            Header->Cancel();
            if (inserting)
                Header->Append();
            throw;
        }
    }
    if (m_proveedorAnterior != 0 && m_proveedorAnterior != nuevo && Lines->Active() && !Lines->IsEmpty()) {
        {
            // Raised for the post alone, so that the supplier rules do not run again on a field
            // that was just dealt with.
            const TPurchaseGuardScope posting(*this, TPurchaseGuard::PosteandoCabecera);
            try {
                Header->Post();
            } catch (...) {
                Header->Cancel();
                throw;
            }
        }
        ReapplyHeaderToLines({TPurchaseLineItem::VatType, TPurchaseLineItem::SupplierDiscount});
    }
    // The next change in the same edit is compared with this supplier and not with the one the
    // edit began with.
    m_proveedorAnterior = nuevo;
}

void TpcEdicionDocumentosCompras::RefreshExchangeRate()
{
    // The rate stays 1 for a blank currency, a failed lookup or a stored rate of 0, so the header
    // does not get a zero to divide by. Both date and currency decide the rate, hence the call
    // from the rules of both fields.
    double rate = 1;
    const QString moneda = Header->Moneda->AsString().trimmed();
    if (!moneda.isEmpty()) {
        if (!m_cotizacion)
            m_cotizacion = new TspGetCotizacionMoneda(this, m_connection);
        m_cotizacion->Moneda = moneda;
        m_cotizacion->Fecha = Header->Fecha->AsDateTime();
        if (m_cotizacion->Execute() && m_cotizacion->Cotizacion != 0)
            rate = m_cotizacion->Cotizacion;
    }
    Header->Cotizacion->setAsFloat(rate);
}

void TpcEdicionDocumentosCompras::copyDeliveryDateToLines()
{
    if (Guarded(TPurchaseGuard::FechaEntrega) || !Lines->Active() || Lines->IsEmpty())
        return;
    // Besides stopping re-entry, this guard makes HoldHeaderRepost answer true, so posting the
    // lines does not write a header the user is still editing.
    const TPurchaseGuardScope copying(*this, TPurchaseGuard::FechaEntrega);
    TfwHourglass hourglass;
    for (Lines->First(); !Lines->Eof(); Lines->Next()) {
        Lines->Edit();
        // An empty date in the header empties the date of the lines as well.
        if (Header->FechaEntrega->IsNull())
            Lines->FechaEntrega->Clear();
        else
            Lines->FechaEntrega->setValue(Header->FechaEntrega->Value());
        Lines->Post();
    }
}

void TpcEdicionDocumentosCompras::ChangeComment(const QString &text)
{
    // Edits still pending in the card are saved first, so the comparison and the post below work
    // on the header as the user left it.
    if (Card)
        Card->SavePendingEdits();
    if (text == Header->Comentario->AsString())
        return;
    // The comment may be changed on a printed or historical document: with this guard
    // checkBeforeEdit neither asks nor refuses.
    const TPurchaseGuardScope own(*this, TPurchaseGuard::CambioPropio);
    Header->Edit();
    Header->Comentario->setAsString(text);
    Header->Post();
}

// ---- commands

void TpcEdicionDocumentosCompras::PrintOrder()
{
    // The empty text shows nothing; the scope is here to clear at the end what the window may have
    // put in the status bar. PrintQuote does the same.
    const TStatusScope cleared(Card, QString());
    TfwHourglass hourglass;
    const QVariant done = OpenModuleWindow(QStringLiteral("TkvPV202B"),
        QVariantList {Header->Serie->Value(), Header->ComProveedor->Value(), Header->Numero->Value()}, true);
    // A null answer means the window was left without a result. Otherwise the document is read
    // again, as its stored state may have changed.
    if (!done.isNull())
        Refresh();
}

void TpcEdicionDocumentosCompras::PrintQuote()
{
    const TStatusScope cleared(Card, QString());
    TfwHourglass hourglass;
    const QVariant done = OpenModuleWindow(QStringLiteral("TkvPV102B"),
        QVariantList {Header->Serie->Value(), Header->ComProveedor->Value(), Header->Numero->Value()}, true);
    if (!done.isNull())
        Refresh();
}

void TpcEdicionDocumentosCompras::CreateOrderFromQuote()
{
    TfwRuleNotes keep;
    const int kept = AskNote(Ask,
        keep.Ask(QStringLiteral("¿Conservar el Presupuesto?"), {QStringLiteral("&Si"), QStringLiteral("&No")})
            .Default(0)
            .Cancelled(-1)
            .Shown(TfwRuleLook::Information, QStringLiteral("Crear Pedido")));
    // Answer 0 keeps the quote, 1 lets it go, and -1, a cancelled question, stops before anything
    // is done.
    if (kept < 0)
        return;
    // Copied first: the run may remove the quote, and the number is used for the status text and
    // the process.
    const QString numero = Header->Numero->AsString();
    {
        TfwHourglass hourglass;
        const TStatusScope status(Card, QStringLiteral("Creando Pedido: ") + numero);
        RecalcTotal();
        kvPV190::TpuServirPresupuesto process(nullptr, Context());
        process.OnStatus = [this](const QString &text) {
            if (Card)
                Card->ShowStatus(text);
        };
        process.QuoteNumber = numero;
        process.KeepQuote = kept == 0;
        // The new order is opened just when the run succeeded and gave a number. The block then
        // ends the hourglass and the status text before the refresh.
        if (serve(process) && !process.OrderNumber.isEmpty())
            OpenModuleWindow(QStringLiteral("TkvPV202"), QVariantList {pdkOrder, process.OrderNumber});
    }
    Refresh();
}

void TpcEdicionDocumentosCompras::CreateDeliveryNote()
{
    // "Crear Albarán de Compras" gives [supplier's note number, its date].
    const QVariantList answer = OpenModuleWindow(QStringLiteral("TkvPV202C"), QVariant(), true).toList();
    // A window closed without an answer gives an empty list, and nothing is received.
    if (answer.size() < 2)
        return;
    const QString numero = Header->Numero->AsString();
    {
        TfwHourglass hourglass;
        const TStatusScope status(Card, QStringLiteral("Recibir Pedido: ") + numero);
        kvPV290::TpuServirPedido process(nullptr, Context());
        process.OnStatus = [this](const QString &text) {
            if (Card)
                Card->ShowStatus(text);
        };
        process.OrderNumber = numero;
        process.SupplierNote = answer.at(0).toString();
        const QVariant fecha = answer.at(1);
        // The date may come with a time, which is cut off: 5 March 10:30 becomes 5 March.
        process.DeliveryDate = fecha.typeId() == QMetaType::QDateTime ? fecha.toDateTime().date() : fecha.toDate();
        if (serve(process) && !process.DeliveryNote.isEmpty())
            OpenModuleWindow(QStringLiteral("TkvPV302"), process.DeliveryNote);
    }
    Refresh();
}

bool TpcEdicionDocumentosCompras::serve(TfwProcessUnit &run)
{
    // The run does the whole work and shows its incidences; the controller
    // shows the document again, served or not (a quote not kept is gone).
    TfwDocumentProcessChange serving(this, *Document(), run);
    return serving.RunOrRaise();
}

void TpcEdicionDocumentosCompras::setEstado(int estado)
{
    TfwHourglass hourglass;
    TPurchaseDocumentStateChange change(*this, estado);
    // A refused change is raised with its reason, while one that did not run for another cause
    // ends quietly.
    if (!change.Run() && change.LastNotes().Refused())
        RaiseStop(change.LastNotes().RefusalText());
}

void TpcEdicionDocumentosCompras::MoveToHistory()
{
    if (Header->Estado->AsInteger() == 2)
        return;
    if (!AskYes(Ask, QStringLiteral("¿Confirma el paso a Histórico?"), 1))
        return;
    setEstado(2);
}

void TpcEdicionDocumentosCompras::RollBack()
{
    // Any state other than 0 can be taken back, so this also serves a printed document and not
    // just one in history.
    if (Header->Estado->AsInteger() == 0)
        return;
    if (!AskYes(Ask, QStringLiteral("¿Confirma Retroceso?"), 1))
        return;
    setEstado(0);
}

// Reapplies the header to the lines on request. withTariff adds SupplierTariff to the items that
// are applied in both cases, so without it the tariff of the lines is left alone.
void TpcEdicionDocumentosCompras::ReapplyToLines(bool withTariff)
{
    if (withTariff)
        ReapplyHeaderToLines({TPurchaseLineItem::VatType, TPurchaseLineItem::SupplierTariff,
            TPurchaseLineItem::SupplierDiscount, TPurchaseLineItem::Warehouse});
    else
        ReapplyHeaderToLines(
            {TPurchaseLineItem::VatType, TPurchaseLineItem::SupplierDiscount, TPurchaseLineItem::Warehouse});
}

// ---- menus

QList<TPurchaseMenuItem> TpcEdicionDocumentosCompras::NumeroMenu()
{
    return {
        {.Caption = QStringLiteral("Asignar Automático"), .Default = true, .Action = [this] { AssignNumber(); }},
        {.Caption = QStringLiteral("Contadores..."),
            .Action =
                [this] {
                    OpenModuleWindow(QStringLiteral("TkvGN031"), QVariantList {CounterCode(), Header->Serie->Value()});
                }},
    };
}

QList<TPurchaseMenuItem> TpcEdicionDocumentosCompras::SupplierMenu()
{
    // Evaluated when an entry is chosen and not when the menu is built, so it gives the supplier
    // of that moment, or 0 if there is none. It is captured by copy because the actions outlive
    // this method.
    const auto supplier = [this] { return Header->ComProveedor->IsNull() ? 0 : Header->ComProveedor->AsInteger(); };
    return {
        {.Caption = QStringLiteral("Ficha"),
            .Default = true,
            .Action =
                [this, supplier] {
                    // Without a supplier the window gets a null key here and not the 0 the other
                    // entries pass.
                    OpenModuleWindow(QStringLiteral("TkvPV002"), supplier() == 0 ? QVariant() : QVariant(supplier()));
                }},
        {.Caption = QStringLiteral("Explorar"),
            .Action =
                [supplier] {
                    OpenModuleWindow(QStringLiteral("TkvPV015"), QVariantList {supplier(), QString()});
                }},
        {.Caption = QStringLiteral("Estadísticas"),
            .Action = [supplier] { OpenModuleWindow(QStringLiteral("TkvPV002E"), supplier(), true); }},
        {.Caption = QStringLiteral("Histórico"),
            .Action = [supplier] { OpenModuleWindow(QStringLiteral("TkvPV002H"), supplier()); }},
    };
}

} // namespace talvo::purchases
