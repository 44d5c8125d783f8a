/*
 * Keeps the component rows of a production order in step with its header, and imports rows from a
 * tab-separated text file. Changes in the grid pass through dataset events: the order's state is
 * checked first, then the header is reposted, and only then does the change go on. A move of the
 * header reloads the rows, except while m_reposting is set. Import goes round these events with a
 * writer of its own, takes its numbers from LastLine and commits only when no error was collected.
 */
#include "manufacturing/kvPR550DC.h"

#include <QScopedValueRollback>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/util/fwTxtFil.h"
#include "manufacturing/ProductionQueries.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosConjuntos.h"
#include "platform/core/Convert.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

using dataset::DataSet;
using dataset::DataSetEvent;

// Gap between row numbers: after a last row 20000 the next one gets 30000, which leaves room in
// between.
constexpr int kComponentLineStep = 10000;
constexpr quint8 kImportError = 1;
constexpr quint8 kImportWarning = 2;

// The field of a split line, trimmed; empty past the last.
QString componentFileField(const QStringList &fields, int position)
{
    return position < fields.size() ? fields.at(position).trimmed() : QString();
}

} // namespace

TComponentFileLine ParseComponentFileLine(const QString &text, const FormatSettings &settings)
{
    // Empty fields are kept by the split, so positions hold: 1 is the quantity, 2 the product, 3
    // the description, 4 the first attribute. Field 0 is not read. A tab inside quotes splits as
    // well.
    const QStringList fields = text.split(u'\t');
    TComponentFileLine line;
    line.CantidadRead = TryStrToFloat(componentFileField(fields, 1), &line.Cantidad, settings);
    // Gives a defined 0 in place of whatever the failed conversion left; CandidadRead false tells
    // it from a real zero.
    if (!line.CantidadRead)
        line.Cantidad = 0;
    line.Producto = componentFileField(fields, 2);
    line.Descripcion = UnquoteComponentDescription(componentFileField(fields, 3));
    line.Atributo1 = componentFileField(fields, 4);
    return line;
}

QString UnquoteComponentDescription(const QString &text)
{
    // The length test matters for a lone quote, which both starts and ends the text: it is
    // returned as it is. Text without both outer quotes keeps its doubled quotes. "Tapa ""A"""
    // becomes Tapa "A".
    if (text.size() < 2 || !text.startsWith(u'"') || !text.endsWith(u'"'))
        return text;
    QString inner = text.mid(1, text.size() - 2);
    inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return inner;
}

QString RestrictedKitText()
{
    return QStringLiteral("Acceso Restringido a este Conjunto");
}

QString LaunchedOrderText()
{
    return QStringLiteral("OP LANZADA");
}

QString ClosedOrderText()
{
    return QStringLiteral("OP CERRADA");
}

QString LinkedOrderText(const QString &documento)
{
    return QStringLiteral("ATENCIÓN: Conjunto Vinculado con el Pedido \"") + documento + u'"';
}

QString QuantityReadErrorText()
{
    return QStringLiteral("Error leyendo la cantiddad");
}

QString UnknownProductText(const QString &code)
{
    return QStringLiteral("No Existe en TALVO el Producto: ") + code;
}

QString DescriptionMismatchText(const QString &code, const QString &nombre, const QString &fichero)
{
    return QStringLiteral("Las descripciones del Producto ") + code + QStringLiteral(" no coinciden. TALVO=[") + nombre
        + QStringLiteral("] / Fichero=[") + fichero + u']';
}

QString FileLineText(int line, const QString &text)
{
    return QStringLiteral("Línea: ") + QString::number(line) + QStringLiteral(" - ") + text;
}

// ---- TOrderComponents

TOrderComponents::TOrderComponents(QObject *owner, TdcOrdenesProduccionCabComponentes *components,
    TdcOrdenesProduccionCab *header, const TProductionRights &rights)
    : QObject(owner)
    , m_components(components)
    , m_header(header)
    , m_rights(rights)
{
    // Separate product components, so that checking a typed code does not move the record used to
    // test the header's kit.
    m_products = components->CreateCompanion<TdcProductos>(this, QStringLiteral("ProductosComponente"));
    m_kit = components->CreateCompanion<TdcProductos>(this, QStringLiteral("ProductosConjuntoOP"));
    m_kitData = new TkvGetDatosConjunto(this, components->Connection(), components->Company());
    components->SetMasterDataSet(header->DataSet());
    // Reposting the header can signal a master change too; reloading then would pull the rows away
    // from under the insert or edit that caused it.
    components->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_reposting)
            LoadRows();
    };
    bindRows();
}

void TOrderComponents::message(const QString &text)
{
    if (ShowMessage)
        ShowMessage(text);
}

void TOrderComponents::bindRows()
{
    DataSet *ds = m_components->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](DataSet &) {
        checkRowChange();
        // Worked out before the new row exists, because LastLine moves the cursor; OnNewRecord
        // then only assigns it. checkRowChange comes first, so a refused insert does neither this
        // nor the repost.
        m_nextLine = LastLine() + kComponentLineStep;
        RepostHeader();
    });
    m_components->OnNewRecord = [this](TfwDataComponent &) { m_components->LineaComponente->setAsInteger(m_nextLine); };
    for (DataSetEvent event : {DataSetEvent::BeforeEdit, DataSetEvent::BeforeDelete})
        ds->setEvent(event, [this](DataSet &) {
            checkRowChange();
            RepostHeader();
        });
    // A header still being edited is stored before its row, so that the row does not go in ahead
    // of the order it belongs to.
    ds->setEvent(DataSetEvent::BeforePost, [this](DataSet &) {
        if (m_header->IsEditing())
            m_header->Post();
    });
    m_components->Producto->OnValidate = [this](dataset::Field &) { productValidate(); };
    m_components->Producto->OnChange = [this](dataset::Field &) { productChange(); };
}

void TOrderComponents::LoadRows()
{
    const QString kit = m_header->Active() ? m_header->CodConjunto->AsString() : QString();
    // Withheld only when the kit is found, is marked restricted and the user lacks the right. An
    // unknown kit does not hide the rows.
    const bool withheld
        = m_kit->SelectByPK(kit) && m_kit->AccesoRestringido->AsInteger() == 1 && !m_rights.AccesoAreasRestingidas;
    DataSet *ds = m_components->DataSet();
    if (withheld) {
        // No order has a blank number: the grid stays open and empty.
        m_components->SelectWhere(
            QStringLiteral("Numero"), 0, QStringLiteral("LineaComponente"), QStringLiteral("  "), QStringLiteral("="));
        message(RestrictedKitText());
        return;
    }
    const QString numero = m_header->Active() ? m_header->Numero->AsString() : QString();
    m_components->SelectWhere(
        QStringLiteral("Numero"), 0, QStringLiteral("LineaComponente"), numero, QStringLiteral("="));
    if (!m_rights.AccesoAreasRestingidas) {
        // Hides the rows marked 1 within an order the user may otherwise see. With the right, no
        // filter is set.
        ds->setFilter(m_components->AccesoRestringido->FieldName() + QStringLiteral("<>1"));
        ds->setFiltered(true);
    }
}

int TOrderComponents::LastLine() const
{
    // The result is the higher of the grid's last row and the stored maximum. With 20000 visible
    // and a hidden 30000 it is 30000, so the next row becomes 40000 and does not collide.
    int last = 0;
    DataSet *ds = m_components->DataSet();
    if (ds->Active() && !ds->IsEmpty()) {
        // Rows are ordered by LineaComponente, so the last one holds the highest number; the
        // bookmark puts the user back on the current row.
        const dataset::Bookmark here = ds->GetBookmark();
        ds->Last();
        last = m_components->LineaComponente->AsInteger();
        ds->GotoBookmark(here);
    }
    // Restricted rows hidden from the user still hold their numbers.
    TfwQuery stored;
    stored.SetDBConnection(m_components->Connection());
    stored.SetSQLText(QStringLiteral("SELECT MAX(LineaComponente) AS Ultima FROM OrdenesProduccionCabComponentes"
                                     " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    stored.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_components->Company());
    stored.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(m_header->Numero->AsString());
    stored.Open();
    return std::max(last, stored.FieldByName(QStringLiteral("Ultima"))->AsInteger());
}

void TOrderComponents::RepostHeader()
{
    // The flag is restored even when the repost raises; left set, it would stop the rows from
    // following the header.
    const QScopedValueRollback<bool> reposting(m_reposting, true);
    m_components->RepostMaster();
}

void TOrderComponents::checkRowChange()
{
    // Relies on the order of the state values: poLanzada is refused by itself, then poCerrada and
    // everything above it. Abort leaves by exception, so the callers' next steps do not run.
    const int estado = m_header->Estado->AsInteger();
    if (estado == poLanzada) {
        message(LaunchedOrderText());
        Abort();
    }
    if (estado >= poCerrada) {
        message(ClosedOrderText());
        Abort();
    }
    // A linked document only warns; the change goes on.
    const QString documento = m_header->Documento->AsString();
    if (!documento.isEmpty())
        message(LinkedOrderText(documento));
}

void TOrderComponents::productValidate()
{
    const QString code = m_components->Producto->AsString();
    // An empty product is accepted, and the component is closed so that it does not keep the
    // previous product's record.
    if (code.isEmpty()) {
        m_products->Close();
        return;
    }
    m_products->SelectByPKOrRaise(code);
    m_products->CheckUseInDocument();
}

void TOrderComponents::productChange()
{
    // Each change of product overwrites the description and the four attributes, including any
    // text typed by hand.
    m_kitData->Execute(m_components->Producto->AsString());
    m_components->Descripcion->setAsString(m_kitData->Nombre);
    m_components->Atributo1->setAsString(m_kitData->Atributo1);
    m_components->Atributo2->setAsString(m_kitData->Atributo2);
    m_components->Atributo3->setAsString(m_kitData->Atributo3);
    m_components->Atributo4->setAsString(m_kitData->Atributo4);
}

void TOrderComponents::ApplyConversionFactor(double factor)
{
    DataSet *ds = m_components->DataSet();
    if (!ds->Active())
        return;
    // Each row passes through the edit and post events, so the state check applies here too. The
    // factor multiplies what is stored: 2.5 with factor 4 gives 10, and a second call would
    // multiply again.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        m_components->Edit();
        m_components->Cantidad->setAsFloat(m_components->Cantidad->AsFloat() * factor);
        m_components->Post();
    }
}

bool TOrderComponents::Import(
    const QString &fileName, TfwIncidenceCollection &incidences, const TComponentImportProgress &progress)
{
    incidences.Clear();
    if (!m_importProducts)
        m_importProducts = m_components->CreateCompanion<TdcProductos>(this, QStringLiteral("ProductosImportacion"));
    // Made once and reused. It has none of the handlers set in bindRows, so the description read
    // from the file is not replaced by the product's.
    if (!m_writer)
        m_writer = m_components->CreateCompanion<TdcOrdenesProduccionCabComponentes>(
            this, QStringLiteral("ComponentesImportacion"));

    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRead;
    file.Open();
    // The file is read twice: this pass only counts lines, so that progress gets its total before
    // any row is written.
    while (!file.Eof())
        file.Next();
    const int total = file.LineNo();
    file.Close();
    if (progress.Begin)
        progress.Begin(total);

    const QString numero = m_header->Numero->AsString();
    // Read once; later numbers are counted on from here without asking the database again.
    int line = LastLine();
    TfwTransaction transaction(*m_components->Connection());
    file.Open();
    // The first line holds the titles.
    if (!file.Eof())
        file.Next();
    const FormatSettings &settings = formatSettings();
    while (!file.Eof()) {
        const int fileLine = file.LineNo();
        const TComponentFileLine read = ParseComponentFileLine(file.TextLine, settings);
        // An unreadable quantity does not skip the line: the product is still checked, so one pass
        // can report both problems.
        if (!read.CantidadRead)
            incidences.Add(FileLineText(fileLine, QuantityReadErrorText()), kImportError);
        if (m_importProducts->SelectByPK(read.Producto)) {
            // Advances only for a known product, so unknown ones leave no gap: after 20000 the
            // rows get 30000, 40000 and so on.
            line += kComponentLineStep;
            m_writer->OpenAndAppend();
            m_writer->Numero->setAsString(numero);
            m_writer->LineaComponente->setAsInteger(line);
            m_writer->Producto->setAsString(read.Producto);
            m_writer->Descripcion->setAsString(read.Descripcion);
            m_writer->Atributo1->setAsString(read.Atributo1);
            m_writer->Cantidad->setAsFloat(read.Cantidad);
            m_writer->Post();
            const QString nombre = m_importProducts->Nombre->AsString().trimmed();
            // Case and outer blanks are ignored, and the product "." is exempt. A difference is
            // only a warning, and the file's description is the one stored.
            if (read.Producto != QLatin1String(".")
                && read.Descripcion.trimmed().compare(nombre, Qt::CaseInsensitive) != 0)
                incidences.Add(
                    FileLineText(fileLine,
                        DescriptionMismatchText(read.Producto, m_importProducts->Nombre->AsString(), read.Descripcion)),
                    kImportWarning);
        } else {
            incidences.Add(FileLineText(fileLine, UnknownProductText(read.Producto)), kImportError);
        }
        if (progress.Step)
            progress.Step();
        file.Next();
    }
    file.Close();
    // Returning without the commit drops the rows written so far, so a file goes in whole or not
    // at all. Warnings alone do not prevent the commit.
    if (incidences.ErrorCount() > 0)
        return false;
    transaction.Commit();
    return true;
}

} // namespace talvo
