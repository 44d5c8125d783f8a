/*
 * Runs the rules of a production order's output lines: what a row must pass to be inserted,
 * edited, deleted or posted, and how its quantities, packages and rejection result follow one
 * another. The constructor hangs the lines under the header's data set and installs the rules as
 * data-set and field events, so most of the code runs because a row or field changes. Starting an
 * insert or an edit posts the header again first, with a flag set so that the lines are not
 * reloaded under the cursor. The commands near the end walk the rows with a bulk flag that
 * switches off the checks before a post, while the field rules and the checks before an edit still
 * run.
 */
#include "manufacturing/kvPR550E.h"

#include <QScopedValueRollback>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockQueries.h"
#include "stock/kvStock.h"

namespace talvo {

namespace {

using dataset::DataSetEvent;

Currency outputValue(const TfwBCDField *field)
{
    // A null quantity counts as zero, so the comparisons with Currency() treat an unfilled field
    // and a typed 0 alike.
    return field->IsNull() ? Currency() : field->AsCurrency();
}

bool outputBlank(const dataset::Field *field)
{
    return field->AsString().trimmed().isEmpty();
}

} // namespace

TProductionOutput::TProductionOutput(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights)
    : QObject(owner)
    , m_header(header)
    , m_rights(rights)
{
    m_lines = header->CreateCompanion<TdcOrdenesProduccionEnt>(this, QStringLiteral("OrdenesProduccionEnt"));
    m_products = header->CreateCompanion<TdcProductos>(this, QStringLiteral("ProductosResultado"));
    m_stock = new TkvStock(this, header->Connection(), header->Company());
    m_period = new TkvPeriodoProtegidoAlmacen2(this, header->Connection());
    m_lines->SetMasterDataSet(header->DataSet());
    // A header re-posted for a line change (of this grid or another one on
    // the same header, which marks the header meanwhile) keeps the lines.
    m_lines->OnMasterChange = [this](TfwDataComponent &) {
        // A reload at this point would move the cursor off the row whose Producto and Linea
        // beforeInsert reads straight after the repost.
        if (!m_reposting && !m_lines->Reposting() && m_header->DataSet()->Tag() != 1)
            SelectLines();
    };
    installEvents();
}

TProductionOutput::~TProductionOutput() = default;

TkvBuscarPorEAN *TProductionOutput::barcodes()
{
    // Built on the first scan and kept for later ones; EnterProductText reads the product and unit
    // found from the same object.
    if (!m_barcodes)
        m_barcodes = new TkvBuscarPorEAN(this, m_lines->Connection(), m_lines->Company());
    return m_barcodes;
}

void TProductionOutput::SelectLines()
{
    if (!m_header->Active())
        return;
    const bool hidden = m_header->AccesoRestringido->AsInteger() == 1 && !m_rights.AccesoAreasRestingidas;
    // For a restricted order the query gets two blanks in place of the order's number, so its own
    // lines are not requested.
    const QString numero = hidden ? QStringLiteral("  ") : m_header->Numero->AsString();
    m_lines->SelectWhere(
        m_lines->Company(), QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    if (hidden)
        Tell(Ask, QStringLiteral("Acceso Restringido a esta O.P."), TfwRuleLook::Information);
    dataset::DataSet *ds = m_lines->DataSet();
    // The old filter is switched off before its text changes, and it comes back on only for a user
    // without the right to restricted areas.
    ds->setFiltered(false);
    if (!m_rights.AccesoAreasRestingidas) {
        ds->setFilter(QStringLiteral("PdteVerificar<>1"));
        ds->setFiltered(true);
    } else {
        ds->setFilter(QString());
    }
}

void TProductionOutput::CheckLaunched() const
{
    // Only the planned state is refused; every other Estado passes this check.
    if (m_header->Estado->AsInteger() == poPlanificada)
        RaiseStop(QStringLiteral("O.P. NO LANZADA"));
}

void TProductionOutput::repostHeader()
{
    // The rollback restores the flag even when posting the header raises; left set, it would stop
    // SelectLines from running on later header changes.
    const QScopedValueRollback<bool> reposting(m_reposting, true);
    m_lines->RepostMaster();
}

// ---- data-set events

void TProductionOutput::installEvents()
{
    dataset::DataSet *ds = m_lines->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { beforeInsert(); });
    m_lines->OnNewRecord = [this](TfwDataComponent &) { newRecord(); };
    // Counterpart of SetPrevious in afterEdit: a new row has no earlier values, so what the last
    // edit left must not reach the stock check of this one.
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) { m_stock->ClearPrevious(); });
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { beforeEdit(); });
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) { afterEdit(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) { beforeDelete(); });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) { beforePost(); });

    TdcOrdenesProduccionEnt &l = *m_lines;
    l.Producto->OnSetText = [this](dataset::Field &, const QString &text) { EnterProductText(text); };
    // A blank product passes without a lookup, so the field can be emptied. Otherwise the lookup
    // leaves m_products on the row from which productChanged copies.
    l.Producto->OnValidate = [this](dataset::Field &field) {
        if (outputBlank(&field))
            return;
        m_products->SelectByPKOrRaise(field.AsString());
        m_products->CheckUseInDocument();
    };
    l.Producto->OnChange = [this](dataset::Field &) { productChanged(); };
    l.Almacen->OnValidate = [this](dataset::Field &field) { m_stock->CheckWarehouseActive(field.AsString(), true); };

    // The quantity rules: while one runs the others leave the fields alone.
    const auto guarded = [this](const std::function<void()> &rule) {
        // One flag serves the four quantity fields. Without it, Cantidad setting Envases would
        // start the Envases rule, which writes Unidades and Cantidad back. The flag is released
        // even when a rule raises.
        return [this, rule](dataset::Field &) {
            if (m_quantityRule)
                return;
            const QScopedValueRollback<bool> guard(m_quantityRule, true);
            rule();
        };
    };
    // Gives the package count, or -1 when the line has no package quantity, which tells the
    // callers to leave their field as it is. 24 units at 6 per package give 4; with CantPorEnvase
    // 0 the result is -1 and Envases keeps its value.
    const auto packages = [this](Currency units) {
        const double perPackage = m_lines->CantPorEnvase->AsFloat();
        return perPackage > 0 ? units.toDouble() / perPackage : -1.0;
    };
    l.Cantidad->OnChange = guarded([this, packages] {
        TdcOrdenesProduccionEnt &e = *m_lines;
        // A quantity change dates an undated line today at midnight. This matters later, because
        // beforePost makes its period and date checks only on a line with Fecha.
        if (e.Fecha->IsNull())
            e.Fecha->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        e.CalcImporte();
        e.Unidades->setAsCurrency(e.ExpectedUnidades());
        if (const double n = packages(outputValue(e.Unidades)); n >= 0)
            e.Envases->setAsFloat(n);
        UpdateRejection();
    });
    l.CantidadRechazo->OnChange = guarded([this, packages] {
        TdcOrdenesProduccionEnt &e = *m_lines;
        e.CalcImporte();
        e.UnidadesRechazo->setAsCurrency(outputValue(e.CantidadRechazo));
        if (const double n = packages(outputValue(e.UnidadesRechazo)); n >= 0)
            e.EnvasesRechazados->setAsFloat(n);
        UpdateRejection();
    });
    // The way back from packages to quantity: 5 packages of 12 set Unidades to 60 and then
    // Cantidad to 60. Without a package quantity, Unidades stays and Cantidad takes its present
    // value.
    l.Envases->OnChange = guarded([this] {
        TdcOrdenesProduccionEnt &e = *m_lines;
        if (const double perPackage = e.CantPorEnvase->AsFloat(); perPackage > 0)
            e.Unidades->setAsCurrency(Currency::fromDouble(e.Envases->AsFloat() * perPackage));
        e.Cantidad->setAsCurrency(outputValue(e.Unidades));
    });
    // The same path for rejected packages: 2 packages of 12 set UnidadesRechazo and
    // CantidadRechazo to 24.
    l.EnvasesRechazados->OnChange = guarded([this] {
        TdcOrdenesProduccionEnt &e = *m_lines;
        if (const double perPackage = e.CantPorEnvase->AsFloat(); perPackage > 0)
            e.UnidadesRechazo->setAsCurrency(Currency::fromDouble(e.EnvasesRechazados->AsFloat() * perPackage));
        e.CantidadRechazo->setAsCurrency(outputValue(e.UnidadesRechazo));
    });
}

void TProductionOutput::beforeInsert()
{
    CheckLaunched();
    repostHeader();
    const bool empty = m_lines->IsEmpty();
    m_nextProduct = empty ? QString() : m_lines->Producto->AsString();
    m_nextLine = empty ? 10000 : m_lines->Linea->AsInteger() + 10000;
}

void TProductionOutput::newRecord()
{
    TdcOrdenesProduccionEnt &l = *m_lines;
    l.UnidadesRechazo->setAsCurrency(Currency());
    l.Linea->setAsInteger(m_nextLine);
    // Setting the product runs its validation and change rules, which copy name, attributes, unit
    // and package quantity. It therefore comes before the factors below, which would otherwise be
    // overwritten.
    if (!m_nextProduct.trimmed().isEmpty())
        l.Producto->setAsString(m_nextProduct);
    l.Almacen->setAsString(CompanySettings(*m_lines)->AlmacenCentral);
    l.NumeroSerie->setValue(m_header->Lote->Value());
    l.FechaCaducidad->setValue(m_header->FechaCaducidad->Value());
    // The table's own factors stand over the product's package quantity.
    l.CantPorUnidadMedida->setAsCurrency(Currency::fromInt(1));
    // With 1 per package, 10 units count as 10 packages until the factor is changed.
    l.CantPorEnvase->setAsFloat(1);
}

void TProductionOutput::beforeEdit()
{
    CheckLaunched();
    // This checks the date the line had before the edit, and beforePost checks the one it is left
    // with, so a line can be moved neither out of a protected period nor into one. An undated line
    // has nothing to check.
    if (const QDateTime fecha = m_lines->Fecha->AsDateTime(); fecha.isValid())
        m_period->Check(m_lines->Company(), fecha.date());
    repostHeader();
}

void TProductionOutput::afterEdit()
{
    TdcOrdenesProduccionEnt &l = *m_lines;
    // No product validation has run on a row merely opened for editing, so the product is loaded
    // here. A tolerance of 0 counts as not set and takes the product's value, which
    // UpdateRejection then compares with.
    if (!outputBlank(l.Producto)) {
        m_products->SelectByPKOrRaise(l.Producto->AsString());
        if (l.PorcToleranciaMin->AsFloat() == 0)
            l.PorcToleranciaMin->setValue(m_products->RechazoToleranciaMin->Value());
        if (l.PorcToleranciaMax->AsFloat() == 0)
            l.PorcToleranciaMax->setValue(m_products->RechazoToleranciaMax->Value());
    }
    // Keeps the row's values as they were before the change. The quantity is negated, 10 becoming
    // -10, and must carry the same sign as in the check of beforePost.
    m_stock->SetPrevious(l.Producto->AsString(), l.Almacen->AsString(), l.NumeroSerie->AsString(),
        l.Atributo1->AsString(), l.Atributo2->AsString(), l.Atributo3->AsString(), l.FechaCaducidad->AsDate(),
        Currency() - outputValue(l.Cantidad));
}

void TProductionOutput::beforeDelete()
{
    // A line with a needed quantity cannot be deleted; one where it is null or zero can, such as a
    // line just added by hand, since newRecord does not fill it.
    if (outputValue(m_lines->CantidadNecesaria) != Currency())
        RaiseStop(QStringLiteral("No es posible eliminar esta línea."));
}

void TProductionOutput::beforePost()
{
    // The commands that walk the rows post without the question, the date checks and the stock
    // check below.
    if (m_bulk)
        return;
    // Pending header changes are written first, as the checks below read the order's date.
    if (m_header->IsEditing())
        m_header->Post();
    TdcOrdenesProduccionEnt &l = *m_lines;
    if (!l.Fecha->IsNull()) {
        m_period->Check(l.Company(), l.Fecha->AsDate());
        if (outputValue(l.Cantidad) == Currency()) {
            TfwRuleNotes notes;
            notes.Confirm(l.Cantidad->DisplayLabel() + QStringLiteral(": es 0"), 1).Shown(TfwRuleLook::OkCancel);
            // Only the answer 1 lets a zero quantity through; any other aborts the post and the
            // row stays in edit.
            if (AskNote(Ask, notes.Notes().first()) != 1)
                Abort();
        }
        if (m_header->Fecha->AsDateTime() > l.Fecha->AsDateTime())
            RaiseStop(QStringLiteral("La Fecha de Entrada no puede ser inferior a la Fecha de la OP"));
    }
    const QString product = l.Producto->AsString().trimmed();
    if (product.isEmpty())
        return;
    // Handed over at each post, because Ask is a public member that can be set after the
    // constructor has run.
    m_stock->Ask = Ask;
    // The quantity goes in negated, as in afterEdit, and the date is the order's, not the line's.
    m_stock->Check(product, l.Almacen->AsString(), l.NumeroSerie->AsString(), l.Atributo1->AsString(),
        l.Atributo2->AsString(), l.Atributo3->AsString(), l.FechaCaducidad->AsDate(),
        Currency() - outputValue(l.Cantidad), m_header->Fecha->AsDate(), 0, true, true);
}

// ---- field rules

void TProductionOutput::EnterProductText(const QString &text)
{
    TdcOrdenesProduccionEnt &l = *m_lines;
    const QString prefix = CompanySettings(*m_lines)->TPVCharLectorOptico;
    // Text goes in as typed when no reader prefix is set up or the text does not begin with it.
    if (m_writingBarcode || prefix.isEmpty() || !text.startsWith(prefix)) {
        l.Producto->setAsString(text);
        return;
    }
    // Drops the leading character and keeps at most 20 after it: with the prefix #, the scan
    // #12345 is looked up as 12345.
    const QString code = text.mid(1, 20);
    if (!barcodes()->Execute(code))
        RaiseStop(
            FormatText(QStringLiteral("No existe ningun Producto con el Código de Barras: %s"), QVariantList {code}));
    const QScopedValueRollback<bool> writing(m_writingBarcode, true);
    l.Producto->setAsString(m_barcodes->Producto);
    // Must follow the product, whose change rule writes the base unit; the unit that belongs to
    // the scanned code has to win.
    l.UnidadMedida->setAsString(m_barcodes->UnidadMedida);
}

void TProductionOutput::productChanged()
{
    TdcOrdenesProduccionEnt &l = *m_lines;
    // After the product is emptied nothing is copied, and the line keeps its former description
    // and attributes.
    if (outputBlank(l.Producto) || !m_products->Active() || m_products->IsEmpty())
        return;
    TdcProductos &p = *m_products;
    l.Descripcion->setValue(p.Nombre->Value());
    l.Atributo1->setValue(p.Atributo1->Value());
    l.Atributo2->setValue(p.Atributo2->Value());
    l.Atributo3->setValue(p.Atributo3->Value());
    l.Atributo4->setValue(p.Atributo4->Value());
    l.UnidadMedida->setValue(p.UnidadMedidaBase->Value());
    l.CantPorEnvase->setValue(p.CantPorEnvase->Value());
}

void TProductionOutput::UpdateRejection()
{
    TdcOrdenesProduccionEnt &l = *m_lines;
    // The quantity rules call this on a row already in edit. Called from elsewhere, it opens the
    // edit itself and leaves the post to the caller; without rows it does nothing.
    if (!l.IsEditing()) {
        if (!l.Active() || l.IsEmpty())
            return;
        l.Edit();
    }
    double percent = 0;
    const Currency rejected = outputValue(l.CantidadRechazo);
    if (rejected != Currency()) {
        const Currency produced = outputValue(l.Cantidad);
        // 5 rejected against 200 produced give 2.5; any rejection with nothing produced counts as
        // 100, which also avoids a division by zero.
        percent = produced != Currency() ? rejected.toDouble() * 100 / produced.toDouble() : 100;
    }
    l.PorcRechazo->setAsFloat(percent);
    // Both limits belong to the tolerated range: with 1 and 3, a percentage of 2.5 or 3 gives 0,
    // while 0.5 or 3.5 gives 1.
    const bool unforeseen = l.PorcToleranciaMin->AsFloat() > percent || percent > l.PorcToleranciaMax->AsFloat();
    l.ResultadoRechazo->setAsInteger(unforeseen ? 1 : 0);
}

// ---- commands

void TProductionOutput::walkLines(const std::function<void()> &step)
{
    // The flag reaches beforePost only. Each Edit in a step still runs beforeEdit, so an order not
    // launched or a protected date can stop the walk midway, with the earlier rows already posted.
    const QScopedValueRollback<bool> bulk(m_bulk, true);
    m_lines->DisableControls();
    // Its destructor switches the controls back on even when a step raises or aborts.
    struct Enable {
        TdcOrdenesProduccionEnt *lines;
        ~Enable() { lines->EnableControls(); }
    } enable {m_lines};
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next())
        step();
}

void TProductionOutput::AssignAll()
{
    CheckLaunched();
    TdcOrdenesProduccionEnt &l = *m_lines;
    walkLines([&l] {
        // Lines without a needed quantity, or with an output already entered, are left alone:
        // needed 50 and produced 0 becomes 50, but produced 10 stays 10.
        if (outputValue(l.CantidadNecesaria) == Currency() || outputValue(l.Cantidad) != Currency())
            return;
        l.Edit();
        l.Cantidad->setAsCurrency(outputValue(l.CantidadNecesaria));
        l.Post();
    });
    l.First();
}

void TProductionOutput::ClearOutput()
{
    CheckLaunched();
    TdcOrdenesProduccionEnt &l = *m_lines;
    walkLines([&l] {
        l.Edit();
        for (TfwBCDField *f : {l.Unidades, l.Cantidad, l.UnidadesRechazo, l.CantidadRechazo, l.Precio})
            f->setAsCurrency(Currency());
        // Cleared after the amounts, because setting Cantidad dates an undated line again through
        // its change rule.
        for (dataset::Field *f : std::initializer_list<dataset::Field *> {
                 l.Fecha, l.NumeroSerie, l.FechaCaducidad, l.Comentario, l.FechaInicio, l.FechaFin})
            f->Clear();
        // Repeated here since Precio is zeroed only after the rule of Cantidad has worked out the
        // amount.
        l.CalcImporte();
        l.Post();
    });
}

void TProductionOutput::ApplyOrderLot()
{
    TdcOrdenesProduccionEnt &l = *m_lines;
    // Read once before the walk, as each Edit posts the header again. An empty lot or expiry date
    // is written too and clears the one in the lines.
    const QVariant lote = m_header->Lote->Value();
    const QVariant caducidad = m_header->FechaCaducidad->Value();
    walkLines([&] {
        l.Edit();
        l.NumeroSerie->setValue(lote);
        l.FechaCaducidad->setValue(caducidad);
        l.Post();
    });
}

void TProductionOutput::AlignDatesToOrder()
{
    TdcOrdenesProduccionEnt &l = *m_lines;
    if (!l.Active() || l.IsEmpty())
        return;
    const QVariant fecha = m_header->Fecha->Value();
    const QDate day = m_header->Fecha->AsDate();
    walkLines([&] {
        // Days are compared without the time, and undated lines stay undated. The question below
        // comes once for each line that differs, and a no skips just that line.
        if (l.Fecha->IsNull() || l.Fecha->AsDate() == day)
            return;
        if (!AskYes(
                Ask, QStringLiteral("La Fecha Entrada es diferente a la fecha de la OP ¿Desea que sean iguales?"), 1))
            return;
        l.Edit();
        l.Fecha->setValue(fecha);
        l.Post();
    });
}

void TProductionOutput::CheckBeforeClose()
{
    TdcOrdenesProduccionEnt &l = *m_lines;
    bool empty = false;
    walkLines([&] {
        // A null Unidades counts as 0 here. The walk only reads, so the question comes once
        // however many lines are empty.
        if (outputValue(l.Unidades) == Currency())
            empty = true;
    });
    if (empty
        && !AskYes(
            Ask, QStringLiteral("En la tabla del Resultado hay líneas con Unidades = 0 ¿Confirma el Cierre?"), 1))
        Abort();
}

void TProductionOutput::RefreshLines()
{
    SelectLines();
}

void TProductionOutput::ShowPallets()
{
    if (PalletsWindow)
        PalletsWindow();
}

QStringList TProductionOutput::PreparationLockedFields()
{
    return {QStringLiteral("CantidadNecesaria"), QStringLiteral("UnidadesNecesarias"), QStringLiteral("Fecha"),
        QStringLiteral("UnidadMedida"), QStringLiteral("Precio"), QStringLiteral("Importe"),
        QStringLiteral("PorcRechazo"), QStringLiteral("PorcToleranciaMin"), QStringLiteral("PorcToleranciaMax"),
        QStringLiteral("ResultadoRechazo"), QStringLiteral("FechaCaducidad"), QStringLiteral("NumeroSerie")};
}

void TProductionOutput::SetPreparationMode(bool value)
{
    m_preparation = value;
    if (!value)
        return;
    // A field without an annex is passed over.
    for (const QString &name : PreparationLockedFields())
        if (TfwFieldAnnex *annex = FieldAnnexOf(m_lines->DataSet()->FindField(name)))
            annex->EditRestriction = TfwEditRestriction::Never;
    if (PreparationModeOn)
        PreparationModeOn();
}

} // namespace talvo
