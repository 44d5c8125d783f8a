/*
 * Starts from one bank statement line, whose key arrives through the window's link, and turns it
 * into a journal entry. Loading reads that line and searches for earlier rows that can serve as
 * models, which the grid then lists. Next copies the current row's entry through a dialog, or
 * creates an entry without a model when the grid is empty. Either way the new entry's key is
 * opened in the entry card, and the window closes with mrOk. BankAccount has to be set before the
 * path without a model can run.
 */
#include "treasury/ui/kvLDG550M.h"

#include <QTimer>

#include "accounting/dmBancosMovimientos.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/BankEntryModels.h"

namespace talvo::treasury {

void TkvLDG550M::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Asiento desde Modelo"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_models = new TBankEntryModels(this, *m_connection, SessionContext());
    DataSets()->Add(m_models->Models());
    SetMainDataSet(m_models->Models());
    SetGridDataSet(m_models->Models());
    SetDefaultColumns(QStringLiteral("Fecha;ConceptoOperacion;Concepto;Importe;Signo;Documento;Centro;ConceptoComun;"
                                     "ConceptoPropio;FechaValorOperacion;FechaValor;Referencia1;Referencia2;"));
    SetGridMode(1);
    SetEditMode(1);
    // CreateWithoutModel leaves closing to its caller, because Next calls it too and closes the
    // window itself. When nothing is created the window stays open.
    AddAction(QStringLiteral("Crear Asiento sin Modelo"), ModuleMenu(), 0, -1, QStringLiteral("SinModeloItem"),
        QString(), [this](QAction *) {
            if (CreateWithoutModel())
                CloseWithResult(mrOk);
        });
    AddAction(QStringLiteral("Ver Asiento"), ModuleMenu(), 0, -1, QStringLiteral("VerAsientoItem"), QString(),
        [this](QAction *) { ViewEntry(); });
    AddAction(QStringLiteral("Siguiente >>"), ModuleMenu(), 0, -1, QStringLiteral("SiguienteItem"), QString(),
        [this](QAction *) { Next(); });
}

void TkvLDG550M::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A later call runs only the base load, so the rows and m_step are kept and the automatic
    // entry below is not scheduled twice.
    if (m_loaded)
        return;
    m_loaded = true;
    const QVariant key = Link()->KeyValue;
    m_models->LoadLine(key.typeId() == QMetaType::QVariantList ? key.toList().value(0).toInt() : key.toInt());
    dataset::DataSet *rows = m_models->Models();
    rows->DisableControls();
    m_step = m_models->Search();
    rows->EnableControls();
    if (m_step != 0) {
        setCaptions();
        return;
    }
    // Nothing to copy: the one-line entry at once, once the window shows.
    QTimer::singleShot(0, this, [this] {
        // This runs from the event loop, after LoadData has returned, so no caller is left to
        // catch an exception and it is handled here.
        try {
            Next();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    });
}

// Bank and accounting columns show the same kinds of data, so labels come from the statement
// line's fields plus a suffix: a label "Importe" gives "Importe Banco" and "Importe Contable". A
// column absent from the rows is skipped.
void TkvLDG550M::setCaptions()
{
    TdcBancosMovimientos *line = m_models->Line();
    dataset::DataSet *rows = m_models->Models();
    const auto caption = [rows](const char *field, const QString &text) {
        if (dataset::Field *f = rows->FindField(QLatin1String(field)))
            f->setDisplayLabel(text);
    };
    for (const char *name :
        {"FechaOperacion", "CodConceptoComun", "ConceptoComun", "CodConceptoPropio", "ConceptoPropio",
            "FechaValorOperacion", "SignoOperacion", "ImporteOperacion", "Referencia1", "Referencia2"})
        caption(name, line->DataSet()->FieldByName(QLatin1String(name))->DisplayLabel() + QStringLiteral(" Banco"));
    caption("ConceptoOperacion", QStringLiteral("Concepto Banco"));
    caption("Importe", line->ImporteOperacion->DisplayLabel() + QStringLiteral(" Contable"));
    caption("Signo", line->SignoOperacion->DisplayLabel() + QStringLiteral(" Contable"));
    caption("Concepto", QStringLiteral("Concepto Contable"));
    caption("FechaValor", line->FechaValorOperacion->DisplayLabel() + QStringLiteral(" Contable"));
    // Both amounts take the statement line's format, so they read alike side by side.
    for (const char *amount : {"ImporteOperacion", "Importe"})
        if (dataset::Field *f = rows->FindField(QLatin1String(amount))) {
            f->setAlignment(dataset::Alignment::Right);
            f->setDisplayFormat(line->ImporteOperacion->DisplayFormat());
        }
    for (const char *text : {"ConceptoOperacion", "Concepto"})
        if (dataset::Field *f = rows->FindField(QLatin1String(text)))
            f->setDisplayWidth(line->ConceptoOperacion->DisplayWidth());
    if (dataset::Field *f = rows->FindField(QStringLiteral("ConceptoComun")))
        f->setDisplayWidth(line->ConceptoComun->DisplayWidth());
    if (dataset::Field *f = rows->FindField(QStringLiteral("ConceptoPropio")))
        f->setDisplayWidth(line->ConceptoPropio->DisplayWidth());
}

void TkvLDG550M::openNewEntry(const QVariantList &key)
{
    // The entry card as it opens on an entry just copied.
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvLDG521"));
    card->Link()->SetMode(QStringLiteral("DUPLICADO"));
    card->Link()->KeyValue = key;
    ShowModuleModalOwned(card);
}

bool TkvLDG550M::CreateWithoutModel()
{
    const QVariantList key = m_models->CreateWithoutModel(BankAccount);
    if (key.isEmpty())
        return false;
    // The entry already exists here, so the result is true whatever happens in the card.
    openNewEntry(key);
    return true;
}

bool TkvLDG550M::CreateFromModel()
{
    dataset::DataSet *rows = m_models->Models();
    if (!rows->Active() || rows->IsEmpty())
        return false;
    TdcBancosMovimientos *line = m_models->Line();
    // The duplicate dialog copies the model entry with the line's amount
    // and date and hands back the new entry's key.
    TfwModuleForm *dialog = CreateModule(QStringLiteral("TkvLDG521D"));
    // The year and number pick the entry to copy from the current row, while amount and date come
    // from the statement line, not from the model.
    dialog->Link()->KeyValue = QVariantMap {
        {QStringLiteral("Ejercicio"), QVariant(rows->FieldByName(QStringLiteral("Ejercicio"))->AsInteger())},
        {QStringLiteral("Numero"), QVariant(rows->FieldByName(QStringLiteral("Numero"))->AsInteger())},
        {QStringLiteral("Importe"), QVariant::fromValue(line->ImporteOperacion->AsCurrency())},
        {QStringLiteral("Fecha"), QVariant(line->FechaOperacion->AsDateTime().date())},
        {QStringLiteral("Caption"),
            QVariant(QStringLiteral("Crear Asiento de: ") + line->ConceptoOperacion->AsString())},
    };
    // Filled only on mrOk, so a cancelled dialog leaves it empty and the function returns false.
    QVariantList key;
    ShowModuleModalOwned(dialog, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            key = dialog->Link()->ResultValue.toList();
    });
    if (key.isEmpty())
        return false;
    openNewEntry(key);
    return true;
}

void TkvLDG550M::Next()
{
    dataset::DataSet *rows = m_models->Models();
    const bool created = rows->Active() && !rows->IsEmpty() ? CreateFromModel() : CreateWithoutModel();
    if (created)
        CloseWithResult(mrOk);
}

void TkvLDG550M::ViewEntry()
{
    dataset::DataSet *rows = m_models->Models();
    // The tests run in this order because the field is read only when there is a current row.
    // Number 0 means there is no entry to show.
    if (!rows->Active() || rows->IsEmpty() || rows->FieldByName(QStringLiteral("Numero"))->AsInteger() == 0)
        return;
    TfwHourglass hourglass(true);
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvLDG521"));
    // Unlike openNewEntry, this key also carries the line, as in {2024, 118, 3}, and no mode is
    // set.
    card->Link()->KeyValue = QVariantList {rows->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(),
        rows->FieldByName(QStringLiteral("Numero"))->AsInteger(),
        rows->FieldByName(QStringLiteral("Linea"))->AsInteger()};
    ShowModuleModalOwned(card);
}

} // namespace talvo::treasury
