/*
 * Gives the reference tables their extras within the general-table family: rows for a table that
 * loads empty, an import command and three more member windows. RegisterReferenceTableWindows
 * hands over additions that run as a window is built; those that fill set AfterLoadRows, so
 * emptiness is judged after a load and not at construction. Import starts from the menu instead:
 * RunReferenceFileImport picks the importer by the type of the window's data component and then
 * brings the new rows into view.
 */
#include "masterdata/ui/kvReferenceTables.h"

#include <utility>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/ReferenceFiles.h"
#include "masterdata/ReferenceRows.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmFichaTecnica.h"
#include "masterdata/ui/kvGN039B.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// Counts the rows loaded into the window, not those in the database, so it means something only
// after a load.
bool rtIsEmpty(const TkvGeneralTable &window)
{
    return window.Component()->DataSet()->RecordCount() == 0;
}

// A fill that fails is shown by the application handler; the rows posted
// before it stay and the window opens all the same.
void rtFill(const std::function<void()> &fill)
{
    try {
        fill();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

// Fills an empty table at once.
TGeneralTableAddition rtFillWhenEmpty(const TReferenceRows &(*rows)())
{
    // The outer lambda runs as the window is built, the inner one after a load. Just the function
    // pointer is captured, so the rows are asked for only when the table is empty. AfterLoadRows
    // holds a single hook: a later addition that sets it replaces this one.
    return [rows](TkvGeneralTable &window) {
        window.AfterLoadRows = [rows](TkvGeneralTable &w) {
            if (rtIsEmpty(w))
                rtFill([&] { AppendReferenceRows(*w.Component(), rows()); });
        };
    };
}

// Offers to fill an empty table, every time the window finds it empty.
TGeneralTableAddition rtOfferWhenEmpty(std::function<void(TkvGeneralTable &)> fill)
{
    return [fill](TkvGeneralTable &window) {
        window.AfterLoadRows = [fill](TkvGeneralTable &w) {
            // The emptiness test comes first, so a table with rows never raises the question.
            if (rtIsEmpty(w) && ConfirmYes(EmptyTableQuestion(w.Component()->GetCaption()), QString(), 1))
                rtFill([&] { fill(w); });
        };
    };
}

// The import command of the windows whose table has a start-up file.
TGeneralTableAddition rtImportCommand()
{
    return [](TkvGeneralTable &window) {
        QMenu *menu = window.AddMenu(QStringLiteral("Acciones"));
        // The action keeps a reference to the window and must not outlive it.
        window.AddAction(QStringLiteral("Importar"), menu, 0, -1, QStringLiteral("actImportar"), QString(),
            [&window](QAction *) { RunReferenceFileImport(window); });
    };
}

QString rtStartupFileOf(const TkvGeneralTable &window)
{
    const QString table = window.Component()->TableName();
    if (table.compare(QLatin1String("Paises"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Paises.txt");
    if (table.compare(QLatin1String("CodigosPostales"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CodigosPostales.txt");
    // Whatever is neither of the two tables above gets this name. Another window given the import
    // command needs its own case here and in RunReferenceFileImport, whose last branch is BIC as
    // well.
    return QStringLiteral("BIC.txt");
}

TGeneralTableMember rtSheetMember(const char *window, const char *caption, TGeneralTableComponentMaker maker,
    const char *component, const char *columns, const char *order)
{
    TGeneralTableMember m;
    m.Window = QString::fromLatin1(window);
    m.Caption = QString::fromUtf8(caption);
    m.Component = QString::fromLatin1(component);
    m.MakeComponent = std::move(maker);
    m.DefaultColumns = QString::fromLatin1(columns);
    m.Order = QString::fromLatin1(order);
    // Set explicitly because a member's default is Own.
    m.Connection = TGeneralTableConnection::Shared;
    return m;
}

template<class T> TGeneralTableComponentMaker rtMaker()
{
    return [](QObject *owner, TfwConnection *connection) -> TfwDataComponent * {
        // T is fixed at compile time, but the session context is read when a window makes its
        // component, not at registration.
        return TfwDataComponent::Create<T>(owner, QString(), connection, SessionContext());
    };
}

} // namespace

QString ImportConfirmationText()
{
    return QStringLiteral("¿Confirma la Importación?");
}

void RunReferenceFileImport(TkvGeneralTable &window)
{
    // Comes before the file dialog, so it has been done even if the user then cancels.
    window.SaveChanges();
    TfwFileRequest request;
    request.kind = TfwFileRequest::Open;
    // Only a suggestion: the import reads the file the user picks.
    request.fileName = StartupFilePath(rtStartupFileOf(window));
    request.defaultExt = QStringLiteral("txt");
    request.filter = QStringLiteral("(*.txt)|*.txt");
    const std::optional<QString> file = MessageService()->chooseFile(request);
    if (!file || !ConfirmYes(ImportConfirmationText(), QString(), 2))
        return;
    const TfwHourglass hourglass;
    TfwDataComponent *dc = window.Component();
    // Countries are imported through the component itself, so its controls are held off meanwhile
    // and enabled again on both paths. The other two importers work on the connection, behind the
    // data set, which is why they end with LoadData.
    if (auto *countries = qobject_cast<TdcPaises *>(dc)) {
        dc->DisableControls();
        try {
            ImportCountriesFile(*countries, *file);
            dc->SelectAll(QStringLiteral("Codigo"));
        } catch (...) {
            dc->EnableControls();
            throw;
        }
        dc->EnableControls();
        return;
    }
    TfwModuleStatusBar &status = TfwModuleStatusBar::Instance();
    // Passes the importer's total, task and step reports to the status bar, so the importer needs
    // no knowledge of the window.
    const TImportProgress progress {[&status](int total) { status.BeginProgress(total); },
        [&status](const QString &task) { status.SetProcessTask(task); }, [&status] { status.StepProgress(); }};
    status.BeginProcess();
    try {
        if (qobject_cast<TdcCodigosPostales *>(dc))
            ImportPostalCodesFile(*window.Connection(), *file, progress);
        else
            ImportBankBICFile(*window.Connection(), *file, progress);
    } catch (...) {
        // Both paths end the process before reloading, so the status bar is released even when the
        // import fails.
        status.EndProcess();
        // The batches committed before the failure show.
        window.LoadData();
        throw;
    }
    status.EndProcess();
    window.LoadData();
}

void RegisterReferenceTableWindows()
{
    // Withholding types: a company without them gets the defaults, unasked.
    RegisterGeneralTableAddition(
        QStringLiteral("GN053"), QStringLiteral("ReferenceTables"), [](TkvGeneralTable &window) {
            window.AfterLoadRows = [](TkvGeneralTable &w) {
                if (!rtIsEmpty(w))
                    return;
                rtFill([&] { AddDefaultIRPFTypes(CurrentCompany, w.Connection()); });
                // The defaults went in through the connection, so the data set must select again
                // to show them. LoadData would be wrong here: this hook follows a load, and a
                // table still empty after a failed fill would bring it back again.
                w.SelectAllRows();
            };
        });
    RegisterGeneralTableAddition(QStringLiteral("GN043"), QStringLiteral("ReferenceTables"),
        rtOfferWhenEmpty([](TkvGeneralTable &w) { AppendReferenceRows(*w.Component(), DefaultIncoterms()); }));
    RegisterGeneralTableAddition(
        QStringLiteral("GN048"), QStringLiteral("ReferenceTables"), rtFillWhenEmpty(&DefaultTransportModes));
    RegisterGeneralTableAddition(
        QStringLiteral("GN049"), QStringLiteral("ReferenceTables"), rtFillWhenEmpty(&DefaultTransactionNatures));
    RegisterGeneralTableAddition(
        QStringLiteral("GN052"), QStringLiteral("ReferenceTables"), rtFillWhenEmpty(&DefaultPhytosanitaryClasses));
    // A window has one addition per source, so none of these codes may be registered a second time
    // under "ReferenceTables": the later one would replace the import command.
    for (const char *window : {"GN001", "GN039", "GN044"})
        RegisterGeneralTableAddition(QString::fromLatin1(window), QStringLiteral("ReferenceTables"), rtImportCommand());

    // The class name given as text must match the type given to rtMaker; nothing checks that they
    // agree.
    AddGeneralTableMember(rtSheetMember("GN054", "Tabla Ficha Técnica Caracteres", rtMaker<TdcFichaTecnicaCaracteres>(),
        "TdcFichaTecnicaCaracteres", "Grupo;Clave;Posicion;", "Grupo, Posicion"));
    AddGeneralTableMember(rtSheetMember("GN055", "Tabla Ficha Técnica - Tipos Analísis Nutricional",
        rtMaker<TdcFichaTecnicaTiposAnalisisNutricional>(), "TdcFichaTecnicaTiposAnalisisNutricional",
        "Clave;ValorIRAdultos", "Posicion, Clave"));
    AddGeneralTableMember(rtSheetMember("GN056", "Tabla Ficha Técnica Normas", rtMaker<TdcFichaTecnicaNormas>(),
        "TdcFichaTecnicaNormas", "Grupo;Clave;Texto;", "Grupo, Clave, Posicion"));
    RegisterGeneralTableAddition(
        QStringLiteral("GN054"), QStringLiteral("ReferenceTables"), rtOfferWhenEmpty([](TkvGeneralTable &w) {
            // ComponentAs yields null for another type, so this relies on GN054 being made with
            // TdcFichaTecnicaCaracteres above.
            ImportCharacteristicsFile(*w.ComponentAs<TdcFichaTecnicaCaracteres>(),
                StartupFilePath(QString::fromLatin1(CharacteristicsFileName)));
        }));
    RegisterGeneralTableAddition(
        QStringLiteral("GN055"), QStringLiteral("ReferenceTables"), rtOfferWhenEmpty([](TkvGeneralTable &w) {
            LoadSampleNutrients(*w.ComponentAs<TdcFichaTecnicaTiposAnalisisNutricional>());
        }));
    // className() includes any namespace; the part after the last "::" is kept, so
    // "talvo::TluFichaTecnicaNormas" registers as "TluFichaTecnicaNormas".
    for (const QMetaObject *m : {&TluFichaTecnicaCaracteres::staticMetaObject,
             &TluFichaTecnicaTiposAnalisisNutricional::staticMetaObject, &TluFichaTecnicaNormas::staticMetaObject})
        RegisterLookUpListClass(QString::fromLatin1(m->className()).section(QStringLiteral("::"), -1), m);

    // Postal-code fields of every area open it to pick a code.
    RegisterModuleClass<TkvGN039B>(QStringLiteral("TkvGN039B"), {TfwModuleAccess::Free, {}, {}});
}

} // namespace talvo
