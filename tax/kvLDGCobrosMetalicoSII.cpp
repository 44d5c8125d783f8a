/*
 * Compares the cash collected from each counterparty in a year, as the program adds it up, with
 * the totals the agency's SII holds, and sends those that are missing or differ. Calculate fills a
 * list in memory: first the downloaded rows, then the program's amounts merged in by NIF, then a
 * state for the rows. SendAll goes through that list one state at a time, in batches that travel
 * in a file which the library reads and answers in. The row's Id ties list, batch and answer
 * together, so it must stay unique within a list. Calculate has to run first, as SendAll sends
 * nothing while the list is closed.
 */
#include "tax/kvLDGCobrosMetalicoSII.h"

#include <QSqlQuery>
#include <QVariant>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "tax/SIIRunSupport.h"
#include "tax/TributorDLL.h"
#include "tax/dmLDGSII.h"
#include "tax/kvLDG347Caja.h"
#include "taxlib/exchange/dmCobrosSII.h"

namespace talvo {

namespace {

// Totals below this that the agency does not hold yet are not declared.
const Currency kDeclarationLimit = Currency::fromInt(6001);

QString programName()
{
    const QString name = Session().Values().ApplicationTitle;
    return name.isEmpty() ? QStringLiteral("TALVO sql") : name;
}

dataset::Field *fieldOf(const dataset::DataSet *set, const char *name)
{
    return set->FieldByName(QLatin1String(name));
}

QString pendingText()
{
    return QStringLiteral("Pendiente de Enviar al SII");
}

} // namespace

// ---- the list

TdcCobrosMetalicoSII::TdcCobrosMetalicoSII(QObject *owner, const QString &name)
    : TfwMemoryDataComponent(owner, name)
{
}

void TdcCobrosMetalicoSII::CreateFields()
{
    const QString app = programName();
    AddIntegerField(QStringLiteral("Id"))->setDisplayLabel(QStringLiteral("Id"));
    dataset::Field *nif = AddStringField(QStringLiteral("NIF"), 20);
    nif->setDisplayWidth(9);
    nif->setDisplayLabel(QStringLiteral("NIF"));
    dataset::Field *name = AddStringField(QStringLiteral("Nombre"), 120);
    name->setDisplayWidth(30);
    name->setDisplayLabel(QStringLiteral("Nombre"));
    AddSmallintField(QStringLiteral("TipoID"))->setDisplayLabel(QStringLiteral("Tipo Id"));
    dataset::Field *country = AddStringField(QStringLiteral("Pais"), 2);
    country->setDisplayWidth(5);
    country->setDisplayLabel(QStringLiteral("País"));
    AddBCDField(QStringLiteral("ImporteTotal"))->setDisplayLabel(QStringLiteral("Importe Total en ") + app);
    AddSmallintField(QStringLiteral("Estado"))->setDisplayLabel(QStringLiteral("Estado ") + app);
    // The length of 500 is also the cut made in AddIncidence and processAnswers; the three must
    // change together.
    dataset::Field *incidence = AddStringField(QStringLiteral("Incidencia"), 500);
    incidence->setDisplayWidth(50);
    incidence->setDisplayLabel(QStringLiteral("Incidencia"));
    AddSmallintField(QStringLiteral("SII_EstadoHacienda"))->setDisplayLabel(QStringLiteral("Estado Hacienda"));
    AddBCDField(QStringLiteral("SII_ImporteTotal"))->setDisplayLabel(QStringLiteral("Importe Total en SII"));
    dataset::Field *csv = AddStringField(QStringLiteral("SII_CSV"), 30);
    csv->setDisplayWidth(20);
    csv->setDisplayLabel(QStringLiteral("CSV"));
    dataset::Field *presented = AddDateTimeField(QStringLiteral("SII_TimestampPresentacion"));
    presented->setDisplayWidth(15);
    presented->setDisplayLabel(QStringLiteral("Fecha Presentación"));
    dataset::Field *changed = AddDateTimeField(QStringLiteral("SII_TimestampUltimaModificacion"));
    changed->setDisplayWidth(15);
    changed->setDisplayLabel(QStringLiteral("Fecha Última Modificación"));
}

// Adds to the texts already there: "A" and then "B" give "A; B", cut at 500 characters. A record
// already being edited stays open for the caller to post, as in download and setStates; otherwise
// the method edits and posts by itself.
void TdcCobrosMetalicoSII::AddIncidence(const QString &text)
{
    dataset::DataSet *set = DataSet();
    dataset::Field *incidence = fieldOf(set, "Incidencia");
    const QString old = incidence->AsString();
    const bool editing = dataset::DataSet::isEditState(set->State());
    if (!editing)
        set->Edit();
    incidence->setAsString((old.isEmpty() ? text : old + QStringLiteral("; ") + text).left(500));
    if (!editing)
        set->Post();
}

// ---- the engine

TkvLDGCobrosMetalicoSII::TkvLDGCobrosMetalicoSII(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TkvLDGBaseComunicacionSII(owner, connection, context)
{
    m_list = TfwMemoryDataComponent::Create<TdcCobrosMetalicoSII>(this);
    ShowSIIColumnTexts(*m_list->DataSet());
    // The position of a text in this list is the state's number, so the loop must start at 0 and
    // skip none.
    QStringList states;
    for (int state = 0; state <= 4; ++state)
        states << SIIStateText(state);
    if (auto *f = dynamic_cast<TfwEnumCapable *>(m_list->DataSet()->FindField(QStringLiteral("Estado"))))
        f->SetEnumText(MakeEnumText(states));
    m_exchange = TfwClientDataSet::Create<TdmCobrosSII>(this);
    m_exchange->Dataset()->DisableControls();
    m_byInvoice = new TMovimientosEfectivoCajaPorFraVentas(this, Connection());
    m_byAccount = new TMovimientosEfectivoCajaPorCuenta(this, Connection());
}

TkvLDGCobrosMetalicoSII::~TkvLDGCobrosMetalicoSII()
{
    m_exchange->Dataset()->Close();
}

// Moves the list's cursor to the row found. Callers go on to edit that row, and loops over the
// list have to restore their own position afterwards.
bool TkvLDGCobrosMetalicoSII::locateId(int id)
{
    return m_list->DataSet()->Locate(QStringLiteral("Id"), id);
}

void TkvLDGCobrosMetalicoSII::Calculate()
{
    // Ids start again at 1 with each new list; 0 is never given, which processAnswers relies on
    // for unreadable keys.
    m_counter = 0;
    LoadTitular();
    // Created after LoadTitular, which fills the password, so that it is wiped however the run
    // ends, also by an exception.
    TSIIPasswordScope password([this] { ForgetPassword(); });
    SelectCountries();
    dataset::DataSet *list = m_list->DataSet();
    TSIIControlsGuard controls(list);
    list->Close();
    list->Open();
    // The order is fixed: the program's totals look for the downloaded rows to join, and the
    // states need both amounts in place.
    download();
    addProgramTotals();
    setStates();
    firstIncidence();
}

void TkvLDGCobrosMetalicoSII::download()
{
    progress().SetTask(QStringLiteral("Descargando Cobros del Sistema SII"));
    dataset::ClientDataSet *data = m_exchange->Dataset();
    {
        TSIIExchangeFile file;
        try {
            CallLRCobrosMetalicoConsulta(
                TitularNIF, TitularNombre, CertificateFile, m_certificatePassword, file.FileName(), Year, IsTestMode());
        } catch (const std::exception &e) {
            // The password is taken out of the library's text before the message goes on to
            // whoever shows it.
            throw MessageError(WithoutSecret(SIIErrorText(e), m_certificatePassword));
        }
        file.Load(*data);
    }
    dataset::DataSet *list = m_list->DataSet();
    const auto text = [this](const char *name) { return m_exchange->FieldByName(QLatin1String(name))->AsString(); };
    for (data->First(); !data->Eof(); data->Next()) {
        list->Append();
        fieldOf(list, "Id")->setAsInteger(++m_counter);
        // A counterparty known by another kind of identifier has it put in the NIF column, since
        // that column is what the program's totals are matched on.
        const QString other = text("ContraParteOtroID");
        fieldOf(list, "NIF")->setAsString(other.isEmpty() ? text("ContraParteNIF") : other);
        fieldOf(list, "Nombre")->setAsString(text("ContraParteNombre"));
        fieldOf(list, "TipoID")->setAsInteger(SIITipoIDToTipoNIF(text("ContraParteTipoID")));
        fieldOf(list, "Pais")->setAsString(text("ContraPartePais"));
        try {
            fieldOf(list, "SII_EstadoHacienda")->setAsInteger(int(m_exchange->GetEstadoHacienda()));
        } catch (const std::exception &e) {
            // An unreadable state does not stop the download: the field stays empty and the reason
            // goes into the row. The row is still being appended, so AddIncidence leaves it open
            // for the Post below.
            m_list->AddIncidence(SIIErrorText(e));
        }
        const dataset::Field *total = m_exchange->FieldByName(QStringLiteral("ImporteTotal"));
        // A missing amount stays null and does not become 0, because setStates tells the two
        // apart.
        if (!total->IsNull())
            fieldOf(list, "SII_ImporteTotal")->setAsCurrency(total->AsCurrency());
        fieldOf(list, "SII_CSV")->setAsString(text("SII_CSV"));
        for (const char *stamp : {"SII_TimestampPresentacion", "SII_TimestampUltimaModificacion"})
            fieldOf(list, stamp)->setValue(m_exchange->FieldByName(QLatin1String(stamp))->Value());
        const QString description = text("SII_DescripcionError");
        if (!description.isEmpty())
            m_list->AddIncidence(
                QStringLiteral("Error: ") + text("SII_CodigoError") + QStringLiteral(" - ") + description);
        list->Post();
    }
    data->Close();
}

void TkvLDGCobrosMetalicoSII::addProgramTotals()
{
    progress().SetTask(QStringLiteral("Calculando Importes en Metálico"));
    dataset::DataSet *list = m_list->DataSet();
    // If two downloaded rows share a NIF, the later one replaces the earlier in this index and
    // receives the program's amount.
    QHash<QString, int> byNif; // upper-case NIF -> Id
    for (list->First(); !list->Eof(); list->Next())
        byNif.insert(fieldOf(list, "NIF")->AsString().toUpper(), fieldOf(list, "Id")->AsInteger());
    // Both sources feed the same rows, so a NIF found in each has its amounts added: 4000 by
    // invoice and 2500 by account make 6500.
    for (TMovimientosEfectivoCajaYear *cash :
        std::initializer_list<TMovimientosEfectivoCajaYear *> {m_byInvoice, m_byAccount}) {
        cash->Open(Company(), Year);
        TfwQuery *rows = cash->Query();
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const QString nif = NormalizeTaxId(rows->FieldByName(QStringLiteral("NIF"))->AsString());
            if (nif.isEmpty())
                continue;
            const dataset::Field *amountField = rows->FieldByName(QStringLiteral("Importe"));
            const Currency amount = amountField->AsCurrency();
            const auto known = byNif.constFind(nif);
            if (known != byNif.constEnd() && locateId(*known)) {
                dataset::Field *total = fieldOf(list, "ImporteTotal");
                list->Edit();
                total->setAsCurrency(total->AsCurrency() + amount);
                list->Post();
                continue;
            }
            // A NIF the agency did not return gets a row of its own. Its SII_EstadoHacienda stays
            // null, which is how the steps below recognise a total not held yet.
            list->Append();
            fieldOf(list, "Id")->setAsInteger(++m_counter);
            fieldOf(list, "NIF")->setAsString(nif);
            QSqlQuery account = Connection()->ADOConnection().exec(
                QStringLiteral("SELECT Titulo, Pais, TipoNIF FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA AND "
                               "NIF = :PARAM_NIF ORDER BY Cuenta"),
                {{QStringLiteral("PARAM_EMPRESA"), Company()}, {QStringLiteral("PARAM_NIF"), nif}});
            // The first account by number gives the name. Without one the name stays empty, and
            // the loop at the end marks the row for it.
            if (account.next()) {
                fieldOf(list, "Nombre")->setAsString(account.value(0).toString());
                const QString country = GetCountryCode(account.value(1).toString());
                // GetCountryCode is empty for Spain or no country, and then the country and
                // identifier kind are both left unset; a foreign account fills both.
                if (!country.isEmpty()) {
                    fieldOf(list, "Pais")->setAsString(country);
                    fieldOf(list, "TipoID")->setAsInteger(account.value(2).toInt());
                }
            }
            fieldOf(list, "ImporteTotal")->setAsCurrency(amount);
            list->Post();
            // Lets the following amounts for this NIF, also those of the second source, add to
            // this row and not open another.
            byNif.insert(nif, m_counter);
        }
        rows->Close();
    }
    // Runs only after both sources are added, as 4000 and 2500 are each under the limit but not
    // together. Deleting already brings up the following row, so Next is called only for a row
    // that stays.
    list->First();
    while (!list->Eof()) {
        if (fieldOf(list, "Nombre")->AsString().trimmed().isEmpty())
            m_list->AddIncidence(QStringLiteral("No existe ningúna cuenta con este NIF"));
        const dataset::Field *total = fieldOf(list, "ImporteTotal");
        // A total of 6000.99 is dropped and one of 6001.00 stays. Rows the agency holds stay at
        // any amount, so that a total which has since fallen can still be sent as a change.
        if (fieldOf(list, "SII_EstadoHacienda")->IsNull() && total->AsCurrency() < kDeclarationLimit) {
            list->Delete();
            continue;
        }
        list->Next();
    }
}

void TkvLDGCobrosMetalicoSII::setStates()
{
    dataset::DataSet *list = m_list->DataSet();
    for (list->First(); !list->Eof(); list->Next()) {
        const dataset::Field *total = fieldOf(list, "ImporteTotal");
        const dataset::Field *held = fieldOf(list, "SII_ImporteTotal");
        // Opened before the cases, so that AddIncidence writes into this same edit and the single
        // Post below saves state and text together.
        list->Edit();
        dataset::Field *state = fieldOf(list, "Estado");
        // Not held gives 0 and a differing amount 1, the two states SendAll sends. A held row
        // unknown to the program keeps an empty state and is not sent. Amounts are compared in
        // whole cents: 7000.004 against 7000.00 gives 3, 7000.01 against 7000.00 gives 1.
        if (fieldOf(list, "SII_EstadoHacienda")->IsNull())
            state->setAsInteger(0);
        else if (total->IsNull())
            m_list->AddIncidence(QStringLiteral("No existe en ") + programName());
        else if (!held->IsNull()
            && held->AsCurrency().roundHalfAwayFromZero(2) == total->AsCurrency().roundHalfAwayFromZero(2))
            state->setAsInteger(3);
        else
            state->setAsInteger(1);
        if (!state->IsNull() && state->AsInteger() != 3)
            m_list->AddIncidence(pendingText());
        list->Post();
    }
    if (auto *table = qobject_cast<TfwMemoryDataSet *>(list))
        table->SortOn(QStringLiteral("Pais;TipoID;NIF"));
}

// Leaves the cursor on the first row with an incidence, or on the first row of the list when there
// is none.
void TkvLDGCobrosMetalicoSII::firstIncidence()
{
    dataset::DataSet *list = m_list->DataSet();
    for (list->First(); !list->Eof(); list->Next())
        if (!fieldOf(list, "Incidencia")->AsString().isEmpty())
            return;
    list->First();
}

void TkvLDGCobrosMetalicoSII::SendAll()
{
    dataset::DataSet *list = m_list->DataSet();
    TSIIProgressRun run(
        progress(), list->Active() ? list->RecordCount() : 0, QStringLiteral("Envinado Datos al sistema SII"));
    // Read again because the password was wiped when Calculate ended, and the parameters may have
    // changed since.
    LoadTitular();
    TSIIPasswordScope password([this] { ForgetPassword(); });
    SelectCountries();
    if (!list->Active())
        return;
    {
        // The inner block ends the guard before firstIncidence sets the position the list is left
        // on.
        TSIIControlsGuard controls(list);
        sendState(0);
        sendState(1);
    }
    firstIncidence();
}

// Sends the rows of one state in batches of at most BatchLimit. Each round fills the exchange
// dataset, saves it to a file, calls the library, loads the answers from that same file and then
// resumes the list where the batch stopped.
void TkvLDGCobrosMetalicoSII::sendState(int state)
{
    dataset::DataSet *list = m_list->DataSet();
    dataset::ClientDataSet *data = m_exchange->Dataset();
    const auto text = [this](const char *name, const QString &value) {
        m_exchange->FieldByName(QLatin1String(name))->setAsString(value);
    };
    list->First();
    while (!list->Eof()) {
        // After the first round the dataset still holds the answers of the batch before, so it is
        // emptied before new rows go in.
        data->Close();
        data->CreateDataSet();
        data->EmptyTable();
        progress().SetPhase(SIIStateText(state));
        progress().SetTask(QStringLiteral("Generando Paquete XML con Facturas"));
        int records = 0;
        // The cursor moves on after rows of other states too, and ends on the first row not yet
        // looked at. With a limit of 2 and matches in rows 1, 3 and 4, the batch takes 1 and 3 and
        // stops on 4.
        for (; !list->Eof() && records < BatchLimit; list->Next()) {
            const dataset::Field *rowState = fieldOf(list, "Estado");
            if (rowState->IsNull() || rowState->AsInteger() != state)
                continue;
            progress().Step();
            data->Append();
            // The answer comes back under this key, and processAnswers finds the list row by it.
            text("ClaveOrigen", QString::number(fieldOf(list, "Id")->AsInteger()));
            m_exchange->FieldByName(QStringLiteral("PeriodoEjercicio"))->setAsInteger(Year);
            text("ContraParteNombre", NormalizeAccentedCapitals(fieldOf(list, "Nombre")->AsString()));
            WriteSIICounterpart(*m_exchange, fieldOf(list, "TipoID")->AsInteger(),
                fieldOf(list, "NIF")->AsString().trimmed(), GetCountryCode(fieldOf(list, "Pais")->AsString()));
            // Rounded to cents as in the comparison of setStates, so that an accepted total counts
            // as equal at the next Calculate.
            m_exchange->FieldByName(QStringLiteral("ImporteTotal"))
                ->setAsCurrency(SIIAmount(fieldOf(list, "ImporteTotal")).roundHalfAwayFromZero(2));
            data->Post();
            ++records;
        }
        // Reached when the rest of the list has no row in this state; no empty file goes to the
        // library.
        if (records == 0)
            break;
        // Taken now because the answers move the cursor from row to row. The number stays good,
        // since sending neither deletes rows nor changes the fields the list is sorted on. -1
        // means the list was read to its end.
        const int resumeAt = list->Eof() ? -1 : list->RecNo();
        TSIIExchangeFile file;
        file.Save(*data);
        progress().SetTask(QStringLiteral("Enviando Cobros al Sistema SII"));
        try {
            CallLRCobrosMetalico(uint8_t(state), TitularNIF, TitularNombre, CertificateFile, m_certificatePassword,
                file.FileName(), IsTestMode());
        } catch (const std::exception &e) {
            const QString message = WithoutSecret(SIIErrorText(e), m_certificatePassword);
            // An error whose text names the Id of a row is noted on that row and the answers are
            // still read. Without a numeric key, or with one not in the list, the error ends the
            // run.
            bool isRow = false;
            const int id = SIIKeyInMessage(message).toInt(&isRow);
            if (!isRow || !locateId(id))
                throw MessageError(message);
            m_list->AddIncidence(message);
        }
        progress().SetTask(QStringLiteral("Analizando Respuesta del Sistema SII"));
        file.Load(*data);
        processAnswers(state);
        progress().SetTask(QString());
        if (resumeAt < 0)
            break;
        list->setRecNo(resumeAt);
    }
}

void TkvLDGCobrosMetalicoSII::processAnswers(int state)
{
    dataset::DataSet *list = m_list->DataSet();
    dataset::ClientDataSet *data = m_exchange->Dataset();
    const auto text = [this](const char *name) { return m_exchange->FieldByName(QLatin1String(name))->AsString(); };
    // A null reads as 0, so a missing confirmation counts as not confirmed and a missing error
    // code as no error.
    const auto number = [this](const char *name) {
        const dataset::Field *f = m_exchange->FieldByName(QLatin1String(name));
        return f->IsNull() ? 0 : f->AsInteger();
    };
    for (data->First(); !data->Eof(); data->Next()) {
        const QString key = text("ClaveOrigen");
        // A key that is no number converts to 0, which no row has, so it is reported like any
        // unknown key and the remaining answers are still processed.
        if (!locateId(key.toInt())) {
            Tell(Ask,
                QStringLiteral("No se ha encontrado la clave: ") + key + QStringLiteral(" en ")
                    + QString::fromLatin1(m_list->metaObject()->className()).section(QStringLiteral("::"), -1));
            continue;
        }
        list->Edit();
        dataset::Field *incidence = fieldOf(list, "Incidencia");
        // The row keeps its state, so it is still pending and goes out again at the next SendAll.
        // The text replaces the earlier incidence.
        if (number("RecepcionConfirmada") != 1) {
            incidence->setAsString(
                QStringLiteral("Se ha enviado al sistema SII pero no se ha confirmado la recepción"));
            list->Post();
            continue;
        }
        const int registro = number("SII_EstadoRegistro");
        int newState = 1;
        int agencyState = 0;
        if (state == 2) {
            newState = registro != 0 ? 2 : 3;
            agencyState = registro != 0 ? 0 : 3;
        } else if (registro == 0) {
            // For the states SendAll sends, an answer of 0 settles the row as 3. An answer of 1
            // keeps it at 1 with agency state 2, and a higher one keeps it at 1 with agency state
            // 0, so both remain to be sent.
            newState = 3;
            agencyState = 1;
        } else if (registro == 1) {
            agencyState = 2;
        }
        fieldOf(list, "Estado")->setAsInteger(newState);
        fieldOf(list, "SII_EstadoHacienda")->setAsInteger(agencyState);
        const dataset::Field *sent = m_exchange->FieldByName(QStringLiteral("ImporteTotal"));
        fieldOf(list, "SII_ImporteTotal")
            ->setValue(sent->IsNull() ? QVariant() : QVariant::fromValue(sent->AsCurrency()));
        QString result;
        // The library writes code 0 for a record without error.
        const int code = number("SII_CodigoError");
        const QString description = text("SII_DescripcionError");
        // Code 12 with the text "X" gives "Error: 12. X"; code 0 with no text adds nothing.
        if (code != 0 || !description.isEmpty())
            result = QStringLiteral("Error: ") + QString::number(code) + QStringLiteral(". ") + description;
        const QString csv = text("SII_CSV");
        // A missing CSV is reported in the incidence, and a CSV from an earlier sending is left in
        // place.
        if (!csv.isEmpty())
            fieldOf(list, "SII_CSV")->setAsString(csv);
        else
            result += QStringLiteral("No se ha recibido CSV");
        // Replaces the old text, the pending note included, so a row answered without error and
        // with a CSV ends with an empty incidence.
        incidence->setAsString(result.left(500));
        if (!m_exchange->FieldByName(QStringLiteral("SII_TimestampPresentacion"))->IsNull())
            fieldOf(list, "SII_TimestampUltimaModificacion")
                ->setValue(m_exchange->FieldByName(QStringLiteral("SII_TimestampUltimaModificacion"))->Value());
        list->Post();
    }
}

} // namespace talvo
