/*
 * Receives the closings of point-of-sale terminals from files in a folder, as a wizard with a shop
 * list and a result window. BuildResult reads the shops, matches them to their export files and
 * keeps them in m_shops; ProcessSelected works on that list, so it has to run afterwards. The
 * accounts used are common stored values, edited in TkvTP021B and read again at each run. One
 * table of accounts drives the storing, the reading and the dialog.
 */
#include "interchange/ui/kvTP021.h"

#include <QPointer>

#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "interchange/ui/kvTP020A.h"
#include "shell/core/SessionState.h"

namespace talvo::interchange {

namespace {

const QString kTP021Carpeta = QStringLiteral("ServidorCarpeta");
const QString kTP021Serie = QStringLiteral("SerieVentas");
const QString kTP021Parametros = QStringLiteral("Parametros");

// The accounts by the names they are stored and shown under.
struct TP021Account {
    const char *name;
    const char *caption;
    // A pointer to member lets one loop reach the right field: for the first row,
    // parametros.*account.member is parametros.CuentaCaja.
    QString TTPVParametros::*member;
};
// A row added here is read, stored, shown and edited with no other change in this file. The name
// is both storage key and node name, so changing it loses the stored account.
const TP021Account kTP021Accounts[] = {
    {"CuentaCaja", "Cuenta Caja", &TTPVParametros::CuentaCaja},
    {"CuentaTarjetaCredito", "Cuenta Tarjeta Credito", &TTPVParametros::CuentaTarjetaCredito},
    {"CuentaPagos", "Cuenta Pagos", &TTPVParametros::CuentaPagos},
    {"CuentaCredito", "Cuenta Credito", &TTPVParametros::CuentaCredito},
};

} // namespace

// ---- TkvTP021

TkvTP021::TkvTP021(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleWizard(owner, embedded, master)
{
}

TkvTP021::~TkvTP021() = default;

void TkvTP021::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Recibir Cierre de TPV's"));
    m_connection = new TfwConnection(this);
    // Opened at once because BuildResult and ProcessSelected use it without checking.
    m_connection->Open();

    TfwInputField *folder = Options()->Add(QStringLiteral("Carpeta"), kTP021Carpeta, TfwInputField::vtText);
    folder->GetItems() << QStringLiteral("\\IPV5\\IE\\Export");
    folder->OnButtonClick = [this](TfwInputField &) { pickFolder(); };
    TfwInputField *serie = Options()->Add(QStringLiteral("Serie Ventas"), kTP021Serie, TfwInputField::vtList);
    // Twelve series, A to L, at positions 0 to 11; ProcessSelected relies on this order.
    for (char letter = 'A'; letter <= 'L'; ++letter)
        serie->GetItems() << QString(QLatin1Char(letter));
    serie->SetValue(0);
    Options()->Add(QStringLiteral("Parametros"), kTP021Parametros, TfwInputField::vtTextButton)->OnButtonClick
        = [this](TfwInputField &) { EditParametros(); };

    m_tiendas = CreateTiendasDataSet(this);
    m_resultado = CreatePosResultDataSet(this);
}

void TkvTP021::pickFolder()
{
    const QString chosen = BrowseForFolder();
    if (!chosen.isEmpty())
        Options()->FindField(kTP021Carpeta)->SetValue(chosen);
}

TTPVParametros TkvTP021::ReadParametros()
{
    TTPVParametros parametros;
    // The field's initial value goes in as the default, so an account that was never stored keeps
    // it.
    for (const TP021Account &account : kTP021Accounts)
        parametros.*account.member = ReadCommonString(QLatin1String(account.name), parametros.*account.member);
    return parametros;
}

void TkvTP021::WriteParametros(const TTPVParametros &parametros)
{
    for (const TP021Account &account : kTP021Accounts)
        WriteCommonString(QLatin1String(account.name), parametros.*account.member);
}

void TkvTP021::EditParametros()
{
    const TTPVParametros current = ReadParametros();
    QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvTP021B"));
    auto *dialog = qobject_cast<TkvTP021B *>(form.data());
    if (!dialog)
        return;
    // The values are captured by copy, so they stay valid whenever the dialog asks for them. A
    // result other than mrOk stores nothing.
    ShowModuleModalOwned(
        dialog, [dialog, current] { dialog->SetParametros(current); },
        [this, dialog](int result) {
            if (result == mrOk)
                WriteParametros(dialog->Parametros());
        });
}

void TkvTP021::BuildResult()
{
    m_shops = ReadTiendas(*m_connection, SessionContext().Company);
    // The files must be assigned before the data set is filled, as the grid shows m_shops as it is
    // at that moment.
    AssignPosExportFiles(m_shops, Options()->ValueOf(kTP021Carpeta).toString());
    FillTiendasDataSet(*m_tiendas, m_shops);
    SetResultDataSet(m_tiendas);
}

void TkvTP021::ProcessSelected()
{
    TPosClosingsReception reception(*m_connection, SessionContext());
    reception.Folder = Options()->ValueOf(kTP021Carpeta).toString();
    // List positions start at 0 and series numbers at 1: A gives 1, L gives 12.
    reception.SerieVentas = Options()->ValueOf(kTP021Serie).toInt() + 1;
    reception.Centro = State().UserCentre();
    // Read at this point so that accounts edited earlier in the same wizard take effect.
    reception.Parametros = ReadParametros();
    reception.OnStatus = [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); };
    reception.OnFileFailed = [](const QString &, const QString &message) { ShowInformation(message); };
    reception.OnWarning = [](const QString &warning) { ShowWarning(warning); };
    {
        // The hourglass and status text end with this block, before the modal result window opens.
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Recibiendo del TPV..."));
        reception.Execute(m_shops);
    }

    // The data set lives as long as the wizard, so rows of an earlier run are removed first.
    m_resultado->EmptyTable();
    for (const TPosGeneratedDocument &row : std::as_const(reception.Resultado))
        AppendPosResult(*m_resultado, row);
    m_resultado->First();
    QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvTP020A"));
    // The window only borrows m_resultado, which is why it is shown modally and freed before the
    // wizard closes.
    if (auto *window = qobject_cast<TkvTP020A *>(form.data()))
        window->SetResultData(m_resultado);
    if (form)
        form->ShowModalWindow();
    // The form may have been destroyed while it was shown; the QPointer is then null and must not
    // be freed again.
    if (form)
        form->Free();
    CloseModule();
}

// ---- TkvTP021B

TkvTP021B::TkvTP021B(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvTP021B::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Recibir TPV: Parametros"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    for (const TP021Account &account : kTP021Accounts)
        sheet->AddNode(QLatin1String(account.caption), QLatin1String(account.name), ntString);
    sheet->EndUpdate();
    // Shows values that were set before the nodes existed.
    SetParametros(m_parametros);
}

void TkvTP021B::SetParametros(const TTPVParametros &parametros)
{
    // Kept as well as shown: a node not yet added is skipped, and mfOnCreate calls this again with
    // the kept values.
    m_parametros = parametros;
    for (const TP021Account &account : kTP021Accounts)
        if (TfwDataSheetNode *node = DataSheet()->FindNode(QLatin1String(account.name)))
            node->SetValue(parametros.*account.member);
}

void TkvTP021B::Execute()
{
    // Copied back before the result is set, because the caller reads the accounts once it sees
    // mrOk.
    for (const TP021Account &account : kTP021Accounts)
        m_parametros.*account.member = DataSheet()->FindNode(QLatin1String(account.name))->GetValue().toString();
    SetModalResult(mrOk);
    // In a modal loop the result has to travel with the closing; otherwise the result set above
    // stands and the module just closes.
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo::interchange
