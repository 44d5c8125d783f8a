/*
 * Runs the sample card, the grid of a sample's lines, the dialog that duplicates a sample and the
 * windows that print it. The card keeps one sample component inside a TSampleCard, and its menu
 * commands and field buttons act on the record current there. Finding, duplicating, printing,
 * billing and opening attachments save pending changes first, since what follows works from the
 * sample's number and not from the edited record. The grid shares the card's sample when its link
 * passes one and otherwise loads its own by key. The print windows build their reports on
 * creation, and the card then narrows them to one sample.
 */
#include "products/ui/kvPR545.h"

#include <QMenu>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/dataset/core/DataSet.h"
#include "framework/util/fwClass.h"
#include "masterdata/dmClientes.h"
#include "products/LabSamples.h"
#include "products/ui/FocusedText.h"
#include "products/SamplePrints.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

const QString kPR545DateNode = QStringLiteral("Fecha");

} // namespace

// ---- the card

TkvPR545::TkvPR545(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvPR545::~TkvPR545() = default;

// Usable only after mfOnCreate has made the card object; the pointer is not checked here.
TdcAnalisisMuestrasCab *TkvPR545::Sample() const
{
    return m_card->Sample();
}

void TkvPR545::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    auto *sample = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(
        this, QStringLiteral("AnalisisMuestrasCab"), SessionConnection, SessionContext());
    m_card = new TSampleCard(this, sample);
    // The card object reaches the session, the message bar and the user's answers through these
    // hooks, so they are set before any record is loaded.
    m_card->UserCentre = [] { return State().UserCentre(); };
    m_card->ShowMessageBar = [this](const QString &text) { ShowMessageBar(text); };
    m_card->Ask = WindowAsk();
    SetMainDataSet(sample->DataSet());
    DataSets()->Add(sample->DataSet());
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    SetModuleCaption(QStringLiteral("Control de Muestras"));
    SetCaptionFields(QStringLiteral("Numero;NombreProducto;ClienteNombre"));
    if (actFind)
        actFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));

    QMenu *menu = AddMenu(QStringLiteral("Muestras"), QStringLiteral("MuestrasItem"));
    // Wraps a plain function as an action handler. The handler outlives mfOnCreate, so commands
    // must capture locals by value, as the print commands do with laboratoryLanguage.
    const auto command = [this, menu](const QString &caption, const QString &shortcut, std::function<void()> run) {
        return AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    };
    command(QStringLiteral("Nueva"), QStringLiteral("F6"), [this] { NewSample(); });
    command(QStringLiteral("Duplicar"), QStringLiteral("Ctrl+D"), [this] { Duplicate(); });
    AddMenuSeparator(menu);
    command(QStringLiteral("Documentos Adjuntos"), QStringLiteral("Alt+F6"), [this] { OpenAttachments(); });
    AddMenuSeparator(menu);
    // The laboratory's language on what goes to it, the customer's on the
    // certificate.
    const auto laboratoryLanguage = [this] {
        // The local owner deletes the lookup component on return, once the language text has been
        // copied. The lookup runs at each print, so it follows the laboratory of the current
        // sample; an unknown laboratory gives an empty language.
        QObject owner;
        auto *lab = TfwDataComponent::Create<TdcAnalisisLaboratorios>(
            &owner, QStringLiteral("Lab"), SessionConnection, SessionContext());
        return lab->SelectByPK(Sample()->CodLaboratorio->Value()) && !lab->IsEmpty() ? lab->CodIdioma->AsString()
                                                                                     : QString();
    };
    command(QStringLiteral("Imprimir Solicitud"), QString(),
        [this, laboratoryLanguage] { print(QStringLiteral("TkvPR545S"), laboratoryLanguage()); });
    command(QStringLiteral("Imprimir Etiqueta Bulto"), QString(),
        [this, laboratoryLanguage] { print(QStringLiteral("TkvPR545EB"), laboratoryLanguage()); });
    // The last argument marks a label print, for which print sets no language.
    command(QStringLiteral("Imprimir Etiqueta Envase"), QString(),
        [this] { print(QStringLiteral("TkvPR545E"), QString(), true); });
    AddMenuSeparator(menu);
    command(QStringLiteral("Imprimir Certificado"), QString(), [this] {
        QObject owner;
        auto *customer = TfwDataComponent::Create<TdcClientes>(
            &owner, QStringLiteral("Cliente"), SessionConnection, SessionContext());
        // A customer that is not found leads to an empty language, and the certificate window
        // still opens.
        const bool found = customer->SelectByPK(Sample()->CodCliente->Value()) && !customer->IsEmpty();
        print(QStringLiteral("TkvPR545P"), found ? customer->Idioma->AsString() : QString());
    });
    AddMenuSeparator(menu);
    command(QStringLiteral("Traducciones"), QStringLiteral("Ctrl+T"), [this] {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvGN029"));
        // The focused text is taken before the window is shown, because showing it moves the
        // focus.
        w->Link()->KeyValue = FocusedControlText();
        ShowModuleModalOwned(w);
    });
    AddMenuSeparator(menu);
    // Without the sales area's billing there is nothing to bill through.
    m_bill = command(QStringLiteral("Facturar"), QString(), [this] { Bill(); });
    m_bill->setEnabled(SampleBilling() != nullptr);

    if (TfwFieldAnnex *annex = FieldAnnexOf(sample->Numero))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    // The delivery note's button does the same as the "Facturar" command: Bill opens the note
    // whether it was just created or not.
    if (TfwFieldAnnex *annex = FieldAnnexOf(sample->Albaran))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Bill(); };
    // Batch and expiry share one picker because a single choice fills both fields.
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {sample->Lote, sample->FechaCaducidad})
        if (TfwFieldAnnex *annex = FieldAnnexOf(f))
            annex->OnButtonClick = [this](TfwFieldAnnex &) { PickBatch(); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(sample->OPNumero))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { OpenOrigin(); };
}

void TkvPR545::PickBatch()
{
    TdcAnalisisMuestrasCab *sample = Sample();
    if (!sample->Active() || sample->IsEmpty())
        return;
    TfwHourglass hourglass;
    // The stock area's picker, by class name; its choice comes back as properties.
    TfwModuleForm *picker = CreateModule(QStringLiteral("TkvPR002F"), nullptr, false, TfwOpenOrigin::Program, this);
    // The picker's key is a pair, product first and warehouse second.
    picker->Link()->KeyValue = QVariantList {sample->CodProducto->Value(), sample->Almacen->Value()};
    // Ends the wait cursor before the modal loop starts; otherwise it would stay on while the user
    // is choosing.
    hourglass.restore();
    QString batch;
    QDateTime expiry;
    bool chosen = false;
    ShowModuleModalOwned(picker, {}, [&](int modalResult) {
        // The choice is copied out here, while the picker still exists; after the modal call it
        // may be gone.
        chosen = modalResult == mrOk;
        batch = picker->property("Lote").toString();
        expiry = picker->property("FechaCaducidad").toDateTime();
    });
    if (!chosen)
        return;
    // Only a record being browsed needs Edit; one already in edit or insert keeps its state and
    // its pending values.
    if (sample->State() == dataset::DataSetState::Browse)
        sample->Edit();
    // The expiry is replaced along with the batch, so the old batch's date never stays behind. A
    // date up to 30 December 1899, day zero of OLE dates, counts as none and clears the field.
    sample->Lote->setAsString(batch);
    // The picker gives no expiry (null) for a batch without one.
    if (expiry.isValid() && expiry.date() > QDate(1899, 12, 30))
        sample->FechaCaducidad->setAsDateTime(expiry);
    else
        sample->FechaCaducidad->Clear();
}

// The document the sample was taken from, or its picker when none is set.
void TkvPR545::OpenOrigin()
{
    TdcAnalisisMuestrasCab *sample = Sample();
    if (!sample->Active() || sample->IsEmpty())
        return;
    // Origins 1 and 2 have their own card and picker, and any other value takes the third pair.
    // Both choices below must stay in step: origin 2, for example, opens TkvMF050 for a set number
    // and TkvMF060 to choose one.
    const int origin = sample->OPOrigen->AsInteger();
    // A number of blanks only counts as not set and leads to the picker. A set number just opens
    // its card and leaves the sample unchanged.
    if (!sample->OPNumero->AsString().trimmed().isEmpty()) {
        const QString card = origin == 1 ? QStringLiteral("TkvMF030")
            : origin == 2                ? QStringLiteral("TkvMF050")
                                         : QStringLiteral("TkvPR550");
        openChild(card, sample->OPNumero->Value());
        return;
    }
    const QString picker = origin == 1 ? QStringLiteral("TkvMF031")
        : origin == 2                  ? QStringLiteral("TkvMF060")
                                       : QStringLiteral("TkvPR511");
    TfwModuleForm *w = CreateModule(picker, nullptr, false, TfwOpenOrigin::Program, this);
    w->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant result;
    bool chosen = false;
    ShowModuleModalOwned(w, {}, [&](int modalResult) {
        chosen = modalResult == mrOk;
        result = w->Link()->ResultValue;
    });
    if (!chosen)
        return;
    // A picker with a compound key returns a list, whose last part is the document number: from
    // {"A", 125} the index is 2 - 1 = 1 and 125 is kept. An empty list gives index -1, for which
    // value() returns an invalid QVariant.
    if (result.typeId() == QMetaType::QVariantList)
        result = result.toList().value(result.toList().size() - 1);
    if (sample->State() == dataset::DataSetState::Browse)
        sample->Edit();
    sample->OPNumero->setValue(result);
}

QString TkvPR545::BuildDefaultLayout() const
{
    TdcAnalisisMuestrasCab *sample = Sample();
    sample->ReadColumnSizes();
    QStringList fields;
    for (const char *name :
        {"Numero", "Fecha", "Estado", "CodCliente", "ClienteNombre", "CodProducto", "NombreProducto", "Lote",
            "FechaCaducidad", "Cantidad", "CodLaboratorio", "LabNombre", "Centro", "Albaran"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*sample->DataSet(), fields);
}

void TkvPR545::LoadData()
{
    TfwMFData::LoadData();
    // Every page of the layout is built, ending on the first.
    ActivateAllPages();
    TdcAnalisisMuestrasCab *sample = Sample();
    // Opened without a key, the card goes back to the last record it remembers.
    if (!HasLinkKey()) {
        sample->SelectByPK(LastKey);
        return;
    }
    // The link's mode decides what the key means. Without a mode it is the number of the sample to
    // open.
    const QString mode = Link()->Mode().trimmed();
    if (mode.isEmpty()) {
        sample->SelectByPK(Link()->KeyValue);
        return;
    }
    // With a mode, the key is the list of values a new sample starts from. Mode "2" is passed on
    // as 2, and text that is not a number as 0.
    m_card->NewSampleFrom(mode.toInt(), Link()->KeyValue.toList());
}

void TkvPR545::DataChanged()
{
    TfwMFData::DataChanged();
    // Clears the message bar so that a notice about earlier data does not stay over the new.
    ShowMessageBar(QString());
}

void TkvPR545::NewSample()
{
    SaveChanges();
    m_card->NewSample();
}

void TkvPR545::NavigateRecord(int direction)
{
    // NavigateRecord returns false when it cannot move, and the beep is then the only sign to the
    // user.
    if (!Sample()->NavigateRecord(direction))
        WarningBeep();
}

void TkvPR545::Find()
{
    SaveChanges();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPR546"));
    // The first function hands over the current number before the search is shown; the second
    // reads the answer while the search window still exists. Cancelling leaves the record where it
    // was.
    ShowModuleModalOwned(
        find,
        [&] {
            if (Sample()->Active() && !Sample()->IsEmpty())
                find->Link()->KeyValue = Sample()->Numero->Value();
        },
        [&](int modalResult) {
            if (modalResult == mrOk)
                Sample()->SelectByPK(find->Link()->ResultValue);
        });
    FocusActiveEditor(this);
}

void TkvPR545::OpenAttachments()
{
    SaveChanges();
    // The folder is derived from the sample number, so there has to be a record.
    if (Sample()->Active() && !Sample()->IsEmpty())
        OpenLinkedFilesFolder(SampleFolder(Sample()->Numero->AsInteger()), WindowAsk());
}

void TkvPR545::Duplicate()
{
    SaveChanges();
    if (!Sample()->Active() || Sample()->IsEmpty())
        return;
    // The cast is needed for CopyNumber, which the general module class does not offer.
    auto *dialog = qobject_cast<TkvPR545D *>(CreateModule(QStringLiteral("TkvPR545D")));
    if (!dialog)
        return;
    dialog->Link()->KeyValue = Sample()->Numero->Value();
    // Zero stands for no copy, so a cancelled dialog ends the command below.
    int copy = 0;
    ShowModuleModalOwned(dialog, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            copy = dialog->CopyNumber();
    });
    if (copy == 0)
        return;
    // The copy opens in a card of its own, and this one stays on the original sample.
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR545"));
    card->Link()->KeyValue = copy;
    ShowModuleModalOwned(card);
}

void TkvPR545::openChild(const QString &className, const QVariant &key)
{
    TfwModuleForm *w = CreateModule(className);
    w->Link()->KeyValue = key;
    w->ShowModule();
}

void TkvPR545::print(const QString &className, const QString &language, bool labels)
{
    SaveChanges();
    if (!Sample()->Active() || Sample()->IsEmpty())
        return;
    TfwHourglass hourglass;
    TfwModuleForm *w = CreateModule(className, nullptr, false, TfwOpenOrigin::Program, this);
    try {
        // The preset filter limits the print to this sample: number 125 becomes the filter text
        // "125" on Numero.
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(QStringLiteral("AnalisisMuestrasCab"), QStringLiteral("Numero"),
                QString::number(Sample()->Numero->AsInteger()));
        if (!labels)
            if (auto *report = qobject_cast<TfwModulePageReport *>(w))
                report->SetLanguage(language);
    } catch (...) {
        // Until ShowModuleModalOwned takes the window over, this method has to free it when
        // preparing it fails.
        w->Free();
        throw;
    }
    hourglass.restore();
    ShowModuleModalOwned(w);
}

void TkvPR545::Bill()
{
    SaveChanges();
    if (!Sample()->Active() || Sample()->IsEmpty())
        return;
    // An empty result means nothing was billed, so no note is opened.
    const std::optional<TSampleBillingResult> result
        = BillSample(*SessionConnection, Sample()->Context(), Sample()->Numero->AsInteger(), WindowAsk());
    if (!result)
        return;
    // A newly created note changes the stored sample, so the card is read again; a note that
    // already existed changes nothing.
    if (result->created)
        Sample()->Refresh();
    openChild(QStringLiteral("TkvVE302"), result->note);
}

// ---- the lines

TkvPR545L::TkvPR545L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvPR545L::~TkvPR545L() = default;

void TkvPR545L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // A sample passed as the link's master is used as it is, so grid and card show the same
    // record. Without one the grid creates its own component, and LoadData has to position it.
    if (auto *given = qobject_cast<TdcAnalisisMuestrasCab *>(Link()->Master.data())) {
        m_sample = given;
        SetSharedMaster(true);
    } else {
        m_sample = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(
            this, QStringLiteral("AnalisisMuestrasCab"), SessionConnection, SessionContext());
    }
    m_lines = new TSampleLines(this, m_sample);
    DataSets()->Add(m_sample->DataSet());
    DataSets()->Add(m_lines->Lines()->DataSet());
    SetMainDataSet(m_sample->DataSet());
    SetGridDataSet(m_lines->Lines()->DataSet());
    SetModuleCaption(QStringLiteral("Control de Muestras Líneas"));
    SetCaptionFields(QString());
    SetDefaultColumns(QStringLiteral("CodAnalisis;DescResultado;FechaPeticion;FechaResultado;Imprimir;Comentario;"
                                     "DescAnalisis;UnidadMedida;GrupoAnalitico;Metodo;CodProductoFacturar;"));
}

void TkvPR545L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared sample is already positioned by its owner, and selecting here would move the card's
    // record.
    if (!SharedMaster())
        m_sample->SelectByPK(Link()->KeyValue);
    // Comes after the header is positioned, since the lines belong to its current record.
    m_lines->SelectRows();
}

void TkvPR545L::NavigateRecord(int direction)
{
    // With a shared sample this also moves the card, as both hold the same component.
    if (!m_sample->NavigateRecord(direction))
        WarningBeep();
}

// ---- duplication

TkvPR545D::TkvPR545D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvPR545D::~TkvPR545D() = default;

void TkvPR545D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Duplicar "));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    // The date is edited as text and parsed again in Execute. Seconds are cut to match the format
    // shown: 14:37:52 is offered as 14:37.
    sheet->AddNode(QStringLiteral("Nueva Fecha"), kPR545DateNode, ntString)
        ->SetValue(TruncateToMinute(QDateTime::currentDateTime()).toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    sheet->EndUpdate();
}

void TkvPR545D::Execute()
{
    TfwHourglass hourglass;
    const QDateTime when = ParseUserDateLoose(DataSheet()->FindNode(kPR545DateNode)->GetValue().toString());
    // If the copy fails with an exception, the lines below do not run and the dialog stays open
    // without an OK result.
    m_copy = DuplicateSample(*SessionConnection, SessionContext(), Link()->KeyValue.toInt(), when);
    SetModalResult(mrOk);
    // Only a modal loop can take a result on closing; a window shown otherwise is simply closed,
    // with mrOk already set above.
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

// ---- prints

namespace {

// The request, package label and certificate windows all use the same report class; they differ in
// the caption and in the certificate flag passed on to it.
template<class W> void setSampleReport(W *window, const QString &caption, bool certificate)
{
    window->SetModuleCaption(caption);
    auto report = reports::TfwQueryPageReport::Create<kvPR545P::TqrReport>(
        nullptr, SessionConnection, SessionContext(), certificate);
    report->ReportCaption = caption;
    report->SetTranslateTexts(true);
    // Ownership of the report moves to the window here, so it has to be fully set up before this
    // line.
    window->SetReport(std::move(report));
}

} // namespace

void TkvPR545S::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    setSampleReport(this, QStringLiteral("Imprimir Solicitud"), false);
}

void TkvPR545EB::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    setSampleReport(this, QStringLiteral("Imprimir Etiqueta Bulto"), false);
}

void TkvPR545P::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    setSampleReport(this, QStringLiteral("Imprimir Certificado"), true);
}

void TkvPR545E::mfOnCreate()
{
    TfwModulePageLabels::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas Envase"));
    // The container label has its own report class and, unlike the other three prints, does not
    // turn on text translation, in line with print skipping the language for it.
    SetReport(
        reports::TfwQueryPageReport::Create<kvPR545E::TqrLiniaEtiquetas>(nullptr, SessionConnection, SessionContext()));
}

} // namespace talvo
