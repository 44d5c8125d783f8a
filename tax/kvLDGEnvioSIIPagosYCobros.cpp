#include "tax/kvLDGEnvioSIIPagosYCobros.h"

#include <QVariantList>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DatabaseError.h"
#include "tax/SIIRunSupport.h"
#include "tax/TributorDLL.h"
#include "tax/dmLDGSII.h"
#include "taxlib/exchange/dmCobrosSII.h"

namespace talvo {

namespace {

const QString kLineKeyFields = QStringLiteral("Ejercicio;Libro;Numero;Lin");

QString lineKeyText(const QVariantList &values)
{
    QStringList parts;
    for (const QVariant &v : values)
        parts << QString::number(v.toInt());
    return parts.join(u'|');
}

QVariantList lineKey(const dataset::DataSet &set)
{
    QVariantList key;
    for (const char *name : {"Ejercicio", "Libro", "Numero", "Lin"})
        key << set.FieldByName(QLatin1String(name))->Value();
    return key;
}

// Medio of a cash-basis line as SII's TipoMedio; no means is a bank account.
QString meansCode(const dataset::Field *means)
{
    if (means->IsNull())
        return QStringLiteral("05");
    switch (means->AsInteger()) {
    case 0:
        return QStringLiteral("05");
    case 1:
        return QStringLiteral("02");
    case 2:
        return QStringLiteral("04");
    case 3:
        return QStringLiteral("03");
    default:
        return QString();
    }
}

} // namespace

// ---------------------------------------------------------------------------

TdcPagosCobrosPendientesEnvioSII::TdcPagosCobrosPendientesEnvioSII(QObject *owner, const QString &name)
    : TfwMemoryDataComponent(owner, name)
{
}

void TdcPagosCobrosPendientesEnvioSII::SetConnection(TfwConnection *connection)
{
    if (m_lines)
        return;
    m_lines = TfwDataComponent::Create<TdcLDGFacturasIVACajaSIIConsulta>(this, QString(), connection, m_context);
    TakeSIIColumnLooks(*DataSet(), *m_lines->DataSet(),
        {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero"), QStringLiteral("Fecha"),
            QStringLiteral("Documento"), QStringLiteral("Lin"), QStringLiteral("FechaEmision"),
            QStringLiteral("Nombre"), QStringLiteral("Importe")});
}

void TdcPagosCobrosPendientesEnvioSII::CreateFields()
{
    AddSmallintField(QStringLiteral("Ejercicio"))->setDisplayLabel(QStringLiteral("Ejercicio"));
    AddSmallintField(QStringLiteral("Libro"))->setDisplayLabel(QStringLiteral("Libro"));
    AddIntegerField(QStringLiteral("Numero"))->setDisplayLabel(QStringLiteral("Número"));
    AddDateTimeField(QStringLiteral("Fecha"))->setDisplayLabel(QStringLiteral("Fecha"));
    dataset::Field *document = AddStringField(QStringLiteral("Documento"), 35);
    document->setDisplayWidth(10);
    document->setDisplayLabel(QStringLiteral("Documento"));
    AddIntegerField(QStringLiteral("Lin"))->setDisplayLabel(QStringLiteral("Lín."));
    AddDateTimeField(QStringLiteral("FechaEmision"))->setDisplayLabel(QStringLiteral("Fecha Emisión"));
    dataset::Field *name = AddStringField(QStringLiteral("Nombre"), 120);
    name->setDisplayWidth(30);
    name->setDisplayLabel(QStringLiteral("Nombre"));
    AddBCDField(QStringLiteral("Importe"))->setDisplayLabel(QStringLiteral("Importe"));
    dataset::Field *incidence = AddStringField(QStringLiteral("Incidencia"), 500);
    incidence->setDisplayWidth(50);
    incidence->setDisplayLabel(QStringLiteral("Incidencia"));
    ShowSIIColumnTexts(*DataSet());
}

void TdcPagosCobrosPendientesEnvioSII::Load(int book, const QDate &from, const QDate &to)
{
    SetConnection(SessionConnection);
    dataset::DataSet *set = DataSet();
    TSIIControlsGuard controls(set);
    set->Close();
    set->Open();
    m_rows.clear();
    m_lines->SelectPending(book, from, to);
    dataset::DataSet *lines = m_lines->DataSet();
    for (lines->First(); !lines->Eof(); lines->Next()) {
        set->Append();
        for (const char *field :
            {"Ejercicio", "Libro", "Numero", "Fecha", "Documento", "Lin", "FechaEmision", "Nombre"}) {
            const QString n = QLatin1String(field);
            set->FieldByName(n)->setValue(lines->FieldByName(n)->Value());
        }
        set->FieldByName(QStringLiteral("Importe"))
            ->setAsCurrency(SIIAmount(lines->FieldByName(QStringLiteral("Importe"))));
        set->Post();
        m_rows.insert(lineKeyText(lineKey(*set)), set->GetBookmark());
    }
    m_lines->Close();
}

bool TdcPagosCobrosPendientesEnvioSII::LocateKey(const QVariant &key)
{
    dataset::DataSet *set = DataSet();
    if (!set->Active())
        return false;
    const QString text = lineKeyText(key.toList());
    const auto found = m_rows.constFind(text);
    if (found == m_rows.constEnd())
        return set->Locate(kLineKeyFields, key);
    try {
        set->GotoBookmark(*found);
        return true;
    } catch (const dataset::DatabaseError &) {
        m_rows.remove(text);
        return false;
    }
}

bool TdcPagosCobrosPendientesEnvioSII::SetIncidence(const QVariant &key, const QString &text)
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

namespace cashbasis {

TkvLDGEnvioSII::TkvLDGEnvioSII(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TkvLDGBaseComunicacionSII(owner, connection, context)
{
    m_pending = TfwMemoryDataComponent::Create<TdcPagosCobrosPendientesEnvioSII>(this);
    m_pending->SetContext(context);
    m_pending->SetConnection(Connection());
    m_lines = TfwDataComponent::Create<TdcLDGFacturasIVACajaSII>(this, QString(), Connection(), Context());
    m_header = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QString(), Connection(), Context());
    m_log = TfwDataComponent::Create<TdcLDGFacturasSIILog>(this, QString(), Connection(), Context());
    m_exchange = TfwClientDataSet::Create<TdmPagosCobrosSII>(this);
    m_exchange->Dataset()->DisableControls();
}

TkvLDGEnvioSII::~TkvLDGEnvioSII()
{
    m_exchange->Dataset()->Close();
}

void TkvLDGEnvioSII::SearchPending()
{
    m_pending->Load(FilterBook, FilterFrom, FilterTo);
}

void TkvLDGEnvioSII::indexLines()
{
    m_lineRows.clear();
    dataset::DataSet *lines = m_lines->DataSet();
    for (lines->First(); !lines->Eof(); lines->Next())
        m_lineRows.insert(lineKeyText(lineKey(*lines)), lines->RecNo());
}

void TkvLDGEnvioSII::SendAll()
{
    dataset::DataSet *list = m_pending->DataSet();
    TSIIProgressRun run(
        progress(), list->Active() ? list->RecordCount() : 0, QStringLiteral("Envinado Datos al sistema SII"));
    LoadTitular();
    TSIIPasswordScope password([this] { ForgetPassword(); });
    SelectCountries();
    TSIIControlsGuard controls(list);
    if (list->Active()) {
        for (list->First(); !list->Eof(); list->Next()) {
            if (list->FieldByName(QStringLiteral("Incidencia"))->IsNull())
                continue;
            list->Edit();
            list->FieldByName(QStringLiteral("Incidencia"))->Clear();
            list->Post();
        }
    }
    m_lines->SelectPending(FilterBook, FilterFrom, FilterTo);
    indexLines();
    groupSend(0);
    groupSend(1);
    if (list->Active())
        list->First();
}

void TkvLDGEnvioSII::groupSend(int book)
{
    dataset::ClientDataSet *data = m_exchange->Dataset();
    dataset::DataSet *lines = m_lines->DataSet();
    lines->First();
    while (!lines->Eof()) {
        data->Close();
        data->CreateDataSet();
        data->EmptyTable();
        progress().SetPhase(SIIBookText(book) + QStringLiteral("s - ") + SIIStateText(0));
        progress().SetTask(QStringLiteral("Generando Paquete XML con Cobros/Pagos"));
        int records = 0;
        bool more = false;
        int next = 0;
        while (!lines->Eof()) {
            if (m_lines->SII_Estado->AsInteger() == 0 && m_lines->Libro->AsInteger() == book) {
                progress().Step();
                m_header->SelectByPKInCompanyOrRaise(Company(),
                    QVariantList {m_lines->Ejercicio->Value(), m_lines->Libro->Value(), m_lines->Numero->Value()});
                // The invoice itself must be in SII first; the line waits.
                if (m_header->SII_Estado->AsInteger() != 0) {
                    try {
                        writeRecord(*m_exchange);
                        ++records;
                    } catch (const std::exception &e) {
                        if (dataset::DataSet::isEditState(data->State()))
                            data->Cancel();
                        const QString message = WithoutSecret(SIIErrorText(e), m_certificatePassword);
                        const QString key = SIIKeyInMessage(message);
                        if (key.isEmpty() || !m_pending->SetIncidence(TextToVariant(key, u'|'), message))
                            throw MessageError(message);
                    }
                }
            }
            lines->Next();
            if (records >= BatchLimit && !lines->Eof()) {
                more = true;
                next = lines->RecNo();
                break;
            }
        }
        if (records > 0) {
            TSIIExchangeFile file;
            file.Save(*data);
            progress().SetTask(QStringLiteral("Enviando Cobros/Pagos al Sistema SII"));
            try {
                if (book == 1)
                    CallLRCobrosEmitidas(0, TitularNIF, TitularNombre, CertificateFile, m_certificatePassword,
                        file.FileName(), IsTestMode());
                else
                    CallLRPagosRecibidas(0, TitularNIF, TitularNombre, CertificateFile, m_certificatePassword,
                        file.FileName(), IsTestMode());
            } catch (const std::exception &e) {
                const QString message = WithoutSecret(SIIErrorText(e), m_certificatePassword);
                const QString key = SIIKeyInMessage(message);
                if (!key.isEmpty())
                    m_pending->SetIncidence(TextToVariant(key, u'|'), message);
                throw MessageError(message);
            }
            progress().SetTask(QStringLiteral("Analizando Respuesta del Sistema SII"));
            file.Load(*data);
            processAnswers(*m_exchange);
            progress().SetTask(QString());
        }
        if (!more)
            break;
        lines->setRecNo(next);
    }
}

void TkvLDGEnvioSII::writeRecord(TdmPagosCobrosSII &set)
{
    TdcLDGFacturasCab &h = *m_header;
    TdcLDGFacturasIVACajaSII &l = *m_lines;
    dataset::ClientDataSet *data = set.Dataset();
    data->Append();
    const auto text
        = [&set](const char *name, const QString &value) { set.FieldByName(QLatin1String(name))->setAsString(value); };
    text("ClaveOrigen", VariantToText(l.GetPKValues(), QStringLiteral("|")));
    text("NumFra", h.Documento->AsString().trimmed());
    set.FieldByName(QStringLiteral("FechaExpedicion"))->setValue(h.FechaEmision->AsDateTime().date());
    text("ContraParteNombre", NormalizeAccentedCapitals(h.Nombre->AsString()));
    WriteSIICounterpart(set, h.TipoNIF->AsInteger(), h.NIF->AsString(), GetCountryCode(h.Pais->AsString()));
    set.FieldByName(QStringLiteral("Fecha"))->setValue(l.Fecha->AsDateTime().date());
    text("TipoMedio", meansCode(l.Medio));
    text("CuentaOMedio", l.IBAN->AsString());
    set.FieldByName(QStringLiteral("ImporteTotal"))->setAsCurrency(SIIAmount(l.Importe));
    data->Post();
}

void TkvLDGEnvioSII::processAnswers(TdmPagosCobrosSII &set)
{
    m_runTimestamp = QDateTime::currentDateTime();
    dataset::ClientDataSet *data = set.Dataset();
    const auto text = [&set](const char *name) { return set.FieldByName(QLatin1String(name))->AsString(); };
    const auto number = [&set](const char *name) {
        const dataset::Field *f = set.FieldByName(QLatin1String(name));
        return f->IsNull() ? 0 : f->AsInteger();
    };
    TdcLDGFacturasIVACajaSII &l = *m_lines;
    for (data->First(); !data->Eof(); data->Next()) {
        const QString claveText = text("ClaveOrigen");
        const QVariantList key = TextToVariant(claveText, u'|').toList();
        const auto found = m_lineRows.constFind(lineKeyText(key));
        if (found == m_lineRows.constEnd()) {
            Tell(Ask,
                QStringLiteral("No se ha encontrado la clave: ") + claveText + QStringLiteral(" en ")
                    + QString::fromLatin1(l.metaObject()->className()).section(QStringLiteral("::"), -1));
            continue;
        }
        l.DataSet()->setRecNo(*found);
        QString result;
        if (number("RecepcionConfirmada") == 1) {
            QString error;
            const QString csv = text("SII_CSV");
            l.Edit();
            if (number("SII_EstadoRegistro") == 0) {
                l.SII_Estado->setAsInteger(3);
                if (!csv.isEmpty())
                    l.SII_CSV->setAsString(csv);
                else
                    error = QStringLiteral("No se ha recibido CSV");
                l.SII_TS_Presentacion->setValue(set.FieldByName(QStringLiteral("SII_TimestampPresentacion"))->Value());
            }
            try {
                l.Post();
            } catch (const std::exception &e) {
                l.Cancel();
                error = QStringLiteral("Error: ") + SIIErrorText(e) + error;
            }
            bool failed = false;
            result = SIIAnswerText(number("SII_CodigoError"), text("SII_DescripcionError"), error, csv, failed);
            try {
                if (failed)
                    m_pending->SetIncidence(key, result);
                else if (m_pending->LocateKey(key))
                    m_pending->DataSet()->Delete();
            } catch (const std::exception &) {
                // The list only shows the outcome; the line and the log hold it.
            }
        } else {
            result = QStringLiteral("Se ha enviado al sistema SII pero no se ha confirmado la recepción");
            try {
                m_pending->SetIncidence(key, result);
            } catch (const std::exception &) {
            }
        }
        writeLogRow(result);
    }
}

void TkvLDGEnvioSII::writeLogRow(const QString &text)
{
    TdcLDGFacturasIVACajaSII &l = *m_lines;
    const QString invoice = QString::number(l.Ejercicio->AsInteger()) + u'|' + QString::number(l.Libro->AsInteger())
        + u'|' + QString::number(l.Numero->AsInteger());
    const auto logKey
        = [&]() -> QString { return invoice + u'@' + QString::number(m_runTimestamp.toMSecsSinceEpoch()); };
    // Lines come by date, so one invoice's lines may be answered with
    // another's between them: advance while this invoice already has a row
    // at the run's time, not only when it was the last one logged.
    while (m_loggedKeys.contains(logKey()))
        m_runTimestamp = m_runTimestamp.addSecs(1);
    try {
        m_log->OpenAndAppend();
        m_log->Ejercicio->setValue(l.Ejercicio->Value());
        m_log->Libro->setValue(l.Libro->Value());
        m_log->Numero->setValue(l.Numero->Value());
        m_log->FechaEnvio->setValue(m_runTimestamp);
        m_log->Accion->setAsInteger(0);
        m_log->Resultado->setAsString(QStringLiteral("Cobro/Pago ") + text);
        m_log->Post();
        m_loggedKeys.insert(logKey());
    } catch (const std::exception &e) {
        if (m_log->Active() && dataset::DataSet::isEditState(m_log->State()))
            m_log->Cancel();
        AskNote(Ask, TfwRuleNotes().Refuse(SIIErrorText(e)));
    }
}

} // namespace cashbasis
} // namespace talvo
