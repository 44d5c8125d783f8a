/*
 * Reconciles one month of one invoice book with what the agency's SII holds, and repeats that over
 * a range of months and books into one table. ReconcileMonth makes a result row per invoice
 * header, downloads the agency's records and looks each invoice up among them; the comparison
 * methods write every difference they find as text in that row. closingPasses then reports what
 * only one side has. The methods share dataset cursors and current indexes, so a row must be
 * located before an incidence is added to it. The engine's Libro is 2 for issued and 1 for
 * received invoices, while the Libro field in the rows is 1 and 0.
 */
#include "tax/kvLDGConciliacionSII.h"

#include <QVariantList>
#include <algorithm>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/SIIRunSupport.h"
#include "tax/TributorDLL.h"
#include "tax/dmLDGSII.h"
#include "taxlib/exchange/dmFrasSII.h"

namespace talvo {

namespace {

// The session's title, or a fixed name when it is empty, so that column captions and incidences
// have a program name to show.
QString applicationName()
{
    const QString name = Session().Values().ApplicationTitle;
    return name.isEmpty() ? QStringLiteral("TALVO sql") : name;
}

QString money(const Currency &c)
{
    return c.toString(2);
}

dataset::Field *field(const dataset::DataSet *set, const char *name)
{
    return set->FieldByName(QLatin1String(name));
}

// Headers and lines both build their key here, which is what lets a header find its own lines in
// m_invoiceLines. Year 2024, book 1, number 15 gives "2024|1|15".
QString invoiceKeyText(const dataset::DataSet *set)
{
    return QString::number(field(set, "Ejercicio")->AsInteger()) + u'|'
        + QString::number(field(set, "Libro")->AsInteger()) + u'|' + QString::number(field(set, "Numero")->AsInteger());
}

// An empty agency amount counts as 0.
Currency agencyAmount(TdmSII &set, const QString &name)
{
    return SIIAmount(set.FieldByName(name));
}

} // namespace

void TdcFacturasConciliacionSII::CreateFields()
{
    AddSmallintField(QStringLiteral("Ejercicio"))->setDisplayLabel(QStringLiteral("Ejercicio"));
    AddSmallintField(QStringLiteral("Libro"))->setDisplayLabel(QStringLiteral("Libro"));
    AddIntegerField(QStringLiteral("Numero"))->setDisplayLabel(QStringLiteral("Número"));
    AddDateTimeField(QStringLiteral("Fecha"))->setDisplayLabel(QStringLiteral("Fecha Registro Fiscal"));
    // `size` is the stored length and `width` the displayed one; the field name doubles as the
    // caption.
    const struct {
        const char *name;
        int size, width;
    } texts[] = {{"Documento", 35, 10}, {"NIF", 20, 9}, {"Nombre", 120, 30}};
    for (const auto &t : texts) {
        dataset::Field *f = AddStringField(QLatin1String(t.name), t.size);
        f->setDisplayWidth(t.width);
        f->setDisplayLabel(QLatin1String(t.name));
    }
    AddSmallintField(QStringLiteral("SII_Estado"))->setDisplayLabel(QStringLiteral("Estado ") + applicationName());
    AddSmallintField(QStringLiteral("SII_EstadoHacienda"))->setDisplayLabel(QStringLiteral("Estado Hacienda"));
    AddSmallintField(QStringLiteral("Conciliada"))->setDisplayLabel(QStringLiteral("Conciliada"));
    // AddIncidence and closingPasses cut their text to this same 500; change the three together.
    dataset::Field *incidence = AddStringField(QStringLiteral("Incidencia"), 500);
    incidence->setDisplayWidth(50);
    incidence->setDisplayLabel(QStringLiteral("Incidencia"));
    AddSmallintField(QStringLiteral("EstadoCuadre"))
        ->setDisplayLabel(QStringLiteral("Estado Cuadre SII con Contraparte"));
    // Comes last because it works on the dataset whose columns were created above.
    ShowSIIColumnTexts(*DataSet());
}

// Both exchange datasets are created up front, since Libro can change between runs of the same
// engine. Controls on the results are disabled here and enabled again only in the destructor, so
// the many cursor moves of a run are not followed by bound views.
TkvLDGConciliacionSII::TkvLDGConciliacionSII(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TkvLDGBaseComunicacionSII(owner, connection, context)
{
    m_results = TfwMemoryDataComponent::Create<TdcFacturasConciliacionSII>(this);
    m_results->DataSet()->DisableControls();
    m_headers = TfwDataComponent::Create<TdcLDGFacturasCabSII>(this, QString(), Connection(), Context());
    m_lines = TfwDataComponent::Create<TdcLDGFacturasIVASII>(this, QString(), Connection(), Context());
    m_lineCopy = new TfwMemoryDataSet(this);
    m_issued = TfwClientDataSet::Create<TdmFrasEmitidasSII>(this);
    m_received = TfwClientDataSet::Create<TdmFrasRecibidaSII>(this);
}

TkvLDGConciliacionSII::~TkvLDGConciliacionSII()
{
    m_results->DataSet()->EnableControls();
}

// Reads Libro at each call, and any value but 2 means received. Libro must therefore stay the same
// from the download to the end of the month's run.
TdmFrasSII &TkvLDGConciliacionSII::exchange() const
{
    return Libro == 2 ? static_cast<TdmFrasSII &>(*m_issued) : static_cast<TdmFrasSII &>(*m_received);
}

// Writes to whatever result row is current, so callers locate or append the row first. Texts are
// joined with "; " and what exceeds 500 characters is cut off at the end. Incidencia is not part
// of the PK index, so posting does not move the row within it.
void TkvLDGConciliacionSII::AddIncidence(const QString &text)
{
    dataset::DataSet *row = m_results->DataSet();
    const QString old = field(row, "Incidencia")->AsString();
    row->Edit();
    field(row, "Incidencia")->setAsString((old.isEmpty() ? text : old + QStringLiteral("; ") + text).left(500));
    row->Post();
}

void TkvLDGConciliacionSII::AddIncidence(const QString &text, const QString &local, const QString &agency)
{
    AddIncidence(text + QStringLiteral(" [Valor TALVO: ") + local + QStringLiteral("] [Valor SII: ") + agency
        + QStringLiteral("]"));
}

// Case is ignored: "ab-12" and "AB-12" count as equal. Any other difference, including one side
// being empty, becomes an incidence showing both values.
void TkvLDGConciliacionSII::compareText(const QString &label, const QString &local, const QString &agency)
{
    if (local.compare(agency, Qt::CaseInsensitive) != 0)
        AddIncidence(label + QStringLiteral(" no coincide"), local, agency);
}

// Searches by the current index, so PK must be the active one and `key` must hold year, book and
// number in that order. A hit also makes the row current, which AddIncidence depends on.
bool TkvLDGConciliacionSII::locateResult(const QVariantList &key)
{
    return m_results->DataSet()->FindKey(key);
}

// Fills the exchange dataset of the current book with the agency's records for the month, passing
// through a temporary exchange file. It leaves the indexes ready that ReconcileMonth searches by.
void TkvLDGConciliacionSII::DownloadBook(int year, int month)
{
    TdmFrasSII &set = exchange();
    dataset::ClientDataSet *data = set.Dataset();
    data->Close();
    // An earlier run may have left these indexes, and they are added anew after the load. The
    // inner loop ends right after a deletion because the list it walks has just changed.
    for (const QString &index :
        {QStringLiteral("RecibidasPorNIF"), QStringLiteral("RecibidasPorOtroID"), QStringLiteral("Emitidas")}) {
        for (const dataset::IndexDef &d : data->Indexes()) {
            if (d.name == index) {
                data->DeleteIndex(index);
                break;
            }
        }
    }
    progress().SetTask(QStringLiteral("Descargando Libro Facturas del Sistema SII"));
    TSIIExchangeFile file;
    // The library writes the agency's records into the file.
    data->CreateDataSet();
    // Saved while still empty, so that the file carries the dataset's structure before the library
    // is called.
    file.Save(*data);
    try {
        if (Libro == 2)
            CallLRFacturasEmitidasConsulta(TitularNIF, TitularNombre, CertificateFile, m_certificatePassword,
                file.FileName(), year, month, IsTestMode());
        else
            CallLRFacturasRecibidasConsulta(TitularNIF, TitularNombre, CertificateFile, m_certificatePassword,
                file.FileName(), year, month, IsTestMode());
    } catch (const std::exception &e) {
        // The library's message could contain the certificate password, so it is removed before
        // the text travels on. ReconcileMonth does not catch this error: a failed download ends
        // the run rather than making each invoice look absent at the agency.
        throw MessageError(WithoutSecret(SIIErrorText(e), m_certificatePassword));
    }
    file.Load(*data);
    // FindKey has to pass its values in the field order of these indexes. Ignoring case lets a
    // document number typed in lower case still find its record.
    constexpr dataset::IndexOptions options = dataset::IndexDescending | dataset::IndexCaseInsensitive;
    if (Libro == 2) {
        data->AddIndex(QStringLiteral("Emitidas"), QStringLiteral("NumFra;FechaExpedicion"), options);
    } else {
        data->AddIndex(
            QStringLiteral("RecibidasPorNIF"), QStringLiteral("ContraParteNIF;NumFra;FechaExpedicion"), options);
        data->AddIndex(
            QStringLiteral("RecibidasPorOtroID"), QStringLiteral("ContraParteOtroID;NumFra;FechaExpedicion"), options);
    }
}

// The order matters: result rows and the PK index must exist before the first incidence, the
// download must precede the lookups, and the closing passes need every invoice to have been tried.
// An error in one invoice is noted in its row and the loop goes on.
void TkvLDGConciliacionSII::ReconcileMonth()
{
    LoadTitular();
    TSIIPasswordScope password([this] { ForgetPassword(); });
    const QDate from(Ejercicio, Mes, 1);
    // Last day of the month, whatever its length: for February 2024 it goes to 1 March and back
    // one day, to the 29th.
    const QDate to = from.addMonths(1).addDays(-1);
    progress().SetTask(QStringLiteral("Buscando Facturas ") + applicationName() + u' '
        + (Libro == 2 ? QStringLiteral("Emitidas") : QStringLiteral("Recibidas")));
    m_headers->SelectPeriod(Libro, from, to);
    m_lines->SelectPeriod(Libro, from, to);
    m_lineCopy->Close();
    m_lineCopy->LoadFromDataSet(m_lines->DataSet(), true);
    // The copy may already hold an index called PK, from the source or an earlier run; it is
    // dropped so that the one added below has exactly these fields.
    for (const dataset::IndexDef &d : m_lineCopy->Indexes()) {
        if (d.name == QLatin1String("PK")) {
            m_lineCopy->DeleteIndex(d.name);
            break;
        }
    }
    m_lineCopy->AddIndex(QStringLiteral("PK"), QStringLiteral("Ejercicio;Libro;Numero;Lin"));
    m_lineCopy->setIndexName(QStringLiteral("PK"));
    m_lines->Close();
    // Remembers the record numbers of each invoice's lines, so comparing an invoice needs no
    // search or filter. These are positions under the PK index: changing the index or the rows of
    // m_lineCopy afterwards would make them point to other lines.
    m_invoiceLines.clear();
    for (m_lineCopy->First(); !m_lineCopy->Eof(); m_lineCopy->Next())
        m_invoiceLines[invoiceKeyText(m_lineCopy)].append(m_lineCopy->RecNo());

    TfwMemoryDataSet *results = m_results->DataSet();
    results->Close();
    // Without an index the rows keep the order of the headers, which closingPasses goes back to at
    // the end. The PK index is switched on only after the filling.
    results->setIndexName(QString());
    results->Open();
    dataset::DataSet *headers = m_headers->DataSet();
    for (headers->First(); !headers->Eof(); headers->Next()) {
        results->Append();
        for (const char *name : {"Ejercicio", "Libro", "Numero", "Fecha", "Documento", "NIF", "Nombre", "SII_Estado"})
            field(results, name)->setValue(field(headers, name)->Value());
        field(results, "Conciliada")->setAsInteger(0);
        results->Post();
    }
    // The index may survive from a previous month run by the same engine, so it is added only when
    // absent.
    bool indexed = false;
    for (const dataset::IndexDef &d : results->Indexes())
        indexed = indexed || d.name == QLatin1String("PK");
    if (!indexed)
        results->AddIndex(QStringLiteral("PK"), QStringLiteral("Ejercicio;Libro;Numero"));
    results->setIndexName(QStringLiteral("PK"));

    DownloadBook(Ejercicio, Mes);
    TdmFrasSII &set = exchange();
    dataset::ClientDataSet *data = set.Dataset();
    TdcLDGFacturasCabSII &h = *m_headers;
    progress().Begin2(headers->RecordCount());
    progress().SetTask(QStringLiteral("Conciliando"));
    for (headers->First(); !headers->Eof(); headers->Next()) {
        const QVariantList key = h.GetPKValues().toList();
        try {
            // State 3 is the only one not reported as pending. The invoice is still looked up
            // below, since the agency may hold it whatever the local state says.
            if (h.SII_Estado->AsInteger() != 3 && locateResult(key))
                AddIncidence(QStringLiteral("Pendiente de Enviar al SII"));
            // Only the date takes part in the search; a time of day in FechaEmision would keep the
            // key from matching.
            const QVariant issuedOn = h.FechaEmision->AsDateTime().date();
            QVariantList wanted;
            if (Libro == 2) {
                data->setIndexName(QStringLiteral("Emitidas"));
                wanted = {h.Documento->AsString(), issuedOn};
            } else {
                // Domestic suppliers are found by NIF and the others by their other
                // identification. Both indexes have the same shape, so the key below serves for
                // either.
                data->setIndexName(
                    h.IsDomestic() ? QStringLiteral("RecibidasPorNIF") : QStringLiteral("RecibidasPorOtroID"));
                wanted = {h.NIF->AsString(), h.Documento->AsString(), issuedOn};
            }
            // A miss writes nothing here. SII_EstadoHacienda stays null in the result row, and
            // closingPasses recognises the absent invoice by that.
            if (data->FindKey(wanted))
                compare(set);
        } catch (const std::exception &e) {
            if (locateResult(key))
                AddIncidence(QStringLiteral("Error Conciliando: ") + SIIErrorText(e));
        }
        progress().Step2();
    }
    closingPasses(set);
}

// Expects the agency's record to be current in `set` and the invoice in m_headers. Differences do
// not stop it: all are collected in the row, and the row counts as reconciled only if none was
// found, here or earlier.
void TkvLDGConciliacionSII::compare(TdmFrasSII &set)
{
    TdcLDGFacturasCabSII &h = *m_headers;
    dataset::ClientDataSet *data = set.Dataset();
    const auto text = [&set](const char *name) { return set.FieldByName(QLatin1String(name))->AsString(); };
    data->Edit();
    // Marks the agency's record as having an invoice in the program. It is written before anything
    // is compared, so a comparison that fails later does not make closingPasses list the record as
    // unknown.
    set.FieldByName(QStringLiteral("ClaveOrigen"))->setAsString(VariantToText(h.GetPKValues(), QStringLiteral("|")));
    data->Post();
    const QVariantList key = h.GetPKValues().toList();
    const bool row = locateResult(key);
    if (row && !text("SII_DescripcionError").isEmpty())
        AddIncidence(
            QStringLiteral("Error: ") + text("SII_CodigoError") + QStringLiteral(": ") + text("SII_DescripcionError"));
    if (!row)
        return;
    dataset::DataSet *results = m_results->DataSet();
    int agencyState = 0;
    // If the agency's state cannot be read, agencyState stays 0 and the comparison continues with
    // that. If only the second reading fails, agencyState keeps its value but the half-edited row
    // is cancelled.
    try {
        agencyState = int(set.GetEstadoHacienda());
        results->Edit();
        field(results, "SII_EstadoHacienda")->setAsInteger(agencyState);
        const int cuadre = int(set.GetEstadoCuadre());
        // Values outside 1 to 5 are stored as 0.
        field(results, "EstadoCuadre")->setAsInteger(cuadre >= 1 && cuadre <= 5 ? cuadre : 0);
        results->Post();
        const QString agencyText = EstadoHaciendaText(TSII_EstadoHacienda(agencyState));
        // The expected pair is local state 3 with agency state 1 or 3; anything else is an
        // incidence.
        if (!(h.SII_Estado->AsInteger() == 3 && (agencyState == 1 || agencyState == 3)))
            AddIncidence(QStringLiteral("Estado Incorrecto"), SIIStateText(h.SII_Estado->AsInteger()), agencyText);
        // A local state never filled in counts as 0, so it differs from any non-zero state of the
        // agency.
        const int localAgency = h.SII_EstadoHacienda->IsNull() ? 0 : h.SII_EstadoHacienda->AsInteger();
        if (localAgency != agencyState)
            AddIncidence(QStringLiteral("Estado Hacienda no coincide"),
                EstadoHaciendaText(TSII_EstadoHacienda(localAgency)), agencyText);
    } catch (const std::exception &e) {
        if (dataset::DataSet::isEditState(results->State()))
            results->Cancel();
        AddIncidence(SIIErrorText(e));
    }
    const bool cancelled = h.SII_Anulado->AsInteger() == 1;
    // Agency state 3 has to go together with the local cancelled mark. With state 1 and the mark
    // set, this incidence is added and the contents are compared as well; only when both sides say
    // cancelled are the contents skipped.
    if ((agencyState == 3) != cancelled)
        AddIncidence(
            QStringLiteral("No coincide Estados"), h.SII_Anulado->DisplayText(), text("SII_EstadoRegistroSII"));
    if (!(agencyState == 3 && cancelled)) {
        // An issued invoice without counterpart has no identity to compare.
        if (!h.IsIssuedWithoutTaxId())
            compareText(h.NIF->DisplayLabel(), h.NIF->AsString().trimmed(),
                set.EsNacional() ? text("ContraParteNIF") : text("ContraParteOtroID"));
        // The agency may give no name, and then there is nothing to compare. Only the local name
        // is normalised, to bring it to the form the agency's is compared in.
        if (!text("ContraParteNombre").isEmpty())
            compareText(
                h.Nombre->DisplayLabel(), NormalizeAccentedCapitals(h.Nombre->AsString()), text("ContraParteNombre"));
        const struct {
            dataset::Field *local;
            const char *agency;
        } pairs[] = {{h.SII_TipoFactura, "TipoFra"}, {h.SII_ClaveRegimen, "Regimen"},
            {h.SII_TipoNoExenta, "TipoNoExenta"}, {h.SII_CausaExencion, "CausaExencion"},
            {h.SII_TipoRectificativa, "TipoRectificativa"}, {h.HastaDocumento, "NumFraResumenFin"}};
        for (const auto &p : pairs)
            compareText(p.local->DisplayLabel(), p.local->AsString(), text(p.agency));
        // The CSV is left out of the comparison in test mode.
        if (!IsTestMode())
            compareText(h.SII_CSV->DisplayLabel(), h.SII_CSV->AsString(), text("SII_CSV"));
        // The total is rebuilt from the lines as base plus both quotas: a base of 100.00 with
        // 21.00 and 5.20 gives 126.20. The member is reset first because it still holds the
        // previous invoice's total. An agency total that is null is not compared.
        m_localTotal = Currency();
        for (int row : m_invoiceLines.value(invoiceKeyText(h.DataSet()))) {
            m_lineCopy->setRecNo(row);
            m_localTotal = m_localTotal + SIIAmount(field(m_lineCopy, "Base"))
                + SIIAmount(field(m_lineCopy, "CuotaIVA")) + SIIAmount(field(m_lineCopy, "CuotaRE"));
        }
        const dataset::Field *total = set.FieldByName(QStringLiteral("ImporteTotal"));
        if (!total->IsNull() && total->AsCurrency() != m_localTotal)
            AddIncidence(QStringLiteral("El Importe Total de la Factura no es igual"), money(m_localTotal),
                money(total->AsCurrency()));
        // Issued invoices come as book 1 in the header field; those of type 8 get no comparison by
        // groups.
        if (!(h.Libro->AsInteger() == 1 && h.Tipo->AsInteger() == 8))
            compareGroups(set);
    }
    // The results cursor has not left the row since locateResult, so this reads all its
    // incidences, including the pending notice ReconcileMonth may have added before.
    if (field(results, "Incidencia")->AsString().isEmpty()) {
        results->Edit();
        field(results, "Conciliada")->setAsInteger(1);
        results->Post();
    }
}

// Compares twice: first the sums over all lines, then each line against one of the agency's four
// numbered groups. The second step finds what sums hide, such as two bases exchanged between
// rates.
void TkvLDGConciliacionSII::compareGroups(TdmFrasSII &set)
{
    TdcLDGFacturasCabSII &h = *m_headers;
    const bool issued = h.Libro->AsInteger() == 1;
    const QList<int> rows = m_invoiceLines.value(invoiceKeyText(h.DataSet()));
    const auto amount = [this](const char *name) { return SIIAmount(field(m_lineCopy, name)); };
    Currency bases, quotas, deductible, rectBase, rectQuota;
    for (int row : rows) {
        m_lineCopy->setRecNo(row);
        bases = bases + amount("Base");
        quotas = quotas + amount("CuotaIVA") + amount("CuotaRE");
        deductible = deductible + amount("CuotaDeducible");
        rectBase = rectBase + amount("BaseRectificada");
        rectQuota = rectQuota + amount("CuotaRectificada");
    }
    Currency agencyBases, agencyQuotas;
    for (int n = 1; n <= 4; ++n) {
        const QString i = QString::number(n);
        // Goods and services are separate groups at the agency but plain lines here, so both are
        // added before the sums are compared.
        agencyBases = agencyBases + agencyAmount(set, QStringLiteral("Base") + i)
            + agencyAmount(set, QStringLiteral("BaseServicios") + i);
        agencyQuotas = agencyQuotas + agencyAmount(set, QStringLiteral("Cuota") + i)
            + agencyAmount(set, QStringLiteral("CuotaRE") + i)
            + agencyAmount(set, QStringLiteral("CuotaServicios") + i);
    }
    const auto differs = [this](const char *text, const Currency &local, const Currency &agency) {
        if (local != agency)
            AddIncidence(QLatin1String(text), money(local), money(agency));
    };
    differs("La suma de las Bases no coincide", bases, agencyBases);
    differs("La suma de las Cuotas no coincide", quotas, agencyQuotas);
    differs("La Cuota Deducible no coincide", deductible, agencyAmount(set, QStringLiteral("CuotaDeducible")));
    differs("La Base Rectificada no coincide", rectBase, agencyAmount(set, QStringLiteral("BaseRectificada")));
    differs("La Cuota Rectificada no coincide", rectQuota, agencyAmount(set, QStringLiteral("CuotaRectificada")));

    // Pairs lines with groups one to one. `taken` stops a group from serving twice: with two equal
    // lines of 100.00 at 21 % and a single such group, the second line is reported. Index 0 is
    // unused, as groups count from 1.
    const auto matchGroups = [&](bool services) {
        bool taken[5] = {};
        const QStringList names = services
            ? QStringList {QStringLiteral("BaseServicios"), QStringLiteral("TipoServicios"),
                QStringLiteral("CuotaServicios")}
            : QStringList {QStringLiteral("Base"), QStringLiteral("Tipo"), QStringLiteral("Cuota"),
                QStringLiteral("TipoRE"), QStringLiteral("CuotaRE")};
        // Parallel to `names`, position by position. The services list has three entries, so the
        // last two columns are not compared for it.
        const char *local[] = {"Base", "PorcIVA", "CuotaIVA", "PorcRE", "CuotaRE"};
        for (int row : rows) {
            m_lineCopy->setRecNo(row);
            const int kind = field(m_lineCopy, "TipoBase")->AsInteger();
            // In the issued book TipoBase 0 goes with the goods groups and 1 with the services
            // ones. Received invoices have no services pass, so all their lines are matched in the
            // first.
            if (issued && kind != (services ? 1 : 0))
                continue;
            bool matched = false;
            for (int n = 1; n <= 4 && !matched; ++n) {
                if (taken[n])
                    continue;
                bool same = true;
                for (int f = 0; f < names.size() && same; ++f)
                    same = amount(local[f]) == agencyAmount(set, names[f] + QString::number(n));
                if (same)
                    taken[n] = matched = true;
            }
            if (!matched)
                AddIncidence(QStringLiteral("No coincide Base con % IVA"));
        }
        // The opposite direction: a group with contents at the agency that no line claimed.
        for (int n = 1; n <= 4; ++n) {
            if (!taken[n] && !(services ? set.BaseServiciosIsEmpty(n) : set.BaseEntregaIsEmpty(n)))
                AddIncidence(QStringLiteral("No coincide Base con % IVA"));
        }
    };
    matchGroups(false);
    if (issued)
        matchGroups(true);
}

// Must run after all invoices were compared, since it relies on the traces left by compare:
// SII_EstadoHacienda in the result rows and ClaveOrigen in the agency's records.
void TkvLDGConciliacionSII::closingPasses(TdmFrasSII &set)
{
    TfwMemoryDataSet *results = m_results->DataSet();
    progress().SetTask(QStringLiteral("Revisando que todas las Registradas estan en Hacienda"));
    for (results->First(); !results->Eof(); results->Next()) {
        // Rows in state 0 are passed over; they already carry the pending notice.
        if (field(results, "SII_EstadoHacienda")->IsNull() && field(results, "SII_Estado")->AsInteger() != 0)
            AddIncidence(QStringLiteral("No existe en Sistema SII"));
    }
    dataset::ClientDataSet *data = set.Dataset();
    const auto text = [&set](const char *name) { return set.FieldByName(QLatin1String(name))->AsString(); };
    progress().SetTask(QStringLiteral("Revisando si faltan Facturas de Hacienda"));
    // Goes through the downloaded records without any of the search indexes.
    data->setIndexName(QString());
    for (data->First(); !data->Eof(); data->Next()) {
        if (!text("ClaveOrigen").isEmpty())
            continue;
        // A row for a record only the agency has. Ejercicio and Numero stay unset because no
        // invoice of the program gives them, and the book is translated from the engine's 2 or 1
        // to the field's 1 or 0.
        results->Append();
        field(results, "Libro")->setAsInteger(Libro == 2 ? 1 : 0);
        field(results, "Fecha")->setValue(set.FieldByName(QStringLiteral("FechaExpedicion"))->Value());
        field(results, "Documento")->setAsString(text("NumFra"));
        field(results, "NIF")
            ->setAsString(text("ContraParteNIF").isEmpty() ? text("ContraParteOtroID") : text("ContraParteNIF"));
        field(results, "Nombre")->setAsString(text("ContraParteNombre"));
        QString incidence = QStringLiteral("No existe en ") + applicationName();
        if (!text("SII_DescripcionError").isEmpty())
            incidence += QStringLiteral("; Error: ") + text("SII_CodigoError") + QStringLiteral(": ")
                + text("SII_DescripcionError");
        field(results, "Incidencia")->setAsString(incidence.left(500));
        field(results, "Conciliada")->setAsInteger(0);
        try {
            field(results, "SII_EstadoHacienda")->setAsInteger(int(set.GetEstadoHacienda()));
        } catch (const std::exception &) {
            // Shown by the state's own text in the row's incidences elsewhere.
        }
        const int cuadre = int(set.GetEstadoCuadre());
        field(results, "EstadoCuadre")->setAsInteger(cuadre >= 1 && cuadre <= 5 ? cuadre : 0);
        results->Post();
    }
    // Shown in the order of the month's headers, agency-only rows last.
    results->setIndexName(QString());
    results->First();
}

// Empties `target` and gathers in it the result rows of each month and book. `bookPosition` 1
// means received only, 2 issued only, and any other value both. Returns how many rows are not
// reconciled, with `target` placed on the first of them.
int ReconcileMonths(
    TkvLDGConciliacionSII &engine, int year, int first, int last, int bookPosition, TfwMemoryDataSet &target)
{
    if (!target.Active())
        target.Open();
    target.EmptyTable();
    QList<int> books;
    if (bookPosition != 2)
        books << 1;
    if (bookPosition != 1)
        books << 2;
    ISIIProgress &progress = engine.Progress ? *engine.Progress : NoSIIProgress();
    // One step per month and book: months 1 to 3 with both books make 6. A reversed range counts
    // as 0.
    TSIIProgressRun run(progress, std::max(0, last - first + 1) * int(books.size()), QString());
    for (int month = first; month <= last; ++month) {
        const QString mes = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
        progress.SetPhase(QStringLiteral("Conciliando Facturas  Mes: ") + mes);
        for (int book : books) {
            progress.SetPhase(QStringLiteral("Conciliando Libro ") + SIIBookText(book == 2 ? 1 : 0)
                + QStringLiteral("s - Mes: ") + mes);
            engine.Ejercicio = year;
            engine.Mes = month;
            engine.Libro = book;
            engine.ReconcileMonth();
            // Each ReconcileMonth refills the engine's results, so they are copied out before the
            // next book starts.
            dataset::DataSet *rows = engine.Results()->DataSet();
            for (rows->First(); !rows->Eof(); rows->Next()) {
                target.Append();
                for (dataset::Field *f : rows->Fields()) {
                    // Fields are matched by name, and those `target` lacks are skipped.
                    if (dataset::Field *to = target.FindField(f->FieldName()))
                        to->setValue(f->Value());
                }
                target.Post();
            }
            progress.Step();
        }
    }
    return PositionOnFirstUnreconciled(target);
}

// Record numbers start at 1, so 0 means that no pending row was found and the cursor stays on the
// first row.
int PositionOnFirstUnreconciled(TfwMemoryDataSet &target)
{
    int pending = 0;
    int firstPending = 0;
    for (target.First(); !target.Eof(); target.Next()) {
        // The counter advances only for rows not reconciled, so it equals 1 just at the first of
        // them.
        if (field(&target, "Conciliada")->AsInteger() != 1 && ++pending == 1)
            firstPending = target.RecNo();
    }
    target.First();
    if (firstPending > 0)
        target.setRecNo(firstPending);
    return pending;
}

// An empty text gives 1 to 12, "3" gives 3 to 3, "3..5" gives 3 to 5, "..5" gives 1 to 5 and "3.."
// gives 3 to 12. Both outputs are assigned before the check, so they may have changed even when it
// raises.
void ParseMonthRange(const QString &text, int &first, int &last)
{
    first = 1;
    last = 12;
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        const qsizetype dots = trimmed.indexOf(QLatin1String(".."));
        if (dots < 0) {
            // A single dot, as in "3.5", is taken for a mistyped range and gets its own message.
            if (trimmed.contains(u'.'))
                RaiseStop(QStringLiteral("Rango Incorrecto. Falta un punto entre los meses"));
            bool ok = false;
            const int month = trimmed.toInt(&ok);
            first = last = ok ? month : 1;
        } else if (trimmed.size() <= 252) {
            const QString left = trimmed.left(dots).trimmed();
            const QString right = trimmed.mid(dots + 2).trimmed();
            if (!left.isEmpty())
                first = left.toInt(); // not a number: 0
            if (!right.isEmpty())
                last = right.toInt();
        }
    }
    // Refuses months above 12, a reversed range such as "5..3", and 0, which is also what a range
    // end that is not a number turns into.
    if (first > 12 || last > 12 || last < first || first == 0 || last == 0)
        RaiseStop(QStringLiteral("El Rango de Meses Incorrecto"));
}

} // namespace talvo
