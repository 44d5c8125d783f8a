#include "stock/ui/StockDocumentCards.h"

#include <QVBoxLayout>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwGrids.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "stock/StockDocuments.h"
#include "stock/dmDiarioMovProductos.h"
#include "stock/dmTraspasosProductos.h"
#include "stock/kvStock.h"

namespace talvo {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;

namespace {

// Adds a handler to a data-set event, keeping the one already there.
void chainEvent(DataSet *ds, DataSetEvent event, std::function<void(DataSet &)> handler)
{
    DataSet::EventHandler previous = ds->event(event);
    ds->setEvent(event, [previous, handler](DataSet &d) {
        if (previous)
            previous(d);
        handler(d);
    });
}

QDate dateOf(const Field *f)
{
    return f->IsNull() ? QDate() : f->AsDateTime().date();
}

Currency currencyOf(const Field *f)
{
    return f->IsNull() ? Currency() : f->AsCurrency();
}

QString textOf(const DataSet &ds, const char *name)
{
    return ds.FieldByName(QLatin1String(name))->AsString();
}

// The old value of a field being edited, as a text, a date or units.
QString oldText(const DataSet &ds, const char *name)
{
    return ds.FieldByName(QLatin1String(name))->OldValue().toString();
}

QDate oldDate(const DataSet &ds, const char *name)
{
    const QVariant v = ds.FieldByName(QLatin1String(name))->OldValue();
    return v.isNull() ? QDate() : v.toDateTime().date();
}

Currency oldUnits(const DataSet &ds, const char *name)
{
    const QVariant v = ds.FieldByName(QLatin1String(name))->OldValue();
    if (v.isNull())
        return Currency();
    if (v.canConvert<Currency>() && v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return Currency::parse(v.toString());
}

} // namespace

// ---- TkvStockDocumentCard

TkvStockDocumentCard::TkvStockDocumentCard(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvStockDocumentCard::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    CreateComponents(m_header, m_lines);
    TfwConnection *connection = SessionConnection;
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), connection);
    m_stock = new TkvStock(this, connection);

    const QString keyFields = HeaderKeyFields();
    m_lines->OnMasterChange = [keyFields](TfwDataComponent &dc) {
        QVariantList fields;
        QVariantList values;
        QVariantList operators;
        for (const QString &name : keyFields.split(u';')) {
            fields << name;
            values << dc.MasterDataSet()->FieldByName(name)->Value();
            operators << QStringLiteral("=");
        }
        dc.SelectWhereCurrentCompany(fields, 0, QStringLiteral("Linea"), values, operators);
    };
    m_lines->SetMasterDataSet(m_header->DataSet());
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(m_lines->DataSet());
    SetMainDataSet(m_header->DataSet());
    SetDockMaster(m_header);
    wireHeader();
    wireLines();

    auto *lineSource = new dataset::DataSource(this);
    lineSource->setDataSet(m_lines->DataSet());
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

void TkvStockDocumentCard::wireHeader()
{
    DataSet *ds = m_header->DataSet();
    chainEvent(ds, DataSetEvent::AfterInsert, [this](DataSet &) {
        NewHeaderDefaults();
        takeNumber();
    });
    chainEvent(ds, DataSetEvent::BeforePost, [this](DataSet &d) {
        StockCheck()->CheckPeriod(dateOf(d.FieldByName(QStringLiteral("Fecha"))));
        // Moving a document out of the protected period moves its stock too.
        if (d.State() == DataSetState::Edit)
            StockCheck()->CheckPeriod(oldDate(d, "Fecha"));
        if (d.State() != DataSetState::Insert)
            return;
        // The series or the date changed since the number was taken: the
        // number must come from the counter of the document as it is saved.
        const int series = d.FieldByName(QStringLiteral("Serie"))->AsInteger();
        const QDate date = dateOf(d.FieldByName(QStringLiteral("Fecha")));
        if (!m_taken.taken || m_taken.series != series || m_taken.date != date) {
            giveNumberBack();
            takeNumber();
        }
    });
    chainEvent(ds, DataSetEvent::AfterPost, [this](DataSet &) { m_taken = TakenNumber(); });
    // The lines go with their header, each through its table's trigger.
    chainEvent(ds, DataSetEvent::BeforeDelete, [this](DataSet &d) {
        StockCheck()->CheckPeriod(dateOf(d.FieldByName(QStringLiteral("Fecha"))));
        DataSet *lines = m_lines->DataSet();
        if (!lines->Active())
            return;
        if (lines->State() == DataSetState::Insert || lines->State() == DataSetState::Edit)
            lines->Cancel();
        while (!lines->IsEmpty()) {
            lines->First();
            lines->Delete();
        }
    });
    chainEvent(
        ds, DataSetEvent::BeforeCancel, [this](DataSet &d) { m_cancellingInsert = d.State() == DataSetState::Insert; });
    chainEvent(ds, DataSetEvent::AfterCancel, [this](DataSet &) {
        if (m_cancellingInsert)
            giveNumberBack();
        m_cancellingInsert = false;
    });
}

void TkvStockDocumentCard::wireLines()
{
    DataSet *ds = m_lines->DataSet();
    // Lines belong to a saved header: a new header is saved first.
    chainEvent(ds, DataSetEvent::BeforeInsert, [this](DataSet &) {
        DataSet *header = m_header->DataSet();
        if (!header->Active() || (header->IsEmpty() && header->State() != DataSetState::Insert))
            throw EAbort();
        if (header->State() == DataSetState::Insert || header->State() == DataSetState::Edit)
            header->Post();
    });
    chainEvent(ds, DataSetEvent::AfterInsert, [this](DataSet &d) {
        for (const QString &name : HeaderKeyFields().split(u';'))
            d.FieldByName(name)->setValue(m_header->DataSet()->FieldByName(name)->Value());
        d.FieldByName(QStringLiteral("Linea"))->setValue(nextLine());
        NewLineDefaults();
    });
    chainEvent(ds, DataSetEvent::BeforePost, [this](DataSet &) {
        CalculateLine();
        CheckLine();
    });
    chainEvent(ds, DataSetEvent::BeforeDelete, [this](DataSet &) {
        StockCheck()->CheckPeriod(dateOf(m_header->DataSet()->FieldByName(QStringLiteral("Fecha"))));
    });
}

int TkvStockDocumentCard::nextLine() const
{
    TfwQuery q;
    q.SetDBConnection(SessionConnection);
    QString sql = QStringLiteral("SELECT MAX(Linea) AS Ultima FROM ") + m_lines->TableName()
        + QStringLiteral(" WHERE Empresa = :Empresa");
    const QStringList keys = HeaderKeyFields().split(u';');
    for (const QString &name : keys)
        sql += QStringLiteral(" AND ") + name + QStringLiteral(" = :") + name;
    q.SetSQLText(sql);
    q.ParamByName(QStringLiteral("Empresa"))->setValue(int(CurrentCompany));
    for (const QString &name : keys)
        q.ParamByName(name)->setValue(m_header->DataSet()->FieldByName(name)->Value());
    q.Open();
    const int last = q.FieldByName(QStringLiteral("Ultima"))->AsInteger();
    q.Close();
    return last + 1;
}

void TkvStockDocumentCard::takeNumber()
{
    DataSet *ds = m_header->DataSet();
    const int series = ds->FieldByName(QStringLiteral("Serie"))->AsInteger();
    const QDate date = dateOf(ds->FieldByName(QStringLiteral("Fecha")));
    QString text;
    m_counters->NextNumber(CounterCode(), series, date, false, QString(), 0, text);
    m_taken = {true, series, date, text};
    ds->FieldByName(QStringLiteral("Numero"))->setValue(StockDocumentNumber(text));
}

void TkvStockDocumentCard::giveNumberBack()
{
    if (!m_taken.taken)
        return;
    const TakenNumber taken = m_taken;
    m_taken = TakenNumber();
    // Only the counter's last number can go back; a later one taken by
    // someone else leaves this one as a gap.
    m_counters->UndoLastNumber(CounterCode(), taken.series, taken.date, taken.text);
}

QString TkvStockDocumentCard::NumberText() const
{
    const Field *numero = m_header->DataSet()->FieldByName(QStringLiteral("Numero"));
    return numero->IsNull() ? QString() : StockDocumentNumberText(numero->AsInteger());
}

void TkvStockDocumentCard::NewDocument()
{
    DataSet *ds = m_header->DataSet();
    if (!ds->Active())
        m_header->OpenAndAppend();
    else
        ds->Append();
}

void TkvStockDocumentCard::LoadData()
{
    if (!SelectHeader(Link()->KeyValue))
        NewDocument();
}

bool TkvStockDocumentCard::CanClose()
{
    if (!TfwMFData::CanClose())
        return false;
    // A new document nobody touched was not asked about: its number goes back.
    if (m_header->DataSet()->State() == DataSetState::Insert)
        m_header->DataSet()->Cancel();
    return true;
}

// ---- TkvPR310

void TkvPR310::CreateComponents(TfwDataComponent *&header, TfwDataComponent *&lines)
{
    SetModuleCaption(QStringLiteral("Entradas/Salidas"));
    m_cab = TfwDataComponent::Create<TdcDiarioMovProductosCab>(
        this, QStringLiteral("DiarioMovProductosCab"), SessionConnection);
    m_lin = TfwDataComponent::Create<TdcDiarioMovProductosLin>(
        this, QStringLiteral("DiarioMovProductosLin"), SessionConnection);
    header = m_cab;
    lines = m_lin;
}

int TkvPR310::CounterCode() const
{
    return StockJournalCounterCode(m_codDiario);
}

bool TkvPR310::SelectHeader(const QVariant &key)
{
    const QVariantList values = key.toList();
    m_codDiario = values.isEmpty() ? DefaultJournal() : (values.at(0).toInt() == 1 ? 1 : 0);
    if (m_codDiario == 1)
        SetModuleCaption(QStringLiteral("Regularizaciones"));
    if (values.size() < 2 || values.at(1).toInt() == 0)
        return false;
    m_cab->SelectByPKOrRaise(QVariantList {m_codDiario, values.at(1).toInt()});
    return true;
}

void TkvPR310::NewHeaderDefaults()
{
    m_cab->CodDiario->setAsInteger(m_codDiario);
}

void TkvPR310::CalculateLine()
{
    m_lin->CalculateAmounts();
}

void TkvPR310::CheckLine()
{
    const DataSet &d = *m_lin->DataSet();
    const bool entry = m_lin->Tipo->AsInteger() == 0;
    if (d.State() == DataSetState::Edit) {
        const bool wasEntry = d.FieldByName(QStringLiteral("Tipo"))->OldValue().toInt() == 0;
        const Currency old = oldUnits(d, "Unidades");
        StockCheck()->SetPrevious(oldText(d, "Producto"), oldText(d, "Almacen"), oldText(d, "NumeroSerie"),
            oldText(d, "Atributo1"), oldText(d, "Atributo2"), oldText(d, "Atributo3"), oldDate(d, "FechaCaducidad"),
            wasEntry ? -old : old);
    } else {
        StockCheck()->ClearPrevious();
    }
    const Currency units = currencyOf(m_lin->Unidades);
    if (!StockCheck()->Check(textOf(d, "Producto"), textOf(d, "Almacen"), textOf(d, "NumeroSerie"),
            textOf(d, "Atributo1"), textOf(d, "Atributo2"), textOf(d, "Atributo3"), dateOf(m_lin->FechaCaducidad),
            entry ? -units : units, dateOf(m_cab->Fecha), m_lin->DimVariantes->AsInteger(), true, true))
        throw EAbort();
}

// ---- TkvPR335

void TkvPR335::CreateComponents(TfwDataComponent *&header, TfwDataComponent *&lines)
{
    SetModuleCaption(QStringLiteral("Traspasos"));
    m_cab = TfwDataComponent::Create<TdcTraspasosProductosCab>(
        this, QStringLiteral("TraspasosProductosCab"), SessionConnection);
    m_lin = TfwDataComponent::Create<TdcTraspasosProductosLin>(
        this, QStringLiteral("TraspasosProductosLin"), SessionConnection);
    header = m_cab;
    lines = m_lin;
}

int TkvPR335::CounterCode() const
{
    return StockTransferCounterCode;
}

bool TkvPR335::SelectHeader(const QVariant &key)
{
    const QVariant numero = key.metaType().id() == QMetaType::QVariantList ? key.toList().value(0) : key;
    if (numero.isNull() || numero.toInt() == 0)
        return false;
    m_cab->SelectByPKOrRaise(numero.toInt());
    return true;
}

void TkvPR335::NewLineDefaults()
{
    m_lin->AlmacenOrigen->setValue(m_cab->AlmacenOrigen->Value());
    m_lin->AlmacenDestino->setValue(m_cab->AlmacenDestino->Value());
}

void TkvPR335::CalculateLine()
{
    m_lin->CalculateAmounts();
}

void TkvPR335::CheckLine()
{
    const DataSet &d = *m_lin->DataSet();
    if (d.State() == DataSetState::Edit)
        StockCheck()->SetPrevious(oldText(d, "Producto"), oldText(d, "AlmacenOrigen"), oldText(d, "NumeroSerie"),
            oldText(d, "Atributo1"), oldText(d, "Atributo2"), oldText(d, "Atributo3"), oldDate(d, "FechaCaducidad"),
            oldUnits(d, "Unidades"));
    else
        StockCheck()->ClearPrevious();
    // The exit from the origin is the movement that can fall short; the
    // destination must take movements.
    if (!StockCheck()->Check(textOf(d, "Producto"), textOf(d, "AlmacenOrigen"), textOf(d, "NumeroSerie"),
            textOf(d, "Atributo1"), textOf(d, "Atributo2"), textOf(d, "Atributo3"), dateOf(m_lin->FechaCaducidad),
            currencyOf(m_lin->Unidades), dateOf(m_cab->Fecha), m_lin->DimVariantes->AsInteger(), true, true))
        throw EAbort();
    StockCheck()->CheckWarehouseActive(m_lin->AlmacenDestino->AsString(), true);
}

} // namespace talvo
