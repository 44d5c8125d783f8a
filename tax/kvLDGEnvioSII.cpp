/*
 * Sends pending VAT invoices to the agency's SII system and records each answer. A run selects
 * headers and tax lines, indexes both by key, and goes through groupSend for one book and state at
 * a time. That writes invoices into an exchange set, passes it through a file to the SII call and
 * reads the answers back from that file. The answers update the header, the on-screen pending list
 * and the log. The text key "Ejercicio|Libro|Numero" ties these together, and the methods share
 * the current row of the header selection, so cursor moves matter.
 */
#include "tax/kvLDGEnvioSII.h"

#include <QVariantList>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DatabaseError.h"
#include "tax/SIIRunSupport.h"
#include "tax/TributorDLL.h"
#include "tax/dmLDGSII.h"
#include "taxlib/exchange/dmFrasSII.h"

namespace talvo {

namespace {

// The order of these fields is also the order of the values in CurrentKey and in the text keys;
// Locate pairs names and values by position, so they have to change together.
const QString kKeyFields = QStringLiteral("Ejercicio;Libro;Numero");
const QString kSendingPhase = QStringLiteral("Envinado Datos al sistema SII");

// Compares as Currency through SIIAmount, so the test sees the same amount that would be written
// to the record.
bool isZero(const dataset::Field *f)
{
    return SIIAmount(f) == Currency();
}

void setAmount(TdmSII &set, const QString &name, const Currency &value)
{
    set.FieldByName(name)->setAsCurrency(value);
}

// Reverse of the text key: "2017|1|25" gives a list of three values, in the order of kKeyFields.
QVariantList keyOf(const QString &text)
{
    return TextToVariant(text, u'|').toList();
}

// Each part goes through toInt, so a key parsed from text and one read from fields end up as the
// same string: ("2017", 1, 25) gives "2017|1|25". That makes the result usable as a hash key. A
// part that doesn't convert counts as 0.
QString keyText(const QVariant &key)
{
    const QVariantList values = key.toList();
    QStringList parts;
    for (const QVariant &v : values)
        parts << QString::number(v.toInt());
    return parts.join(u'|');
}

QString keyText(const dataset::DataSet &set)
{
    return keyText(QVariantList {set.FieldByName(QStringLiteral("Ejercicio"))->Value(),
        set.FieldByName(QStringLiteral("Libro"))->Value(), set.FieldByName(QStringLiteral("Numero"))->Value()});
}

} // namespace

// ---------------------------------------------------------------------------
// The pending list.

TdcFacturasPendientesEnvioSII::TdcFacturasPendientesEnvioSII(QObject *owner, const QString &name)
    : TfwMemoryDataComponent(owner, name)
{
}

// Builds the header component once; later calls return at once and keep the first connection. The
// context is handed on here, so it has to be set before the first call, as the engine's
// constructor does.
void TdcFacturasPendientesEnvioSII::SetConnection(TfwConnection *connection)
{
    if (m_header)
        return;
    m_header = TfwDataComponent::Create<TdcLDGFacturasCabSII>(this, QString(), connection, m_context);
    TakeSIIColumnLooks(*DataSet(), *m_header->DataSet(),
        {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero"), QStringLiteral("Fecha"),
            QStringLiteral("Documento"), QStringLiteral("NIF"), QStringLiteral("Nombre"),
            QStringLiteral("ImporteFactura")});
}

void TdcFacturasPendientesEnvioSII::CreateFields()
{
    AddSmallintField(QStringLiteral("Ejercicio"))->setDisplayLabel(QStringLiteral("Ejercicio"));
    AddSmallintField(QStringLiteral("Libro"))->setDisplayLabel(QStringLiteral("Libro"));
    AddIntegerField(QStringLiteral("Numero"))->setDisplayLabel(QStringLiteral("Número"));
    AddDateTimeField(QStringLiteral("Fecha"))->setDisplayLabel(QStringLiteral("Fecha Registro Fiscal"));
    const struct {
        const char *name;
        int size;
        int width;
        const char *label;
    } texts[] = {{"Documento", 35, 10, "Documento"}, {"NIF", 20, 9, "NIF"}, {"Nombre", 120, 30, "Nombre"}};
    for (const auto &t : texts) {
        dataset::Field *f = AddStringField(QLatin1String(t.name), t.size);
        f->setDisplayWidth(t.width);
        f->setDisplayLabel(QString::fromUtf8(t.label));
    }
    AddBCDField(QStringLiteral("ImporteFactura"))->setDisplayLabel(QStringLiteral("Importe Factura"));
    // The state column is titled after the running application, with a fixed name when the session
    // has no title, to tell it apart from the agency's own state next to it.
    QString app = Session().Values().ApplicationTitle;
    if (app.isEmpty())
        app = QStringLiteral("TALVO sql");
    AddSmallintField(QStringLiteral("SII_Estado"))->setDisplayLabel(QStringLiteral("Estado ") + app);
    AddSmallintField(QStringLiteral("SII_EstadoHacienda"))->setDisplayLabel(QStringLiteral("Estado Hacienda"));
    // SetIncidence cuts its text to this same size of 500; change both together.
    dataset::Field *incidence = AddStringField(QStringLiteral("Incidencia"), 500);
    incidence->setDisplayWidth(50);
    incidence->setDisplayLabel(QStringLiteral("Incidencia"));
    ShowSIIColumnTexts(*DataSet());
}

// Expects the list to be in Append or Edit already and leaves the Post to the caller. Incidencia
// is not copied, so refreshing a row keeps the text pinned on it.
void TdcFacturasPendientesEnvioSII::copyRow(const TdcLDGFacturasCab &header)
{
    dataset::DataSet *set = DataSet();
    for (const char *name :
        {"Ejercicio", "Libro", "Numero", "Fecha", "Documento", "NIF", "Nombre", "SII_Estado", "SII_EstadoHacienda"}) {
        const QString n = QLatin1String(name);
        set->FieldByName(n)->setValue(header.DataSet()->FieldByName(n)->Value());
    }
    set->FieldByName(QStringLiteral("ImporteFactura"))->setAsCurrency(SIIAmount(header.ImporteFactura));
}

// Replaces the list with the current selection. m_rows is rebuilt along with it, because bookmarks
// of the former rows mean nothing for the new ones. The header selection is sorted before the
// copy, so the rows are appended in that order.
void TdcFacturasPendientesEnvioSII::Load(int book, int kind, int agencyState, const QDate &from, const QDate &to)
{
    SetConnection(SessionConnection);
    dataset::DataSet *set = DataSet();
    TSIIControlsGuard controls(set);
    set->Close();
    set->Open();
    m_header->SelectPending(book, kind, agencyState, from, to);
    m_header->DataSet()->setSort(QStringLiteral("Ejercicio,Libro,Fecha,Documento,Numero"));
    m_rows.clear();
    for (m_header->First(); !m_header->Eof(); m_header->Next()) {
        set->Append();
        copyRow(*m_header);
        set->Post();
        m_rows.insert(keyText(*set), set->GetBookmark());
    }
    m_header->Close();
}

// Moves the list to the row of a key and returns whether it got there; a closed list gives false.
// The bookmark in m_rows is tried first, which spares a search per answer. A key without a
// bookmark falls back to Locate. When the bookmark no longer works, its entry is dropped and the
// call returns false, so a later call for that key goes through Locate.
bool TdcFacturasPendientesEnvioSII::LocateKey(const QVariant &key)
{
    dataset::DataSet *set = DataSet();
    if (!set->Active())
        return false;
    const auto found = m_rows.constFind(keyText(key));
    if (found == m_rows.constEnd())
        return set->Locate(kKeyFields, key);
    try {
        set->GotoBookmark(*found);
        return true;
    } catch (const dataset::DatabaseError &) {
        // Its row was deleted.
        m_rows.remove(keyText(key));
        return false;
    }
}

QVariantList TdcFacturasPendientesEnvioSII::CurrentKey() const
{
    dataset::DataSet *set = DataSet();
    return {set->FieldByName(QStringLiteral("Ejercicio"))->Value(), set->FieldByName(QStringLiteral("Libro"))->Value(),
        set->FieldByName(QStringLiteral("Numero"))->Value()};
}

// Reads the current row's header again by key and company. If it is found the row takes the new
// values, whatever the list's filter was; if not, the row leaves the list. A read that throws is
// handled like a header that was not found.
void TdcFacturasPendientesEnvioSII::RefreshCurrent()
{
    dataset::DataSet *set = DataSet();
    if (!set->Active() || set->IsEmpty())
        return;
    SetConnection(SessionConnection);
    bool found = false;
    try {
        found = m_header->SelectByPKInCompany(m_context.Company, CurrentKey());
    } catch (const std::exception &) {
        found = false;
    }
    if (found) {
        set->Edit();
        copyRow(*m_header);
        set->Post();
    } else {
        set->Delete();
    }
    m_header->Close();
}

// Pins a text on the row of an invoice and returns false when that row isn't in the list. On
// success the list stays on the row, which processAnswers relies on to edit it further.
bool TdcFacturasPendientesEnvioSII::SetIncidence(const QVariant &key, const QString &text)
{
    if (!LocateKey(key))
        return false;
    dataset::DataSet *set = DataSet();
    set->Edit();
    set->FieldByName(QStringLiteral("Incidencia"))->setAsString(text.left(500));
    set->Post();
    return true;
}

// ---------------------------------------------------------------------------
// The engine.

TkvLDGEnvioSII::TkvLDGEnvioSII(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TkvLDGBaseComunicacionSII(owner, connection, context)
{
    m_pending = TfwMemoryDataComponent::Create<TdcFacturasPendientesEnvioSII>(this);
    // The context goes first, since SetConnection passes it to the header component it creates.
    m_pending->SetContext(context);
    m_pending->SetConnection(Connection());
    m_headers = TfwDataComponent::Create<TdcLDGFacturasCabSII>(this, QString(), Connection(), Context());
    m_lines = TfwDataComponent::Create<TdcLDGFacturasIVASII>(this, QString(), Connection(), Context());
    m_log = TfwDataComponent::Create<TdcLDGFacturasSIILog>(this, QString(), Connection(), Context());
    m_issued = TfwClientDataSet::Create<TdmFrasEmitidasSII>(this);
    m_received = TfwClientDataSet::Create<TdmFrasRecibidaSII>(this);
    // The exchange sets are working storage that is refilled for every batch, so their controls
    // stay disabled for the engine's whole life.
    m_issued->Dataset()->DisableControls();
    m_received->Dataset()->DisableControls();
}

TkvLDGEnvioSII::~TkvLDGEnvioSII()
{
    m_issued->Dataset()->Close();
    m_received->Dataset()->Close();
}

void TkvLDGEnvioSII::SearchPending()
{
    m_pending->Load(FilterBook, FilterKind, FilterAgencyState, FilterFrom, FilterTo);
}

// Sends everything the filters select, not just what the list shows: headers and lines are
// selected anew here, and the list serves to show outcomes. The titular, the certificate password
// and the countries have to be in place before the first groupSend.
void TkvLDGEnvioSII::SendAll()
{
    dataset::DataSet *list = m_pending->DataSet();
    TSIIProgressRun run(progress(), list->Active() ? list->RecordCount() : 0, kSendingPhase);
    LoadTitular();
    // The scope object lives as long as the run, because each groupSend needs
    // m_certificatePassword for its calls; ForgetPassword is tied to its end.
    TSIIPasswordScope password([this] { ForgetPassword(); });
    SelectCountries();
    TSIIControlsGuard controls(list);
    // A closed list doesn't prevent sending, but then there is no row to pin an error on, so an
    // invoice that can't be written stops the run in pinOrRethrow. In an open list, texts of an
    // earlier run are cleared first so that those left at the end belong to this one.
    if (list->Active()) {
        for (list->First(); !list->Eof(); list->Next()) {
            if (list->FieldByName(QStringLiteral("Incidencia"))->IsNull())
                continue;
            list->Edit();
            list->FieldByName(QStringLiteral("Incidencia"))->Clear();
            list->Post();
        }
    }
    // Both selections take the same filters, so the lines belong to the selected headers.
    // indexSelections has to follow, since it stores row positions within these two selections.
    m_headers->SelectPending(FilterBook, FilterKind, FilterAgencyState, FilterFrom, FilterTo);
    m_lines->SelectPending(FilterBook, FilterKind, FilterAgencyState, FilterFrom, FilterTo);
    indexSelections();
    // Book 0 goes before book 1, and within a book the states go in the order 0, 1, 2. State 3,
    // set once an invoice is accepted, is not sent.
    for (int book : {0, 1}) {
        for (int state : {0, 1, 2})
            groupSend(book, state);
    }
    if (list->Active())
        list->First();
}

// Sends the given invoices one by one: each key gets its own header and line selection, so a
// groupSend call here finds a single header. Keys that aren't in the list are skipped. An invoice
// that can't be selected raises, which ends the run for the keys after it.
void TkvLDGEnvioSII::SendSelected(const QList<QVariantList> &keys)
{
    TSIIProgressRun run(progress(), int(keys.size()), kSendingPhase);
    LoadTitular();
    TSIIPasswordScope password([this] { ForgetPassword(); });
    SelectCountries();
    dataset::DataSet *list = m_pending->DataSet();
    TSIIControlsGuard controls(list);
    for (const QVariantList &key : keys) {
        if (!m_pending->LocateKey(key))
            continue;
        if (!list->FieldByName(QStringLiteral("Incidencia"))->IsNull()) {
            list->Edit();
            list->FieldByName(QStringLiteral("Incidencia"))->Clear();
            list->Post();
        }
        m_headers->SelectByPKInCompanyOrRaise(Company(), key);
        // A filter still on from an earlier selection would hide lines of this invoice from
        // indexSelections and so from the record sent.
        m_lines->DataSet()->setFiltered(false);
        // Ordered by Lin, because writeGroups numbers the groups in the order of the rows: the
        // first line used becomes Base1, the next Base2.
        m_lines->SelectWhere(
            QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")}, 0,
            QStringLiteral("Lin"), key, QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
        indexSelections();
        // For an invoice in another state, such as 3, nothing is sent.
        const int state = m_headers->SII_Estado->AsInteger();
        if (state >= 0 && state <= 2)
            groupSend(m_headers->Libro->AsInteger(), state);
    }
}

// Maps each key to row numbers: one for the header, a list for the lines, kept in selection order.
// The numbers hold just for the selections they were taken from, so this has to run again after
// each new select and before groupSend. It leaves both sets at their end; groupSend starts with
// First.
void TkvLDGEnvioSII::indexSelections()
{
    m_headerRows.clear();
    m_lineRows.clear();
    dataset::DataSet *headers = m_headers->DataSet();
    for (headers->First(); !headers->Eof(); headers->Next())
        m_headerRows.insert(keyText(*headers), headers->RecNo());
    dataset::DataSet *lines = m_lines->DataSet();
    for (lines->First(); !lines->Eof(); lines->Next())
        m_lineRows[keyText(*lines)].append(lines->RecNo());
}

// Moves the shared header cursor. groupSend therefore keeps a bookmark of its own place before the
// answers are processed.
bool TkvLDGEnvioSII::gotoHeader(const QVariantList &key)
{
    const auto found = m_headerRows.constFind(keyText(key));
    if (found == m_headerRows.constEnd())
        return false;
    m_headers->DataSet()->setRecNo(*found);
    return true;
}

// Shows an error on the list row whose key is contained in the message. When the message has no
// key, or the key has no row in the list, the error is thrown if rethrowWithoutRow is set and
// otherwise dropped, leaving the caller to raise it.
void TkvLDGEnvioSII::pinOrRethrow(const QString &message, bool rethrowWithoutRow)
{
    const QString key = SIIKeyInMessage(message);
    const bool pinned = !key.isEmpty() && m_pending->SetIncidence(keyOf(key), message);
    if (!pinned && rethrowWithoutRow)
        throw MessageError(message);
}

// Sends the selected invoices of one book and one state in batches of up to BatchLimit records.
// Each round of the outer loop fills the exchange set, sends it, handles the answers and resumes
// at the bookmarked header. With a limit of 2 and 5 matching invoices the batches hold 2, 2 and 1.
void TkvLDGEnvioSII::groupSend(int book, int state)
{
    TdmFrasSII &set = book == 1 ? static_cast<TdmFrasSII &>(*m_issued) : static_cast<TdmFrasSII &>(*m_received);
    dataset::ClientDataSet *data = set.Dataset();
    dataset::DataSet *headers = m_headers->DataSet();
    headers->First();
    while (!headers->Eof()) {
        // The set still holds the answers of the previous batch, so it is recreated and emptied
        // before new records go in.
        data->Close();
        data->CreateDataSet();
        data->EmptyTable();
        progress().SetPhase(SIIBookText(book) + QStringLiteral("s - ") + SIIStateText(state));
        progress().SetTask(QStringLiteral("Generando Paquete XML con Facturas"));
        int records = 0;
        bool more = false;
        dataset::Bookmark next {};
        while (!headers->Eof()) {
            const int headerState = m_headers->SII_Estado->AsInteger();
            // The state is read from the header row itself, which processAnswers updates, so an
            // invoice accepted into state 3 no longer matches.
            if (headerState != 3 && m_headers->Libro->AsInteger() == book && headerState == state) {
                progress().Step();
                try {
                    writeRecord(set, book);
                    ++records;
                } catch (const std::exception &e) {
                    // writeRecord can fail halfway through a record. The half-filled one is
                    // cancelled so it isn't sent, and the other invoices go on, unless the error
                    // can't be pinned to a row. The certificate password is taken out of the text
                    // before it is shown.
                    if (dataset::DataSet::isEditState(data->State()))
                        data->Cancel();
                    pinOrRethrow(WithoutSecret(SIIErrorText(e), m_certificatePassword), true);
                }
            }
            headers->Next();
            // Tested after Next, so the bookmark points at the first header not yet examined. A
            // batch that fills up on the last header sets no bookmark and ends the loop without an
            // empty extra round. Only written records count, not those that failed.
            if (records >= BatchLimit && !headers->Eof()) {
                more = true;
                next = headers->GetBookmark();
                break;
            }
        }
        // A round without records makes no call, for instance when no header is in this state.
        if (records > 0) {
            TSIIExchangeFile file;
            file.Save(*data);
            progress().SetTask(QStringLiteral("Enviando Facturas al Sistema SII"));
            try {
                if (book == 1)
                    CallLRFacturasEmitidas(uint8_t(state), TitularNIF, TitularNombre, CertificateFile,
                        m_certificatePassword, file.FileName(), IsTestMode());
                else
                    CallLRFacturasRecibidas(uint8_t(state), TitularNIF, TitularNombre, CertificateFile,
                        m_certificatePassword, file.FileName(), IsTestMode());
            } catch (const std::exception &e) {
                // A failed call concerns the whole batch, so it ends the run even if the message
                // could be pinned to one invoice.
                const QString message = WithoutSecret(SIIErrorText(e), m_certificatePassword);
                pinOrRethrow(message, false);
                throw MessageError(message);
            }
            progress().SetTask(QStringLiteral("Analizando Respuesta del Sistema SII"));
            // The call got just the file name; what it returns is read from that same file into
            // the set, replacing the records sent as the content processAnswers walks through.
            file.Load(*data);
            processAnswers(set, state);
            progress().SetTask(QString());
        }
        if (!more)
            break;
        headers->GotoBookmark(next);
    }
}

// Turns the current header and its lines into one record of the exchange set. If anything here
// throws, the record stays in edit state and groupSend cancels it.
void TkvLDGEnvioSII::writeRecord(TdmFrasSII &set, int book)
{
    TdcLDGFacturasCabSII &h = *m_headers;
    dataset::ClientDataSet *data = set.Dataset();
    data->Append();
    const auto text
        = [&set](const char *name, const QString &value) { set.FieldByName(QLatin1String(name))->setAsString(value); };
    // The key travels with the record and comes back in the answer, where processAnswers parses it
    // to find the header again.
    text("ClaveOrigen", VariantToText(h.GetPKValues(), QStringLiteral("|")));
    text("TipoFra", h.GetTipoFactura());
    if (book == 1)
        static_cast<TdmFrasEmitidasSII &>(set).SetClaseFactura(TClaseFacturaEmitida(h.GetClaseFacturaEmitida()));
    else
        static_cast<TdmFrasRecibidaSII &>(set).SetClaseFactura(TClaseFacturaRecibida(h.GetClaseFacturaRecibida()));
    text("NumFra", h.Documento->AsString().trimmed());
    const QDateTime fecha = h.Fecha->AsDateTime();
    set.FieldByName(QStringLiteral("PeriodoEjercicio"))->setAsInteger(fecha.date().year());
    set.FieldByName(QStringLiteral("PeriodoMes"))->setAsInteger(fecha.date().month());
    set.FieldByName(QStringLiteral("FechaExpedicion"))->setValue(h.FechaEmision->AsDateTime().date());
    dataset::Field *regDate = set.FieldByName(QStringLiteral("FechaRegContable_Operacion"));
    // For issued invoices the date is filled in just when the invoice was issued after Fecha: with
    // Fecha 10 May and issue on 15 May it is 10 May; with both on the same moment it stays unset.
    if (book == 1) {
        if (h.FechaEmision->AsDateTime() > fecha)
            regDate->setValue(fecha.date());
    } else {
        // For received invoices the creation date counts, but not one before Fecha. With Fecha 3
        // March, created on 5 March gives 5 March; created on 1 March, or without a creation date,
        // gives 3 March.
        const QDateTime created = h.FechaCreado->IsNull() ? QDateTime() : h.FechaCreado->AsDateTime();
        regDate->setValue(created.isValid() && created >= fecha ? created.date() : fecha.date());
    }
    // Without a tax id there is no counterpart to report; the record carries the last document
    // number of the range instead.
    if (h.IsIssuedWithoutTaxId()) {
        text("NumFraResumenFin", h.HastaDocumento->AsString().trimmed());
    } else {
        text("ContraParteNombre", NormalizeAccentedCapitals(h.Nombre->AsString()));
        WriteSIICounterpart(set, h.TipoNIF->AsInteger(), h.NIF->AsString(), GetCountryCode(h.Pais->AsString()));
    }
    // The fixed text stands in for an empty description on dates up to 30 June 2017. From 1 July
    // on, an empty description leaves the field unset.
    const QString description = h.DescripcionOperacion->AsString();
    if (!description.isEmpty())
        text("DescripcionOperacion", description);
    else if (fecha.date() < QDate(2017, 7, 1))
        text("DescripcionOperacion", QStringLiteral("Registro del Primer semestre 2017"));
    writeGroups(set, book);
    // The total is summed from the record's own groups, not taken from ImporteFactura, so
    // writeGroups has to run first.
    setAmount(set, QStringLiteral("ImporteTotal"), (set.GetSumaBases() + set.GetSumaCuotas()));
    data->Post();
}

// Spreads the invoice's lines over the numbered groups of the record, at most four of a kind. In
// the issued book, TipoBase 0 goes to the Base fields and TipoBase 1 to the BaseServicios fields,
// each counted from 1; the received book doesn't look at TipoBase. An invoice without lines gets
// no groups.
void TkvLDGEnvioSII::writeGroups(TdmFrasSII &set, int book)
{
    TdcLDGFacturasCabSII &h = *m_headers;
    TdcLDGFacturasIVASII &l = *m_lines;
    const QList<int> rows = m_lineRows.value(keyText(*h.DataSet()));
    Currency baseRect, quotaRect, deductible;
    const bool travel = book == 1 && h.Tipo->AsInteger() == 8;
    const auto addSums = [&] {
        baseRect = (baseRect + SIIAmount(l.BaseRectificada));
        quotaRect = (quotaRect + SIIAmount(l.CuotaRectificada));
        deductible = (deductible + SIIAmount(l.CuotaDeducible));
    };
    const auto put = [&set](const QString &name, const Currency &value) { setAmount(set, name, value); };
    int n = 0;
    for (int row : rows) {
        l.DataSet()->setRecNo(row);
        if (book == 1 && l.TipoBase->AsInteger() != 0)
            continue;
        // All-zero lines are skipped before counting, so they take up no group number and add
        // nothing to the sums.
        if (isZero(l.Base) && isZero(l.CuotaIVA) && isZero(l.PorcIVA) && isZero(l.CuotaRE))
            continue;
        // Groups 1 to 4 exist in the record; a fifth line in use raises, which makes groupSend
        // drop this invoice from the batch.
        if (++n > 4)
            h.RaiseWithKey(QStringLiteral("Hay demasiadas bases imponibles. El máximo son 4"));
        addSums();
        const QString i = QString::number(n);
        // In an issued invoice of Tipo 8, a line without rate or surcharge is written with base 0
        // and no rate or quota. It still uses its number: lines of 1000 at 21% and 500 at 0% give
        // Base1 = 1000 and Base2 = 0.
        if (travel && isZero(l.PorcIVA) && isZero(l.CuotaRE)) {
            put(QStringLiteral("Base") + i, Currency());
            continue;
        }
        put(QStringLiteral("Base") + i, SIIAmount(l.Base));
        put(QStringLiteral("Tipo") + i, SIIAmount(l.PorcIVA));
        put(QStringLiteral("Cuota") + i, SIIAmount(l.CuotaIVA));
        // The surcharge fields stay unset unless the line has a surcharge rate or quota.
        if (!isZero(l.PorcRE) || !isZero(l.CuotaRE)) {
            put(QStringLiteral("TipoRE") + i, SIIAmount(l.PorcRE));
            put(QStringLiteral("CuotaRE") + i, SIIAmount(l.CuotaRE));
        }
    }
    if (book == 1) {
        // Numbering starts over, so an invoice can have four groups of each kind. The three sums
        // carry on from the first pass and cover both.
        n = 0;
        for (int row : rows) {
            l.DataSet()->setRecNo(row);
            if (l.TipoBase->AsInteger() != 1)
                continue;
            if (isZero(l.Base) && isZero(l.CuotaIVA) && isZero(l.PorcIVA))
                continue;
            if (++n > 4)
                h.RaiseWithKey(QStringLiteral("Hay demasidas bases imponibles. El máximo son 4"));
            addSums();
            const QString i = QString::number(n);
            if (travel && isZero(l.PorcIVA) && isZero(l.CuotaRE)) {
                put(QStringLiteral("BaseServicios") + i, Currency());
                continue;
            }
            put(QStringLiteral("BaseServicios") + i, SIIAmount(l.Base));
            put(QStringLiteral("TipoServicios") + i, SIIAmount(l.PorcIVA));
            put(QStringLiteral("CuotaServicios") + i, SIIAmount(l.CuotaIVA));
        }
    }
    // The rectified sums are gathered for every invoice but reported just for those with
    // Naturaleza 1.
    if (h.Naturaleza->AsInteger() == 1) {
        set.FieldByName(QStringLiteral("TipoRectificativa"))->setAsString(QStringLiteral("S"));
        put(QStringLiteral("BaseRectificada"), baseRect);
        put(QStringLiteral("CuotaRectificada"), quotaRect);
    }
    if (book == 0)
        put(QStringLiteral("CuotaDeducible"), deductible);
}

// Applies the answers of one batch to headers, list and log. `kind` is the state the batch was
// sent with; 2 is a cancellation. A problem with one answer is put into its text or passed to Ask,
// so the answers after it are still handled.
void TkvLDGEnvioSII::processAnswers(TdmFrasSII &set, int kind)
{
    // Taken once per batch, so its log rows share one FechaEnvio.
    m_lastRun = NextSIIRunTimestamp(m_lastRun, QDateTime::currentDateTime());
    dataset::ClientDataSet *data = set.Dataset();
    const auto text = [&set](const char *name) { return set.FieldByName(QLatin1String(name))->AsString(); };
    // Null reads as 0 here.
    const auto number = [&set](const char *name) {
        const dataset::Field *f = set.FieldByName(QLatin1String(name));
        return f->IsNull() ? 0 : f->AsInteger();
    };
    TdcLDGFacturasCabSII &h = *m_headers;
    for (data->First(); !data->Eof(); data->Next()) {
        const QString claveText = text("ClaveOrigen");
        const QVariantList key = keyOf(claveText);
        // Besides checking the key, this puts the header cursor on the invoice, which the updates
        // below and writeLogRow work on. An unknown key is reported and gets no log row.
        if (!gotoHeader(key)) {
            Tell(Ask,
                QStringLiteral("No se ha encontrado la clave: ") + claveText + QStringLiteral(" en ")
                    + QString::fromLatin1(h.metaObject()->className()).section(QStringLiteral("::"), -1));
            continue;
        }
        QString result;
        if (number("RecepcionConfirmada") == 1) {
            QString error;
            const int registro = number("SII_EstadoRegistro");
            const QString csv = text("SII_CSV");
            const dataset::Field *presented = set.FieldByName(QStringLiteral("SII_TimestampPresentacion"));
            h.Edit();
            // A cancellation expects registro 0 and then sets both states to 3. Any other value
            // leaves the fields alone and becomes an error text.
            if (kind == 2) {
                if (registro != 0) {
                    error = QStringLiteral("Estado no previsto después de anulación");
                } else {
                    h.SII_EstadoHacienda->setAsInteger(3);
                    h.SII_Estado->setAsInteger(3);
                    if (!csv.isEmpty())
                        h.SII_CSV->setAsString(csv);
                    if (!presented->IsNull())
                        h.SII_TS_UltModificacion->setValue(
                            set.FieldByName(QStringLiteral("SII_TimestampUltimaModificacion"))->Value());
                }
            } else if (registro == 0 || registro == 1) {
                // Registro 0 gives agency state 1 and own state 3, which is not sent again.
                // Registro 1 gives agency state 2 and own state 1, which remains among the states
                // groupSend sends. Other values leave the header as it was.
                h.SII_EstadoHacienda->setAsInteger(registro == 0 ? 1 : 2);
                h.SII_Estado->setAsInteger(registro == 0 ? 3 : 1);
                if (!csv.isEmpty())
                    h.SII_CSV->setAsString(csv);
                else
                    error = QStringLiteral("No se ha recibido CSV");
                // These come from the exchange record, so the header keeps what was reported and
                // not what its own data would give now.
                h.SII_TipoFactura->setAsString(text("TipoFra"));
                h.SII_ClaveRegimen->setAsString(text("Regimen"));
                h.SII_TipoNoExenta->setAsString(text("TipoNoExenta"));
                h.SII_CausaExencion->setAsString(text("CausaExencion"));
                h.SII_TipoRectificativa->setAsString(text("TipoRectificativa"));
                h.SII_Ejercicio->setAsInteger(number("PeriodoEjercicio"));
                h.SII_Periodo->setAsInteger(number("PeriodoMes"));
                // The same timestamp is the presentation for a first sending and the last
                // modification for a resend, which leaves the original presentation date in place.
                if (kind == 0)
                    h.SII_TS_Presentacion->setValue(presented->Value());
                else
                    h.SII_TS_UltModificacion->setValue(presented->Value());
            }
            try {
                h.Post();
            } catch (const std::exception &e) {
                // Cancelling leaves the header with its former states. The database error is put
                // before any earlier error text and goes into the answer text.
                h.Cancel();
                error = QStringLiteral("Error: ") + SIIErrorText(e) + error;
            }
            const int code = number("SII_CodigoError");
            const QString description = text("SII_DescripcionError");
            try {
                bool failed = false;
                result = SIIAnswerText(code, description, error, csv, failed);
                if (failed) {
                    // SetIncidence has just moved the list to this row, so the edit hits the right
                    // invoice. The two values repeat what the header got for registro 1.
                    if (m_pending->SetIncidence(key, result) && registro == 1) {
                        dataset::DataSet *list = m_pending->DataSet();
                        list->Edit();
                        list->FieldByName(QStringLiteral("SII_EstadoHacienda"))->setAsInteger(2);
                        list->FieldByName(QStringLiteral("SII_Estado"))->setAsInteger(1);
                        list->Post();
                    }
                } else {
                    // An invoice that went through no longer belongs in the pending list.
                    if (m_pending->LocateKey(key))
                        m_pending->DataSet()->Delete();
                }
            } catch (const std::exception &) {
                // The list only shows the outcome; the header and the log hold it.
            }
        } else {
            // Without confirmation the header isn't touched, so the invoice keeps its state and
            // can be selected again.
            result = QStringLiteral("Se ha enviado al sistema SII pero no se ha confirmado la recepción");
            try {
                m_pending->SetIncidence(key, result);
            } catch (const std::exception &) {
            }
        }
        writeLogRow(kind, result);
    }
}

// Logs the outcome for the header the cursor is on, with the run time processAnswers has set. A
// failure is passed to Ask as a note and not thrown: the batch has already been sent, and the
// remaining answers still have to be recorded.
void TkvLDGEnvioSII::writeLogRow(int kind, const QString &text)
{
    TdcLDGFacturasCabSII &h = *m_headers;
    try {
        m_log->OpenAndAppend();
        m_log->Ejercicio->setValue(h.Ejercicio->Value());
        m_log->Libro->setValue(h.Libro->Value());
        m_log->Numero->setValue(h.Numero->Value());
        m_log->FechaEnvio->setValue(m_lastRun);
        m_log->Accion->setAsInteger(kind);
        m_log->Resultado->setAsString(text);
        m_log->Post();
    } catch (const std::exception &e) {
        // Cancel applies just when the append got as far as an open record; OpenAndAppend itself
        // may have failed.
        if (m_log->Active() && dataset::DataSet::isEditState(m_log->State()))
            m_log->Cancel();
        AskNote(Ask, TfwRuleNotes().Refuse(SIIErrorText(e)));
    }
}

} // namespace talvo
