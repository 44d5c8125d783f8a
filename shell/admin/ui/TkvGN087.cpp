/*
 * Runs two conversions over the current company's data, each from a small options dialog that
 * first explains itself in a message. Each Execute reads its options from the sheet, opens a
 * separate connection for the work and shows a progress window meanwhile. Progress is ended on
 * success and on error alike, and errors are passed on to the caller. The SEPA conversion also
 * gathers incidences, which are shown even when it fails halfway.
 */
#include "shell/admin/ui/TkvGN087.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "shell/admin/MasterDataConversion.h"
#include "shell/ui/fwCreateBD.h"

namespace talvo {

namespace {

// The caller owns the connection, which is released when its scope ends, including when an error
// is thrown.
std::unique_ptr<TfwConnection> OpenToolConnection()
{
    auto connection = std::make_unique<TfwConnection>();
    connection->SetCommandTimeout(0);
    connection->Open();
    return connection;
}

// An empty list still gets a message, so the user sees that the conversion ended; otherwise each
// text becomes one entry in the incidence window.
void ShowIncidences(const QStringList &incidences)
{
    if (incidences.isEmpty()) {
        ShowInformation(QStringLiteral("Conversión finalizada sin Incidencias"));
        return;
    }
    TfwIncidenceCollection collection;
    for (const QString &text : incidences)
        collection.Add(text, 0);
    collection.Show();
}

} // namespace

// The box starts unticked and Execute returns at once while it is, so accepting the dialog
// unchanged alters no data.
void TkvGN087::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Limpiar NIF"));
    DataSheet()->AddNode(QStringLiteral("Limpiar NIF"), QStringLiteral("Limpiar"), ntBoolean)->SetValue(false);
}

void TkvGN087::ModuleShown()
{
    reports::TfwModuleOptionsForm::ModuleShown();
    ShowInformation(QStringLiteral("Esta utilidad borra los espacios en blanco y guiones que hay en los NIF de las "
                                   "tablas de Clientes, Proveedores y Cuentas Contables. "));
}

void TkvGN087::Execute()
{
    if (!DataSheet()->NodeByName(QStringLiteral("Limpiar"))->GetValue().toBool())
        return;
    TfwHourglass wait;
    TfwProcessWindowProgress progress;
    progress.Begin();
    // The progress window must be ended on both ways out. The connection belongs to the try block,
    // so it is already released when End is called.
    try {
        std::unique_ptr<TfwConnection> connection = OpenToolConnection();
        CleanTaxIds(*connection, Session().Values().CurrentCompany, &progress);
    } catch (...) {
        progress.End();
        throw;
    }
    progress.End();
}

// Initial values come from a default TSepaConversionOptions, so the dialog follows any change to
// those defaults.
void TkvGN088::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Conversión a SEPA"));
    const TSepaConversionOptions defaults;
    DataSheet()
        ->AddNode(QStringLiteral("Rellenar Mandato por Defecto en Clientes"), QStringLiteral("Mandato"), ntBoolean)
        ->SetValue(defaults.defaultMandate);
    DataSheet()
        ->AddNode(QStringLiteral("Fecha Mandato por Defecto"), QStringLiteral("FechaMandato"), ntDate)
        ->SetValue(defaults.mandateDate);
}

void TkvGN088::ModuleShown()
{
    reports::TfwModuleOptionsForm::ModuleShown();
    ShowInformation(
        QStringLiteral("Esta utilidad convierte automaticamente las antiguas Cuentas Bancarias al nuevo formato IBAN"));
}

void TkvGN088::Execute()
{
    TSepaConversionOptions options;
    options.defaultMandate = DataSheet()->NodeByName(QStringLiteral("Mandato"))->GetValue().toBool();
    options.mandateDate = DataSheet()->NodeByName(QStringLiteral("FechaMandato"))->GetValue().toDate();
    // Declared outside the try block so that the handler can still read what was added before an
    // error.
    QStringList incidences;
    try {
        TfwHourglass wait;
        TfwProcessWindowProgress progress;
        progress.Begin();
        // Ends the progress window on any exit from the block. It is declared after progress and
        // so destroyed before it, while the reference it holds is still valid. By the time the
        // incidences are shown, the window and the hourglass are both gone.
        struct EndProgress {
            TfwProcessWindowProgress &progress;
            ~EndProgress() { progress.End(); }
        } end {progress};
        std::unique_ptr<TfwConnection> connection = OpenToolConnection();
        ConvertToSepa(*connection, Session().Values().CurrentCompany, options, incidences, &progress);
    } catch (...) {
        // What was gathered before the error is shown first.
        ShowIncidences(incidences);
        // The module closes after a failure too, and the error then continues to the caller.
        CloseModule();
        throw;
    }
    ShowIncidences(incidences);
    CloseModule();
}

} // namespace talvo
